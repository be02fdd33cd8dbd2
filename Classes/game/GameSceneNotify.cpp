// The game scene and the game server: progress, players, results of the
// user's commands, the automatic reconnection and the dialogs that end a game.
#include "core/UiThread.h"
#include "game/GameScene.h"

#include "core/Global.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameBusinessTip.h"
#include "game/GameCommands.h"
#include "game/GameHooks.h"
#include "game/GameLayer.h"
#include "game/GameUserStatus.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "purchase/InGamePurchase.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Tarnix;

constexpr int kKickReasonDropped = GsKick_Disconnected;
constexpr int kRefusedWithoutDialog = 100086;
constexpr int kLoginElsewhereDetail = 301013100;
constexpr int kKeyA = 1004;
constexpr int kKeyX = 1007;

bool isActive(int state) { return state == 1 || state == 2; }

// What the game server's player lists and changes say, in the record's terms.
std::vector<GamePlayerStatus> statusList(const std::vector<GsPlayerRecord>& records) {
    std::vector<GamePlayerStatus> list;
    for (const GsPlayerRecord& r : records) {
        list.push_back({r.ids[0], r.ids[1], r.ids[2], r.name, r.values[0], r.values[1], r.values[2], r.values[3],
                        r.values[4]});
    }
    return list;
}

std::vector<GameRoomMember> roomMembers(const std::vector<GsRecord27>& records) {
    std::vector<GameRoomMember> members;
    for (const GsRecord27& r : records) {
        members.push_back({r.id, r.text, r.values[0], r.values[1], r.values[2], r.values[3], r.values[4],
                           r.values[5], r.values[6]});
    }
    return members;
}

// A player change (notification 18): head {kind, seat, account}, values
// {spectator, microphone, speaker, level, vip, svip}, change {second seat,
// second flag}.
GamePlayerEvent playerEvent(const GsRoomMember& change) {
    GamePlayerEvent event;
    event.type = change.head[0];
    event.position = change.head[1];
    event.accountId = change.head[2];
    event.nickname = change.name;
    event.statusA = change.values[1];
    event.statusB = change.values[2];
    event.level = change.values[3];
    event.vipLevel = change.values[4];
    event.svipLevel = change.values[5];
    event.targetPosition = change.change[0];
    return event;
}

} // namespace

// What the game server tells of this game: its start, its messages, the pad's rumble.
void GameScene::onNotify(const GSEventData& event) {
    switch (event.code) {
    case GsNotify_Kicked:
        if (const auto* kick = event.as<GsKickInfo>()) onInterrupted(kick->reason, kick->value, kick->text);
        break;
    case GsNotify_Connecting:
        ToastManager::showKey("game_step_connecting", 500);
        break;
    case GsNotify_Connected:
        ToastManager::showKey("game_step_connected", 500);
        break;
    case GsNotify_Running:
        if (param.getRoomInfoId() > 0) {
            sendGamePayload(GameEvents::kPlayerStatusInfo, GamePlayerStatusQuery{true, {}});
            joinVoiceRoom();
        }
        break;
    case GsNotify_StartStep:
        if (const int* step = event.as<int>()) {
            LOG(INFO) << "ONLINE   STEP..............." << *step;
            const std::string text = GameLayer::startStepText(*step);
            if (!text.empty()) ToastManager::showText(text, 1000);
        }
        break;
    case GsNotify_InsertCoin:
        if (const auto* coin = event.as<GsIntsRecord<6>>()) {
            ToastManager::showKey(coin->values[0] == 0 ? "game_menu_insert_coin_success"
                                                       : "game_menu_insert_coin_failure");
        }
        break;
    case GsNotify_Rumble:
        if (const auto* rumble = event.as<GsIntsRecord<3>>()) {
            JoystickInfo* seat = JoystickManager::getInstance()->getJoystickInfo(rumble->values[0]);
            if (seat && seat->controller) seat->controller->shock(rumble->values[1], rumble->values[2]);
        }
        break;
    case 10:
        if (const auto* text = event.as<GsTextRecord>()) {
            if (auto* dialog = DialogMessage::create(nullptr)) {
                dialog->setMessage(text->text);
                dialog->show();
            }
        }
        break;
    case GsNotify_Toast:
        if (const auto* text = event.as<GsTextRecord>()) ToastManager::showText(text->text);
        break;
    case GsNotify_VideoSaved:
        // result, message (name), error code (length), started flag (last).
        if (const auto* video = event.as<GsVideoSaved>()) {
            onVideoResult(video->result, video->length, video->name, video->last != 0);
        }
        break;
    case GsNotify_TwoTexts:
        if (const auto* text = event.as<GsTwoTexts>()) {
            if (!text->first.empty()) ToastManager::showText(text->first, 2000);
        }
        break;
    default:
        onRoomNotify(event);
        break;
    }
}

