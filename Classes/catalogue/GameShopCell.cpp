/*
 * Provides the frame, badges, labels and purchase rules that shop cells build on. A derived cell
 * calls initCell() first, then addBadges() and the label helpers, whose parts start hidden until
 * goods are shown. The state of goods is a type weight: showBadgeOf() turns it into a badge,
 * choose() into a toast or a purchase, and owned() writes it into a copy of the record. Press
 * state changes all pass through showPressed().
 */
#include "catalogue/GameShopCell.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "catalogue/TileParts.h"
#include "core/Utils.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

const cocos2d::Color3B GameShopCell::kPriceYellow(255, 204, 0);
const cocos2d::Color3B GameShopCell::kGrey(153, 153, 153);

ptc::goods_entity GameShopCell::owned(ptc::goods_entity goods) {
    // The charge point is changed as a copy and then written back, so the goods passed in by the
    // caller stay as they were.
    ptc::chargepoint_entity point = goods.chargepoint();
    point.set_type_weight(kOwnedWeight);
    goods.set_chargepoint(point);
    return goods;
}

GameShopCell::PriceLine GameShopCell::priceLineOf(const ptc::chargepoint_entity& point) {
    if (point.gold() < 0) return PriceLine::None;
    // A price of 80 with an old price of 100 is discounted; with an old price of 0, or of 80 as
    // well, it is a plain price.
    if (point.origin_gold() > 0 && point.origin_gold() != point.gold()) return PriceLine::Discounted;
    return PriceLine::Price;
}

std::string GameShopCell::coins(int gold) { return Utils::formatLocalized("gameshop_nowprice", gold); }

void GameShopCell::choose(const ptc::goods_entity& goods, const std::function<void()>& buy) {
    const ptc::chargepoint_entity& point = goods.chargepoint();
    // Checked before the price, so owned goods give the owned toast even when their price is below
    // 0.
    if (point.type_weight() == kOwnedWeight) {
        ToastManager::showKey("gameshop_head_haved");
    } else if (point.gold() >= 0) {
        buy();
    } else {
        ToastManager::showKey("gameshop_notbuy");
    }
}

bool GameShopCell::initCell(const Size& size, const Size& frameSize) {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(size);
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    background = TileParts::stretched(TileParts::kNormalFrame, Widget::TextureResType::LOCAL, frameSize, Vec2::ZERO,
                                      Vec2::ZERO);
    addChild(background);
    selectionFrame =
        TileParts::stretched(TileParts::kPressedFrame, Widget::TextureResType::LOCAL, size, Vec2::ZERO, Vec2::ZERO);
    selectionFrame->setVisible(false);
    // Added before the parts of a derived cell, so those are drawn over the frame.
    addChild(selectionFrame);
    return true;
}

void GameShopCell::addBadges() {
    // Needs the content size set by initCell(): a cell 290 high puts the corner at (5, 285).
    const Vec2 corner(5, getContentSize().height - 5);
    newBadge = sheetPicture(kNewBadge, Vec2(0, 1), corner);
    addChild(newBadge);
    recommendedBadge = ImageView::create(kRecommendedBadge);
    recommendedBadge->setAnchorPoint(Vec2(0, 1));
    recommendedBadge->setPosition(corner);
    recommendedBadge->setVisible(false);
    addChild(recommendedBadge);
}

bool GameShopCell::showBadgeOf(int typeWeight) {
    // Both badges are set on each call, so one left from earlier goods goes out; weight 3 or an
    // unknown weight shows neither.
    newBadge->setVisible(typeWeight == kNewWeight);
    recommendedBadge->setVisible(typeWeight == kRecommendedWeight);
    return typeWeight == kOwnedWeight;
}

void GameShopCell::hideBadges() {
    newBadge->setVisible(false);
    recommendedBadge->setVisible(false);
}

void GameShopCell::listenForPurchase(const std::string& event, std::function<void(cocos2d::EventCustom*)> handler) {
    auto* listener = cocos2d::EventListenerCustom::create(event, std::move(handler));
    // Tied to the node, the listener is also paused while the cell is off the stage, so events
    // sent in that time do not reach the handler.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

const ptc::goods_entity* GameShopCell::boughtGoods(cocos2d::EventCustom* event) {
    // The user data is an untyped pointer and the cast cannot check it, so pass only events whose
    // data is a goods record.
    return event ? static_cast<const ptc::goods_entity*>(event->getUserData()) : nullptr;
}

Text* GameShopCell::text(float fontSize, const cocos2d::Color3B& colour, const Vec2& anchor, const Vec2& position) {
    Text* label = Text::create("", "", fontSize);
    label->setTextColor(cocos2d::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    // Labels take neither touch nor focus, which leaves both to the cell itself.
    label->setTouchEnabled(false);
    label->setFocusEnabled(false);
    label->setVisible(false);
    return label;
}

ImageView* GameShopCell::sheetPicture(const char* name, const Vec2& anchor, const Vec2& position) {
    ImageView* picture = ImageView::create(name, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    picture->setVisible(false);
    return picture;
}

void GameShopCell::showPressed(bool pressed) {
    // The frame is null until initCell() has created it.
    if (selectionFrame) selectionFrame->setVisible(pressed);
    if (pressCallback) pressCallback(this, pressed);
}

void GameShopCell::onPressStateChangedToNormal() { showPressed(false); }

void GameShopCell::onPressStateChangedToPressed() { showPressed(true); }

void GameShopCell::onPressStateChangedToDisabled() { showPressed(false); }
