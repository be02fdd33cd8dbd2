/*
 * Carries a purchase from the chosen charge point to its outcome, and a battle rematch from the
 * question to the queue. buyChargepoint compares the local balance with the price, then sends the
 * purchase or opens a shortage dialog; the result functions sort the answer, and a shortage
 * reported by the server leads to the same dialogs. Missing coins fall back to gold, missing gold
 * to payment or recharge. requestRematch has the game left first, then goes through the worker and
 * back to the UI thread to rejoinQueueForRematch. The game scene is reached through events.
 */
#include "purchase/InGamePurchase.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "api/records/calls_media.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "catalogue/GameListGridView.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "core/ZervaEventData.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "lobby/StartGameParam.h"
#include "platform/System.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/GameBuySVIPDialog.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace InGamePurchase {
namespace {

constexpr const char* kSceneEvent = "GAMESCENE_EVENTCUSCOMNAME";
constexpr int kPurchaseAction = 75;
// 31 days of 86400 seconds; the week below is 7 of them.
constexpr int kMonthSeconds = 2678400;
constexpr int kWeekSeconds = 604800;
constexpr int kGamepadB = 1005;
// The rejoin waits for the game scene to have begun leaving.
constexpr int kRejoinDelayMs = 2;

void analytics(const char* name) { System::sendAnalyticsEvent(name); }

// The messages to the game scene share one event name, and the key tells them apart.
void sendScene(const char* key, intptr_t value) {
    ui_thread::dispatch(kSceneEvent, ZervaEventData::create(key, value));
}

// A message over the running scene: a plain close button, and a focused
// action button that runs `action` and closes the message after the frame.
DialogMessage* offer(const std::string& message, const char* closeKey, const char* actionKey,
                     std::function<void()> action) {
    auto* dialog = DialogMessage::create(nullptr);
    if (!dialog) return nullptr;
    dialog->setMessage(message);
    dialog->addButton(Utils::getString(closeKey), false);
    dialog->addButton(
        Utils::getString(actionKey),
        [dialog, action = std::move(action)](cocos2d::Ref*) {
            // The action runs first, so a dialog it opens is already up when this message closes.
            if (action) action();
            dismissLater(dialog);
        },
        true);
    dialog->show();
    return dialog;
}

// membershipFlag ends up as svipOnly of the membership dialog: true keeps the plain VIP terms out
// of it.
void showVipOffer(const std::string& serverMessage, bool membershipFlag) {
    auto* dialog = offer(serverMessage, "giveup_buy_lab", "buyvip_scene_title", [membershipFlag] {
        if (auto* vip = GameBuySVIPDialog::create(nullptr, membershipFlag)) vip->show();
    });
    if (dialog) dialog->setBackKeys({kGamepadB});
}

void announceBought(const char* analyticsName) {
    // Marks the list of own games as outdated before the scene hears of the purchase, so that
    // whoever reacts to the event already finds the flag cleared.
    GameListGridView::s_upToDate[GameListGridView::kOwnGamesCategory] = false;
    sendScene("GAMESCENE_STARNARD_BUYGAME_SUCCESS", 0);
    analytics(analyticsName);
}

// Does not look at the local balance. The callback keeps its own copy of the charge point, because
// an answer of too little gold needs it again for the shortage dialog.
void purchaseWithGold(ptc::chargepoint_entity chargepoint) {
    BuyGameDialog::purchaseChargepoint(
        chargepoint, nullptr, false,
        [chargepoint](int code, bool ok, std::string msg, ptc::purchase_chargepoint::response) {
            onGoldPurchaseResult(chargepoint, code, ok, msg);
        });
}

// The limit itself passes: 3072 is fast enough, 3071 is not.
bool fastEnough(const ptc::Region& region) { return region.last_speed_test().kbps() >= kRematchMinKbps; }

}  // namespace

bool needsMembership(int code) { return code == -600 || code == -121 || code == -120; }

void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed) {
    auto* dialog = BuyGameDialog::create(
        nullptr, std::move(chargepoints),
        [membershipFlag](ptc::chargepoint_entity chosen, bool useGold) {
            buyChargepoint(std::move(chosen), useGold, membershipFlag);
        },
        giftAllowed);
    if (dialog) dialog->show();
    analytics("BuyGameWithInGameEnter");
}

std::string purchaseActionText(const ptc::chargepoint_entity& chargepoint, bool useGold) {
    const int seconds = chargepoint.deadline_time_increase();
    // Lengths are compared exactly, and whatever is neither 2678400 nor 604800 counts as days:
    // 604800 paid with coins gives "Coin-Week", 259200 gives "Coin-Day".
    const char* period = seconds == kMonthSeconds ? "-Month" : seconds == kWeekSeconds ? "-Week" : "-Day";
    return std::string(useGold ? "Gold" : "Coin") + period;
}

