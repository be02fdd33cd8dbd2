/*
 * Holds what the picture quality rows share: level names, the quality listener, the membership
 * offer and the row itself. Activating a row sends a scene command and doesn't touch the tick;
 * ticks move when a scene event with the quality key arrives, so each row compares the new level
 * with its own.
 */
#include "ingame/GameMenuBitrateItem.h"

#include "2d/CCSprite.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIText.h"

const char* const kVideoQualityCommand = "GAMESCENE_STANDARD_VIDEO_QUALITY";

std::string videoQualityText(int quality) {
    static const char* const keys[] = {"game_menu_bitrate_auto", "game_menu_bitrate_liuchang",
                                       "game_menu_bitrate_biaoqing", "game_menu_bitrate_gaoqing"};
    // The number indexes the table above, so 2 gives the biaoqing text; anything outside 0 to 3
    // gives an empty string.
    if (quality < 0 || quality > 3) return {};
    return Utils::getString(keys[quality]);
}

// The listener is bound to the owner and goes with it, so the callback may capture that node.
void listenVideoQuality(cocos2d::Node* owner, std::function<void(int quality)> changed) {
    auto* listener = cocos2d::EventListenerCustom::create(
        GameEvents::kSceneEvent, [changed = std::move(changed)](cocos2d::EventCustom* event) {
            auto* data = static_cast<ZervaEventData*>(event->getUserData());
            // Scene events with other keys share this event name and are ignored.
            if (data && data->key == kVideoQualityCommand) changed(static_cast<int>(data->value));
        });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void offerMembership(bool svip) {
    auto* offer = DialogMessage::create(nullptr);
    if (!offer) return;
    offer->setMessage(Utils::getString(svip ? "game_menu_bitrate_gaoqing_forbid" : "game_setting_720p_vip"));
    offer->addButton(Utils::getString("common_cancel"), false);
    offer->addButton(
        Utils::getString(svip ? "game_menu_move_game_buy_svip" : "game_queue_buy_vip"),
        [offer, svip](cocos2d::Ref*) {
            System::sendAnalyticsEvent("BuySvipWithGameScene");
            if (auto* purchase = GameBuySVIPDialog::create(nullptr, svip)) purchase->show();
            // This runs inside a click on the offer's own button, so the offer is handed to
            // dismissLater() and not dismissed on the spot.
            dismissLater(offer);
        },
        true);
    offer->show();
}

namespace {

constexpr int kHighDefinition = 3;

} // namespace

bool GameMenuBitrateItem::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(kLevelWidth, kHeight));
    auto* label = cocos2d::ui::Text::create(videoQualityText(quality), "", 36);
    label->setTextColor(cocos2d::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    label->setPosition(cocos2d::Vec2(128, 38));
    addChild(label);
    auto* tick = cocos2d::Sprite::createWithSpriteFrameName("game_menu_selected.png");
    // An empty sprite stands in for a missing frame, so the calls below and the lookup by tag
    // still have a node.
    if (!tick) tick = cocos2d::Sprite::create();
    tick->setTag(kTickTag);
    tick->setPosition(cocos2d::Vec2(15, 38));
    tick->setVisible(UserProfile::getInstance()->getOptionVideoQuality() == quality);
    addChild(tick);
    listenVideoQuality(this, [this](int chosen) {
        if (auto* shown = getChildByTag(kTickTag)) shown->setVisible(chosen == quality);
    });
    return true;
}

bool GameMenuBitrateItem::activate() {
    // Level 3 without SVIP sends no command: the quality stays as it was and the offer appears.
    if (quality == kHighDefinition && !MyUser::isSvip()) {
        offerMembership(true);
        return true;
    }
    sendSceneCommand(kVideoQualityCommand, quality);
    return false;
}
