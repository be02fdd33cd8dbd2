/*
 * Builds the parts of a game tile once in init and refills them for each game given to
 * setGameEntity, so one tile can serve many games in turn. Filling begins by switching the expired
 * look off, which also hides the badge; the owner therefore has to call setExpired or
 * setSuperscriptText after setGameEntity. The press overrides swap the frame picture and then tell
 * the callback.
 */
#include "catalogue/GameListItemLayout.h"

#include <new>

#include "2d/CCLabel.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/ReddotManager.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

using TileParts::kNewSaveMark;
const char* const kNewModeMark = "is_new_mode_icon.png";
const Size kCoverSize(400, 225);
const Vec2 kCoverAt(5, 60);

}  // namespace

GameListItemLayout* GameListItemLayout::create() {
    return createNode<GameListItemLayout>();
}

bool GameListItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    background = TileParts::stretched(TileParts::kNormalFrame, Widget::TextureResType::LOCAL, Size(kWidth, kHeight),
                                      Vec2::ZERO, Vec2::ZERO);
    addChild(background);

    cover = TileParts::cover(kCoverSize, kCoverAt);
    addChild(cover);
    // The grey copy lies exactly over the coloured cover; setExpired shows one of the two and
    // hides the other.
    greyCover = TileParts::cover(kCoverSize, kCoverAt);
    greyCover->setVisible(false);
    addChild(greyCover);

    newMark = ImageView::create(kNewSaveMark, Widget::TextureResType::PLIST);
    newMark->setAnchorPoint(Vec2(1, 1));
    newMark->setPosition(Vec2(405, 285));
    newMark->setVisible(false);
    addChild(newMark);

    title = cocos2d::Label::create();
    title->setSystemFontSize(30);
    title->setTextColor(cocos2d::Color4B::WHITE);
    title->setDimensions(400, 30);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(10, 13));
    addChild(title);

    vipMark = TileParts::vipMark(Size(27, 27), Vec2(10, 15));
    vipMark->setVisible(false);
    addChild(vipMark);

    badge = TileParts::badge(Vec2(5, 285));
    addChild(badge);

    badgeText = TileParts::whiteText(Utils::getString("game_expiration_lab"), 26, Vec2(0, 0.5f), Vec2(50.5f, 265));
    badgeText->setVisible(false);
    addChild(badgeText);

    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

// An id of -1, which a tile has before its first game and in an advert slot, skips the lookup in
// the red-dot store.
void GameListItemLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // The detail page may have changed the red dots meanwhile; the record's
    // own flag counts only while it is first shown.
    if (newMark && gameId != -1) showNewMark(false);
}

void GameListItemLayout::setGameEntity(const ptc::game_entity& game) {
    gameId = game.game_id();
    setExpired(false);

    TileParts::loadCover(cover, game.title_pic());
    AnyImageView* grey = greyCover;
    // The picture may arrive after setExpired has shown the grey copy, so the greying is repeated
    // on the new texture. The callback is set before loadCover so that a change made during that
    // call is caught too.
    greyCover->setOnTextureChanged([grey] {
        if (grey->isVisible()) NodeUtils::setGray(grey);
    });
    TileParts::loadCover(greyCover, game.title_pic());

    if (gameId > 0) {
        showNewMark(game.is_reddot() != 0 && game.has_is_reddot());
    } else {
        newMark->setVisible(false);
    }

    // vip_level decides whether there is a mark, svip_level which picture it gets. The name then
    // starts at x 42 instead of 10 to clear the mark; the other branch restores this for a
    // recycled tile.
    if (game.vip_level() > 0) {
        vipMark->loadTexture(TileParts::vipPicture(game.svip_level()), Widget::TextureResType::PLIST);
        vipMark->setVisible(true);
        title->setPosition(Vec2(42, 13));
        title->setMaxLineWidth(370);
        title->setDimensions(370, title->getDimensions().height);
    } else {
        vipMark->setVisible(false);
        title->setPosition(Vec2(10, 13));
        title->setMaxLineWidth(400);
        title->setDimensions(400, title->getDimensions().height);
    }
    title->setString(game.game_name());
}

// Status 0 from either lookup, or the record's flag, shows the mark. The picture depends on
// newGame alone: 1 with reddot true gives kNewModeMark, 0 gives kNewSaveMark.
void GameListItemLayout::showNewMark(bool reddot) {
    ReddotManager* dots = ReddotManager::getInstance();
    const int newGame = dots->getNewGameStatus(gameId);
    const bool visible = newGame == 0 || reddot || dots->getNewSerialStatus(gameId) == 0;
    newMark->setVisible(visible);
    if (visible) newMark->loadTexture(newGame != 0 ? kNewModeMark : kNewSaveMark, Widget::TextureResType::PLIST);
}

// Reads the width of the text, so the string has to be set first: a text 80 wide gives a badge 100
// wide.
void GameListItemLayout::fitBadge() {
    badge->setContentSize(Size(badgeText->getContentSize().width + 20, 40));
    badgeText->setPosition(Vec2(15, 265));
}

void GameListItemLayout::setSuperscriptText(std::string text) {
    badgeText->setString(text);
    badgeText->setVisible(true);
    fitBadge();
    badge->setVisible(true);
}

// The expiry text is put back even when `expired` is false, so a text left by setSuperscriptText
// does not stay on a reused tile.
void GameListItemLayout::setExpired(bool expired) {
    badgeText->setString(Utils::getString("game_expiration_lab"));
    badgeText->setVisible(expired);
    fitBadge();
    cover->setVisible(!expired);
    greyCover->setVisible(expired);
    // A picture that arrived while the grey copy was hidden is greyed now.
    if (expired) NodeUtils::setGray(greyCover);
    badge->setVisible(expired);
}

void GameListItemLayout::onPressStateChangedToNormal() {
    // The widget's own init runs this before the tile has its parts.
    if (!background) return;
    background->loadTexture(TileParts::kNormalFrame);
    if (pressCallback) pressCallback(false, this);
}

void GameListItemLayout::onPressStateChangedToPressed() {
    if (!background) return;
    background->loadTexture(TileParts::kPressedFrame);
    if (pressCallback) pressCallback(true, this);
}

// A disabled tile looks like a normal one and reports a press state of false.
void GameListItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
