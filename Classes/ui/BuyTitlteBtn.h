#pragma once

#include <string>

#include "ui/UIButton.h"

namespace cocos2d::ui {
class ImageView;
}

// The purchase dialog's button: white title, green while pressed.
class BuyTitlteBtn : public cocos2d::ui::Button {
public:
    static BuyTitlteBtn* create(const std::string& normalImage, const std::string& selectedImage,
                                const std::string& disabledImage, TextureResType type);

    // A tab drawn as its title alone looks the same lit as selected (a
    // green title): with the frame, the tab that holds the keys' focus
    // stands in a green frame, as the focus is drawn on the pages.
    void frameWhileLit();
    cocos2d::ui::ImageView* getLitFrame() const { return litFrame; }

protected:
    friend struct CreateNodeAccess;
    BuyTitlteBtn() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void showLitFrame(bool shown);

    cocos2d::ui::ImageView* litFrame = nullptr;
};
