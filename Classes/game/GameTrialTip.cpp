/*
 * Builds a countdown label from the game record's trial state and turns a matching lobby push into
 * a purchase prompt. init makes the background and the lobby listener for a trial only; without
 * the background refreshText does nothing. showPrompt copies what the purchase needs into its
 * closures, and a shared liveness flag keeps the dismiss callback off a tip that is already gone.
 * promptShown holds back further prompts until the open one is dismissed.
 */
#include "game/GameTrialTip.h"

#include <memory>
#include <new>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "game/GameHooks.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/GameSceneParam.h"
#include "purchase/InGamePurchase.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {

constexpr int kFontSize = 32;
constexpr float kBackgroundHeight = 65.0f;
constexpr float kTextMargin = 50.0f;
constexpr int kPromptAction = 188;
constexpr int kPadX = 1007;

// A presses the focused button, which is the main one until the player moves
// the focus; X presses the main button wherever the focus is.
void bindMainButtonKeys(Dialog* dialog, std::function<void()> press) {
    auto* pad = EventListenerController::create();
    // Acts on the release of the key, so holding X down does not press repeatedly.
    pad->onKeyUp = [press](Controller*, int key, Event*) {
        if (key == kPadX) press();
    };
    dialog->setControllerListener(pad);
}

// What the in-game buy-game dialog needs of the game, copied when the
// prompt opens: the prompt may outlive the game's record.
struct GameOffer {
    std::vector<ptc::chargepoint_entity> chargepoints;
    bool vipGame = false;
    bool giftAllowed = false;
};

// Reads everything at once, so the result no longer depends on param. A forbid_gift of 0 means
// that gifts are allowed.
GameOffer offerOf(const GameSceneParam& param) {
    const ptc::get_gameinfo::response info = param.getGameInfo();
    return {param.getChargepoints(), param.isVipGame(), info.game().forbid_gift() == 0};
}

} // namespace

GameTrialTip* GameTrialTip::create(GameSceneParam* param) {
    return createNode<GameTrialTip>(param);
}

