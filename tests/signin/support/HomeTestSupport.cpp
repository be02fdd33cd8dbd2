/*
 * Builds the JSON and PNG replies a home page test needs, and drives that page frame by frame
 * against the local service. The record builders nest, item into module into tab into index, and
 * serveIndex wraps the result as the service's reply. landOnHome then signs in and pumps until the
 * tabs stand, after which the lookups walk down from the running scene and give null where a link
 * is absent. showModule is the shorter route: it puts a single module on a bare scene, whose tiles
 * are found with shownTile, because tile and reflectionOf begin at the home page's tab widget.
 */
#include "HomeTestSupport.h"

#include <json/writer.h>

#include <filesystem>
#include <functional>

#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "base/CCUserDefault.h"
#include "core/DBUtils.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "renderer/CCImage.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabPage.h"
#include "signin/HomepageTabWidget.h"
#include "signin/WelcomScene.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace home_test {

using cocos2d::Director;

// Writes straight into the store's list, replacing what was there. Ids run upwards from `first`:
// 100 with a count of 3 gives 100, 101 and 102, and a count of 0 leaves the list empty.
void listNewSenders(int first, int count) {
    auto& partners = ChatStore::get().partners;
    partners.clear();
    for (int i = 0; i < count; ++i) {
        ptc::userinfo user;
        user.set_id(first + i);
        user.set_unreadnum(1);
        partners.push_back(user);
    }
}

Json::Value item(int id, int x, int y, int width, int height, int function) {
    Json::Value record(Json::objectValue);
    record["item_id"] = id;
    record["x"] = x;
    record["y"] = y;
    record["width"] = width;
    record["height"] = height;
    record["image"] = "";
    record["function"] = function;
    record["param"] = "";
    // The red mark's point is the item's own size, whatever its x and y: a 200 by 100 item placed
    // at (10, 20) gets (200, 100). Use with() to give a record another point, image or param.
    record["red_x"] = width;
    record["red_y"] = height;
    return record;
}

Json::Value module(int width, std::vector<Json::Value> items) {
    Json::Value record(Json::objectValue);
    record["width"] = width;
    record["new_flag_num"] = 0;
    // Set to an array before the loop so that a module without items still carries an empty "item"
    // list instead of lacking the member.
    record["item"] = Json::Value(Json::arrayValue);
    for (auto& one : items) record["item"].append(one);
    return record;
}

Json::Value tab(const std::string& name, int id, std::vector<Json::Value> modules) {
    Json::Value record(Json::objectValue);
    record["name"] = name;
    record["banner_tab_id"] = id;
    record["new_flag_num"] = 0;
    record["module"] = Json::Value(Json::arrayValue);
    for (auto& one : modules) record["module"].append(one);
    return record;
}

Json::Value index(std::vector<Json::Value> tabs, int defaultTabId) {
    Json::Value content(Json::objectValue);
    content["tabpage"] = Json::Value(Json::arrayValue);
    for (auto& one : tabs) content["tabpage"].append(one);
    // Zero counts as an id and is written; only a negative one leaves the member out.
    if (defaultTabId >= 0) content["default_select_id"] = defaultTabId;
    return content;
}

// The record is taken by value, so the caller's stays as it was and can serve as the base for
// several variants. A key already present is overwritten.
Json::Value with(Json::Value record, const std::string& key, const Json::Value& value) {
    record[key] = value;
    return record;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // With an empty indentation JsonCpp writes the whole value on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Pixels are laid down row by row as opaque RGBA, so each colour fills width * bandHeight pixels
// before the next begins. Width 2, band height 3 and two colours make a 2 by 6 picture from 48
// bytes. Channels should lie in 0 to 255, since the cast wraps others: 256 becomes 0.
std::string bandsPng(int width, int bandHeight, const std::vector<std::array<int, 3>>& colours) {
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<size_t>(width) * bandHeight * colours.size() * 4);
    for (const auto& colour : colours) {
        for (int i = 0; i < width * bandHeight; ++i) {
            for (int channel : colour) rgba.push_back(static_cast<unsigned char>(channel));
            rgba.push_back(255);
        }
    }
    const auto png =
        cocos2d::Image::encodePNG(rgba.data(), width, bandHeight * static_cast<int>(colours.size()), true);
    return std::string(png.begin(), png.end());
}

