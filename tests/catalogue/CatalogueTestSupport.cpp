/*
 * Resets the process-wide state the catalogue pages depend on, then drives those pages with
 * synthetic gamepad and touch input. SetUp clears caches, static marks and input state before it
 * runs an empty root page, and TearDown unwinds the scenes first and the session last. The input
 * helpers run frames after their events, so a test can check the outcome as soon as a helper
 * returns. The JSON helpers build the answers a test queues on the session's api, and requestsOf
 * reads back what the pages sent.
 */
#include "CatalogueTestSupport.h"

#include <json/writer.h>

#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "base/CCUserDefault.h"
#include "battle/BattlePages.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/SearchResultList.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "gamepad/JoystickManager.h"
#include "net/NetImageCache.h"
#include "platform/CCGLView.h"
#include "ui/AdvertQueue.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "userinfo/UserInfoPages.h"

namespace catalogue_test {

namespace {

const char* const kPad = "catalogue pad";
constexpr int kPadId = 21;

// What earlier cases of the same process left in the preferences.
void forgetCachedLists() {
    // The grid keys its cache by account, action and category, for example 77_GameList_game_cat_5.
    // Both actions are cleared for categories 1 to 12, so a test that uses a higher category id
    // needs a higher bound here, or its list leaks into the next case.
    cocos2d::UserDefault* preferences = cocos2d::UserDefault::getInstance();
    preferences->deleteValueForKey("Client_gamecat_list");
    for (int category = 1; category <= 12; ++category) {
        for (const char* action : {"game_cat", "mygames"}) {
            preferences->deleteValueForKey(
                Utils::format("%d_GameList_%s_%d", kAccountId, action, category).c_str());
        }
    }
    preferences->flush();
}

}  // namespace

void CatalogueFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal assertion inside setUp only leaves that function, so the failure has to be checked
    // here before the rest builds on the session.
    if (HasFatalFailure()) return;
    // The tests tap and measure in world coordinates such as (600, 990), which hold only for this
    // 1920 x 1080 design size.
    cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                               cocos2d::ResolutionPolicy::SHOW_ALL);
    MyUser::setAccountId(kAccountId);
    MyUser::setSvip(false);
    forgetCachedLists();
    GameListGridView::s_upToDate.clear();
    SearchResultList::forgetCatalogue();
    clearAdvertRecords();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    ArcadeStart::setStarter([this](const GLS::StartGameParam& param) { starts.push_back(param); });
    // The lists open the room dialog and the shop centre's purchase dialogs
    // through the hooks these fill.
    registerBattlePages();
    registerUserInfoPages();
    JoystickManager::getInstance()->startListening();
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
}

void CatalogueFixture::TearDown() {
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    // The starter captures this fixture, and googletest creates a new fixture for each test, so it
    // must not outlive the case.
    ArcadeStart::setStarter(nullptr);
    leavePage();
    JoystickManager::destroyInstance();
    cocos2d::Controller::removeAllControllers();
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    clearAdvertRecords();
    tearDown();
}

bool CatalogueFixture::pumpUntilNoWaiting() {
    return pumpUntil([] { return dialogsOf<DialogWaiting>().empty(); });
}

cocos2d::ZervaVirtualScene* CatalogueFixture::top() const {
    return cocos2d::Director::getInstance()->getRunningVirtualScene();
}

void CatalogueFixture::plugPad() {
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "catalogue-pad");
    padPlugged = true;
    pump.frames(1);
}

void CatalogueFixture::padStroke(int key) {
    // Press and release get a frame each, with the same name and id that plugPad connected.
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "catalogue-pad");
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "catalogue-pad");
    pump.frames(1);
}

void CatalogueFixture::touchDown(const cocos2d::Vec2& at) {
    cocos2d::InputInjector::getInstance()->touchBegan(0, at);
    pump.frames(1);
}

void CatalogueFixture::touchUp(const cocos2d::Vec2& at) {
    cocos2d::InputInjector::getInstance()->touchEnded(0, at);
    pump.frames(1);
}

void CatalogueFixture::tap(const cocos2d::Vec2& at) {
    touchDown(at);
    touchUp(at);
}

std::vector<webapitest::WebApiRequest> CatalogueFixture::requestsOf(const std::string& module,
                                                                    const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    // The matches are copies in the order of api.requests(), so they stay valid while more
    // requests arrive.
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

Json::Value CatalogueFixture::game(int id, const std::string& name, int category) {
    Json::Value record;
    record["game_id"] = id;
    record["game_name"] = name;
    record["category"] = category;
    record["vip_level"] = 0;
    record["svip_level"] = 0;
    record["title_pic"] = "";
    return record;
}

std::string CatalogueFixture::compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

std::string CatalogueFixture::listAnswer(const Json::Value& list, const std::string& key) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    // A default-constructed value is null and is sent as an empty array, so the answer reads
    // {"games":[],"msg":"ok","ret":0}.
    answer[key] = list.isNull() ? Json::Value(Json::arrayValue) : list;
    return compact(answer);
}

}  // namespace catalogue_test
