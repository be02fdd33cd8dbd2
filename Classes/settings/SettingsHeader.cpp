/*
 * Adds three independent children at fixed coordinates of the page, which holds them from then on.
 */
#include "settings/SettingsHeader.h"

#include "2d/CCSprite.h"
#include "ui/CocosGUI.h"
#include "ui/JoystickTipsWidget.h"

using cocos2d::Vec2;

namespace settings_header {

void add(cocos2d::Node* page, const std::string& title, std::initializer_list<int> hintKeys) {
    // On null the page goes without the icon; title and hints are still added.
    if (auto* back = cocos2d::Sprite::createWithSpriteFrameName("scene_back_icon.png")) {
        back->setPosition(Vec2(106, 994));
        page->addChild(back);
    }

    auto* text = cocos2d::ui::Text::create(title, "", 40);
    text->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    // Anchored at its left middle, so a title of any length starts at x 142, level with the icon's
    // centre.
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    text->setPosition(Vec2(142, 994));
    page->addChild(text);

    auto* tips = JoystickTipsWidget::create();
    for (int key : hintKeys) tips->addTip(key);
    tips->setAnchorPoint(Vec2(0.5f, 1));
    tips->setPosition(Vec2(960, 90));
    page->addChild(tips);
}

} // namespace settings_header
