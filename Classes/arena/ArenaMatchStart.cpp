/*
 * Takes a player from the start button to a queue request through a chain of checks: controller,
 * play time, known regions, a usable server choice, and enough regions. A check that fails shows a
 * prompt or dialog, whose button may carry on from there or lead to buying time or testing
 * servers. Reselecting is a second path, which first looks for running queues and then offers the
 * server dialog without joining. Callbacks that can outlive this object hold a share of alive and
 * test it before touching members.
 */
#include "arena/ArenaMatchStart.h"

#include <memory>

#include "arena/ArenaParts.h"
#include "arena/ArenaServerChoice.h"
#include "arena/ArenaServerDialog.h"
#include "arena/ArenaWaitDialog.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "gamepad/JoystickManager.h"
#include "lobby/LobbyState.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "ui/DialogMessage.h"

namespace {

constexpr int kArenaGameMode = 5;
constexpr int kArenaPayment = 4;

// Builds the message but does not show it: callers add their buttons first, then call show. Null
// when the dialog could not be created.
DialogMessage* prompt(cocos2d::Node* parent, const char* messageKey) {
    DialogMessage* message = DialogMessage::create(parent);
    if (message) message->setMessage(Utils::getString(messageKey));
    return message;
}

// The ids at the start of each entry of the first running-games list, or of
// the second when the first is empty; none when the answer failed.
std::vector<int> runningIds(const Tarnix::GlsRunningGames* games) {
    std::vector<int> ids;
    if (!games || games->result != 0) return ids;
    const auto& queues = games->queue.queues.empty() ? games->queue.otherQueues : games->queue.queues;
    for (const Tarnix::GlsQueueEntry& entry : queues) ids.push_back(entry.regionId);
    // Matches are read just when both queue lists gave nothing. With an empty first list and 7 and
    // 9 in the second, the result is 7, 9 and the matches are not looked at.
    if (ids.empty()) {
        for (const Tarnix::GlsMatchEntry& match : games->queue.matches) ids.push_back(match.arenaServerId);
    }
    return ids;
}

}  // namespace

// Both pointers are kept, not copied, so the hall and the record must stay valid while this object
// uses them.
ArenaMatchStart::ArenaMatchStart(cocos2d::Node* owner, const ptc::game_entity* record, Options setup)
    : hall(owner), game(record), options(setup) {}

// Works from its arguments alone; the server ids are moved into the result.
GLS::JoinQueueParam ArenaMatchStart::joinParam(const ptc::game_entity& game, std::vector<int> serverIds, int roomType,
                                               const std::string& fightTeam) {
    GLS::JoinQueueParam param;
    param.serverIds = std::move(serverIds);
    param.gameId = game.game_id();
    param.singlePackId = 0;
    param.gameMode = Tarnix::Game_Mode(kArenaGameMode);
    param.gamePayment = Tarnix::Game_Payment(kArenaPayment);
    param.inputDevice = Tarnix::Input_Device(0);
    param.saveId = -1;
    param.serialId = -1;
    param.extraFlag = false;
    param.fightGameId = game.fight_game_id();
    // The fight team and the room type travel in the loosely named fields text3 and number.
    param.text3 = fightTeam;
    param.number = roomType;
    param.modId = -1;
    return param;
}

// The captured this needs no test of its own: askOperatorMode either calls back at once or tests
// alive before it does.
void ArenaMatchStart::onStartClicked() {
    askOperatorMode([this](Dialog* prompt) { checkAndStart(prompt); });
}

void ArenaMatchStart::askOperatorMode(std::function<void(Dialog* prompt)> proceed) {
    // With a controller present proceed runs before this returns, with null for the prompt.
    // Otherwise it waits for the confirm button and receives the prompt, which it then has to
    // close.
    if (JoystickManager::getInstance()->getControllerCount() >= 1) {
        proceed(nullptr);
        return;
    }
    DialogMessage* operatorPrompt = prompt(nullptr, "game_select_operator_mode_only_dpad");
    // Without a prompt there is nobody to confirm, so the start is dropped.
    if (!operatorPrompt) return;
    operatorPrompt->addButton(Utils::getString("common_cancel"), false);
    const auto live = alive.share();
    operatorPrompt->addButton(
        Utils::getString("common_sure"),
        [live, operatorPrompt, proceed](cocos2d::Ref*) {
            // The prompt stays alive through the checks, which may close it.
            arena_parts::holdUntilFrameEnd(operatorPrompt);
            if (*live) proceed(operatorPrompt);
            else operatorPrompt->dismiss();
        },
        false);
    operatorPrompt->show();
}

