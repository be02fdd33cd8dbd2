/*
 * Builds one tile and refills it for any number of records, so a grid can reuse it instead of
 * making a new one. init creates all the widgets once and hides those that depend on a record.
 * setData hides them again, then shows what the new record needs, testing first for owned, then
 * for not sold, and otherwise showing a price. The press-state handlers work apart from the record
 * and only toggle the selection frame.
 */
#include "purchase/CouponDlcListItem.h"

#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kSize(410, 290);
const Rect kBadgeInsets(3, 3, 88, 37);

// Content adaption is switched off before the size is set; while it is on, the widget takes its
// texture's size and ignores the one given.
cocos2d::ui::ImageView* tileFrame(const char* file) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(kSize);
    image->setAnchorPoint(Vec2::ZERO);
    return image;
}

cocos2d::ui::Text* text(float size, const cocos2d::Color3B& colour, const Vec2& anchor, const Vec2& at) {
    auto* label = cocos2d::ui::Text::create("", "", size);
    label->setTextColor(cocos2d::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

// Anchored by its top left corner to that of the cover, which starts at (5, 60) and is 225 high:
// 60 + 225 = 285.
cocos2d::ui::ImageView* mark(const char* name, Widget::TextureResType from) {
    auto* image = cocos2d::ui::ImageView::create(name, from);
    image->setAnchorPoint(Vec2(0, 1));
    image->setPosition(Vec2(5, 285));
    return image;
}

}  // namespace

CouponDlcListItem* CouponDlcListItem::create() {
    return createNode<CouponDlcListItem>();
}

CouponDlcListItem::~CouponDlcListItem() = default;

bool CouponDlcListItem::init() {
    if (!Layout::init()) return false;
    setContentSize(kSize);
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    // Siblings are drawn in the order they are added, so the selection frame covers the plain one,
    // and the cover, marks and texts stay above both.
    addChild(tileFrame("image/gamelist_item_normal.png"));
    selectionFrame = tileFrame("image/gamelist_item_select.png");
    addChild(selectionFrame);
    cover = AnyImageView::create();
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(400, 225));
    cover->setSwallowTouches(false);
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setPosition(Vec2(5, 60));
    addChild(cover);
    newMark = mark("new_card_tick_flag_icon.png", Widget::TextureResType::PLIST);
    addChild(newMark);
    recommendedMark = mark("image/rec_icon.png", Widget::TextureResType::LOCAL);
    addChild(recommendedMark);
    nameBadge = cocos2d::ui::ImageView::create("gameitem_superscript_bk.png", Widget::TextureResType::PLIST);
    nameBadge->setScale9Enabled(true);
    nameBadge->setCapInsets(kBadgeInsets);
    nameBadge->ignoreContentAdaptWithSize(false);
    nameBadge->setAnchorPoint(Vec2(1, 1));
    nameBadge->setPosition(Vec2(405, 285));
    addChild(nameBadge);
    gameName = text(26, cocos2d::Color3B::WHITE, Vec2(1, 1), Vec2(400, 280));
    addChild(gameName);
    shortName = text(30, cocos2d::Color3B::WHITE, Vec2(0, 0.5f), Vec2(15, 28));
    addChild(shortName);
    notForSale = text(27, cocos2d::Color3B::YELLOW, Vec2(1, 0.5f), Vec2(391, 28));
    addChild(notForSale);
    // The price ends at x 360 and its icon starts there, so the two touch whatever the number's
    // length.
    price = text(32, cocos2d::Color3B::YELLOW, Vec2(1, 0.5f), Vec2(360, 28));
    addChild(price);
    priceIcon = cocos2d::ui::ImageView::create("zerva_gcoin.png", Widget::TextureResType::PLIST);
    priceIcon->setAnchorPoint(Vec2(0, 0.5f));
    priceIcon->setPosition(Vec2(360, 28));
    addChild(priceIcon);
    owned = text(30, cocos2d::Color3B::GRAY, Vec2(0, 0.5f), Vec2(303, 28));
    owned->setString(Utils::getString("gameshop_haved"));
    addChild(owned);
    for (Widget* hidden : std::initializer_list<Widget*>{selectionFrame, cover, newMark, recommendedMark, nameBadge,
                                                         notForSale, price, priceIcon, owned}) {
        hidden->setVisible(false);
    }
    return true;
}

void CouponDlcListItem::setData(ptc::mod_entity given) {
    mod = std::move(given);
    // The early returns below rely on this: a branch shows only its own widgets and never hides
    // those of the others. The short name is not listed because it is overwritten for each record.
    for (Widget* hidden : std::initializer_list<Widget*>{gameName, cover, owned, newMark, recommendedMark, price,
                                                         priceIcon, notForSale, nameBadge}) {
        hidden->setVisible(false);
    }
    shortName->setString(mod.short_name());
    gameName->setString(mod.game_name());
    gameName->setTextColor(cocos2d::Color4B::WHITE);
    // Must follow setString, since the label's size comes from its text. The badge's corner lies 5
    // beyond the name's on both axes, so 10 more gives an even margin: a name 120 x 30 gets a
    // badge of 130 x 40.
    nameBadge->setContentSize(gameName->getContentSize() + Size(10, 10));
    nameBadge->setVisible(true);
    gameName->setVisible(true);
    // Replaces the previous record's cover before the new one is asked for, so a reused tile does
    // not go on showing it.
    cover->loadTexture(AnyImageView::kDefaultImage);
    cover->loadImage(mod.cp_img(), nullptr, true);
    cover->setVisible(true);
    // An owned extra shows neither mark nor price.
    if (mod.type_weight() == kWeightOwned) {
        owned->setVisible(true);
        return;
    }
    newMark->setVisible(mod.type_weight() == kWeightNew);
    recommendedMark->setVisible(mod.type_weight() == kWeightRecommended);
    // Only a negative price means not for sale; 0 passes on and is shown as a price of 0.
    if (mod.gold() < 0) {
        notForSale->setString(Utils::getString("gameshop_notbuy"));
        notForSale->setTextColor(cocos2d::Color4B::GRAY);
        notForSale->setVisible(true);
        return;
    }
    price->setString(Utils::format(Utils::getString("gameshop_nowprice").c_str(), mod.gold()));
    price->setVisible(true);
    priceIcon->setPositionX(price->getPositionX());
    priceIcon->setVisible(true);
}

// The engine sets the press state while the layout initialises, before the
// frame exists.
void CouponDlcListItem::onPressStateChangedToNormal() {
    if (selectionFrame) selectionFrame->setVisible(false);
}

void CouponDlcListItem::onPressStateChangedToPressed() {
    if (selectionFrame) selectionFrame->setVisible(true);
}

void CouponDlcListItem::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
