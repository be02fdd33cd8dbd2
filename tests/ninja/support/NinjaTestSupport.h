// The ninja pages on a pumped director against the test web API: a small
// roster that "upgrade_ninja" changes as the service does (a recruit gets
// one star, a level-up one more, a ninja that cannot step up is refused),
// the purchase of a charge point (paid, or refused for too little gold),
// and an HTTP server of skin pictures.
#pragma once

#include <json/value.h>

#include <mutex>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/ninja.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "http/HttpTestServer.h"

class MyNinjaScene;
namespace cocos2d {
namespace ui {
class Widget;
}
}  // namespace cocos2d

namespace ninja_test {

// A skin: 1 for default/permanent, the time left, and its price.
Json::Value skinJson(int id, int isDefault, int permanent, long long validTime, int gold = 300, int originGold = 300);
// A ninja with its skins (a default skin of id ninja * 10 when none given).
Json::Value ninjaJson(int id, int starLevel, int pieces = 12, int upPieces = 30, int canUpgrade = 0,
                      Json::Value skins = Json::Value(Json::nullValue));
std::string jsonText(const Json::Value& value);
// The store's pages: a scroll for sale (its charge point only when a price
// is given), a soul offer of one chip and of ten, and the soul page's text
// with its four charge-point ids 11 to 14.
Json::Value scrollJson(int id, int gold = -1, int originGold = -1, int coin = -1, int originCoin = -1);
Json::Value offerJson(int ninja, int gold, int coin);
std::string soulPage(const std::vector<Json::Value>& offers);
// The record the client decodes from the JSON.
ptc::ninja_entity recordOf(const Json::Value& json);

// The account's ninjas as the service keeps them; the handlers run on the
// server's threads.
class Roster {
public:
    void set(const Json::Value& ninjas);
    Json::Value ninjas() const;
    // The web API's answers.
    webapitest::WebApiReply list(const webapitest::WebApiRequest& request);
    webapitest::WebApiReply upgrade(const webapitest::WebApiRequest& request);

private:
    mutable std::mutex mutex_;
    Json::Value ninjas_{Json::arrayValue};
};

class NinjaFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // The roster answers "my_ninja" and "upgrade_ninja" from now on.
    void serveRoster(const Json::Value& ninjas);
    // The purchase of any charge point answers with ret (0 or -108).
    void servePurchase(int ret);
    // A picture of the skin's pic address on the picture server.
    std::string pictureUrl(const std::string& name, int width = 300, int height = 440);

    // Pushes the page and waits until its list is on it.
    MyNinjaScene* openMyNinjas();
    bool pumpUntilNoWaiting();

    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const;
    // The statistics sent so far: (action id, text).
    std::vector<std::pair<int, std::string>> reports() const;
    // Focuses the widget and presses Enter on it, as a keyboard user does.
    void pressWidget(cocos2d::ui::Widget* widget);
    void padStroke(int key);

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    cocos2d::ZervaVirtualScene* root = nullptr;
    Roster roster;
    testserver::HttpTestServer pictures;
};

// The one node of a type standing on the running scene (the newest), or null.
template <class T>
T* standing() {
    const auto found = webapi_test::descendantsOf<T>(cocos2d::Director::getInstance()->getRunningScene());
    return found.empty() ? nullptr : found.back();
}

}  // namespace ninja_test
