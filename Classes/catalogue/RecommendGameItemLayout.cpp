#include "catalogue/RecommendGameItemLayout.h"

#include <algorithm>
#include <new>

#include "catalogue/GameDiscount.h"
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
constexpr int kShortName = 10;
constexpr int kShortNameBesideMark = 8;

}  // namespace

RecommendGameItemLayout* RecommendGameItemLayout::create() {
    auto* tile = new (std::nothrow) RecommendGameItemLayout();
    if (tile && tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

bool RecommendGameItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    background = ImageView::create(kNormalFrame);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(325, 225));
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(178.5f, 112.5f));
    addChild(background);

    cover = AnyImageView::create();
    cover->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    cover->setScale9Enabled(true);
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(315, 176));
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setPosition(Vec2(21, 44));
    cover->setTouchEnabled(false);
    cover->setFocusEnabled(false);
    addChild(cover);

    discountBackground = ImageView::create("gameitem_superscript_bk.png", Widget::TextureResType::PLIST);
    discountBackground->setScale9Enabled(true);
    discountBackground->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    discountBackground->ignoreContentAdaptWithSize(false);
    discountBackground->setContentSize(Size(91, 40));
    discountBackground->setAnchorPoint(Vec2(0, 1));
    discountBackground->setPosition(Vec2(21, 220));
    discountBackground->setVisible(false);
    addChild(discountBackground);
    discountLabel = cocos2d::ui::Text::create(Utils::getString("game_expiration_lab"), "", 26);
    discountLabel->setTextColor(cocos2d::Color4B::WHITE);
    discountLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    discountLabel->setPosition(Vec2(66.5f, 240));
    discountLabel->setVisible(false);
    addChild(discountLabel);

    newSaveFlag = ImageView::create("new_save_flag_icon.png", Widget::TextureResType::PLIST);
    newSaveFlag->setAnchorPoint(Vec2(1, 1));
    newSaveFlag->setPosition(Vec2(336, 220));
    newSaveFlag->setVisible(false);
    addChild(newSaveFlag);

    name = cocos2d::ui::Text::create("", "", 30);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    name->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(Vec2(23, 6));
    addChild(name);

    vipMark = ImageView::create("vip_icon.png", Widget::TextureResType::PLIST);
    vipMark->setScale9Enabled(true);
    vipMark->ignoreContentAdaptWithSize(false);
    vipMark->setContentSize(Size(30, 30));
    vipMark->setAnchorPoint(Vec2::ZERO);
    vipMark->setPosition(Vec2(26, 6));
    vipMark->setTag(kVipMarkTag);
    vipMark->setSwallowTouches(false);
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
    if (gameId != -1) refreshNewSaveFlag();
}

void RecommendGameItemLayout::refreshNewSaveFlag() {
    ReddotManager* dots = ReddotManager::getInstance();
    newSaveFlag->setVisible(dots->getNewGameStatus(gameId) == 0 || dots->getNewSerialStatus(gameId) == 0);
}

void RecommendGameItemLayout::setData(const ptc::like_game_entity& game) {
    discountBackground->setVisible(false);
    discountLabel->setVisible(false);
    if (game.vip_level() > 0) {
        vipMark->loadTexture(game.svip_level() > 0 ? "svip_icon.png" : "vip_icon.png", Widget::TextureResType::PLIST);
        vipMark->setVisible(true);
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
        discountLabel->setString(discount);
        discountBackground->setContentSize(Size(std::max(91.0f, discountLabel->getContentSize().width + 20), 40));
        discountLabel->setPositionX(21 + discountBackground->getContentSize().width / 2);
        discountBackground->setVisible(true);
        discountLabel->setVisible(true);
    }

    cover->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    cover->loadImage(game.title_pic(), nullptr, true);
}

void RecommendGameItemLayout::onPressStateChangedToPressed() {
    if (!background) return;
    background->loadTexture(kPressedFrame);
    if (focusCallback) focusCallback(true, this);
}

void RecommendGameItemLayout::onPressStateChangedToNormal() {
    // The widget's own init runs this before the tile has its parts.
    if (!background) return;
    background->loadTexture(kNormalFrame);
    if (focusCallback) focusCallback(false, this);
}

void RecommendGameItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
