/*
 * Draws a button from its record, rebuilding all its children when a new record arrives, and runs
 * the turning flash picture behind the board. updateView() only adds children, so setRecord() has
 * to clear the old ones first. The splash is driven by events: a draw's start shows it, the end
 * hides it, and a refresh replaces its picture.
 */
#include "ninja/NinjaStoreDailyLuckyButton.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "api/records/calls_shop.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;

namespace {

const Vec2 kCentre(1, 1);

cocos2d::Label* text(const std::string& line, const Vec2& place) {
    cocos2d::Label* label = cocos2d::Label::create();
    label->setSystemFontSize(26);
    label->setString(line);
    label->setPosition(place);
    return label;
}

void listen(cocos2d::Node* node, const char* event, std::function<void(cocos2d::EventCustom*)> handler) {
    auto* listener = cocos2d::EventListenerCustom::create(event, std::move(handler));
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace

NinjaStoreDailyLuckyButton* NinjaStoreDailyLuckyButton::create(const ptc::turn_button_entity& record) {
    return createNode<NinjaStoreDailyLuckyButton>(record);
}

bool NinjaStoreDailyLuckyButton::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(2, 2));
    updateView();
    return true;
}

void NinjaStoreDailyLuckyButton::setRecord(const ptc::turn_button_entity& next) {
    record = next;
    // Has to come before the children are removed: the download callbacks hold a plain pointer to
    // the button that is about to go.
    pictures.withdraw();
    removeAllChildren();
    updateView();
}

void NinjaStoreDailyLuckyButton::updateView() {
    cocos2d::ui::Button* button = cocos2d::ui::Button::create();
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(kCentre);
    // Looks at clickCallback at the time of the click, so it may be set after create() and still
    // works after a rebuild.
    button->addClickEventListener([this](cocos2d::Ref* clicked) {
        if (clickCallback) clickCallback(clicked);
    });
    addChild(button, 0, kButton);
    pictures.load(button, record.normal(), record.focus());

    if (record.has_chargepoint_info()) {
        const ptc::chargepoint_entity& price = record.chargepoint_info();
        NinjaStroeCoinLayout* line = NinjaStroeCoinLayout::create();
        line->setAnchorPoint(Vec2(0.5f, 0.5f));
        line->setPosition(Vec2(1, 58));
        // Coins take precedence over gold, and the unused currency is passed as -1. With coin 0
        // and gold 30 the line gets (-1, 30, -1, origin gold); with both at 0 it gets -1 four
        // times.
        if (price.coin() > 0) {
            line->setPrice(price.coin(), -1, price.origin_coin(), -1);
        } else if (price.gold() > 0) {
            line->setPrice(-1, price.gold(), -1, price.origin_gold());
        } else {
            line->setPrice(-1, -1, -1, -1);
        }
        addChild(line, 0, kPrice);
    } else {
        // Added even when the text is empty, unlike the bottom text, so a button without a price
        // has its kTopText child in any case.
        addChild(text(record.desc_top(), Vec2(1, 58)), 0, kTopText);
    }
    if (!record.desc_bottom().empty()) addChild(text(record.desc_bottom(), Vec2(1, -58)), 0, kBottomText);
}

cocos2d::ui::Button* NinjaStoreDailyLuckyButton::getButton() const {
    return static_cast<cocos2d::ui::Button*>(getChildByTag(kButton));
}

NinjaStoreDailyLuckSplash* NinjaStoreDailyLuckSplash::create(const std::string& flashBgOne,
                                                             const std::string& flashBgTwo) {
    return createNode<NinjaStoreDailyLuckSplash>(flashBgOne, flashBgTwo);
}

bool NinjaStoreDailyLuckSplash::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(1361, 868));
    setClippingEnabled(true);
    AnyImageView* flash = AnyImageView::create();
    flash->ignoreContentAdaptWithSize(false);
    // The layout's diagonal is about 1614, so a square of 1650 turning about the middle covers it
    // at every angle; clipping cuts off what sticks out.
    flash->setContentSize(cocos2d::Size(1650, 1650));
    flash->loadImage(flashBgOne, nullptr, true);
    flash->setAnchorPoint(Vec2(0.5f, 0.5f));
    flash->setPosition(Vec2(680, 434));
    addChild(flash, 0, kFlashTag);
    setVisible(false);

    listen(this, daily_lucky::kChouStart, [this](cocos2d::EventCustom*) { setVisible(true); });
    listen(this, daily_lucky::kChouEnd, [this](cocos2d::EventCustom*) { setVisible(false); });
    // The captured picture is a child of this layout and the listener is tied to the layout, so
    // the pointer holds while the handler can run.
    listen(this, daily_lucky::kRefreshEnd, [this, flash](cocos2d::EventCustom* event) {
        const auto* response = static_cast<const ptc::NinjaStoreRefresh::response*>(event->getUserData());
        if (!response) return;
        flashBgOne = response->data().flash_bg_one();
        flashBgTwo = response->data().flash_bg_two();
        flash->loadImage(flashBgOne, nullptr, true);
    });
    return true;
}

void NinjaStoreDailyLuckSplash::onEnter() {
    Layout::onEnter();
    cocos2d::Node* flash = getChildByTag(kFlashTag);
    // Without this, entering the stage again could add a second rotation to the first and double
    // the speed. A single one makes a full turn in 8 seconds.
    flash->stopAllActions();
    flash->runAction(cocos2d::RepeatForever::create(cocos2d::RotateBy::create(1.0f, 45.0f)));
}
