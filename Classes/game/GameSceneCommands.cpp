// The game scene's commands (what the menus, overlays and dialogs ask of a
// running game), its gamepad shortcuts, and the one way out of a game.
#include "core/UiThread.h"
#include "game/GameScene.h"

#include "chat/ChatMessageDialog.h"
#include "chat/FriendListDialog.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "detail/GameDetailScene.h"
#include "game/GameBitrateChange.h"
#include "game/GameCommands.h"
#include "game/GameControlImage.h"
#include "game/GameHooks.h"
#include "platform/System.h"
#include "purchase/InGamePurchase.h"
#include "speedtest/RegionManager.h"
#include "ui/ControllerKeyButtonsWidget.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/DismissLater.h"
#include "ui/PageRegistry.h"
#include "ui/ToastManager.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr int kKeyX = 1007;
constexpr int kKeyY = 1008;
constexpr int kKeyLB = 1015;
constexpr int kKeyRB = 1016;
constexpr int kKeySelect = 1022;
// Regions fast enough to watch a game from, in kbit/s.
constexpr int kWatchableKbps = 3072;

// Both keys end in leave() and differ only in the exit value the game is sent: 0 for this one, 1
// for the recharge key.
constexpr const char* kExitScene = "GAMESCENE_STANDARD_EXITSCENE";
constexpr const char* kToRecharge = "GAMESCENE_TO_RECHARGE";

// States 1 and 2 are the ones in which leave() asks the game to stop. Its wait is stricter and
// ends early only when both states are 0, so any other state is waited for without a stop command.
bool isActive(int state) { return state == 1 || state == 2; }

void analytics(const char* name) { System::sendAnalyticsEvent(name); }

// A message dialog over the running scene: cancel, and a focused button
// that closes it and then runs `confirmed`.
void confirm(const std::string& message, const std::string& confirmTitle, std::function<void()> confirmed) {
    auto* dialog = DialogMessage::create(nullptr);
    // When the dialog can't be made, `confirmed` never runs, so the action counts as declined.
    if (!dialog) return;
    dialog->setMessage(message);
    dialog->addButton(Utils::getString("common_cancel"), false);
    dialog->addButton(
        confirmTitle,
        // Two presses in one frame confirm once: what is confirmed may cost
        // gold (a cheat item).
        firstPressOnly([dialog, confirmed](cocos2d::Ref*) {
            // Closed after the frame, never inside its own handler.
            cocos2d::RefPtr<DialogMessage> held(dialog);
            // The captured reference keeps the dialog alive until this posted task has run, even
            // if something else closes it first. The dialog goes before `confirmed` starts, so a
            // page or dialog opened there doesn't come up underneath it.
            ui_thread::post([held, confirmed] {
                held->dismiss();
                if (confirmed) confirmed();
            });
        }),
        true);
    dialog->show();
}

// Leaves the game, then runs `next` (opening another page).
void leaveThen(std::function<void()> next) {
    // The payload has to stay exactly a std::function<void()>, because that is the type
    // onNavigationCommand asks for when it reads it back.
    ui_thread::dispatch(GameEvents::kSceneEvent, ZervaEventData::createWithPayload(kExitScene, next));
}

} // namespace

// For commands that carry a bare number. A handler that reads payload<T>() needs the command built
// with createWithPayload instead.
void GameScene::sendScene(const char* key, intptr_t value) {
    ui_thread::dispatch(GameEvents::kSceneEvent, ZervaEventData::create(key, value));
}

void GameScene::sendGame(const char* key, intptr_t value) {
    ui_thread::dispatch(GameEvents::kCommandEvent, ZervaEventData::create(key, value));
}

// onNavigationCommand uses the same test to decide on leave(), so a key added here also ends the
// game, with exit value 0 unless it is kToRecharge.
bool GameScene::leavesTheGame(const std::string& key) { return key == kExitScene || key == kToRecharge; }

// Callers take a seat below 0 to mean the user holds none, and seat 0 to mean the room's master,
// so 0 must not be tested as false.
int GameScene::ownSeat() const { return param.getPlayerByAccount(MyUser::getAccountId()).position; }

