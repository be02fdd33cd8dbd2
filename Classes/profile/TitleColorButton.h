#pragma once

#include <string>

#include "base/ccTypes.h"
#include "ui/UIButton.h"

// A sprite-sheet button whose title changes colour while it is pressed or
// holds the focus, and returns to its own colour afterwards.
class TitleColorButton : public cocos2d::ui::Button {
public:
    // Textures are sprite-sheet frames; an empty name leaves that state bare.
    static TitleColorButton* create(const std::string& normalImage, const std::string& pressedImage,
                                    const std::string& disabledImage = "");

    void setTitleColor(const cocos2d::Color3B& color);
    void setPressedTitleColor(const cocos2d::Color3B& color);
    const cocos2d::Color3B& getNormalTitleColor() const { return normalColor; }
    const cocos2d::Color3B& getPressedTitleColor() const { return pressedColor; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    TitleColorButton() = default;

    cocos2d::Color3B normalColor = cocos2d::Color3B::WHITE;
    cocos2d::Color3B pressedColor = cocos2d::Color3B::WHITE;
};
