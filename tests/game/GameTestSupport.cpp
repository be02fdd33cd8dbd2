/*
 * Runs a game layer against a test game server and the lobby fixture's server, and records what
 * the layer announces meanwhile. SetUp connects to the lobby, registers the game's services and
 * pages, then subscribes listeners that copy engine events into plain vectors. A test then calls
 * startGameServer(), startInfo() and play() in that order, since the start info needs the server's
 * port and the layer needs the start info. The query methods read those vectors, the servers' logs
 * or the player's texture; leave() ends a game from inside the test, and TearDown() clears up
 * whatever is left.
 */
#include "GameTestSupport.h"

#include "battle/BattlePages.h"
#include "core/GameStreamUtils.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "game/GSEventData.h"
#include "game/GameBitrateChange.h"
#include "game/GameCommands.h"
#include "game/GameLayer.h"
#include "game/GameServices.h"
#include "game/TarnixVideoPlayer.h"
#include "ingame/InGamePages.h"
#include "platform/System.h"
#include "start/StartPages.h"
#include "ui/ZervaScene.h"

#include "2d/ZervaVirtualScene.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "renderer/CCTexture2D.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdlib>

namespace game_test {

void GameFixture::SetUp() {
    // Sound goes nowhere: no test needs a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The variable is set before this call because SDL reads the driver's name when its audio
    // starts.
    lobby_test::LobbyFixture::SetUp();
    // A failed ASSERT returns only from the function it stands in, so the base's failure has to be
    // asked for here.
    if (HasFatalFailure()) return;
    // Switching the debug log off (a preference) raises glog's level for the
    // whole process; these tests read the layer's info lines.
    FLAGS_minloglevel = 0;
    passTheFirstGap();
    connect();
    if (HasFatalFailure()) return;
    registerGameServices();
    // The scene's menus, dialogs and battle overlay, and the start chain's
    // lobby hooks.
    registerInGamePages();
    registerBattlePages();
    registerStartPages();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // The listeners copy out the values the tests compare, so no record depends on the event's
    // data after the dispatch.
    listeners.push_back(dispatcher->addCustomEventListener(GameEvents::kNotifyEvent, [this](cocos2d::EventCustom* e) {
        const auto* data = static_cast<GSEventData*>(e->getUserData());
        if (data) notified.push_back({data->code, data->hasPayload()});
    }));
    listeners.push_back(dispatcher->addCustomEventListener(GameEvents::kStartFailure, [this](cocos2d::EventCustom* e) {
        const auto* failure = static_cast<GameStartFailure*>(e->getUserData());
        if (failure) startFailures.emplace_back(failure->code, failure->text);
    }));
    listeners.push_back(dispatcher->addCustomEventListener(GameEvents::kSceneEvent, [this](cocos2d::EventCustom* e) {
        auto* data = static_cast<ZervaEventData*>(e->getUserData());
        if (!data) return;
        // Keys are recorded for every scene event with data, including the bitrate and codec
        // events picked apart below.
        sceneCommands.push_back(data->key);
        if (data->key == GameEvents::kSceneChangeBitrate) {
            // The two vectors grow together: entry i of proposalsRelative belongs to entry i of
            // bitrateProposals.
            if (const auto* change = data->payload<GameBitrateChange>()) {
                bitrateProposals.push_back(change->value);
                proposalsRelative.push_back(change->relative);
            }
        } else if (data->key == GameEvents::kSceneCodec) {
            codecAnnouncements.push_back(static_cast<int>(data->value));
        }
    }));
    listeners.push_back(dispatcher->addCustomEventListener(GameEvents::kDecodeTypeChange, [this](cocos2d::EventCustom* e) {
        if (const auto* type = static_cast<int*>(e->getUserData())) decodeTypes.push_back(*type);
    }));
    // The extra reference keeps these pointers valid until TearDown, even if the dispatcher drops
    // a listener earlier.
    for (auto* listener : listeners) listener->retain();
}

// Also runs after a SetUp that failed half way, so the layer, the listeners and the game server
// may each be absent.
void GameFixture::TearDown() {
    if (layer) {
        layer->removeFromParent();
        layer = nullptr;
    }
    // The listeners and the game server are still there for these frames, in case the layer's
    // removal leaves work for them.
    pump.frames(2);
    for (auto* listener : listeners) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener->release();
    }
    listeners.clear();
    // These hooks belong to the process, not the fixture; left set, they would reach into the next
    // test.
    System::setStreamSinkMakers(nullptr, nullptr);
    System::setVirtualCursorFactory(nullptr);
    if (gameServer) gameServer->stop();
    lobby_test::LobbyFixture::TearDown();
}

// The ASSERT ends only this helper, so a caller that must not go on without a server checks
// HasFatalFailure() itself.
void GameFixture::startGameServer(zerva_test::GameServerOptions options) {
    gameServer = std::make_unique<zerva_test::GameServer>(options);
    std::string error;
    ASSERT_TRUE(gameServer->start(&error)) << error;
}