// True means the start must stop here, which includes the case where the prompt could not be
// created. An expired value of 0 lets the start go on; any other value stops it.
bool ArenaMatchStart::askForPlayTime() {
    if (game->expired() == 0) return false;
    DialogMessage* timePrompt = prompt(hall, "arena_start_game_time_less_tips");
    if (!timePrompt) return true;
    timePrompt->addButton(Utils::getString("common_cancel"), false);
    const auto live = alive.share();
    timePrompt->addButton(
        Utils::getString("game_trail_buy_buy_buy"),
        [this, live, timePrompt](cocos2d::Ref*) {
            // buyPlayTime is optional, so it is tested before the call. The prompt closes even
            // when this object is gone.
            if (*live && buyPlayTime) buyPlayTime();
            arena_parts::closeSoon(timePrompt);
        },
        true);
    timePrompt->show();
    return true;
}

// Same contract as askForPlayTime: true stops the caller. It stops when no region is known, and
// the prompt offers the server test instead.
bool ArenaMatchStart::askForRegions(size_t regionCount) {
    if (regionCount > 0) return false;
    DialogMessage* regionPrompt = prompt(hall, "arena_noselect_server_tips");
    if (!regionPrompt) return true;
    regionPrompt->addButton(Utils::getString("common_cancel"), false);
    const auto live = alive.share();
    regionPrompt->addButton(
        Utils::getString("arena_start_testserver_lab"),
        [this, live, regionPrompt](cocos2d::Ref*) {
            if (*live) testServers();
            arena_parts::closeSoon(regionPrompt);
        },
        true);
    regionPrompt->show();
    return true;
}

void ArenaMatchStart::checkAndStart(Dialog* given) {
    // The play-time prompt goes over the operator prompt, which stays.
    if (askForPlayTime()) return;
    const size_t regionCount = RegionManager::getInstance()->regions().size();
    // The region prompt is then already up, so nothing more is started, but the operator prompt is
    // still closed at the end.
    if (askForRegions(regionCount)) {
    } else if (UserProfile::getInstance()->getAccountArenaSelectServer().empty() || ArenaServerChoice::isStale()) {
        showServerDialog(true);
    } else {
        // Refreshed before either way to the join below, since joinSelectedServers reads the
        // stored choice.
        ArenaServerChoice::refreshStoredChoice(game->game_id());
        if (regionCount <= kFewRegions) {
            if (DialogMessage* fewPrompt = prompt(hall, "arena_testserver_less_tips")) {
                // Both answers go on with the start: a click beside the hint,
                // easily made by chance, would drop it without a word. The
                // back keys still close it, as the player's own no.
                fewPrompt->setDismissOnTouchOutside(false);
                const auto live = alive.share();
                fewPrompt->addButton(
                    Utils::getString("arena_testless_start_lab"),
                    [this, live, fewPrompt](cocos2d::Ref*) {
                        // Holds the prompt through the join, which dismisses it as its last step.
                        arena_parts::holdUntilFrameEnd(fewPrompt);
                        if (*live) joinSelectedServers(fewPrompt);
                        else fewPrompt->dismiss();
                    },
                    false);
                fewPrompt->addButton(
                    Utils::getString("arena_start_testserver_lab"),
                    [this, live, fewPrompt](cocos2d::Ref*) {
                        if (*live) testServers();
                        arena_parts::closeSoon(fewPrompt);
                    },
                    true);
                fewPrompt->show();
            }
        } else {
            joinSelectedServers(nullptr);
        }
    }
    // Reached on every path except the play-time stop, so the operator prompt does not linger
    // behind the next dialog.
    if (given) given->dismiss();
}

