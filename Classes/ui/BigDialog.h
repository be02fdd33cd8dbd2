/*
 * Declares a dialog whose panel is made by init: until then contentLayout is null, so the title
 * and buttons have to wait for it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// An empty 1150 x 785 panel with an optional title bar and a button row;
// subclasses put their own widgets into getContentLayout().
class BigDialog : public Dialog {
public:
    static constexpr float kPanelWidth = 1150;
    static constexpr float kPanelHeight = 785;
    static constexpr float kButtonBottom = 30;

    static BigDialog* create(cocos2d::Node* parent);
    explicit BigDialog(cocos2d::Node* parent) : Dialog(parent) {}

    bool init() override;
    void onEnter() override;

    cocos2d::ui::Layout* getContentLayout() const { return contentLayout; }
    void setTitle(const std::string& title);
    cocos2d::ui::Button* addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
    cocos2d::ui::Button* addButton(const std::string& title, bool focus);
    size_t getButtonCount() const { return buttons.size(); }
    // Throws std::out_of_range for a bad index; a negative one turns into a huge size_t and throws
    // as well.
    cocos2d::ui::Button* getButton(int index) const { return buttons.at(static_cast<size_t>(index)); }

protected:
    cocos2d::ui::Layout* contentLayout = nullptr;
    // Plain pointers that hold no reference on the buttons.
    std::vector<cocos2d::ui::Button*> buttons;
};
