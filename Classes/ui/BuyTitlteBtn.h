#pragma once

#include <string>

#include "ui/UIButton.h"

// The purchase dialog's button: white title, green while pressed.
class BuyTitlteBtn : public cocos2d::ui::Button {
public:
    static BuyTitlteBtn* create(const std::string& normalImage, const std::string& selectedImage,
                                const std::string& disabledImage, TextureResType type);

protected:
    friend struct CreateNodeAccess;
    BuyTitlteBtn() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
};