// Each group answers the commands it knows and says whether the key was one of them.
void GameScene::onCommand(ZervaEventData& command) {
    // The chain stops at the first group that knows the key, so a key listed in two groups reaches
    // only the earlier one. A key no group knows is dropped silently, since the last result isn't
    // used.
    if (onNavigationCommand(command) || onStreamCommand(command) || onPurchaseCommand(command)) return;
    onOverlayCommand(command);
}

bool GameScene::onNavigationCommand(ZervaEventData& command) {
    const std::string& key = command.key;
    if (key == "GAMESCENE_STANDARD_OPERATORPIC") {
        analytics("GamePadKeyHelp");
        showControlPicture(param.getControlPic());
    } else if (key == "GAMESCENE_STANDARD_ROOM_OPERATORPIC") {
        analytics("MuiltTips");
        showControlPicture(param.getRoomPic());
    } else if (leavesTheGame(key)) {
        analytics("GameSceneExitGame");
        // Copied now: the sender's continuation lives only for this dispatch.
        std::function<void()> continuation;
        // A plain exit, such as sendScene(kExitScene, 0), has value 0 and no continuation; the
        // payload is looked at only for a nonzero value.
        if (command.value != 0) {
            if (const auto* then = command.payload<std::function<void()>>()) continuation = *then;
        }
        leave(key == kToRecharge ? 1 : 0, std::move(continuation));
    } else if (key == "GAMESCENE_STANDARD_JUMP_TO_GAMEDETAIL") {
        analytics("GameSceneJumpToGameDetail");
        // Read now and captured as a number: the continuation runs only after the wait for the
        // game to stop, and this way it needs nothing from the scene.
        const int gameId = param.getGameInfo().game().game_id();
        leaveThen([gameId] {
            if (auto* detail = GameDetailScene::create(gameId)) cocos2d::Director::getInstance()->pushScene(detail);
        });
    } else if (key == "GAMESCENE_STANDARD_JUMP_TO_OBVERSE_LIST") {
        analytics("GameSceneJumpToObverseList");
        leaveThen([] {
            // 11: the games to watch.
            openPage(11, PageParams{});
        });
    } else if (key == "GAMESCENE_STANDARD_OBVERSE_TO_PLAYER") {
        analytics("GameSceneObverseToPlayer");
        const int seat = param.getFreePosition();
        // Expiry is tested before the seat, so a user whose game has expired is offered the
        // purchase even when the room is full. Seat 0 is a real seat, hence the >= 0 below.
        if (param.isGameExpired()) {
            InGamePurchase::showBuyGameDialog(param.getChargepoints(), param.needsVipOnly(),
                                              param.getGameInfo().game().forbid_gift() == 0);
        } else if (seat >= 0) {
            sendGamePayload(GameEvents::kObserveToPlayer, seat);
        } else {
            ToastManager::showKey("game_no_pos_tips");
        }
    } else if (key == "GAMESCENE_STARNARD_SWITCH_OBVERSE") {
        Utils::reportAction(79, "");
        switchObservedGame();
    } else {
        return false;
    }
    return true;
}