void buyChargepoint(ptc::chargepoint_entity chargepoint, bool useGold, bool membershipFlag) {
    analytics(useGold ? "UsingGoldBuyGameWithGameScene" : "UsingCoinBuyGameWithGameScene");
    // Reported before the balance is checked, so attempts that end in a shortage are counted too.
    Utils::reportAction(kPurchaseAction, purchaseActionText(chargepoint, useGold));
    if (useGold) {
        // With 99 gold a price of 100 opens the shortage dialog; with 100 the purchase is sent.
        if (MyUser::getGold() < chargepoint.gold()) {
            showGoldShortage(std::move(chargepoint));
            return;
        }
        purchaseWithGold(std::move(chargepoint));
        return;
    }
    if (MyUser::getCoin() < chargepoint.coin()) {
        // Sent here because showCoinShortage does not send this event, whereas showGoldShortage
        // sends its own.
        analytics("BuyGameCoinLessWithGameScene");
        showCoinShortage(std::move(chargepoint));
        return;
    }
    BuyGameDialog::purchaseChargepoint(
        chargepoint, nullptr, true,
        [chargepoint, membershipFlag](int code, bool ok, std::string msg, ptc::purchase_chargepoint::response) {
            onCoinPurchaseResult(chargepoint, membershipFlag, code, ok, msg);
        });
}

void onGoldPurchaseResult(ptc::chargepoint_entity chargepoint, int code, bool ok, const std::string& msg) {
    // The server can still report a shortage after the local check passed, or after
    // showCoinShortage skipped it. Codes without a branch here lead to nothing further.
    if (code == kNotEnoughMoney) {
        showGoldShortage(std::move(chargepoint));
    } else if (ok) {
        announceBought("BuyGameUsingGoldSuccessWithGameScene");
    } else if (code == kRefusedWithVipOffer) {
        // The gold path has no membershipFlag to pass on, so plain VIP may be offered as well.
        showVipOffer(msg, false);
    }
}

void onCoinPurchaseResult(ptc::chargepoint_entity chargepoint, bool membershipFlag, int code, bool ok,
                          const std::string& msg) {
    // The known refusal codes are tested before ok, with the shortage first. A membership refusal
    // shows a text of our own, while kRefusedWithVipOffer shows the server's message.
    if (code == kNotEnoughMoney) {
        showCoinShortage(std::move(chargepoint));
    } else if (needsMembership(code)) {
        analytics("NotVipBuyGameWithCoin");
        offer(Utils::getString("game_menu_buy_game_needsvip"), "common_cancel", "game_menu_move_game_buy_vip",
              [membershipFlag] {
                  if (auto* vip = GameBuySVIPDialog::create(nullptr, membershipFlag)) vip->show();
              });
    } else if (ok) {
        announceBought("BuyGameUsingCoinSuccessWithGameScene");
    } else if (code == kRefusedWithVipOffer) {
        showVipOffer(msg, membershipFlag);
    }
}

// If the gold falls short as well, the answer is kNotEnoughMoney and onGoldPurchaseResult goes on
// to showGoldShortage. The event is sent only if the prompt really came up.
void showCoinShortage(ptc::chargepoint_entity chargepoint) {
    // Paid with gold at once: the server tells whether the gold covers it.
    if (offer(Utils::getString("game_menu_move_game_no_yun_money"), "common_cancel", "common_sure",
              [chargepoint] { purchaseWithGold(chargepoint); })) {
        analytics("BuyGameCoinLessUsingGoldWithGameScene");
    }
}

void showGoldShortage(ptc::chargepoint_entity chargepoint) {
    analytics("BuyGameGoldLessWithGameScene");
    // Both channel checks must be false for the payment dialog; if either is true, the user gets
    // the prompt that leads out of the game.
    if (!Utils::isPartnerPayChannel() && !Utils::isPartnerOrEnglishChannel()) {
        if (auto* pay = GameNoEnoughMoneyDialog::create(false, chargepoint, true, nullptr)) pay->show();
        return;
    }
    offer(Utils::getString("game_menu_chongzhi_tips_third_channel"), "common_cancel", "common_sure", [chargepoint] {
        // The game scene copies the continuation during the dispatch and
        // runs it once it has left the game.
        std::function<void()> recharge = [chargepoint] { openRecharge(chargepoint); };
        // The continuation is a local of this click handler and ends with it, so it has to be
        // copied before dispatch returns. It carries its own copy of the charge point.
        ui_thread::dispatch(kSceneEvent, ZervaEventData::createWithPayload("GAMESCENE_TO_RECHARGE", recharge));
    });
}

void openRecharge(const ptc::chargepoint_entity& chargepoint) {
    const bool plain = Utils::isPartnerOrEnglishChannel() ||
                       Global::getChannelName().find("morvish") != std::string::npos;
    RechargeScene* page = plain ? RechargeScene::create() : RechargeScene::create(0, 0, chargepoint);
    // Pushed, not replaced: the current scene stays on the stack and returns when the page is
    // popped.
    if (page) cocos2d::Director::getInstance()->pushScene(page);
}

