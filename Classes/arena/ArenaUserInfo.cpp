/*
 * Draws one record figure as a framed card whose title and value are both children of the
 * background picture. The title is fixed at creation, while valueLabel stays reachable so that the
 * owner can replace the text later.
 */
#include "arena/ArenaUserInfo.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

ArenaUserInfo* ArenaUserInfo::create(std::string title, std::string value) {
    return createNode<ArenaUserInfo>(std::move(title), std::move(value));
}

bool ArenaUserInfo::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    const cocos2d::Size size(302, 128);
    setContentSize(size);
    auto* background = cocos2d::ui::ImageView::create("image/gamelist_item_normal.png");
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(size);
    background->setAnchorPoint(cocos2d::Vec2::ZERO);
    addChild(background);

    auto* titleText = cocos2d::ui::Text::create(title, "", 32);
    titleText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    titleText->setAnchorPoint(cocos2d::Vec2::ZERO);
    titleText->setPosition(cocos2d::Vec2(20, 78));
    background->addChild(titleText);

    valueLabel = cocos2d::ui::Text::create(value, "", 44);
    valueLabel->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    // Half of the card's width of 302. With the anchor at the label's middle, a value of any
    // length stays centred when it is replaced.
    valueLabel->setPosition(cocos2d::Vec2(151, 20));
    background->addChild(valueLabel);
    return true;
}