bool GameScene::onStreamCommand(ZervaEventData& command) {
    const std::string& key = command.key;
    if (key == "GAMESCENE_STANDARD_VIDEO_QUALITY") {
        const int quality = static_cast<int>(command.value);
        analytics(quality == 3   ? "GameChangeVideoQualityHigh"
                  : quality == 2 ? "GameChangeVideoQualityMiddle"
                  : quality == 1 ? "GameChangeVideoQualityLow"
                                 : "GameChangeVideoQualityCustom");
        UserProfile::getInstance()->setOptionVideoQuality(quality);
        // With both flags false the computed rate is taken as it stands: no floor or cap is
        // applied and no toast appears.
        changeBitrate({false, false, param.computeBitrate(quality)});
    } else if (key == GameEvents::kSceneCodec) {
        // Value 1 selects format 2 and any other value selects format 1. The format is stored
        // first, then the rate is computed again from the saved quality and sent as an absolute
        // one.
        param.setVideoDecodeFormat(command.value == 1 ? 2 : 1);
        changeBitrate({false, false, param.computeBitrate(UserProfile::getInstance()->getOptionVideoQuality())});
    } else if (key == GameEvents::kSceneChangeBitrate) {
        if (const auto* change = command.payload<GameBitrateChange>()) changeBitrate(*change);
    } else if (key == "GAMESCENE_STANDARD_SOFTJOYSTICK") {
        // If no bool comes back from the payload, the option stays as it was, yet the key still
        // counts as handled and isn't offered to the next group.
        if (const bool* on = command.payload<bool>()) {
            analytics(*on ? "GameSceneSoftJoystickOpen" : "GameSceneSoftJoystickClose");
            UserProfile::getInstance()->setOptionSoftGamePadSwitch(*on);
        }
    } else if (key == "GAMESCENE_STANDARD_AUTO_BITRATE") {
        if (const bool* on = command.payload<bool>()) {
            analytics(*on ? "GameAutoBitrateOpen" : "GameAutoBitrateClose");
            UserProfile::getInstance()->setOptionAutoDropRate(*on);
        }
    } else if (key == "GAMESCENE_STARNARD_NET_BAD_TIPS") {
        ToastManager::showKey("game_net_bad_tips");
    } else {
        return false;
    }
    return true;
}

bool GameScene::onPurchaseCommand(ZervaEventData& command) {
    const std::string& key = command.key;
    if (key == "GAMESCENE_STARNARD_BUYGAME_SUCCESS") {
        analytics("BuyGameWithInGameSuccess");
        if (auto* trial = getChildByTag(kTrialTipTag)) trial->setVisible(false);
        // Cleared at once, without waiting for the game info requested next, which is fetched with
        // no callback.
        param.setExpired(false);
        param.requestGameInfo(param.getGameInfo().game().game_id(), nullptr);
    } else if (key == "GAMESCENE_STARNARD_BUYSERIAL_SUCCESS") {
        if (auto* trial = getChildByTag(kTrialTipTag)) trial->setVisible(false);
        param.markChargepointBought();
        confirm(Utils::getString("game_buy_extend_success_tips"),
                Utils::getString("game_buy_extend_success_dialog_shutdown_game"),
                [alive = param.liveness(), this] {
                    // This runs on a later pass of the UI thread, when the scene may already be
                    // gone. The captured flag is therefore tested before `this` is used.
                    if (*alive) sendScene(kExitScene, 0);
                });
    } else if (key == "GAMESCENE_STANDARD_GAME_BUSINESS") {
        analytics("GameSceneGameBusinessDialog");
        if (auto* dialog = madeBy(gameHooks().makeHackMagicDialog, &param)) dialog->show();
    } else if (key == "GAME_STANDARD_USE_GAMEBUSINESS") {
        if (const int* itemId = command.payload<int>()) useCheatItem(*itemId);
    } else {
        return false;
    }
    return true;
}

bool GameScene::onOverlayCommand(ZervaEventData& command) {
    const std::string& key = command.key;
    if (key == "GAMESCENE_STANDARD_ROOM_CHAT") {
        analytics("GameSceneRoomChatDialog");
        if (auto* dialog = madeBy(gameHooks().makeRoomChatDialog, this, &param)) dialog->show();
    } else if (key == "GAME_SCENE_STANDARD_KEYBOARD") {
        if (const bool* show = command.payload<bool>()) showKeyboard(*show);
    } else if (key == "GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO") {
        saveShortVideo();
    } else if (key == "GAME_SCENE_STANDARD_OPEN_VR") {
        confirm(Utils::getString("homepage_whether_enter_vr"), Utils::getString("homepage_enter_vr"),
                [] { UserProfile::getInstance()->setCustomVRMode(2); });
    } else if (key == "GAME_SCENE_MICROPHONE" || key == "GAME_SCENE_GVOICE_SPEAKER") {
        if (const bool* on = command.payload<bool>()) switchVoice(key == "GAME_SCENE_MICROPHONE", *on);
    } else if (key == "GAMESCENE_STARNARD_OPEN_CHATMESSAGE_DIALOG") {
        showChatDialog();
    } else if (key == "GAMESCENE_STANDARD_ROOM_INVITE_CHAT") {
        UserProfile::getInstance()->setCustomNewMessageInGameLook(true);
        if (auto* dialog = FriendListDialog::create(nullptr, true, param.buildInviteMessage())) dialog->show();
    } else {
        return false;
    }
    return true;
}

