/*
 * Shows a watched room and starts the spectator's way to a seat. init reads the record once to
 * build the panel; no query or listener updates it afterwards. Joining runs from onJoin, with a
 * question first if no controller is connected, to joinAfterRunningGamesCheck, which ends in
 * another question or in an event to the game scene. This dialog is dismissed while that is still
 * under way, so the later steps capture nothing of it.
 */
#include "ingame/GameRoomObserveManageDialog.h"

#include <new>
#include <vector>

#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "gamepad/JoystickManager.h"
#include "ingame/InGameWidgets.h"
#include "ingame/RoomDialogParts.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kKeyB = 1005;
constexpr float kPanelWidth = 1100;
constexpr float kPanelHeight = 735;

// A question whose second button does `then` and whose first only closes.
void ask(const char* message, const char* cancel, const char* confirm, bool confirmFocused,
         std::function<void()> then) {
    // Nothing is shown when the dialog can't be created, and `then` is not run in that case
    // either.
    DialogMessage* question = DialogMessage::create(nullptr);
    if (!question) return;
    question->setMessage(Utils::getString(message));
    question->addButton(Utils::getString(cancel), [question](cocos2d::Ref*) { dismissLater(question); }, false);
    question->addButton(
        Utils::getString(confirm),
        [question, then](cocos2d::Ref*) {
            // The action runs before the question is dismissed, while the handler that holds it
            // still exists.
            then();
            dismissLater(question);
        },
        confirmFocused);
    question->show();
}

// Serves queues and battles alike: the ids are region ids for the former and arena server ids for
// the latter, and both go to leaveQueue. They are copied into the handler, which runs only if the
// user confirms.
void leaveAll(const char* message, const char* confirm, std::vector<int> ids) {
    ask(message, "common_cancel", confirm, true, [ids] {
        if (GLS* gls = GLS::getInstance()) gls->leaveQueue(ids);
    });
}
} // namespace

GameRoomObserveManageDialog* GameRoomObserveManageDialog::create(GameSceneParam* param) {
    return createNode<GameRoomObserveManageDialog>(param);
}

bool GameRoomObserveManageDialog::init() {
    const GameSceneParam* param = record.get();
    if (!Dialog::init() || !param) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});
    cocos2d::ui::Layout* panel =
        ingame_widgets::framedPanel(Size(kPanelWidth, kPanelHeight), Utils::getString("game_menu_room_information"));
    setContent(panel);

    room_dialog::addHeads(panel, *param, 520, [this](const GamePlayerSlot& slot) {
        // Fetched again at the click: the pointer read in init may no longer be valid by then.
        GameSceneParam* game = record.get();
        if (!game) return;
        // A free seat too opens a card, with its account id -1.
        room_dialog::openPlayerCard(game, slot.accountId, false);
        dismissLater(this);
    });
    auto* name = cocos2d::ui::Text::create(Utils::getString("game_menu_room_manage_room_name") + param->getRoomName(),
                                           "", 36);
    name->setPosition(Vec2(kPanelWidth / 2, 390));
    panel->addChild(name);
    room_dialog::addServerRow(panel, *param, 290);

    cocos2d::ui::Button* join = ingame_widgets::rowButton(Utils::getString("game_menu_join_observe_game"));
    join->setPosition(Vec2(kPanelWidth / 2, 110));
    join->addClickEventListener([this](cocos2d::Ref*) { onJoin(); });
    panel->addChild(join);
    joinButton = join;
    record.closeWhenGone(this);
    return true;
}

void GameRoomObserveManageDialog::onEnter() {
    Dialog::onEnter();
    // joinButton is stored as a plain node, hence the cast back to a widget; a null pointer simply
    // leaves the focus where it is.
    if (auto* join = dynamic_cast<cocos2d::ui::Widget*>(joinButton)) FocusManager::setFocus(join);
}

void GameRoomObserveManageDialog::onJoin() {
    // With no controller connected the user must first accept a warning, whose confirm button is
    // not preselected; one controller or more skips it.
    if (JoystickManager::getInstance()->getControllerCount() < 1) {
        ask("game_select_operator_mode_only_dpad", "common_cancel", "common_sure", false,
            [] { joinAfterRunningGamesCheck(); });
    } else {
        joinAfterRunningGamesCheck();
    }
    // Closes at once, without waiting for the user's or the lobby's reply. That is why the check
    // is a static method and the lambda above captures nothing.
    dismissLater(this);
}

void GameRoomObserveManageDialog::joinAfterRunningGamesCheck() {
    GLS* gls = GLS::getInstance();
    if (!gls) return;
    // The callback outlives this dialog and refers to nothing of it.
    gls->requestRunningGame([](Tarnix::GlsRunningGames* games) {
        // Without an answer nothing follows: no question and no move to a seat.
        if (!games) return;
        std::vector<int> queues;
        for (const Tarnix::GlsQueueEntry& entry : games->queue.queues) queues.push_back(entry.regionId);
        // Queues come first and end the check. An account with two queues and a battle is asked
        // about the two queues only; the battle comes up at a later join, once the queues are
        // empty.
        if (!queues.empty()) return leaveAll("game_exit_queue_when_observe", "game_exit_queue_text", queues);
        std::vector<int> battles;
        for (const Tarnix::GlsMatchEntry& entry : games->queue.matches) battles.push_back(entry.arenaServerId);
        if (!battles.empty()) return leaveAll("game_exit_battle_when_observe", "game_exit_battle_text", battles);
        // Reached only when both lists are empty. The game scene, not this code, carries out the
        // move.
        ZervaEventData* data = ZervaEventData::create("GAMESCENE_STANDARD_OBVERSE_TO_PLAYER", 0);
        if (data) ui_thread::dispatch(GameEvents::kSceneEvent, data);
    });
}
