#include "catalogue/GameListItemLayout.h"

#include <new>

#include "2d/CCLabel.h"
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

const char* const kNormalFrame = "image/gamelist_item_normal.png";
const char* const kPressedFrame = "image/gamelist_item_select.png";
const char* const kDefaultCover = "game_title_pic_default.png";
const char* const kNewSaveMark = "new_save_flag_icon.png";
const char* const kNewModeMark = "is_new_mode_icon.png";
const char* const kVipMark = "vip_icon.png";
const char* const kSvipMark = "svip_icon.png";
const char* const kBadgeFrame = "gameitem_superscript_bk.png";

AnyImageView* makeCover() {
    AnyImageView* view = AnyImageView::create();
    view->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    view->setScale9Enabled(true);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(400, 225));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(Vec2(5, 60));
    view->setTouchEnabled(false);
    view->setFocusEnabled(false);
    view->setSwallowTouches(false);
    return view;
}

}  // namespace

GameListItemLayout* GameListItemLayout::create() {
    auto* tile = new (std::nothrow) GameListItemLayout();
    if (tile && tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

bool GameListItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    background = ImageView::create();
    background->loadTexture(kNormalFrame);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kWidth, kHeight));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background);

    cover = makeCover();
    addChild(cover);
    greyCover = makeCover();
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

    vipMark = ImageView::create(kVipMark, Widget::TextureResType::PLIST);
    vipMark->setScale9Enabled(true);
    vipMark->ignoreContentAdaptWithSize(false);
    vipMark->setContentSize(Size(27, 27));
    vipMark->setAnchorPoint(Vec2::ZERO);
    vipMark->setPosition(Vec2(10, 15));
    vipMark->setSwallowTouches(false);
    vipMark->setVisible(false);
    addChild(vipMark);

    badge = ImageView::create(kBadgeFrame, Widget::TextureResType::PLIST);
    badge->setScale9Enabled(true);
    badge->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    badge->ignoreContentAdaptWithSize(false);
    badge->setContentSize(Size(91, 40));
    badge->setAnchorPoint(Vec2(0, 1));
    badge->setPosition(Vec2(5, 285));
    badge->setVisible(false);
    addChild(badge);

    badgeText = cocos2d::ui::Text::create(Utils::getString("game_expiration_lab"), "", 26);
    badgeText->setTextColor(cocos2d::Color4B::WHITE);
    badgeText->setAnchorPoint(Vec2(0, 0.5f));
    badgeText->setPosition(Vec2(50.5f, 265));
    badgeText->setVisible(false);
    addChild(badgeText);

    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

void GameListItemLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // The detail page may have changed the red dots meanwhile; the record's
    // own flag counts only while it is first shown.
    if (newMark && gameId != -1) showNewMark(false);
}

void GameListItemLayout::setGameEntity(const ptc::game_entity& game) {
    gameId = game.game_id();
    setExpired(false);

    cover->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    cover->loadImage(game.title_pic(), nullptr, true);
    greyCover->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    AnyImageView* grey = greyCover;
    greyCover->setOnTextureChanged([grey] {
        if (grey->isVisible()) NodeUtils::setGray(grey);
    });
    greyCover->loadImage(game.title_pic(), nullptr, true);

    if (gameId > 0) {
        showNewMark(game.is_reddot() != 0 && game.has_is_reddot());
    } else {
        newMark->setVisible(false);
    }

    if (game.vip_level() > 0) {
        vipMark->loadTexture(game.svip_level() > 0 ? kSvipMark : kVipMark, Widget::TextureResType::PLIST);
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

void GameListItemLayout::showNewMark(bool reddot) {
    ReddotManager* dots = ReddotManager::getInstance();
    const int newGame = dots->getNewGameStatus(gameId);
    const bool visible = newGame == 0 || reddot || dots->getNewSerialStatus(gameId) == 0;
    newMark->setVisible(visible);
    if (visible) newMark->loadTexture(newGame != 0 ? kNewModeMark : kNewSaveMark, Widget::TextureResType::PLIST);
}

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
    background->loadTexture(kNormalFrame);
    if (pressCallback) pressCallback(false, this);
}

void GameListItemLayout::onPressStateChangedToPressed() {
    if (!background) return;
    background->loadTexture(kPressedFrame);
    if (pressCallback) pressCallback(true, this);
}

void GameListItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
