// One row of the account-security page: a title with a grey tip line under
// it, a state on the right ("bound", "set") and an arrow at the right end.
// A press, or the focus in keyboard and gamepad mode, shows a highlight
// that reaches past the row's edges; "right" on the focused row runs its
// click listener. UI thread.
#pragma once

#include <string>

#include "base/ccTypes.h"
#include "ui/UIButton.h"
#include "ui/WidgetsForward.h"

class SafetyItem : public cocos2d::ui::Button {
public:
    static constexpr float kWidth = 1400;
    static constexpr float kHeight = 122;

    static SafetyItem* create();
    ~SafetyItem() override;

    bool init() override;

    void setTitle(const std::string& text);
    void setTip(const std::string& text);
    void setState(const std::string& text, const cocos2d::Color4B& colour);
    // Shows the arrow and loads its picture; "" leaves it without one.
    void setArrow(const std::string& file, TextureResType type);

    cocos2d::ui::Text* getTitleLabel() const { return titleText; }
    cocos2d::ui::Text* getTipLabel() const { return tipText; }
    cocos2d::ui::Text* getStateLabel() const { return stateText; }
    cocos2d::ui::ImageView* getArrowImage() const { return arrowImage; }
    cocos2d::ui::ImageView* getPressImage() const { return pressImage; }

protected:
    friend struct CreateNodeAccess;
    SafetyItem() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    // Runs the click listener when the row has the focus.
    void onRight();

    cocos2d::ui::ImageView* arrowImage = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Text* tipText = nullptr;
    cocos2d::ui::Text* stateText = nullptr;
    cocos2d::ui::ImageView* pressImage = nullptr;
};