// What the game server tells of the room: its players and seats, kicks, cheat items.
void GameScene::onRoomNotify(const GSEventData& event) {
    switch (event.code) {
    case GsNotify_Players:
        if (const auto* lists = event.as<GsPlayerLists>()) {
            param.updatePlayerStatusList(statusList(lists->players), statusList(lists->spectators));
        }
        break;
    case GsNotify_KickResult:
        if (const auto* kick = event.as<GsIntsRecord<2>>()) onKickResult(kick->values[0], kick->values[1]);
        break;
    case GsNotify_PositionResult:
        // {result, new seat, moved by another, old seat}, the message.
        if (const auto* seat = event.as<GsPositionResult>()) {
            onSwitchResult(seat->values[0], seat->values[1], seat->values[2] != 0, seat->values[3], seat->text);
        }
        break;
    case GsNotify_RoomMember:
        if (const auto* change = event.as<GsRoomMember>()) onPlayerChange(*change);
        break;
    case 20:
        // {item id, name}, values {seconds left}.
        if (const auto* item = event.as<GsMemberRecord>()) {
            const ptc::cheat_item_entity* known = param.findCheatItem(item->id);
            if (known && businessTip) businessTip->setTip(known->name(), item->id, item->values[0]);
        }
        break;
    case GsNotify_ItemResult:
        // {item id, result, error code}, the message.
        if (const auto* result = event.as<GsItemResult>()) {
            onItemResult(result->values[0], result->values[1], result->values[2], result->text);
        }
        break;
    case GsNotify_Records27:
        if (const auto* list = event.as<std::vector<GsRecord27>>()) param.updateRoomPlayers(roomMembers(*list));
        break;
    default:
        break;
    }
}

// ---- Disconnection, kick and the end of a game ------------------------------

void GameScene::onInterrupted(int result, int detail, const std::string& text) {
    // Told once: what comes after the end (the stream's own loss) changes nothing.
    if (endShown) return;
    // The overlay's flag outlives its battle: only a battle's own end is
    // settled by it, never that of a game after it.
    const auto& resultShown = gameHooks().battleResultShown;
    const bool settled = param.isBattleGame() && resultShown && resultShown();
    if (result == kKickReasonDropped) {
        // One reconnection at a time: the one under way watches the states.
        // A settled battle has nothing to come back to.
        if (!settled && !reconnecting.load()) startReconnect();
        return;
    }
    // Whoever tells the player (the dialog below, the battle overlay, a
    // battle's result already up), his game is over now: nobody in its
    // room hears him or is heard any more.
    endVoice();
    if (settled || (result == 1 && param.isBattleGame())) return;
    ZervaScene::pendingRunningGamesQuery = true;
    if (detail == kLoginElsewhereDetail) Utils::reportAction(82, "");
    showEndDialog(result == 1 ? text : GameLayer::kickReasonText(result), false);
}

void GameScene::showEndDialog(const std::string& message, bool leaveAtOnce) {
    if (endShown) return;
    // The game is over whatever the player does with the dialog, and for as
    // long as he leaves it up: a player sent away hears and talks to the
    // room no more.
    endVoice();
    // On the scene while it is shown; over the page that covers it
    // otherwise, where the player is, and it stays there whatever becomes
    // of the page until he answers it.
    auto* dialog = DialogMessage::create(isRunning() ? this : nullptr);
    if (!dialog) return;
    endShown = true;
    dialog->setDismissOnBack(false);
    dialog->setDismissOnTouchOutside(false);
    dialog->setMessage(message);
    // The dialog closes after the frame, never inside its own button's
    // handler; the reference is taken at the click, so the dialog's buttons
    // never hold their own dialog.
    auto closeLater = [dialog] {
        cocos2d::RefPtr<DialogMessage> held(dialog);
        ui_thread::post([held] { held->dismiss(); });
    };
    // A dialog over a page may outlive the scene (a sign-out takes every
    // page): then its buttons only close it.
    const auto alive = param.liveness();
    if (param.isBattleGame()) {
        dialog->addButton(
            Utils::getString("game_battle_exit"),
            [this, alive, closeLater](cocos2d::Ref*) {
                ZervaScene::pendingRunningGamesQuery = true;
                if (*alive) sendScene("GAMESCENE_STANDARD_EXITSCENE", 0);
                closeLater();
            },
            false);
        dialog->addButton(
            Utils::getString("game_battle_rematch"),
            [this, alive, closeLater](cocos2d::Ref*) {
                if (*alive) {
                    InGamePurchase::requestRematch(param, closeLater);
                } else {
                    closeLater();
                }
            },
            true);
    } else {
        auto* exit = dialog->addButton(
            Utils::getString("game_menu_ax_exit"),
            [this, alive, closeLater, leaveAtOnce](cocos2d::Ref*) {
                if (*alive) {
                    if (leaveAtOnce) {
                        removeSelf();
                    } else {
                        sendScene("GAMESCENE_STANDARD_EXITSCENE", 0);
                    }
                }
                closeLater();
            },
            true);
        FocusManager::getInstance()->setActivateKeys(exit, {kKeyA, kKeyX});
    }
    dialog->show();
}

