// Tells a guest account (neither phone nor e-mail bound) to register or to
// sign in to a registered account before it goes on: a picture under a
// title and one row of buttons whose handlers are the caller's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Ref;
}  // namespace cocos2d

class VisitorRegisterTipsDialog : public Dialog {
public:
    static constexpr float kWidth = 1149;
    static constexpr float kHeight = 786;
    static constexpr float kButtonBottom = 84;
    static constexpr char kPicture[] = "image/visitor_register_tips_img.png";

    static VisitorRegisterTipsDialog* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;

    // The button takes the focus when asked and no earlier button has it.
    // Buttons added after show() are not laid out.
    cocos2d::ui::Button* addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
    // A button that closes the dialog (at the end of the frame of its click).
    cocos2d::ui::Button* addButton(const std::string& title, bool focus);
    void setTitle(const std::string& title);

    cocos2d::ui::Button* getButton(int index) const { return buttons.at(static_cast<size_t>(index)); }
    size_t getButtonCount() const { return buttons.size(); }
    cocos2d::ui::Layout* getContentLayout() const { return content; }

private:
    friend struct CreateNodeAccess;
    explicit VisitorRegisterTipsDialog(cocos2d::Node* parent) : Dialog(parent) {}
    bool onShow();
    void layoutButtons();

    cocos2d::ui::Layout* content = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;
};