// Looks at the stored choice again, because a prompt may have stood open since checkAndStart read
// it. An empty choice leads to the server dialog instead of a join with no ids.
void ArenaMatchStart::joinSelectedServers(Dialog* toClose) {
    if (UserProfile::getInstance()->getAccountArenaSelectServer().empty()) {
        showServerDialog(true);
    } else {
        join(ArenaServerChoice::storedSelection());
    }
    if (toClose) toClose->dismiss();
}

void ArenaMatchStart::join(std::vector<int> ids) {
    GLS::getInstance()->joinQueue(joinParam(*game, std::move(ids), options.roomType, fightTeam));
    // Runs straight after the request is handed over, without a look at its outcome; the result is
    // handled by onJoinResult.
    if (afterJoin) afterJoin();
}

// startAfterChoice travels with the callback and decides whether picking servers also joins the
// queue: true on the start path, false when reselecting.
void ArenaMatchStart::showServerDialog(bool startAfterChoice) {
    if (options.reportsServerChoice) Utils::reportAction(kServerChoiceAction, "");
    ArenaServerDialog* dialog = ArenaServerDialog::create(ArenaServerChoice::candidates(game->game_id()), *game);
    if (!dialog) return;
    const auto live = alive.share();
    dialog->setCallback([this, live, startAfterChoice](std::vector<int> ids) {
        if (*live) onServersChosen(std::move(ids), startAfterChoice);
    });
    dialog->show();
}

void ArenaMatchStart::onServersChosen(std::vector<int> ids, bool startAfterChoice) {
    if (!startAfterChoice) return;
    // The record is copied before the join, so arenaGameRecord already names this arena when the
    // request goes out.
    arenaGameRecord = *game;
    join(std::move(ids));
}

void ArenaMatchStart::testServers() {
    if (auto* test = SpeedAllTestDialog::create(ArenaServerChoice::regionsHosting(game->game_id()),
                                                SpeedAllTestDialog::kModeArena, *game, nullptr)) {
        test->show();
    }
}

void ArenaMatchStart::onReselectClicked() {
    const auto live = alive.share();
    GLS::getInstance()->requestRunningGame([this, live](Tarnix::GlsRunningGames* games) {
        // The glue keeps this callback until the lobby answers: the hall may
        // be gone by then.
        if (!*live) return;
        // A failed answer also gives no ids, so it continues like an answer without queues.
        const std::vector<int> ids = runningIds(games);
        if (!ids.empty()) {
            DialogMessage* queuedPrompt = prompt(nullptr, "arnea_start_game_inqueue_tips2");
            if (!queuedPrompt) return;
            queuedPrompt->addButton(Utils::getString("common_cancel"), false);
            queuedPrompt->addButton(
                Utils::getString("arean_quit_queue"),
                [ids, queuedPrompt](cocos2d::Ref*) {
                    GLS::getInstance()->leaveQueue(ids);
                    arena_parts::closeSoon(queuedPrompt);
                },
                true);
            queuedPrompt->show();
            return;
        }
        // The same two checks as on the start path, in the same order; each shows its own prompt
        // when it stops.
        if (askForPlayTime()) return;
        if (askForRegions(RegionManager::getInstance()->regions().size())) return;
        showServerDialog(false);
    });
}

// A refused result changes nothing here. An accepted one stores the record and reports the event
// even if no wait dialog follows.
void ArenaMatchStart::onJoinResult(int result) {
    if (!isAccepted(result)) return;
    arenaGameRecord = *game;
    System::sendAnalyticsEvent("ArenaGameReadleSuccess");
    const std::vector<int> ids = ArenaServerChoice::storedSelection();
    // front needs at least one id. For a stored choice of 12, 15, 20 the wait dialog gets 12 and
    // the count 3.
    if (ids.empty()) return;
    if (ArenaWaitDialog* wait =
            ArenaWaitDialog::create(ids.front(), static_cast<int>(ids.size()), game->short_game_name())) {
        wait->show();
    }
}
