/*
 * Builds the JSON that the fake web API serves to the save pages, and runs the fixture their tests
 * share. A test sets its answers first, then pushes a page, pumps until the request is logged and
 * the waiting dialog is gone, and only then looks at the scene. Input goes in through a simulated
 * pad or through the focused widget. What happened is read back from the request log and from the
 * widgets under the running scene.
 */
#include "SavesTestSupport.h"

#include <json/writer.h>

#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/ReddotManager.h"
#include "core/UserProfile.h"
#include "core/WorkThread.h"
#include "detail/GameDetailScene.h"
#include "net/NetImageCache.h"
#include "platform/CCGLView.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIListView.h"
#include "ui/UIWidget.h"

namespace saves_test {

namespace {
// SetUp connects the pad under this name and id, and padStroke must send the same pair for its
// events to reach that pad.
const char* const kPad = "saves pad";
constexpr int kPadId = 12;
}  // namespace

Json::Value saveJson(int id, int serialId) {
    Json::Value save;
    save["id"] = id;
    save["serial_id"] = serialId;
    // Times count back from now, so the save's age is the same whenever the tests run: created 25
    // hours ago (90000 seconds), uploaded 24 hours ago.
    const long long now = static_cast<long long>(time(nullptr));
    save["create_time"] = Json::Int64(now - 86400 - 3600);
    save["upload_time"] = Json::Int64(now - 86400);
    save["total_play_time"] = 7200;
    save["compressed_size"] = 2 * 1048576;
    save["compatible"] = 0;
    save["is_init"] = 0;
    save["isautobkup"] = 0;
    save["save_type"] = 1;
    save["mod_id"] = 3;
    save["desc"] = "";
    return save;
}

Json::Value serialJson(int id, long long defaultTime, int saves) {
    Json::Value serial;
    serial["id"] = id;
    serial["game_id"] = kGameId;
    serial["short_name"] = "存档位" + std::to_string(id);
    serial["name_for_user"] = "存档位" + std::to_string(id);
    serial["short_desc"] = "<p>默认存档位</p>";
    serial["default_time"] = Json::Int64(defaultTime);
    serial["is_buy"] = 0;
    serial["is_sale"] = 0;
    serial["is_new_serial"] = 0;
    // Set even when there are no saves, so that the field is an empty array and not absent.
    serial["gamesaveinfo"] = Json::Value(Json::arrayValue);
    // Serial 1 with two saves gets ids 100 and 101. The ids of different serials stay apart up to
    // 100 saves each.
    for (int i = 0; i < saves; ++i) serial["gamesaveinfo"].append(saveJson(id * 100 + i, id));
    return serial;
}

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

std::string serialListAnswer(const Json::Value& serials) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["serialssave"] = serials;
    return jsonText(answer);
}

void SavesFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal failure inside setUp only returns from setUp itself, so without this check the lines
    // below would go on with a half-built environment.
    if (HasFatalFailure()) return;
    director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    // The guide has its own cases; elsewhere it has been seen.
    UserProfile::getInstance()->setCustomIsFirestEnterSaveDialog(false);
    // The input mode, the skipped move and the pending serial are statics that outlive a test.
    // They are set back here so that one case can't steer the next.
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    GameDetailScene::s_pendingSerialId = -1;
    // The bottom page of every test; tests compare the running page with it to see that a page has
    // closed itself.
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "saves-pad");
}

void SavesFixture::TearDown() {
    // Pages go first, with two frames to let them leave, and the shared objects they may use are
    // destroyed after that. The base tearDown comes last.
    director()->popToRootScene();
    pump.frames(2);
    leavePage();
    cocos2d::Controller::removeAllControllers();
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    tearDown();
}

void SavesFixture::serveSerials(const Json::Value& serials) {
    api.answer(kModule, "my_serial_list", serialListAnswer(serials));
}

SaveScene* SavesFixture::openSavePage(int serialId) {
    const size_t before = callsOf("my_serial_list").size();
    SaveScene* page = SaveScene::create(kGameId, ptc::gameinfo_entity(), serialId);
    director()->pushScene(page);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a timeout the failure is recorded and the test still gets the page.
    EXPECT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > before; }));
    EXPECT_TRUE(pumpUntilNoWaiting());
    return page;
}

// True at once if no waiting dialog is up yet, so callers first wait for the request to show in
// the log.
bool SavesFixture::pumpUntilNoWaiting() {
    return pumpUntil([this] { return descendantsOf<DialogWaiting>(director()->getRunningScene()).empty(); });
}

bool SavesFixture::pumpUntilRunning(cocos2d::ZervaVirtualScene* page) {
    return pumpUntil([this, page] { return director()->getRunningVirtualScene() == page; });
}

// Returns copies in the order of the log, so a list taken earlier doesn't grow with later calls;
// ask again after pumping.
std::vector<webapitest::WebApiRequest> SavesFixture::callsOf(const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == kModule && request.action() == action) found.push_back(request);
    }
    return found;
}

// Picks reports by their parameter alone, whatever module they were sent to, unlike callsOf.
std::vector<int> SavesFixture::reportedActions() const {
    std::vector<int> ids;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.has("action_id")) ids.push_back(static_cast<int>(request.intParam("action_id", -1)));
    }
    return ids;
}

std::vector<std::string> SavesFixture::toastTexts() const {
    std::vector<std::string> texts;
    for (Toast* toast : descendantsOf<Toast>(director()->getRunningScene())) texts.push_back(webapi_test::textOf(toast));
    return texts;
}

void SavesFixture::clearToasts() {
    for (Toast* toast : descendantsOf<Toast>(director()->getRunningScene())) toast->removeFromParent();
    // The manager goes as well, so that nothing it holds carries over to the toasts that follow.
    ToastManager::destroyInstance();
}

std::vector<DialogMessage*> SavesFixture::messages() const {
    return descendantsOf<DialogMessage>(director()->getRunningScene());
}

void SavesFixture::pressWidget(cocos2d::ui::Widget* widget) {
    // Ends only this function on null; the calling test records the failure and runs on.
    ASSERT_NE(widget, nullptr);
    FocusManager::setFocus(widget);
    pressFocused(widget);
}

void SavesFixture::padStroke(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "saves-pad");
    // Press and release each get a frame, so the page sees the key down before it comes up.
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "saves-pad");
    pump.frames(1);
}

std::vector<SaveItemLayout*> SavesFixture::cardsOf(cocos2d::Node* row) {
    std::vector<SaveItemLayout*> cards;
    // Walks the whole tree below the row, so cards inside wrapper nodes are found too.
    for (cocos2d::Node* child : descendantsOf<cocos2d::Node>(row)) {
        if (auto* card = dynamic_cast<SaveItemLayout*>(child)) cards.push_back(card);
    }
    return cards;
}

}  // namespace saves_test