void GameScene::onStartFailure(cocos2d::EventCustom* event) {
    if (reconnecting.load() || endShown) return;
    const auto* failure = static_cast<const GameStartFailure*>(event->getUserData());
    if (!failure) return;
    if (failure->code == kRefusedWithoutDialog) {
        removeSelf();
        return;
    }
    std::string reason = GameLayer::startErrorText(failure->code);
    if (reason.empty()) reason = failure->text;
    showEndDialog(Utils::formatLocalized("game_start_error_desc", failure->code, reason), true);
}

// ---- Reconnection -------------------------------------------------------------

void GameScene::startReconnect() {
    reconnecting = true;
    param.currentStartInfo().startTimeout = kReconnectStartTimeout;
    auto* waiting = DialogWaiting::create(this);
    if (!waiting) {
        reconnecting = false;
        param.currentStartInfo().startTimeout = kStartTimeout;
        return;
    }
    waiting->setText(Utils::getString("game_reconnect_text"));
    // The task reads the game states and its own mark; everything else goes
    // back to the UI thread, to run while this scene's record lives.
    auto restarted = std::make_shared<std::atomic<bool>>(false);
    Poster post = makePoster();
    waiting->setTask([post, restarted] {
        auto finish = [post](bool succeeded) {
            post([succeeded](GameScene* scene) {
                if (succeeded) {
                    ToastManager::showKey("game_reconnect_success");
                } else {
                    scene->showEndDialog(Utils::getString("game_reconnect_failure"), true);
                }
                scene->reconnecting = false;
                scene->param.currentStartInfo().startTimeout = kStartTimeout;
            });
        };
        if (!isActive(Global::getGameState()) && !isActive(Global::getOvserveState())) {
            // Nothing to restart: waiting would never end.
            LOG(WARNING) << "GameScene reconnect: no game to restart";
            finish(false);
            return;
        }
        post([restarted](GameScene* scene) {
            scene->sendGame(GameEvents::kRestart, 0);
            restarted->store(true);
        });
        const double started = now();
        for (;;) {
            const int player = Global::getGameState();
            const int watcher = Global::getOvserveState();
            const bool timedOut = now() - started > kReconnectSeconds;
            if (restarted->load()) {
                if (player == 2 || watcher == 2) {
                    finish(true);
                    return;
                }
                if (player == 0 && watcher == 0 && timedOut) break;
            } else if (timedOut) {
                // The restart never ran: the scene has gone.
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        finish(false);
    });
    waiting->show();
}

// ---- Results of the user's commands ---------------------------------------

void GameScene::onKickResult(int accountId, int result) {
    // The name before the slot goes.
    const std::string nickname = param.getPlayerByAccount(accountId).nickname;
    param.removePlayerOnLeave(accountId, result);
    switch (result) {
    case 0: ToastManager::showText(Utils::formatLocalized("game_kick_success", nickname)); break;
    case 1: ToastManager::showKey("game_kick_failure1"); break;
    case 2: ToastManager::showKey("game_kick_failure2"); break;
    case 3: ToastManager::showKey("game_kick_failure3"); break;
    default: ToastManager::showText(Utils::formatLocalized("game_kick_failure", result)); break;
    }
}

void GameScene::onSwitchResult(int result, int seat, bool moved, int fromSeat, const std::string& message) {
    const bool wasWatching = param.isObserving();
    param.switchToPlayer(result, fromSeat, seat);
    if (result == 0 && wasWatching) {
        // After this event: the spectator menu may be one of its listeners.
        postWhileAlive([](GameScene* scene) { scene->becomePlayer(); });
    } else if (result == 0) {
        if (userStatus) {
            userStatus->show(moved ? Utils::formatLocalized("game_be_switch_postion_game_success", seat + 1)
                                   : Utils::getString("game_switch_postion_game_success"));
        }
    } else if (result == 4) {
        ToastManager::showText(message);
    } else {
        ToastManager::showText(Utils::formatLocalized("game_switch_postion_game_failure", result));
    }
}

void GameScene::becomePlayer() {
    if (auto* observe = getChildByTag(kObserveMenuTag)) observe->removeFromParent();
    param.currentStartInfo().desc.spectating = 0;
    GLS::getInstance()->requestRunningGame([](Tarnix::GlsRunningGames* games) {
        if (!games || games->result != 0) return;
        for (const auto* list : {&games->queue.queues, &games->queue.otherQueues}) {
            for (const auto& entry : *list) GLS::getInstance()->leaveQueue(entry.regionId);
        }
    });
    if (userStatus) userStatus->show(Utils::getString("game_join_game_success"));
}

void GameScene::onPlayerChange(const GsRoomMember& change) {
    const GamePlayerEvent event = playerEvent(change);
    const int kind = event.type;
    const bool spectator = change.values[0] != 0;
    const int seat = event.position + 1;
    const int secondSeat = change.change[0] + 1;
    const int secondFlag = change.change[1];
    const std::string& name = change.name;
    const std::string& secondName = change.otherName;
    if (kind != 5) param.onPlayerEvent(event);

    std::string message;
    switch (kind) {
    case 0:
        if (!spectator) message = Utils::formatLocalized("game_room_user_join_tips", name, seat);
        break;
    case 1:
        if (spectator) break;
        message = event.position == 0 ? Utils::formatLocalized("game_room_user_leave_1p_tips", name)
                                       : Utils::formatLocalized("game_room_user_leave_234p_tips", seat, name);
        break;
    case 2:
        if (!spectator) message = Utils::formatLocalized("game_room_user_disconnect_tips", seat, name);
        break;
    case 3:
        message = Utils::formatLocalized("game_room_user_kicked_tips", secondName);
        break;
    case 4:
        if (spectator) {
            message = Utils::formatLocalized("observer_switch_tips", name, secondSeat);
        } else if (event.position == 0 && secondFlag > 0) {
            message = Utils::formatLocalized("game_room_user_swappos_tips", secondSeat, secondName);
        } else if (event.position == 0) {
            message = Utils::formatLocalized("game_room_user_masterswappos_tips", secondName, secondSeat);
        } else {
            message = Utils::formatLocalized("player_switch_tips", seat, name, secondSeat);
        }
        break;
    case 5: {
        // 100 is on; the stored levels are those before this change.
        const GamePlayerSlot stored = param.getPlayerByAccount(event.accountId);
        auto turned = [](int before, int after) { return before < 100 && after == 100 ? 1 : before == 100 && after < 100 ? -1 : 0; };
        const int microphone = turned(stored.statusA, event.statusA);
        const int speaker = turned(stored.statusB, event.statusB);
        if (microphone != 0) {
            message = Utils::formatLocalized(microphone > 0 ? "game_someone_open_microphone"
                                                            : "game_someone_close_microphone",
                                             name);
        }
        if (speaker != 0) {
            const char* key = speaker > 0 ? "game_someone_open_speaker" : "game_someone_close_speaker";
            if (message.empty()) {
                message = Utils::formatLocalized(key, name);
            } else {
                message += "," + Utils::formatLocalized(key, std::string());
            }
        }
        param.onPlayerEvent(event);
        break;
    }
    default:
        break;
    }
    if (!message.empty() && userStatus) userStatus->show(message);
}

void GameScene::onItemResult(int itemId, int result, int error, const std::string& message) {
    const ptc::cheat_item_entity* item = param.findCheatItem(itemId);
    if (result == 0 && error == 0) {
        if (!item) return;
        const bool already = businessTip && businessTip->hasTip(itemId);
        ToastManager::showText(Utils::formatLocalized(
            already ? "game_business_success_diejia_tips" : "game_business_success_tips", item->name()));
    } else if (error != 0) {
        ToastManager::showText(Utils::formatLocalized("game_business_use_error_message", error, message));
    } else if (result >= 400402121 && result <= 400402133) {
        ToastManager::showText(Utils::formatLocalized(
            "game_business_use_error_message", result,
            Utils::formatLocalized(Utils::format("game_business_use_error_%d", result), result)));
    } else {
        ToastManager::showText(Utils::formatLocalized("game_business_use_error_message_short", result));
    }
}

void GameScene::onVideoResult(int result, int error, const std::string& message, bool started) {
    if (started) {
        ToastManager::showKey("game_save_video_start_recode");
    } else if (result == 0) {
        ZervaScene::pendingSaveVideoPrompt = true;
        ToastManager::showKey("game_save_video_success");
    } else if (result == 4) {
        ToastManager::showText(Utils::formatLocalized("game_save_video_error_message", error, message));
    } else if (result >= 1 && result <= 8) {
        ToastManager::showText(Utils::formatLocalized(
            "game_save_video_error_message", result,
            Utils::formatLocalized(Utils::format("game_save_video_result_error_%d", result), result)));
    } else {
        ToastManager::showText(Utils::formatLocalized("game_save_video_error_message_short", result));
    }
}