void GameScene::showKeyboard(bool show) {
    analytics("GameSceneSoftkeyboard");
    if (show) {
        // The tag is the only record of an open keyboard: a second show finds it and does nothing,
        // and hiding looks it up the same way and dismisses it.
        if (getChildByTag(kKeyboardTag)) return;
        if (auto* keyboard = madeBy(gameHooks().makeKeyboard, this, &param)) {
            keyboard->setTag(kKeyboardTag);
            keyboard->show();
        }
    } else if (auto* keyboard = dynamic_cast<Dialog*>(getChildByTag(kKeyboardTag))) {
        keyboard->dismiss();
    }
}

void GameScene::switchVoice(bool microphone, bool on) {
    if (microphone) {
        on ? openMic() : closeMic();
    } else {
        on ? openSpeaker() : closeSpeaker();
    }
    param.setMyStatus(on ? 100 : 0, on ? 100 : 0);
}

void GameScene::showControlPicture(const std::string& address) {
    if (!controlImage) return;
    controlImage->loadPicture(address);
    controlImage->setVisible(true);
}

void GameScene::showChatDialog() {
    UserProfile::getInstance()->setCustomNewMessageInGameLook(true);
    if (auto* dialog = ChatMessageDialog::create(nullptr, param.buildInviteMessage())) dialog->show();
}

// ---- Leaving ------------------------------------------------------------------

