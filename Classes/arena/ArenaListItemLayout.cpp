/*
 * Builds one card in layers, picture first, then the status overlay, marks and name, and fills it
 * from a record. init creates the children once; setData can then run repeatedly as cards are
 * reused, setting the name, picture, overlay and red dot anew each time.
 */
#include "arena/ArenaListItemLayout.h"

#include <new>

#include "arena/ArenaParts.h"

#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

constexpr int kWaitingToOpen = 3;
constexpr float kNameCentre = 205;
constexpr float kRedDotGap = 12;

}  // namespace

ArenaListItemLayout* ArenaListItemLayout::create() {
    return createNode<ArenaListItemLayout>();
}

bool ArenaListItemLayout::init() {
    if (!HighlightLayout::init()) return false;
    highlightFrame = arena_parts::makeFramedItem(this, cocos2d::Size(410, 290));

    picture = AnyImageView::create();
    picture->loadTexture("game_title_pic_default.png", cocos2d::ui::Widget::TextureResType::PLIST);
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    // At (5, 60) in a card of 410 x 290, the picture leaves 5 at the left, right and top, and 60
    // below for the name.
    picture->setContentSize(cocos2d::Size(400, 225));
    picture->setAnchorPoint(cocos2d::Vec2::ZERO);
    picture->setPosition(cocos2d::Vec2(5, 60));
    // The picture takes neither touches nor focus, so both go to the card itself.
    picture->setTouchEnabled(false);
    picture->setFocusEnabled(false);
    picture->setSwallowTouches(false);
    addChild(picture);

    // Same size and place as the picture and added after it, so it covers the picture exactly when
    // shown.
    statusOverlay = cocos2d::ui::ImageView::create("image/arena_status_icon.png");
    statusOverlay->setScale9Enabled(true);
    statusOverlay->ignoreContentAdaptWithSize(false);
    statusOverlay->setContentSize(cocos2d::Size(400, 225));
    statusOverlay->setAnchorPoint(cocos2d::Vec2::ZERO);
    statusOverlay->setPosition(cocos2d::Vec2(5, 60));
    statusOverlay->setVisible(false);
    statusOverlay->setTouchEnabled(false);
    statusOverlay->setFocusEnabled(false);
    statusOverlay->setSwallowTouches(false);
    addChild(statusOverlay);

    newMark = cocos2d::ui::ImageView::create("new_save_flag_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    newMark->setAnchorPoint(cocos2d::Vec2(1, 1));
    newMark->setPosition(cocos2d::Vec2(405, 285));
    newMark->setVisible(false);
    addChild(newMark);

    name = cocos2d::ui::Text::create("", "", 30);
    name->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    name->setPosition(cocos2d::Vec2(kNameCentre, 16));
    name->setTextColor(cocos2d::Color4B::WHITE);
    addChild(name);

    redDot = cocos2d::ui::ImageView::create("redpoint_img.png", cocos2d::ui::Widget::TextureResType::PLIST);
    redDot->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    redDot->setPosition(cocos2d::Vec2(kNameCentre, 27));
    redDot->setVisible(false);
    addChild(redDot);
    return true;
}

void ArenaListItemLayout::setData(ptc::game_entity given) {
    arena = std::move(given);
    // Has to come before the red dot is placed, because the dot's position depends on the width of
    // the new name.
    name->setString(arena.game_name());
    picture->loadImage(arena.fight_pic(), nullptr, true);
    statusOverlay->setVisible(arena.fight_status() == kWaitingToOpen);
    const bool marked = arena.reddot() == 1;
    // A name 200 wide centred on 205 ends at 305, so the dot's centre goes to 317 (100 + 205 +
    // 12). An unmarked card hides the dot and leaves its position alone.
    redDot->setVisible(marked);
    // Its centre 12 right of the centred name's right end.
    if (marked) redDot->setPosition(cocos2d::Vec2(name->getContentSize().width / 2 + kNameCentre + kRedDotGap, 27));
}



