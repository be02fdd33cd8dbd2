// The catalogue pages on a pumped director against the test web API: the
// program's pictures, texts and focus navigation in key mode, a gamepad that
// can be plugged in, and every game start recorded instead of queued.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "lobby/StartGameParam.h"
#include "math/Vec2.h"

namespace catalogue_test {

constexpr int kAccountId = 77;

class CatalogueFixture : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the page and runs a frame, so it has entered.
    template <class Page>
    Page* push(Page* page) {
        EXPECT_NE(page, nullptr);
        cocos2d::Director::getInstance()->pushScene(page);
        pump.frames(2);
        return page;
    }
    // Runs frames until no waiting dialog stands anywhere.
    bool pumpUntilNoWaiting();
    // The running page.
    cocos2d::ZervaVirtualScene* top() const;

    // A gamepad takes the first seat.
    void plugPad();
    void padStroke(int key);
    void tap(const cocos2d::Vec2& at);
    void touchDown(const cocos2d::Vec2& at);
    void touchUp(const cocos2d::Vec2& at);

    // The requests of one call that reached the test web API so far.
    std::vector<webapitest::WebApiRequest> requestsOf(const std::string& module, const std::string& action) const;

    // A game record as the lists carry it.
    static Json::Value game(int id, const std::string& name, int category = 1);
    // {"ret":0,"msg":"ok", key: list}
    static std::string listAnswer(const Json::Value& list, const std::string& key = "games");
    static std::string compact(const Json::Value& value);

    cocos2d::ZervaVirtualScene* root = nullptr;
    std::vector<GLS::StartGameParam> starts;
    bool padPlugged = false;
};

// The nodes of one type under a node, depth first.
using webapi_test::descendantsOf;

// The dialogs of one type over the running scene.
template <class T>
std::vector<T*> dialogsOf() {
    return descendantsOf<T>(cocos2d::Director::getInstance()->getRunningScene());
}

}  // namespace catalogue_test
