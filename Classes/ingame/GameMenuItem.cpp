#include "ingame/GameMenuItem.h"

#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {
const cocos2d::Color3B kBarColor(35, 170, 55);
}

bool GameMenuItem::init() {
    if (!GMenuItem::init()) return false;
    setContentSize(cocos2d::Size(kWidth, kHeight));
    auto* marker = cocos2d::ui::ImageView::create("game_menu_select.png", TextureResType::PLIST);
    marker->ignoreContentAdaptWithSize(false);
    marker->setContentSize(cocos2d::Size(10, kHeight));
    marker->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    marker->setPosition(cocos2d::Vec2(0, kHeight / 2));
    marker->setVisible(false);
    addChild(marker);
    setStateCallback([this, marker](MenuItemState state) {
        setBackGroundColor(kBarColor);
        switch (state) {
        case NORMAL:
            setBackGroundColorOpacity(0);
            marker->setVisible(false);
            break;
        case FOCUSED:
            setBackGroundColorOpacity(255);
            marker->setVisible(false);
            break;
        case OPENED:
            setBackGroundColorOpacity(0);
            marker->setVisible(true);
            break;
        }
    });
    setState(NORMAL);
    return true;
}

cocos2d::ui::Text* GameMenuItem::addLabel(const std::string& key) {
    auto* label = cocos2d::ui::Text::create(Utils::getString(key), "", 36);
    label->setTextColor(cocos2d::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    label->setPosition(cocos2d::Vec2(22, 38));
    addChild(label);
    return label;
}
