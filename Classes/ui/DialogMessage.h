#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Ref;
} // namespace cocos2d

// The standard message box: a fixed panel with an optional title bar, a
// centred message and a row of buttons spread evenly along its bottom.
class DialogMessage : public Dialog {
public:
    static constexpr float kPanelWidth = 856;
    static constexpr float kPanelHeight = 500;
    static constexpr float kTitleHeight = 77;
    static constexpr float kTitleBottom = 474;
    static constexpr float kButtonBottom = 70;
    static constexpr int kTagBackground = 0;
    static constexpr int kTagTitle = 1;
    static constexpr int kTagMessage = 2;

    static DialogMessage* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;

    void setMessage(const std::string& message);
    void setTitle(const std::string& title);
    cocos2d::ui::Button* addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
    cocos2d::ui::Button* addButton(const std::string& title, bool focus);
    cocos2d::ui::Button* addColouredButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick,
                                           bool focus);
    cocos2d::ui::Button* getButton(int index) const { return buttons.at(static_cast<size_t>(index)); }
    size_t getButtonCount() const { return buttons.size(); }
    void clear();
    void layoutButtons();
    // For boxes whose buttons come up under the player's hand by themselves
    // (an offer the lobby makes, a page of the box that replaces another at
    // its place): from now on each button is guarded (Dialog::guardButton).
    void guardButtons();
    // For questions that delete or overwrite: the box opens with no button
    // lit, so a Return or A the player meant for what lay below presses
    // nothing; the first arrow lights one: the keeping answer where the
    // question names one (Dialog::setKeepingAnswer).
    void lightNoButton() { lightsNone = true; }

    cocos2d::ui::Layout* getContentLayout() const { return contentLayout; }

protected:
    friend struct CreateNodeAccess;
    explicit DialogMessage(cocos2d::Node* parent) : Dialog(parent) {}

    cocos2d::ui::Layout* contentLayout = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;

private:
    cocos2d::ui::Button* added(cocos2d::ui::Button* button);
    // Whether a widget of the box holds the focus.
    bool holdsFocus();

    bool guarded = false;
    bool lightsNone = false;
};
