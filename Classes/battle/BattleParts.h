// What the battle overlay and its dialogs share: the exit command that ends
// the battle game, the lobby events that drive a battle, and the panel, the
// buttons and the closing rules of the battle dialogs.
#pragma once

#include <string>

#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class Dialog;
namespace cocos2d {
class EventCustom;
class Node;
}  // namespace cocos2d

namespace battle {

constexpr const char* kSceneEvent = "GAMESCENE_EVENTCUSCOMNAME";
constexpr const char* kExitScene = "GAMESCENE_STANDARD_EXITSCENE";
constexpr const char* kRoleChooseFinishClose = "GAME_BATTLE_ROLE_CHOOSE_FINISH_CLOSE";

// Lobby events of a battle ("GLS_EventCuscomName").
constexpr int kLobbyPush = 6;          // GlsPush; type 10 carries the result
constexpr int kPushBattleResult = 10;
constexpr int kLobbyCountdown = 22;    // GlsIntPair, second = seconds
constexpr int kLobbyCountdownStop = 23;
constexpr int kLobbyRolesChosen = 24;  // bool
constexpr int kLobbyStage = 28;        // int
constexpr int kLobbyGroup = 29;        // int

// A gamepad "key" no button sends: a battle dialog's only back key, so no
// button closes it.
constexpr int kNoBackKey = 1024;

// The nickname's colour beside a membership badge.
const cocos2d::Color3B kMemberColour(255, 244, 66);

constexpr float kPanelWidth = 1150;
constexpr float kPanelHeight = 785;

// The battle exit command: the game scene leaves the game on it, and every
// open battle dialog closes.
void sendExit();
// Whether the event is the exit command: its key is the whole exit text.
bool isExit(cocos2d::EventCustom* event);
// The lobby event's code, -1 when the event carries none.
int lobbyCode(cocos2d::EventCustom* event);
// The int payload of a lobby event of code 23, 28 or 29 (-1 without one).
int lobbyInt(cocos2d::EventCustom* event);

// Battle dialogs close only through their buttons, timer or events: not on
// Escape, on a back key or on a touch outside.
void lockOpen(Dialog* dialog);
// The dialog closes on every exit command, whoever sends it.
void closeOnExit(Dialog* dialog);
// The dialog closes on the next lobby event of code 29.
void closeOnGroupEvent(Dialog* dialog);

// Whether the node is a child of the running scene, found by its address
// alone (for callbacks that outlive what they may close).
bool isOnRunningScene(const cocos2d::Node* node);

// A nine-slice sheet frame stretched to the size, its lower left corner at
// the place, added to the parent.
void addNinePatch(cocos2d::Node* parent, const char* frame, const cocos2d::Size& size, const cocos2d::Vec2& place);

// The 1150 x 785 panel of the battle dialogs: nine-slice background, the
// title bar at y 682 and the 36-point title centred on it.
cocos2d::ui::Layout* panel(const std::string& title);
// A "button_normal.png" / "button_select.png" button with the 36-point
// title centred on the position, added to the panel.
cocos2d::ui::Button* addButton(cocos2d::ui::Layout* panel, const std::string& title, const cocos2d::Vec2& centre);

}  // namespace battle
