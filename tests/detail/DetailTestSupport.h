// The detail page on a pumped director against the test web API, with the
// game's pictures served by the HTTP test server: sprite sheet, string table,
// focus navigation in key mode and one gamepad.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/gameinfo.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "http/HttpTestServer.h"

class GameDetailLayer;
class GameDetailScene;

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

    void press(KeyCode key);
    void release(KeyCode key);
    using WebApiSession::stroke;
    void padStroke(int key);

    cocos2d::ZervaVirtualScene* root = nullptr;
    testserver::HttpTestServer pictures;
};

// The children of a node of one type, depth first.
template <class T>
std::vector<T*> descendantsOf(cocos2d::Node* node) {
    std::vector<T*> found;
    if (!node) return found;
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        for (T* deeper : descendantsOf<T>(child)) found.push_back(deeper);
    }
    return found;
}

// A small PNG of one colour.
std::string pngOf(int width, int height, unsigned char r, unsigned char g, unsigned char b);

}  // namespace detail_test
