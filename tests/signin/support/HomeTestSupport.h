// The home page on a pumped director against the local Zerva service: the
// demo player signs in by his token and lands on the home page, with an
// index a test may write itself (HomeIndex), the service's adverts off
// unless a test serves some, the messaging layer pointed at the service's
// IM server and the phone server on the loopback address. Actions the tiles
// run are recorded instead of opening pages.
#pragma once

#include <json/value.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SignInTestSupport.h"
#include "http/HttpTestServer.h"

class HomePageLayer;
class HomePageScene;
class HomepageTabItem;
class HomepageTabModule;
class HomepageTabPage;
class HomepageTabWidget;
namespace ptc {
class homepage_module_entity;
}

namespace home_test {

using namespace signin_test;

// Records of an index, as the service sends them.
Json::Value item(int id, int x, int y, int width, int height, int function = 0);
Json::Value module(int width, std::vector<Json::Value> items);
Json::Value tab(const std::string& name, int id, std::vector<Json::Value> modules);
// The "content" record; a default tab id below 0 leaves "default_select_id" out.
Json::Value index(std::vector<Json::Value> tabs, int defaultTabId = -1);
// A record with one more member.
Json::Value with(Json::Value record, const std::string& key, const Json::Value& value);
std::string compact(const Json::Value& value);
// A PNG of horizontal bands of one height each, the first at the top, as a
// picture server sends it (a reply with its content type).
std::string bandsPng(int width, int bandHeight, const std::vector<std::array<int, 3>>& colours);
testserver::HttpTestReply pngReply(std::string body);
// The chat's partners become `count` accounts from `first` on, each with
// a message unread and no face, as a crowd of new senders leaves them.
void listNewSenders(int first, int count);

class HomeTest : public SignInTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The service answers the index with this content from now on.
    void serveIndex(const Json::Value& content);
    void serveAdverts(const Json::Value& list);
    // The demo player signs in by his token; the home page stands with its
    // tabs and no waiting dialog is left.
    HomePageScene* landOnHome();
    // Frames until no waiting dialog covers the screen.
    bool settle();

    HomePageScene* home() const;
    HomePageLayer* layer() const;
    HomepageTabWidget* tabs() const;
    HomepageTabPage* page(int index) const;
    // One module of tiles on a page of its own, without signing in; and the
    // tile of an item on the page shown (not its mirrored copy).
    HomepageTabModule* showModule(const Json::Value& json);
    HomepageTabItem* shownTile(int itemId) const;

    // The tile of an item, or its mirrored copy.
    HomepageTabItem* tile(int itemId) const;
    HomepageTabItem* reflectionOf(int itemId) const;
    std::vector<std::string> titles() const;
    int selectedTab() const;

    // A finger put down, moved and lifted at design points.
    void swipe(const cocos2d::Vec2& from, const cocos2d::Vec2& to);

    size_t indexRequests() const { return requestsOf("Banner", "index").size(); }

    std::vector<std::pair<int, std::string>> routed;
    // The record of the module showModule shows (its tiles keep pointers).
    std::shared_ptr<ptc::homepage_module_entity> moduleRecord;
};

}  // namespace home_test
