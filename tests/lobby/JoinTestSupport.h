// Game starts through the queue on a pumped director: the user signed in and
// connected to the scripted lobby, regions known to the lobby and to the
// region list, and the test web API answering the game record.
#pragma once

#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "GameStartTestSupport.h"
#include "api/records/catalogue.h"
#include "lobby/StartGameParam.h"

class Dialog;
class GameScene;

namespace lobby_test {

constexpr int kRegion = 2;
constexpr int kOtherRegion = 4;
constexpr int kGame = 1001;

// A JSON list of ids, as the lobby's log shows request arguments.
inline Json::Value ids(std::initializer_list<int> values) {
    Json::Value list(Json::arrayValue);
    for (int value : values) list.append(value);
    return list;
}

class JoinFixture : public GameStartFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A start from a home-page tile: the selected region, mode 4, payment 1.
    static GLS::StartGameParam tileStart(int gameId = kGame, int serverId = kRegion);
    // The game record's answer: a minimum bandwidth, and regions of its own.
    static std::string gameRecord(int minKbps, bool ownRegions = false);
    // A listed region measured at kbps, with an average as well when given.
    static ptc::Region region(int id, int kbps, int avgKbps = -1);

    // Pumps until the lobby has had `count` joins; the last one's arguments.
    bool waitForJoins(size_t count, lobbytest::RequestLogEntry* last = nullptr);
    size_t joins() const { return server.requests("JoinQueue").size(); }
    // Pumps until a message box with that text is up.
    DialogMessage* waitForMessage(const std::string& text);
    // Pumps until no waiting dialog is left.
    bool waitForNoWaiting();
    // Takes the game scene off the stack and pumps until it has gone with its
    // game. A case ends its game while the game server still serves: a server
    // that goes first leaves the scene reconnecting, held by its waiting
    // dialog, past the case's end (and its connection thread with it). The
    // exit command alone ends the game but leaves the scene on the stack.
    bool leaveGame(GameScene* scene);
    // Presses the button of a message box by its title, as a gamepad user
    // does (focus, then A).
    void press(DialogMessage* box, const std::string& title);
    // Frames until the box's guarded buttons have settled (a player reads
    // what came up by itself before he answers it): at most a second.
    void settled(Dialog* box);
    // How many pages of that class the director holds.
    template <class Page>
    int stacked() const {
        int count = 0;
        for (auto* scene : cocos2d::Director::getInstance()->getSceneStack()) {
            if (dynamic_cast<Page*>(scene)) ++count;
        }
        return count;
    }
    // Every dialog off the screen, once what they started has settled.
    void clearDialogs();
    // A gamepad in the first seat, and a press and release of its key.
    void connectPad();
    void padStroke(int key);
    // Dialogs of a kind over the real scene or the page on screen.
    template <class T>
    std::vector<T*> shownAnywhere() const {
        std::vector<T*> found = shown<T>();
        if (auto* page = cocos2d::Director::getInstance()->getRunningVirtualScene()) {
            for (cocos2d::Node* child : page->getChildren()) {
                if (auto* dialog = dynamic_cast<T*>(child)) found.push_back(dialog);
            }
        }
        return found;
    }
    std::vector<std::string> customEvents(const std::string& name) const;
    void listenFor(const std::string& name);

    std::vector<std::string> heard;
    std::vector<cocos2d::EventListenerCustom*> eventListeners;
    bool padConnected = false;
};

constexpr char kPad[] = "join test pad";
constexpr int kPadId = 12;

}  // namespace lobby_test
