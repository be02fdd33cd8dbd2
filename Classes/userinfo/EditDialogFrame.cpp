#include "userinfo/EditDialogFrame.h"

#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace edit_dialog {

namespace {
const Size kButtonSize(300, 100);
}

cocos2d::ui::Layout* makePanel(const std::string& titleKey) {
    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(Size(kWidth, kHeight));
    if (auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_content_background.png")) {
        frame->setContentSize(Size(kWidth, kHeight));
        frame->setAnchorPoint(Vec2::ZERO);
        panel->addChild(frame);
    }
    if (auto* bar = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_title_background.png")) {
        bar->setContentSize(Size(1100, 77));
        bar->setPosition(Vec2(kMiddleX, kTitleY));
        panel->addChild(bar);
    }
    auto* title = cocos2d::ui::Text::create(Utils::getString(titleKey), "", 36);
    title->setTag(1);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(1100, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setPosition(Vec2(kMiddleX, kTitleY));
    panel->addChild(title);
    return panel;
}

cocos2d::ui::Button* addButton(cocos2d::Node* panel, const std::string& titleKey, const Vec2& centre,
                               std::function<void(cocos2d::Ref*)> onClick) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setPosition(centre);
    button->addClickEventListener(std::move(onClick));
    panel->addChild(button);
    return button;
}

void addText(cocos2d::Node* panel, const std::string& key, int fontSize, const Vec2& centre) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", fontSize);
    text->setPosition(centre);
    panel->addChild(text);
}

}  // namespace edit_dialog