void GameScene::leave(int exitValue, std::function<void()> continuation) {
    // Two waits would both take the scene off the stack.
    if (leaving) {
        LOG(INFO) << "GameScene exit already under way";
        return;
    }
    auto* waiting = DialogWaiting::create(this);
    if (!waiting) return;
    // Set only once the dialog exists. Had creation failed, the flag would still be false and a
    // later exit command could try again.
    leaving = true;
    // Made here on the UI thread because the task below runs on the dialog's worker; the task
    // captures this poster, the exit value and the continuation, but not `this`.
    Poster post = makePoster();
    waiting->setTask([post, exitValue, continuation = std::move(continuation)] {
        // Either state is enough, as the user may be playing or watching. When neither is active
        // no exit command is sent, and the loop below ends at once if both are already 0.
        if (isActive(Global::getGameState()) || isActive(Global::getOvserveState())) {
            post([exitValue](GameScene* scene) { scene->sendGame(GameEvents::kExitGame, exitValue); });
        }
        const double started = now();
        // Polls every 50 ms, so a game that never reports 0 is checked about 200 times before the
        // 10 second limit breaks the loop.
        while (Global::getGameState() != 0 || Global::getOvserveState() != 0) {
            if (now() - started > kExitWaitSeconds) {
                LOG(WARNING) << "GameScene exit: the game did not stop within " << kExitWaitSeconds
                             << " s; leaving anyway";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Reached both after a normal stop and after the timeout. The continuation goes first, so
        // a page it pushes is already on the stack when the scene removes itself. If the record
        // has died by then, neither step runs.
        post([continuation](GameScene* scene) {
            if (continuation) continuation();
            scene->removeSelf();
        });
    });
    waiting->show();
}

// ---- Bitrate --------------------------------------------------------------------

void GameScene::changeBitrate(const GameBitrateChange& change) {
    // An absolute change is a choice already made by the sender, so it skips the automatic-rate
    // option and the limits applied to relative steps.
    if (!change.relative) {
        param.setCurrentBitrate(change.value);
        sendBitrate();
        return;
    }
    if (!UserProfile::getInstance()->getOptionAutoDropRate()) {
        if (change.announce) ToastManager::showKey("game_auto_bitrate_tips2");
        return;
    }
    const GameStartInfo& start = param.getStartInfo();
    const int height = start.desc.height;
    // The floor follows the stream height: 1500 at 720, 960 at 576, 660 otherwise. Decode format 2
    // halves it, giving 750, 480 or 330.
    int floor = height == 720 ? 1500 : height == 576 ? 960 : 660;
    if (start.desc.videoDecodeFormat == 2) floor /= 2;
    // An SVIP user can climb to the rate computed for quality 3, others to that of quality 2.
    const int cap = param.computeBitrate(MyUser::isSvip() ? 3 : 2);
    const int current = param.getBitrate();
    // Already at the floor and asked to go lower: nothing is stored or sent. With a floor of 1500,
    // a current rate of 1500 and a step of -300 end here.
    if (current <= floor && change.value < 0) {
        if (change.announce) ToastManager::showKey("game_auto_bitrate_tips3");
        return;
    }
    // At the cap a step up ends without a toast, even when the change asks to be announced.
    if (current >= cap && change.value > 0) return;
    // With a floor of 1500, 1800 and a step of -500 give 1300, raised to 1500. The cap is applied
    // last, so it wins if it lies below the floor, and it also pulls down a higher rate set by an
    // absolute change: with a cap of 3000, 5000 and a step of -500 give 3000.
    int next = std::max(current + change.value, floor);
    next = std::min(next, cap);
    param.setCurrentBitrate(next);
    sendBitrate();
    if (change.announce) ToastManager::showKey("game_auto_bitrate_tips1");
}

void GameScene::sendBitrate() {
    int kbps = param.getBitrate();
    // The test rate replaces only what is sent. The record keeps its own rate, and later relative
    // steps are counted from that.
    const int test = UserProfile::getInstance()->getCustomHackTestBitrate();
    if (test > 0) kbps = test;
    sendGamePayload(GameEvents::kChangeBitrate, kbps);
}

// ---- Short video and cheat items -------------------------------------------------

void GameScene::saveShortVideo() {
    if (!param.canRecordVideo()) {
        ToastManager::showKey("game_no_save_video");
        return;
    }
    if (MyUser::getLevel() < 4) {
        ToastManager::showKey("game_save_video_4level_tips");
        return;
    }
    int seconds = param.getRecordTimes().front();
    // A custom setting above 0 replaces the first of the game's record times and counts in units
    // of 30 seconds, so 2 asks for 60.
    const int custom = UserProfile::getInstance()->getCustomSaveVideoTime();
    if (custom > 0) seconds = custom * 30;
    sendGamePayload(GameEvents::kSaveShortVideo, seconds);
}

void GameScene::useCheatItem(int itemId) {
    const ptc::cheat_item_entity* item = param.findCheatItem(itemId);
    if (!item) return;
    const int price = item->cp_info().gold();
    // Gold equal to the price is enough; only less than the price leads to the shortage dialog.
    if (MyUser::getGold() < price) {
        InGamePurchase::showGoldShortage(item->cp_info());
        return;
    }
    // When this is set the item is sent straight away, without the question that names its price.
    if (param.getCheatCheck()) {
        sendCheatItem(itemId);
        return;
    }
    confirm(Utils::formatLocalized("game_business_confim_tips", item->name(), price), Utils::getString("common_sure"),
            [alive = param.liveness(), this, itemId] {
                if (*alive) sendCheatItem(itemId);
            });
}

void GameScene::sendCheatItem(int itemId) {
    // The seat is looked up at sending time, since the confirmation may come long after the item
    // was chosen. Without a valid slot nothing is sent and the remembered item stays unchanged.
    const GamePlayerSlot own = param.getPlayerByAccount(MyUser::getAccountId());
    if (!own.isValid()) return;
    // Remembered for the gamepad shortcut in onKeys, which uses the last item again. It is stored
    // on sending, whatever the game server answers.
    param.setLastCheatItemId(itemId);
    sendGamePayload(GameEvents::kUseBusiness, GameBusinessUse{itemId, own.position});
}

// ---- Watching another game ----------------------------------------------------------

void GameScene::switchObservedGame() {
    std::vector<int> regionIds;
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        // Only regions whose last test reached the threshold are searched: 3072 passes, 3071
        // doesn't. The list may end up empty and is handed on like that.
        if (region.last_speed_test().kbps() >= kWatchableKbps) regionIds.push_back(region.id());
    }
    // The first switch of a game watched from the list goes on past it.
    observeFinder.setWatched(param.getObservableGame());
    observeFinder.find(
        regionIds, -1,
        [this, alive = param.liveness()](int result, const std::string& message,
                                         const Tarnix::GlsObservableGameList::ObservableGame& game,
                                         const Tarnix::GlsObserveGameResult::ObserveGsInfo& where) {
            // The search answers later, so the flag is tested before anything that belongs to the
            // scene is touched.
            if (!*alive) return;
            if (result != 0) {
                ToastManager::showText(message);
                return;
            }
            param.requestGameInfo(game.game.gameId, [this, game, where] {
                // The order matters: the old start info is cleared, the new game and its server
                // are stored, the start info is built, and only then is the game told to restart,
                // so it restarts from a record that describes the new game.
                param.resetStartInfo();
                param.setObservableGame(game);
                param.setObserveGsInfo(where);
                param.buildStartInfo();
                sendGame(GameEvents::kRestart, 0);
                // Shows the control help of the newly watched game by way of the scene's own
                // command, the room picture for a room game and the general one otherwise.
                sendScene(param.isRoomGame() ? "GAMESCENE_STANDARD_ROOM_OPERATORPIC" : "GAMESCENE_STANDARD_OPERATORPIC");
            });
        });
}

// ---- Gamepad shortcuts, the player panel and invitations ------------------------

void GameScene::onKeys(ControllerKeyButtons* keys, bool pressed) {
    if (!pressed || !keys) return;
    if (param.isCategoryTwo() && keys->isExactly(kKeyRB, kKeySelect, 0)) {
        const int seat = ownSeat();
        if (seat >= 0) sendGamePayload(GameEvents::kInsertCoin, GameCoinRequest{seat, 0});
    } else if (param.canRecordVideo() && keys->isExactly(kKeyLB, kKeySelect, kKeyX, 0)) {
        sendScene("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO", 0);
    } else if (param.canRecordVideo() && keys->isExactly(kKeyLB, kKeySelect, kKeyRB, 0)) {
        showChatDialog();
    }
    if (param.hasCheatMenu() && keys->isExactly(kKeyLB, kKeySelect, kKeyY, 0)) {
        // The first press of the combination raises the counter to 1 and returns before the reset
        // at the end; the second makes it 2 and goes on. Any other press that gets here in between
        // sets it back to 0, while releases return at the top and leave it alone.
        if (++shortcutCounter < 2) return;
        const int item = param.getLastCheatItemId();
        if (ownSeat() >= 0 && item >= 0) {
            int itemId = item;
            // Sent as a command instead of calling sendCheatItem, so the gold check and the
            // confirmation in useCheatItem apply to the shortcut too.
            ui_thread::dispatch(
                GameEvents::kSceneEvent, ZervaEventData::createWithPayload("GAME_STANDARD_USE_GAMEBUSINESS", itemId));
        }
    }
    shortcutCounter = 0;
}

void GameScene::onStatusClick() {
    // The room dialog is told true only for a user who sits in seat 0 and is also SVIP.
    const bool master = ownSeat() == 0;
    if (auto* dialog = madeBy(gameHooks().makeRoomManageDialog, &param, master && MyUser::isSvip())) dialog->show();
}

void GameScene::onInviteCheck(cocos2d::EventCustom* event) {
    auto* invitation = static_cast<ptc::chat_message_entity*>(event->getUserData());
    if (!invitation) return;
    // All three must hold: same room, same game, and a game that isn't a normal one. An invitation
    // to the same room id for another game is passed on.
    const bool currentRoom = invitation->room_id() == param.getRoomInfoId() &&
                             invitation->game_id() == param.getGameInfo().game().game_id() && !param.isNormalGame();
    if (currentRoom) {
        // The event carries a pointer, so this changes the sender's own message, and whoever
        // dispatched it finds room id -1 afterwards. An invitation to another room is forwarded
        // below through the same pointer, unchanged.
        invitation->set_room_id(-1);
        ToastManager::showKey("chat_message_invite_join_room_tips1");
        return;
    }
    ui_thread::dispatch("friend_invite_join_room_in_game", invitation);
}
