/*
 * Adds a badge to the shared level row for quality 3; if the badge's frame is missing, the row
 * still works without it.
 */
#include "ingame/GameMenuBitrateGaoqing.h"

#include "2d/CCSprite.h"

GameMenuBitrateGaoqing* GameMenuBitrateGaoqing::create(GameSceneParam* param) {
    return createNode<GameMenuBitrateGaoqing>(param);
}

bool GameMenuBitrateGaoqing::init() {
    if (!GameMenuBitrateItem::init()) return false;
    auto* badge = cocos2d::Sprite::createWithSpriteFrameName("svip_icon.png");
    if (badge) {
        badge->setPosition(cocos2d::Vec2(64, 38));
        addChild(badge);
    }
    return true;
}