testserver::HttpTestReply pngReply(std::string body) {
    testserver::HttpTestReply reply;
    reply.headers.push_back({"Content-Type", "image/png"});
    reply.body = std::move(body);
    return reply;
}

void HomeTest::SetUp() {
    // Every case starts as a first run: no preferences, no local database
    // (the suite's cases share one scratch home).
    const std::string preferences = cocos2d::UserDefault::getXMLFilePath();
    // The instance goes as well as the file, otherwise values held in memory would carry over into
    // this case.
    cocos2d::UserDefault::destroyInstance();
    std::error_code ignored;
    // The error_code overload doesn't throw, so a file that can't be removed doesn't abort the
    // set-up here.
    std::filesystem::remove(preferences, ignored);
    // One the last case's last frames asked to open again goes first.
    DBUtils::close();
    std::filesystem::remove(webapi_test::scratchRoot() + "/writable/" + DBUtils::FileName, ignored);
    SignInTest::SetUp();
    // A request for partners' records that an earlier case left unanswered
    // (its answer went with that case's loop) would hold back this case's.
    ChatStore& chats = ChatStore::get();
    chats.clear();
    chats.usersRequestInFlight = false;
    chats.onlineRequestInFlight = false;
    serveAdverts(Json::Value(Json::arrayValue));
    CoreSettings::setImAddress("127.0.0.1", service.imPort());
    ImSystem::installSignInHooks();
    // Records each action with its JSON in the order they are run. The lambda holds `this`, so it
    // must not be called once the fixture is gone.
    PageActionServices::setRouter([this](int action, const std::string& json) { routed.emplace_back(action, json); });
}

// The log checks are EXPECTs, so a failing line is reported without skipping the resets below.
// Those run before the base fixture is torn down.
void HomeTest::TearDown() {
    // The messaging signature and the payment key stay out of the log.
    for (const std::string& line : log->lines()) {
        EXPECT_EQ(line.find("demo-sig-"), std::string::npos) << "the signature in the log: " << line;
        EXPECT_EQ(line.find("ZERVA-DEMO-KEY"), std::string::npos) << "the payment key in the log: " << line;
    }
    PageActionServices::resetAll();
    ImSystem::resetForTesting();
    SignInTest::TearDown();
}

void HomeTest::serveIndex(const Json::Value& content) {
    Json::Value body(Json::objectValue);
    body["ret"] = 0;
    body["msg"] = "ok";
    body["content"] = content;
    service.webApi().answer("Banner", "index", webapitest::WebApiReply::json(compact(body)));
}

void HomeTest::serveAdverts(const Json::Value& list) {
    Json::Value body(Json::objectValue);
    body["ret"] = 0;
    body["msg"] = "ok";
    body["content"] = list;
    service.webApi().answer("advert", "get_advert_entrance", webapitest::WebApiReply::json(compact(body)));
}

HomePageScene* HomeTest::landOnHome() {
    // The sign-in and the version are stored before the welcome scene is created, so it finds them
    // however early it reads them.
    storeDemoSignIn();
    setPreviousVersion(kVersionName);
    run(WelcomScene::create());
    // The clock runs: the opening animation plays before the home page.
    EXPECT_TRUE(pump.runUntil([&] { return home() && tabs() && findDialog<DialogWaiting>() == nullptr; },
                              std::chrono::seconds(15)));
    return home();
}

HomepageTabModule* HomeTest::showModule(const Json::Value& json) {
    moduleRecord = std::make_shared<ptc::homepage_module_entity>();
    EXPECT_TRUE(moduleRecord->decode(json));
    ZervaScene* scene = ZervaScene::create();
    Director* director = Director::getInstance();
    // replaceScene needs a scene to replace; on an empty stack the director has to be started with
    // runWithScene.
    if (director->getSceneStackSize() > 0) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->applyPendingScene();
    HomepageTabModule* shown = HomepageTabModule::create(*moduleRecord);
    shown->setPosition(cocos2d::Vec2(100, 92));
    scene->addChild(shown);
    pump.step(0);
    FocusManager::getInstance()->start();
    return shown;
}

