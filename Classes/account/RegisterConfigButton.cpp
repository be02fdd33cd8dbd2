// Placeholder: the phone country-code button.
#include "account/RegisterConfigButton.h"

#include <new>

#include "ui/UIImageView.h"

RegisterConfigButton* RegisterConfigButton::create() {
    auto* button = new (std::nothrow) RegisterConfigButton();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool RegisterConfigButton::init() {
    if (!Button::init()) {
        return false;
    }
    loadTextures("general_input_normal.png", "general_input_selected.png", "", TextureResType::PLIST);
    setScale9Enabled(true);
    setTitleFontSize(30);
    setFocusEnabled(true);
    icon = cocos2d::ui::ImageView::create();
    icon->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    addChild(icon);
    setWidth(300);
    return true;
}

void RegisterConfigButton::setInfo(const std::string& text, const std::string& picture) {
    setTitleText(text);
    image = picture;
    // Only sheet frames here; the service's flag pictures come with the real button.
    const bool frame = !picture.empty() && picture.find("://") == std::string::npos;
    if (frame) {
        icon->loadTexture(picture, TextureResType::PLIST);
    }
    icon->setVisible(frame);
}

void RegisterConfigButton::setWidth(int width) {
    setContentSize(cocos2d::Size(static_cast<float>(width), kHeight));
    icon->setPosition(cocos2d::Vec2(kHeight / 2, kHeight / 2));
}
