/*
 * Builds one clickable row of a skin list and keeps the tick exclusive among the rows without a
 * central owner. init() lays out the children at fixed places in a 957 by 75 box; a child that
 * could not be made stays null, and the later methods check for that. A click runs onClick(),
 * which ticks this row and sends an event carrying its address; each row but the shop one listens
 * for that event and unticks itself when the address is another's.
 */
#include "profile/SkinDialogItem.h"

#include <cstdlib>
#include <ctime>
#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/ProfileRelations.h"
#include "profile/SkinDialog.h"
#include "ui/PageRegistry.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The page registry's shop centre, at the tab its id names.
constexpr int kActionShopCentre = 58;

constexpr float kWidth = 957;
constexpr float kHeight = 75;
const cocos2d::Color4B kExpiryGrey(188, 188, 188, 255);

}  // namespace

SkinDialogItem* SkinDialogItem::create(ptc::skin skin) {
    return createNode<SkinDialogItem>(std::move(skin));
}

// The deadline is shown as a day in the device's own time zone, so the same second can read as
// different days on two devices.
std::string SkinDialogItem::expiryText(const std::string& deadline) {
    // Leading digits only; no number at all reads as 0.
    const long long seconds = std::strtoll(deadline.c_str(), nullptr, 10);
    // An empty, non-numeric or negative deadline lands here as well as 0: each reads as a skin
    // without an end.
    if (seconds < 1) return Utils::getString("userprofile_skin_forever");
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&at, &local);
    // tm counts years from 1900 and months from 0. For "1700000000" in UTC, tm_year 123 gives
    // 2023, tm_mon 10 gives 11 and tm_mday is 14.
    return Utils::formatLocalized("userprofile_skin_deadline", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The shop row is an ordinary skin record told apart by its id alone, so the rest of the class
// asks here.
bool SkinDialogItem::isShopRow() const { return skin.skin_id() == SkinDialog::kShopSkinId; }

bool SkinDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    // Widgets start with touch off; without this the click listener added below would not hear a
    // touch.
    setTouchEnabled(true);
    setFocusEnabled(true);

    auto* background = cocos2d::ui::ImageView::create("rechargeitem_bk.png", TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kWidth, kHeight));
    background->setPosition(Vec2(kWidth / 2, kHeight / 2));
    addChild(background);

    selectFrame = cocos2d::ui::ImageView::create("buyvip_item_chargepoint_select.png", TextureResType::PLIST);
    selectFrame->ignoreContentAdaptWithSize(false);
    selectFrame->setScale9Enabled(true);
    // Only the 18 by 19 area starting at (37, 36) stretches; the borders around it keep their
    // size, so the frame's corners stay undistorted.
    selectFrame->setCapInsets(cocos2d::Rect(37, 36, 18, 19));
    // Centred on the row and 70 larger each way (1027 by 145), so the frame stands out 35 beyond
    // every edge.
    selectFrame->setContentSize(Size(kWidth + 70, kHeight + 70));
    selectFrame->setPosition(Vec2(kWidth / 2, kHeight / 2));
    selectFrame->setVisible(false);
    addChild(selectFrame);

    tick = cocos2d::Sprite::createWithSpriteFrameName("game_menu_tick.png");
    // A frame name missing from the cache can give null; the row then goes without a tick, and
    // setTicked() and isTicked() allow for it.
    if (tick) {
        tick->setName(kTickName);
        tick->setPosition(Vec2(65, kHeight / 2));
        tick->setScale(1.2f);
        tick->setVisible(false);
        addChild(tick);
    }

    auto* name = cocos2d::ui::Text::create(skin.skin_name(), "", 40);
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(Vec2(98, kHeight / 2));
    addChild(name);

    const std::string& id = skin.skin_id();
    if (id != "default" && id != SkinDialog::kShopSkinId) {
        expiry = cocos2d::ui::Text::create(expiryText(skin.deadline()), "", 40);
        expiry->setTextColor(kExpiryGrey);
        // Anchored by its right edge at x 924 (957 - 33), so a longer date grows leftwards,
        // towards the name.
        expiry->setAnchorPoint(Vec2(1, 0.5f));
        expiry->setPosition(Vec2(kWidth - 33, kHeight / 2));
        addChild(expiry);
    }

    // The plus takes the tick's place at x 65. This row needs no listener, since setTicked()
    // refuses to tick it.
    if (isShopRow()) {
        if (auto* plus = cocos2d::Sprite::createWithSpriteFrameName("circle_plus_deep.png")) {
            plus->setPosition(Vec2(65, kHeight / 2));
            plus->setScale(1.2f);
            addChild(plus);
        }
    } else {
        profile_relation::listenOn(this, profile_relation::kClickSkinEvent, [this](cocos2d::EventCustom* event) {
            // The clicked row hears its own event too and must keep its tick. The pointer is only
            // compared, never followed.
            if (event->getUserData() != this) setTicked(false);
        });
    }
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    return true;
}

void SkinDialogItem::onClick() {
    cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
    if (isShopRow()) {
        // Listeners run inside this call, so they have finished before the shop page is opened
        // below.
        events->dispatchCustomEvent(profile_relation::kGotoSkinShopEvent);
        ptc::action_params_entity params;
        params.set_id("1");
        openPage(kActionShopCentre, PageParams::fromRecord(params));
        return;
    }
    // Ticked before the event goes out, so a listener that asks isTicked() already sees the new
    // state.
    setTicked(true);
    events->dispatchCustomEvent(profile_relation::kClickSkinEvent, this);
}

void SkinDialogItem::setTicked(bool on) {
    if (tick && !isShopRow()) tick->setVisible(on);
}

bool SkinDialogItem::isTicked() const { return tick && tick->isVisible(); }

std::string SkinDialogItem::getExpiryText() const { return expiry ? expiry->getString() : std::string(); }

void SkinDialogItem::onPressStateChangedToNormal() {
    // The press state may change before init() has made the frame, hence the null check here and
    // below.
    if (selectFrame) selectFrame->setVisible(false);
}

void SkinDialogItem::onPressStateChangedToPressed() {
    if (selectFrame) selectFrame->setVisible(true);
}