// Searches depth first from the running scene, so it works without a home page; some scene must be
// running, as the root isn't checked for null. The first match in child order wins.
HomepageTabItem* HomeTest::shownTile(int itemId) const {
    // A std::function rather than `auto`, because the lambda calls itself by name.
    std::function<HomepageTabItem*(cocos2d::Node*)> search = [&](cocos2d::Node* node) -> HomepageTabItem* {
        for (cocos2d::Node* child : node->getChildren()) {
            auto* tile = dynamic_cast<HomepageTabItem*>(child);
            if (tile && tile->getRecord().item_id() == itemId && !tile->isReflectionCopy()) return tile;
            if (auto* found = search(child)) return found;
        }
        return nullptr;
    };
    return search(Director::getInstance()->getRunningVirtualScene());
}

// Waits only for the absence of a dialog, so one that is due to open later is not waited for.
bool HomeTest::settle() {
    return pumpUntil([&] { return findDialog<DialogWaiting>() == nullptr; });
}

HomePageScene* HomeTest::home() const {
    return dynamic_cast<HomePageScene*>(Director::getInstance()->getRunningVirtualScene());
}

// Nothing is cached: these accessors look the page up afresh on each call, so they follow a change
// of scene.
HomePageLayer* HomeTest::layer() const { return home() ? home()->getLayer() : nullptr; }

HomepageTabWidget* HomeTest::tabs() const { return layer() ? layer()->getTabWidget() : nullptr; }

HomepageTabPage* HomeTest::page(int at) const { return tabs() ? tabs()->getTabPage(at) : nullptr; }

namespace {

// A tile and its mirrored copy share an item id, so `reflection` picks between them. The root
// itself isn't tested, and visibility isn't considered.
HomepageTabItem* findTile(cocos2d::Node* root, int itemId, bool reflection) {
    if (!root) return nullptr;
    for (cocos2d::Node* child : root->getChildren()) {
        auto* tile = dynamic_cast<HomepageTabItem*>(child);
        if (tile && tile->getRecord().item_id() == itemId && tile->isReflectionCopy() == reflection) return tile;
        if (HomepageTabItem* found = findTile(child, itemId, reflection)) return found;
    }
    return nullptr;
}

}  // namespace

HomepageTabItem* HomeTest::tile(int itemId) const { return findTile(tabs(), itemId, false); }

HomepageTabItem* HomeTest::reflectionOf(int itemId) const { return findTile(tabs(), itemId, true); }

std::vector<std::string> HomeTest::titles() const {
    std::vector<std::string> out;
    if (!tabs()) return out;
    for (int i = 0; i < tabs()->getTabCount(); ++i) {
        // Tabs that aren't text are skipped, so positions here can differ from tab indexes: with a
        // non-text tab between two titles, the second title is at 1 but its tab at 2.
        if (auto* title = dynamic_cast<cocos2d::ui::Text*>(tabs()->getTab(i))) out.push_back(title->getString());
    }
    return out;
}

// -2 stands for no tab widget, so a missing page can't pass for tab 0.
int HomeTest::selectedTab() const { return tabs() ? tabs()->getSelectedIndex() : -2; }

void HomeTest::swipe(const cocos2d::Vec2& from, const cocos2d::Vec2& to) {
    auto* input = cocos2d::InputInjector::getInstance();
    input->touchBegan(0, from);
    pump.step(0);
    // Several moves, as a finger makes them; the first where it went down
    // (a page measures a swipe from the first move it hears).
    for (int step = 0; step <= 4; ++step) {
        // Steps 0 to 4 cover the path in quarters: from x 800 to 400 the moves fall at 800, 700,
        // 600, 500 and 400. The last is already at `to`, so the lift adds no jump.
        input->touchMoved(0, from + (to - from) * (static_cast<float>(step) / 4));
        // Five moves at a sixtieth of a second each make the swipe last about 83 ms; the frames
        // for the press and the lift are stepped by zero.
        pump.step(1.0 / 60);
    }
    input->touchEnded(0, to);
    pump.step(0);
}

}  // namespace home_test
