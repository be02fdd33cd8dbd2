// The detail page on a pumped director against the test web API, with the
// game's pictures served by the HTTP test server: sprite sheet, string table,
// focus navigation in key mode and one gamepad.
#pragma once

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/gameinfo.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "core/WorkThread.h"
#include "LobbyTestServer.h"
#include "http/HttpTestServer.h"

namespace cocos2d {
namespace ui {
class Widget;
}
}  // namespace cocos2d

class GameDetailLayer;
class GameDetailScene;
class GLS;


namespace detail_test {

constexpr int kGameId = 7;
constexpr char kModule[] = "GameList";
constexpr char kAction[] = "game_info_with_point";

class DetailFixture : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;

    void SetUp() override;
    void TearDown() override;

    // A game as the service describes it: a two-player game with saves, three
    // marks, an intro, a cover and a picture, video and comment pages.
    Json::Value baseGame() const;
    static std::string answerOf(const Json::Value& game, int ret = 0, const std::string& msg = "ok");
    static ptc::gameinfo_entity recordOf(const Json::Value& game);

    // Pushes the page of the game, which loads it from the answer, and waits
    // until the answer is on the page.
    GameDetailLayer* openPage(const Json::Value& game);
    // Pushes a page without waiting for anything.
    GameDetailScene* pushPage(int gameId);
    // Pumps until no waiting dialog stands anywhere.
    bool pumpUntilNoWaiting();
    // Lets page turns and scrolls come to rest.
    void settle() { pump.advance(1.0); }

    // The requests of one call the test web API has seen, in order.
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const;
    // Focuses the widget and presses Enter on it, as a keyboard user does.
    void pressWidget(cocos2d::ui::Widget* widget);
    // The texts of the toasts standing on the running scene.
    std::vector<std::string> toastTexts() const;
    void clearToasts();

    void press(KeyCode key);
    void release(KeyCode key);
    using WebApiSession::stroke;
    void padStroke(int key);

    // Starts `lobby` and signs the lobby glue in to it, as after sign-in;
    // TearDown takes both down again.
    void connectLobby();

    cocos2d::ZervaVirtualScene* root = nullptr;
    testserver::HttpTestServer pictures;
    lobbytest::LobbyTestServer lobby;
    std::unique_ptr<WorkThread> lobbyWorker;
    GLS* gls = nullptr;
};

// The nodes of one type under a node, depth first.
using webapi_test::descendantsOf;

// Compact JSON text of a value.
std::string jsonText(const Json::Value& value);
// A player record as the ranking and last-players answers carry it.
Json::Value playerJson(int accountId, const std::string& nickname);
// Where the analytics hits stand now (recording them from here on), and the
// labels of the events sent since such a mark.
size_t analyticsMark();
std::vector<std::string> analyticsSince(size_t mark);

// A small PNG of one colour.
std::string pngOf(int width, int height, unsigned char r, unsigned char g, unsigned char b);

}  // namespace detail_test
