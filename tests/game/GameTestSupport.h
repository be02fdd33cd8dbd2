// A signed-in user in a game: the lobby glue connected to the scripted lobby,
// the test game server playing its clips, and a game layer on a pumped
// director, with what reaches the interface recorded.
#pragma once

#include "LobbyTestSupport.h"
#include "gameserver/Clip.h"
#include "gameserver/GameServer.h"
#include "lobby/GameSceneParam.h"

#include <json/value.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class GameLayer;
class TarnixVideoPlayer;
namespace cocos2d {
class EventListenerCustom;
}

namespace game_test {

constexpr int kRegion = 3;
constexpr int kAssignment = 42;

// One game-server notification as the interface received it.
struct Notified {
    int code = -1;
    bool hasPayload = false;
};

class GameFixture : public lobby_test::LobbyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game server (once per test) with these options.
    void startGameServer(zerva_test::GameServerOptions options = {});
    // A start for the running game server, as the pre-start chain fills it.
    GameStartInfo startInfo(zerva_test::VideoCodec codec = zerva_test::VideoCodec::H264) const;
    // Makes the layer for `info` (kept by the fixture) and adds it to the page.
    GameLayer* play(const GameStartInfo& info);
    // Pumps until the stream runs and the first picture is on the texture.
    bool pumpUntilPlaying();
    // Sends a command as the interface does: a plain number, or a payload by
    // address.
    void command(const char* key, intptr_t value = 0);
    template <class T>
    void send(const char* key, T payload);
    // Ends the game as leaving the scene does: the exit command (0 at once,
    // 1 with a goodbye), then the layer goes once both states are back at 0.
    void leave(int exitValue = 0);

    TarnixVideoPlayer* player() const;
    // MD5 of the picture now on the player's texture.
    std::string pictureDigest() const;
    static std::vector<std::string> digestsOf(zerva_test::VideoCodec codec, int width, int height);
    // TellResult requests the lobby received, as {regionId, roomId, result,
    // code}, once at least `atLeast` have come (or a few seconds passed).
    std::vector<std::vector<int>> lobbyResults(std::size_t atLeast = 0) const;
    // Inputs of a kind the game server received, in order.
    std::vector<Json::Value> inputs(const std::string& kind = std::string()) const;
    std::vector<std::string> commandOps() const;
    int notifiedCount(int code) const;

    std::unique_ptr<zerva_test::GameServer> gameServer;
    std::unique_ptr<GameStartInfo> info;
    GameLayer* layer = nullptr;
    // What the interface heard.
    std::vector<Notified> notified;
    std::vector<std::pair<int, std::string>> startFailures;
    std::vector<std::string> sceneCommands;
    std::vector<int> bitrateProposals;   // values of "GAME_STANDARD_CHANGE_BITRATE" on the scene
    std::vector<bool> proposalsRelative;
    std::vector<int> codecAnnouncements; // "GAMESCENE_STARNARD_CHANGE_BITRATE"
    std::vector<int> decodeTypes;

private:
    std::vector<cocos2d::EventListenerCustom*> listeners;
};

} // namespace game_test

#include "core/ZervaEventData.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

template <class T>
void game_test::GameFixture::send(const char* key, T payload) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::createWithPayload(key, payload));
}
