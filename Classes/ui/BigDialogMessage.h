#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// A 1149 x 786 message box for long texts: title, message or a scrollable
// text, and a button row whose layout subclasses may replace.
class BigDialogMessage : public Dialog {
public:
    static constexpr float kPanelWidth = 1149;
    static constexpr float kPanelHeight = 786;
    static constexpr float kButtonBottom = 43;
    static constexpr float kScrollViewWidth = 958;
    static constexpr float kScrollViewHeight = 456;
    static constexpr float kTextWidth = 941;
    static constexpr float kMinInnerHeight = 476;

    static BigDialogMessage* create(cocos2d::Node* parent, bool addDefaultButton = true);
    explicit BigDialogMessage(cocos2d::Node* parent) : Dialog(parent) {}
    BigDialogMessage(cocos2d::Node* parent, bool addDefaultButton) : Dialog(parent), addDefaultButton(addDefaultButton) {}

    bool init() override;
    void onEnter() override;

    cocos2d::ui::Layout* getContentLayout() const { return contentLayout; }
    void setTitle(const std::string& title);
    void setMessage(const std::string& message);
    void setScrollMessage(const std::string& text);
    cocos2d::ui::Button* addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
    cocos2d::ui::Button* addButton(const std::string& title, bool focus);
    cocos2d::ui::Button* getButton(int index) const { return buttons.at(static_cast<size_t>(index)); }
    size_t getButtonCount() const { return buttons.size(); }
    void clear();
    virtual void layoutButtons();

    // The scroll area of setScrollMessage and the button that holds its focus.
    cocos2d::ui::ScrollView* getScrollView() const { return scrollView; }
    cocos2d::ui::Button* getScrollHolder() const { return scrollHolder; }

protected:
    bool addDefaultButton = true;
    cocos2d::ui::Layout* contentLayout = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;

private:
    // Each returns whether the key was used up.
    bool scrollUp(float limitHeight);
    bool keyboardDown();

    cocos2d::ui::ScrollView* scrollView = nullptr;
    cocos2d::ui::Button* scrollHolder = nullptr;
};
