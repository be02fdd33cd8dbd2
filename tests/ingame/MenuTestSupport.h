// Menus over a game record built as the lobby hands it over: the kind of
// game, its switches, its serial and its seats; every command the menus send
// and every dialog they open on the running page recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"

#include "lobby/GameSceneParam.h"
#include "webapi/WebApiTestServer.h"

class GameMenu;
class GlobalMenu;
class GMenu;
class DialogMessage;
class Dialog;
namespace cocos2d {
class EventListenerCustom;
}

namespace ingame_test {

constexpr int kMe = 10001;
// Gamepad buttons the menus answer.
constexpr int kPadA = 1004;
constexpr int kPadB = 1005;
constexpr int kPadX = 1007;
constexpr int kPadY = 1008;
constexpr int kPadRightShoulder = 1016;

// What kind of game runs. `serial`: -1 not on a serial, 0 a serial not
// bought, 1 a bought one.
struct GameKind {
    int mode = 2;
    int category = 1;
    bool shareMode = false;
    bool cheats = false;
    bool record = false;
    int serial = -1;
    int maxPlayer = 1;
};

// A command as it went out: its key, value and the payload it carried.
struct Sent {
    std::string channel;
    std::string key;
    intptr_t value = 0;
    std::vector<int> keys;  // "GAME_STANDARD_SEND_KEY_CODE"
    int seat = -100;        // "GAME_STANDARD_INSERT_COIN" and "GAME_STANDARD_SWAP_POS"
    bool flag = false;      // "GAME_SCENE_STANDARD_KEYBOARD"
    std::function<void()> then;  // "GAMESCENE_TO_RECHARGE": what runs once the game is left
};

// The class name of a node, without its namespace.
std::string classOf(cocos2d::Node* node);
// A list of class names, as tables of expected entries spell them.
std::vector<std::string> names(std::initializer_list<const char*> list);
// The class names of a list's entries, top to bottom.
std::vector<std::string> entriesOf(GMenu* list);
// The texts of an entry's labels, in child order.
std::vector<std::string> textsOf(cocos2d::Node* node);

class MenuTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the record for the kind of game.
    void useGame(const GameKind& kind);
    // Seats: accounts in seat order; -1 leaves a seat free.
    void seat(const std::vector<int>& accounts);
    // Opens the in-game menu as the overlay does and waits for the slide-in.
    GameMenu* openMenu();
    GameMenu* menu() const;
    GMenu* list() const;
    // The entry of a class in the main list (null when there is none).
    cocos2d::ui::Widget* entry(const std::string& cls) const;
    // A click on the entry: a touch on its centre.
    void touch(cocos2d::Node* node);

    // Every node of the running scene, parents first.
    std::vector<cocos2d::Node*> everything() const;
    template <class D>
    std::vector<D*> shownOf() const {
        std::vector<D*> found;
        for (cocos2d::Node* node : everything()) {
            if (auto* typed = dynamic_cast<D*>(node)) found.push_back(typed);
        }
        return found;
    }
    std::vector<DialogMessage*> messages() const { return shownOf<DialogMessage>(); }
    // Every dialog but the menu is taken away.
    void closeDialogs();
    std::vector<Sent> sentOf(const std::string& key) const;
    // The values of a parameter in the web API requests of one action.
    std::vector<std::string> requested(const std::string& action, const std::string& key) const;

    // The web API the menus' reports and purchases go to.
    webapitest::WebApiTestServer api;

    std::unique_ptr<GameSceneParam> param = std::make_unique<GameSceneParam>();
    GlobalMenu* overlay = nullptr;
    std::vector<Sent> sent;
    // Keys of the commands and "ad_show" announcements, as they came.
    std::vector<std::string> order;

private:
    std::vector<cocos2d::EventListenerCustom*> listeners;
};

}  // namespace ingame_test
