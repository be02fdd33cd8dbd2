/*
 * Builds and fills one tile of the recommendations row. init creates the parts with the optional
 * marks hidden, and setData shows those that apply to the game. Since a tile can be filled again
 * with another game, setData hides or resets what the previous one left. As on the timeline tiles,
 * the pressed state means focus and is passed on through focusCallback.
 */
#include "catalogue/RecommendGameItemLayout.h"

#include <algorithm>
#include <new>

#include "catalogue/GameDiscount.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr int kShortName = 10;
// The limit is lower here because the VIP mark takes up the start of the line.
constexpr int kShortNameBesideMark = 8;

}  // namespace

RecommendGameItemLayout* RecommendGameItemLayout::create() {
    return createNode<RecommendGameItemLayout>();
}

bool RecommendGameItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    // Centred in the tile: 178.5 and 112.5 are half of 357 and 225.
    background = TileParts::stretched(TileParts::kNormalFrame, Widget::TextureResType::LOCAL, Size(325, 225),
                                      Vec2(0.5f, 0.5f), Vec2(178.5f, 112.5f));
    addChild(background);

    cover = TileParts::cover(Size(315, 176), Vec2(21, 44));
    addChild(cover);

    discountBackground = TileParts::badge(Vec2(21, 220));
    addChild(discountBackground);
    discountLabel =
        TileParts::whiteText(Utils::getString("game_expiration_lab"), 26, Vec2(0.5f, 0.5f), Vec2(66.5f, 240));
    discountLabel->setVisible(false);
    addChild(discountLabel);

    newSaveFlag = ImageView::create(TileParts::kNewSaveMark, Widget::TextureResType::PLIST);
    newSaveFlag->setAnchorPoint(Vec2(1, 1));
    // The upper right corner of the cover: 21 + 315 = 336 and 44 + 176 = 220.
    newSaveFlag->setPosition(Vec2(336, 220));
    newSaveFlag->setVisible(false);
    addChild(newSaveFlag);

    name = TileParts::whiteText("", 30, Vec2::ZERO, Vec2(23, 6));
    name->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    name->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    addChild(name);

    vipMark = TileParts::vipMark(Size(30, 30), Vec2(26, 6));
    vipMark->setTag(kVipMarkTag);
    vipMark->setVisible(false);
    addChild(vipMark);

    setFocusEnabled(true);
    setTouchEnabled(true);
    // A drag that starts on a tile scrolls the row.
    setSwallowTouches(false);
    return true;
}

void RecommendGameItemLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // Coming back to the page looks the mark up again, once the tile has a game.
    if (gameId != -1) refreshNewSaveFlag();
}

void RecommendGameItemLayout::refreshNewSaveFlag() { newSaveFlag->setVisible(TileParts::hasNewSave(gameId)); }

void RecommendGameItemLayout::setData(const ptc::like_game_entity& game) {
    // Both stay hidden unless a discount label is found below, so a reused tile does not keep the
    // last game's badge.
    discountBackground->setVisible(false);
    discountLabel->setVisible(false);
    if (game.vip_level() > 0) {
        vipMark->loadTexture(TileParts::vipPicture(game.svip_level()), Widget::TextureResType::PLIST);
        vipMark->setVisible(true);
        // The name starts at 63, clear of the mark, which covers 26 to 56.
        name->setPosition(Vec2(63, 6));
        name->setTextAreaSize(Size(280, 30));
        name->setString(Utils::truncateWithEllipsis(game.game_name(), kShortNameBesideMark));
    } else {
        vipMark->setVisible(false);
        name->setPosition(Vec2(23, 6));
        name->setTextAreaSize(Size(305, 30));
        name->setString(Utils::truncateWithEllipsis(game.game_name(), kShortName));
    }
    gameId = game.game_id();
    refreshNewSaveFlag();

    const std::string discount = GameDiscount::labelOf(game.chargepoints());
    if (!discount.empty()) {
        // The text is set first because the badge is sized from the label's measured width. A
        // label 100 wide gives a badge of 120 with the label centred at 21 + 60 = 81; one 50 wide
        // gets the minimum of 91 and is centred at 66.5.
        discountLabel->setString(discount);
        discountBackground->setContentSize(Size(std::max(91.0f, discountLabel->getContentSize().width + 20), 40));
        discountLabel->setPositionX(21 + discountBackground->getContentSize().width / 2);
        discountBackground->setVisible(true);
        discountLabel->setVisible(true);
    }

    TileParts::loadCover(cover, game.title_pic());
}

void RecommendGameItemLayout::onPressStateChangedToPressed() {
    if (!background) return;
    background->loadTexture(TileParts::kPressedFrame);
    // The row's data source uses this call to scroll the tile into view.
    if (focusCallback) focusCallback(true, this);
}

void RecommendGameItemLayout::onPressStateChangedToNormal() {
    // The widget's own init runs this before the tile has its parts.
    if (!background) return;
    background->loadTexture(TileParts::kNormalFrame);
    if (focusCallback) focusCallback(false, this);
}

// A disabled tile looks like one without focus, and the owner is told that the focus is gone.
void RecommendGameItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