// The game server must already be running, as its port goes into the description.
GameStartInfo GameFixture::startInfo(zerva_test::VideoCodec codec) const {
    GameStartInfo start;
    start.desc.address = "127.0.0.1";
    start.desc.tcpPort = gameServer->port();
    // The test game server speaks TLS with the test authority.
    start.desc.tlsCaFile = zerva_test::GameServer::caFile();
    start.desc.width = 1280;
    start.desc.height = 720;
    start.desc.fps = 30;
    start.desc.bitrate = 10000;
    start.desc.gameMode = 2;
    start.desc.accountId = lobby_test::kAccount;
    start.desc.deviceId = webapi_test::kDevice;
    start.desc.loginToken = webapi_test::kToken;
    start.desc.nickname = lobby_test::kNickname;
    start.desc.videoDecodeFormat = codec == zerva_test::VideoCodec::H265 ? 2 : 1;
    start.serverId = kRegion;
    start.roomId = kAssignment;
    start.controller = 3;
    start.adviceValue = 2;
    return start;
}

GameLayer* GameFixture::play(const GameStartInfo& start) {
    // The layer gets a pointer to the fixture's copy, so the caller may pass a temporary. Another
    // play() frees the previous copy, so the earlier layer should be gone by then.
    info = std::make_unique<GameStartInfo>(start);
    layer = GameLayer::create(info.get());
    EXPECT_NE(layer, nullptr);
    if (layer) page->addChild(layer);
    return layer;
}

TarnixVideoPlayer* GameFixture::player() const {
    return layer ? dynamic_cast<TarnixVideoPlayer*>(layer->getChildByName(GameLayer::kVideoRenderName)) : nullptr;
}

std::string GameFixture::pictureDigest() const {
    // Empty until a player with a texture exists, which a caller can tell from any real digest.
    TarnixVideoPlayer* shown = player();
    if (!shown || !shown->getTexture()) return {};
    const auto& pixels = shown->getTexture()->getPixels();
    return zerva_test::md5Hex(pixels.data(), pixels.size());
}

std::vector<std::string> GameFixture::digestsOf(zerva_test::VideoCodec codec, int width, int height) {
    return zerva_test::readFrameDigests(zerva_test::clipPath(codec, width, height) + ".rgba.md5");
}

bool GameFixture::pumpUntilPlaying() {
    return pumpUntil([&] {
        // Looked up afresh on each pass, because the player may join the layer only after the wait
        // has begun.
        const TarnixVideoPlayer* shown = player();
        return Global::getGameState() == 2 && shown && shown->getFramesRendered() > 0 &&
               shown->getTexture()->getGeneration() > 1;
    });
}

void GameFixture::command(const char* key, intptr_t value) {
    // The dispatch is synchronous: listeners have run when this returns, though work they put off
    // still needs pumping.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        GameEvents::kCommandEvent, ZervaEventData::create(key, value));
}

void GameFixture::leave(int exitValue) {
    command(GameEvents::kExitGame, exitValue);
    // EXPECT rather than ASSERT, so the layer is still removed when the wait runs out.
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }));
    if (layer) layer->removeFromParent();
    layer = nullptr;
}

std::vector<std::vector<int>> GameFixture::lobbyResults(std::size_t atLeast) const {
    // The wait's outcome is dropped, so after five seconds fewer rows than asked for may come
    // back; callers check the size.
    if (atLeast > 0) server.waitForRequests("TellResult", atLeast, std::chrono::seconds(5));
    std::vector<std::vector<int>> results;
    for (const auto& entry : server.requests("TellResult")) {
        results.push_back({entry.args["regionId"].asInt(), entry.args["roomId"].asInt(), entry.args["result"].asInt(),
                           entry.args["code"].asInt()});
    }
    return results;
}

// A snapshot that waits for nothing; an empty kind matches every input. To count what one action
// sent, take the size before and after: with 4 cursor positions before a burst, one sent for it
// makes 5.
std::vector<Json::Value> GameFixture::inputs(const std::string& kind) const {
    std::vector<Json::Value> found;
    for (const auto& input : gameServer->inputs()) {
        if (kind.empty() || input.event["kind"].asString() == kind) found.push_back(input.event);
    }
    return found;
}

std::vector<std::string> GameFixture::commandOps() const {
    std::vector<std::string> ops;
    for (const auto& c : gameServer->commands()) ops.push_back(c["op"].asString());
    return ops;
}

int GameFixture::notifiedCount(int code) const {
    // Counts from SetUp on, so a repeated code is counted each time it was notified.
    return static_cast<int>(std::count_if(notified.begin(), notified.end(), [&](const Notified& n) { return n.code == code; }));
}

} // namespace game_test
