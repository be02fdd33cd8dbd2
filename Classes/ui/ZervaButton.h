#pragma once

#include <string>

#include "base/ccTypes.h"
#include "ui/UIButton.h"

// An engine button whose title colour follows its press state.
class ZervaButton : public cocos2d::ui::Button {
public:
    static ZervaButton* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage, TextureResType type,
                               const cocos2d::Color3B& normalTitleColor, const cocos2d::Color3B& pressedTitleColor);

    // The title colour while not pressed (shown at once unless pressed).
    void setNormalTitleColor(const cocos2d::Color3B& color);
    const cocos2d::Color3B& getNormalTitleColor() const { return normalTitleColor; }
    // The title colour while pressed (shown at once when pressed).
    void setPressedTitleColor(const cocos2d::Color3B& color);
    const cocos2d::Color3B& getPressedTitleColor() const { return pressedTitleColor; }

protected:
    friend struct CreateNodeAccess;
    ZervaButton() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    cocos2d::Color3B normalTitleColor = cocos2d::Color3B::GREEN;
    cocos2d::Color3B pressedTitleColor = cocos2d::Color3B::WHITE;
};