void requestRematch(GameSceneParam param, std::function<void()> onLeave) {
    const int gameId = param.buildStartInfo().desc.gameId;
    ptc::GetArenaInfo::request request;
    fillRequestIdentity(request, "Fight", "fight_game_record");
    request.set_game_id(gameId);
    // Shared, so that the prompt's check, the worker task and the UI task use one record without
    // copying it at each step.
    auto held = std::make_shared<GameSceneParam>(param);
    requestWithWaiting(
        request,
        [held, gameId, onLeave](int code, const std::string&, ptc::GetArenaInfo::response* answer) {
            // On a failed request or a refusal the user simply stays in the game: no exit event is
            // sent and onLeave does not run.
            if (code != 0 || !answer || answer->ret() != 0) return;
            const ptc::game_entity& game = answer->fight_game_record().myrecord().game_info();
            // Both conditions are needed: with a value other than 0 in getGsInfoInt the rematch
            // goes on even when the time has expired.
            if (game.expired() != 0 && held->getGsInfoInt() == 0) {
                // The answer only tells whether time has run out; what is for sale comes from the
                // running game's record. It is copied because the button is pressed after this
                // callback has returned.
                const auto running = held->getGameInfo().game();
                offer(Utils::getString("arena_start_game_time_less_tips"), "common_cancel",
                      "game_trail_buy_buy_buy", [running] {
                          showBuyGameDialog(running.chargepoints(),
                                            running.vip_level() >= 1 && running.svip_level() < 1,
                                            running.forbid_gift() != 1);
                      });
                return;
            }
            // The exit comes first, then onLeave, then the delayed rejoin; queueing earlier would
            // overlap with the game that is still being left.
            sendScene("GAMESCENE_STANDARD_EXITSCENE", 0);
            if (onLeave) onLeave();
            // The record is handed on, never dropped on the worker.
            WorkThread::getInstance()->postDelayed(
                [held, gameId]() mutable {
                    // The worker only provides the delay. Joining the queue and showing toasts
                    // belong on the UI thread, so the task is posted back there.
                    ui_thread::post([held = std::move(held), gameId] { rejoinQueueForRematch(*held, gameId); });
                },
                kRejoinDelayMs);
        },
        kRequestErrorToast);
}

std::vector<int> rematchServerIds(int gameId) {
    std::vector<int> ids;
    auto* regions = RegionManager::getInstance();
    const std::string preference = UserProfile::getInstance()->getAccountArenaSelectServer();
    // Without a preference a region must both list the game and be fast enough; the result keeps
    // the order of the region list.
    if (preference.empty()) {
        for (const ptc::Region& region : regions->regions()) {
            const auto& games = region.fight_game_list();
            if (std::find(games.begin(), games.end(), gameId) != games.end() && fastEnough(region)) {
                ids.push_back(region.id());
            }
        }
        return ids;
    }
    std::vector<std::string> pieces;
    Utils::split(preference, ",", pieces);
    for (const std::string& piece : pieces) {
        const int id = std::atoi(piece.c_str());
        const auto region = regions->findById(id);
        // Unknown regions and slow ones are skipped. With "3,5", region 3 at 4096 and region 5 at
        // 2000, the result is just 3. The order of the preference is kept, and a repeated id stays
        // repeated.
        if (region && fastEnough(*region)) ids.push_back(id);
    }
    return ids;
}

void rejoinQueueForRematch(const GameSceneParam& param, int gameId) {
    std::vector<int> ids = rematchServerIds(gameId);
    // An empty list is not handed to the lobby. When requestRematch led here, the exit from the
    // game has already been asked for, so the toast is all that follows.
    if (ids.empty()) {
        ToastManager::showKey("game_battle_rematch_no_servers");
        return;
    }
    // The battle's own values of the assignment (those the start hands the
    // game server) go back to the lobby as it gave them.
    const Tarnix::GlsConnectGSInfo assignment = param.getGsInfo();
    GLS::JoinQueueParam join;
    // ids is moved away here, so it must not be read after this line.
    join.serverIds = std::move(ids);
    join.gameId = gameId;
    join.singlePackId = 0;
    join.gameMode = Tarnix::Game_Mode(5);
    join.gamePayment = Tarnix::Game_Payment(4);
    join.inputDevice = Tarnix::Input_Device(0);
    join.saveId = -1;
    join.serialId = -1;
    join.extraFlag = false;
    join.fightGameId = param.getGsInfoFightGameId();
    join.text3 = assignment.lobbyText2;
    join.number = param.getGsInfoInt();
    join.modId = assignment.lobbyValue5;
    GLS::getInstance()->joinQueue(std::move(join));
    // Set only when a queue was really joined; the return above leaves it as it was.
    ZervaScene::pendingRunningGamesQuery = true;
}

}  // namespace InGamePurchase
