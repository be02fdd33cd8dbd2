/*
 * Draws the seats of a shared game and controls how long that picture stays. show asks the record
 * to refresh its users and goes on in showPanel when that completes, so a panel is built from data
 * read after the refresh. Each panel replaces the one under the same tag; stayMode, read at that
 * moment, decides whether it removes itself or waits for hide. The record is borrowed, and its own
 * liveness flag guards the delayed step.
 */
#include "game/GameUserStatus.h"

#include <memory>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "game/GamePlayerHead.h"
#include "lobby/GameSceneParam.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {

constexpr float kHeadY = 95.0f;
constexpr float kIconY = 10.0f;

// The higher level is tested first, so a player with both gets the svip frame. An invalid slot
// falls through to the general one, whatever its levels say.
const char* membershipFrame(const GamePlayerSlot& slot) {
    if (slot.isValid() && slot.svipLevel >= 1) return "svip_headimage_background.png";
    if (slot.isValid() && slot.vipLevel >= 1) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

// Empty for a state the panel has no picture for.
std::string microphoneFrame(int state) {
    if (state >= 1) return "game_microphone_open.png";
    if (state == 0) return "game_microphone_close.png";
    if (state == -1) return "game_voice_unknow.png";
    return "";
}

// State -1 shares its picture with the microphone's; values below -1 give an empty name, which
// icon accepts.
std::string speakerFrame(int state) {
    if (state >= 1) return "game_voice_open.png";
    if (state == 0) return "game_voice_close.png";
    if (state == -1) return "game_voice_unknow.png";
    return "";
}

ui::ImageView* icon(const std::string& frame, float x) {
    // An empty name still gives a view, only without a picture, so callers can add the result
    // unchecked.
    auto* view = frame.empty() ? ui::ImageView::create()
                               : ui::ImageView::create(frame, ui::Widget::TextureResType::PLIST);
    view->setAnchorPoint(Vec2(0.5f, 0.0f));
    view->setPosition(Vec2(x, kIconY));
    return view;
}

// show returns early for these modes, before it asks for any user information.
bool isSingleOrBattle(int gameMode) { return gameMode == 1 || gameMode == 2 || gameMode == 5; }

} // namespace

// ---- The panel --------------------------------------------------------------------

GameUserStatusImpl* GameUserStatusImpl::create(GameSceneParam* param) {
    return createNode<GameUserStatusImpl>(param);
}

bool GameUserStatusImpl::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setBackGroundImage("image/game_player_info_bk.png");
    setBackGroundImageScale9Enabled(true);
    const int places = param ? param->getMaxPlayer() : 0;
    // Four places give 4 * 100 + 25 = 425. A negative count is taken as 0, leaving a width of 25,
    // and the loop below then adds nothing.
    setContentSize(Size(kPlaceWidth * static_cast<float>(places > 0 ? places : 0) + 25.0f, kHeight));
    for (int position = 0; position < places; ++position) addPlace(position);
    addClickEventListener([](Ref*) {
        ui_thread::dispatch("GAME_USER_STATUS_CLICK");
    });
    return true;
}