bool GameTrialTip::init() {
    if (!Layout::init()) return false;
    // Decided once and used for the starting time below; a null record counts as no trial.
    const bool saveTrial = param && param->isSaveTrial();
    if (param && (saveTrial || param->isGameTrial())) {
        auto* background = ui::ImageView::create("game_trialtip_background.png", ui::Widget::TextureResType::PLIST);
        background->setTag(kBackgroundTag);
        background->setScale9Enabled(true);
        // Without this the image would keep its texture's size and ignore the content size that
        // refreshText sets.
        background->ignoreContentAdaptWithSize(false);
        // Anchored at the right edge, so a longer text widens the background to the left and the
        // edge stays at x 1860.
        background->setAnchorPoint(Vec2(1.0f, 0.5f));
        background->setPosition(Vec2(1860, 1010));
        addChild(background);

        auto* label = Label::createWithSystemFont("", "", kFontSize);
        label->setTag(kLabelTag);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->addChild(label);

        // Without a trial this is never reached and secondsLeft keeps its -1, which makes update
        // return at once.
        secondsLeft = saveTrial ? static_cast<float>(param->getSaveLeftTrialTime()) : param->getGameLeftTrialTime();
        refreshText();

        auto* listener = EventListenerCustom::create(GLS::EventCuscomName, [this](EventCustom* e) {
            if (const auto* event = static_cast<GLSEventData*>(e->getUserData())) onLobbyEvent(event->code, event->data);
        });
        // The scene graph priority ties the listener to this node, so it goes with the tip and its
        // captured pointer stays valid.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    schedule(CC_SCHEDULE_SELECTOR(GameTrialTip::update), kUpdateSeconds);
    return true;
}

void GameTrialTip::update(float dt) {
    // Not clamped: the last count may read 0 minutes or less.
    if (secondsLeft <= 0.0f) return;
    // Takes off the time really elapsed, about 10 s a tick. From 5 s left it goes to about -5, is
    // drawn once more, and then the test above ends the counting.
    secondsLeft -= dt;
    refreshText();
}

std::string GameTrialTip::getText() const {
    if (!param) return "";
    // The cast cuts towards zero: 305 s reads as 5 minutes and 295 s as 4, which for a game trial
    // switches to the text without a number.
    const int minutes = static_cast<int>(secondsLeft / 60.0f);
    // Tested before the game trial, in the same order as init and onLobbyEvent, so text, time and
    // offer agree when both hold.
    if (param->isSaveTrial()) return Utils::formatLocalized("game_save_trail_tips1", minutes);
    if (param->isGameTrial()) {
        return minutes >= 5 ? Utils::formatLocalized("game_trail_tips1_mac_win32", minutes)
                            : Utils::getString("game_trail_tips2");
    }
    return "";
}

void GameTrialTip::refreshText() {
    auto* background = getChildByTag(kBackgroundTag);
    if (!background) return;
    const std::string text = getText();
    // The measured width is cut to whole units before the margin is added: 200.7 gives 200 + 50 =
    // 250.
    const float width = static_cast<float>(static_cast<int>(Utils::getTextWidth(text, kFontSize))) + kTextMargin;
    background->setContentSize(Size(width, kBackgroundHeight));
    if (auto* label = dynamic_cast<Label*>(background->getChildByTag(kLabelTag))) {
        label->setString(text);
        label->setPosition(Vec2(width / 2, kBackgroundHeight / 2));
    }
}

void GameTrialTip::onLobbyEvent(int code, const void* data) {
    // The code must be checked before the cast below, since it tells what data points to.
    if (code != Tarnix::GlsEvent_Push || !data) return;
    if (static_cast<const Tarnix::GlsPush*>(data)->type != kBuyReminderType) return;
    // A reminder that comes while a prompt is open is dropped, not queued.
    if (promptShown || !param) return;
    if (param->isSaveTrial()) {
        showPrompt(true);
    } else if (param->isGameTrial()) {
        showPrompt(false);
    }
}

void GameTrialTip::showPrompt(bool saveTrial) {
    auto* prompt = DialogMessage::create(nullptr);
    if (!prompt) return;
    prompt->setDismissOnTouchOutside(false);
    prompt->setMessage(Utils::getString(saveTrial ? "game_save_trail_buy_tips" : "game_trail_buy_tips"));
    prompt->addButton(Utils::getString(saveTrial ? "common_cancel" : "game_trail_buy_cancel"),
                      [prompt](Ref*) { dismissLater(prompt); }, false);
    std::function<void()> buy;
    if (saveTrial) {
        // Held by value in the closure, because the prompt can be answered after the record is
        // gone.
        const ptc::serial_entity serial = param->getTrialSerial();
        buy = [prompt, serial] {
            if (gameHooks().buySerial) gameHooks().buySerial(serial.chargepoint());
            dismissLater(prompt);
        };
    } else {
        // param is not null here: onLobbyEvent has checked it before calling.
        buy = [prompt, offer = offerOf(*param)] {
            InGamePurchase::showBuyGameDialog(offer.chargepoints, offer.vipGame, offer.giftAllowed);
            dismissLater(prompt);
        };
    }
    // The button and the pad's X key share one closure, so both ways of buying do the same.
    prompt->addButton(Utils::getString("game_menu_ax_continue"), [buy](Ref*) { buy(); }, true);
    bindMainButtonKeys(prompt, buy);
    // The prompt lives on the running scene and may outlive the tip.
    prompt->setDismissCallback([this, alive = alive.share()](Dialog*) {
        // The flag is read before any member is touched; a dead tip has nothing to reset.
        // Cancelling also comes through here, so a later push can ask again.
        if (*alive) promptShown = false;
        return true;
    });
    prompt->show();
    Utils::reportAction(kPromptAction, "");
    promptShown = true;
}