void GameUserStatusImpl::addPlace(int position) {
    // Only called from the loop in init, which runs no round when param is null, so param can be
    // used unchecked.
    const GamePlayerSlot slot = param->getPlayer(position);
    const float x = kPlaceWidth * static_cast<float>(position);
    // For position 2, x is 200: the head is centred at 262.5 and the two icons at 240 and 284.
    const float centre = x + 62.5f;

    auto* frame = ui::ImageView::create(membershipFrame(slot), ui::Widget::TextureResType::PLIST);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(Size(75, 75));
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(Vec2(centre, kHeadY));
    frame->setVisible(slot.isValid());
    addChild(frame);

    // The user's own place shows his own settings, whatever the server said.
    std::string microphone = microphoneFrame(slot.statusA);
    std::string speaker = speakerFrame(slot.statusB);
    // Replaces the pictures chosen from the slot, so the states -1 and below cannot show on the
    // user's own place.
    if (slot.accountId == MyUser::getAccountId()) {
        UserProfile* profile = UserProfile::getInstance();
        microphone = profile->getCustomDefaultOpenMic() ? "game_microphone_open.png" : "game_microphone_close.png";
        speaker = profile->getCustomDefaultOpenSpeaker() ? "game_voice_open.png" : "game_voice_close.png";
    }
    addChild(icon(microphone, x + 40.0f));
    addChild(icon(speaker, x + 84.0f));

    // The icons are already added at this point, so an empty place has them too; only the head
    // gives way to the placeholder.
    if (!slot.isValid()) {
        auto* empty = ui::ImageView::create("image/game_player_info_null.png");
        empty->setAnchorPoint(Vec2(0.5f, 0.5f));
        empty->setPosition(Vec2(centre, kHeadY));
        addChild(empty);
        return;
    }
    addPlayerHead(this, slot, Vec2(centre, kHeadY));
}

// ---- The holder -------------------------------------------------------------------

GameUserStatus* GameUserStatus::create(GameSceneParam* param) {
    return createNode<GameUserStatus>(param);
}

bool GameUserStatus::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1920, 1080));
    return true;
}

GameUserStatusImpl* GameUserStatus::getPanel() const {
    return dynamic_cast<GameUserStatusImpl*>(getChildByTag(kPanelTag));
}

void GameUserStatus::show(const std::string& message) {
    if (!param || isSingleOrBattle(param->buildStartInfo().desc.gameMode)) return;
    // The record's own liveness guards the completion: the record goes with
    // the game scene, and this holder lives exactly as long as the scene.
    // (A failed request never completes, so a retain here would never end.)
    const auto alive = param->liveness();
    param->updateUserInfo([this, alive, message] {
        // this may be touched only after the flag has been read, as the completion can come after
        // the scene is gone.
        if (*alive) showPanel(message);
    });
}

void GameUserStatus::showPanel(const std::string& message) {
    if (!message.empty()) {
        ToastManager::showText(message);
    }
    auto* panel = GameUserStatusImpl::create(param);
    // Leaves before the old panel is touched, so a failed create keeps what is on screen.
    if (!panel) return;
    panel->setOpacity(0);
    panel->setTag(kPanelTag);
    panel->setAnchorPoint(Vec2(1.0f, 1.0f));
    panel->setPosition(Vec2(1915, 1075));
    // Lets the frames, heads and icons fade together with the panel; otherwise only the panel's
    // own background would.
    panel->setCascadeOpacityEnabled(true);
    // The old panel must go before the new one is added: both carry the same tag, and getPanel and
    // hide look the panel up by it. This also cuts short a fade in progress.
    if (Node* old = getChildByTag(kPanelTag)) {
        old->stopAllActions();
        old->removeFromParent();
    }
    if (stayMode == kStayBriefly) {
        // About 3.2 s in all: 0.35 in, 2.5 at full opacity, 0.35 out, and then the panel removes
        // itself.
        panel->runAction(Sequence::create(FadeIn::create(kFadeSeconds), DelayTime::create(kStaySeconds),
                                          FadeOut::create(kFadeSeconds), RemoveSelf::create(), nullptr));
    } else {
        panel->runAction(FadeIn::create(kFadeSeconds));
    }
    // An action started on a node outside the running scene waits paused, so the fade begins once
    // the panel enters.
    addChild(panel);
}

void GameUserStatus::hide() {
    Node* panel = getChildByTag(kPanelTag);
    // Without a panel the mode is left as it is, so one that arrives later still stays until the
    // next hide.
    if (stayMode != kStayUntilHidden || !panel) return;
    // Ends a fade-in that is still running, which would otherwise set the opacity against the
    // fade-out.
    panel->stopAllActions();
    panel->runAction(Sequence::createWithTwoActions(FadeOut::create(kFadeSeconds), RemoveSelf::create()));
    // Affects panels shown from now on; the present one is already on its way out.
    stayMode = kStayBriefly;
}
