/*
 * Sets up and takes down what a detail page test needs: a signed-in profile, a picture server,
 * registered page hooks, a root scene, focus handling and a connected pad. Tests take the JSON of
 * baseGame, change fields in it and pass it to openPage, which queues the web answer, pushes the
 * scene and pumps frames until the page is idle. connectLobby adds a test lobby on demand, and
 * TearDown undoes that part only when it was used. The remaining helpers send input or read back
 * requests, toasts and analytics hits.
 */
#include "DetailTestSupport.h"

#include <json/reader.h>
#include <json/writer.h>

#include <atomic>
#include <chrono>

#include "2d/CCSpriteFrameCache.h"
#include "api_support/TestLobby.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "api_support/ProgramStrings.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "battle/BattlePages.h"
#include "catalogue/CataloguePages.h"
#include "lobby/GLS.h"
#include "lobby/LobbyServices.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewImpl.h"
#include "purchase/PurchasePages.h"
#include "renderer/CCImage.h"
#include "saves/SavesPages.h"
#include "signin/HomePages.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIWidget.h"
#include "video/VideoPages.h"

namespace detail_test {

namespace {
// Connecting and button events must use the same name and id, or the strokes would not belong to
// the pad that SetUp connects.
const char* const kPad = "detail pad";
constexpr int kPadId = 11;
}  // namespace

// The picture is opaque and of one colour. The string is built from a range, so zero bytes inside
// the PNG do not cut it short.
std::string pngOf(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    const auto png = cocos2d::Image::encodePNG(rgba.data(), width, height, true);
    return std::string(png.begin(), png.end());
}

void DetailFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal failure inside setUp returns only from that function, so it has to be asked for here
    // before the director's view is used.
    if (HasFatalFailure()) return;
    cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                               cocos2d::ResolutionPolicy::SHOW_ALL);
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    ASSERT_TRUE(webapi_test::loadProgramStrings());
    ASSERT_TRUE(pictures.start());
    // Answers are in place before a page can ask for its pictures. These paths include the ones
    // baseGame refers to.
    for (const char* path : {"/cover.png", "/title.png", "/pic1.png", "/pic2.png", "/pic3.png", "/action.png",
                             "/video.png"}) {
        pictures.setReply(path, testserver::HttpTestReply::text(200, pngOf(8, 8, 40, 90, 160)));
    }
    // What the page opens of the subsystems above it.
    registerBattlePages();
    registerCataloguePages();
    registerHomePages();
    registerPurchasePages();
    registerSavesPages();
    registerVideoPages();
    MyUser::setLevel(10);
    // The injector, the focus state and the reload flag are shared by the whole process, so they
    // are set anew and not left as an earlier test had them.
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    GameDetailLayer::s_reloadOnEnter = true;
    // This scene stays at the bottom of the stack, so popToRootScene has something to return to
    // when a test ends.
    root = cocos2d::ZervaVirtualScene::create();
    cocos2d::Director::getInstance()->runWithScene(root);
    pump.frames(1);
    FocusManager::getInstance()->start();
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "detail-pad");
}

void DetailFixture::TearDown() {
    // The pages go first, while the services and managers they may use still exist.
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    // Set by connectLobby, so tests without a lobby pass over this part.
    if (gls) {
        unregisterLobbyServices();
        // The order matters: shut down, wait for a running join to end, drop the worker, and only
        // then destroy the instance. The server stops last, so the client side is gone before it.
        GLS::shutdownInstance();
        // A queue join's wait runs on a thread of its own until the glue
        // closes; it must be over before the glue goes.
        EXPECT_TRUE(pumpUntil([this] { return !gls->isJoining(); })) << "a join still waited";
        lobbyWorker.reset();
        GLS::destroyInstance();
        gls = nullptr;
        lobby.stop();
        CoreSettings::setTlsCaFile("");
    }
    FocusManager::destroyInstance();
    ToastManager::destroyInstance();
    cocos2d::Controller::removeAllControllers();
    cocos2d::InputInjector::getInstance()->reset();
    WorkThread::destroyInstance();
    // Destroyed before the picture server stops.
    NetImageCache::destroy();
    pictures.stop();
    tearDown();
}

// Needs a finished SetUp. A failed start leaves only this function, with gls as it was, so a
// caller that goes on must check for failure. Once gls is set, TearDown also closes the lobby.
void DetailFixture::connectLobby() {
    std::string error;
    ASSERT_TRUE(lobby.start(&error)) << error;
    lobbyWorker.reset();
    // Frames keep being pumped while the sign-in waits, so work that runs on the main loop can go
    // on.
    gls = webapi_test::signInToTestLobby(
        lobby, lobbyWorker, GLS::Environment(), [this](const std::function<bool()>& done) { return pumpUntil(done); },
        std::chrono::seconds(3));
}

// Builds a fresh value on each call, so a test can change fields without touching another's. The
// picture addresses come from the running server, so SetUp must have started it.
Json::Value DetailFixture::baseGame() const {
    Json::Value game;
    game["game_id"] = kGameId;
    game["game_name"] = "星际远征";
    game["client_big_background_pic"] = pictures.url("/cover.png");
    game["mid_title_pic"] = pictures.url("/title.png");
    game["desc"] = "<p>一场横跨星海的远征。</p>";
    game["level"] = 1;
    game["action"] = 3;
    game["expired"] = 0;
    game["vip_level"] = 0;
    game["svip_level"] = 0;
    game["max_player"] = 2;
    game["support_lan_online"] = 0;
    game["save_enabled"] = 1;
    game["onsale_save_count"] = 0;
    game["surplus_time"]["user_game_time"] = "剩余12小时";
    game["is_favorites"] = 0;
    game["controller_str"] = "手柄 键盘";
    game["game_style"] = "动作 冒险 科幻";
    game["all_played_user_num"] = 1234;
    game["can_record"] = 1;
    game["is_comment"] = 1;
    Json::Value point;
    point["origin_coin"] = 600;
    // Appending to a missing member turns it into an array, here and for the pictures below.
    game["chargepoints"].append(point);
    for (const char* path : {"/pic1.png", "/pic2.png", "/pic3.png"}) {
        Json::Value pic;
        pic["pic_file"] = pictures.url(path);
        game["pics"].append(pic);
    }
    return game;
}

std::string DetailFixture::answerOf(const Json::Value& game, int ret, const std::string& msg) {
    Json::Value answer;
    answer["ret"] = ret;
    answer["msg"] = msg;
    answer["game"] = game;
    Json::StreamWriterBuilder writer;
    // An empty indentation puts the whole answer on one line.
    writer["indentation"] = "";
    return Json::writeString(writer, answer);
}

ptc::gameinfo_entity DetailFixture::recordOf(const Json::Value& game) {
    ptc::gameinfo_entity record;
    record.decode(game);
    return record;
}

// The director owns the scene once it is pushed, so the returned pointer holds as long as the page
// stays on the stack. The frame pumped here lets the scene come up before the caller looks at it.
GameDetailScene* DetailFixture::pushPage(int gameId) {
    GameDetailScene* scene = GameDetailScene::create(gameId);
    cocos2d::Director::getInstance()->pushScene(scene);
    pump.frames(1);
    return scene;
}

// Returns the layer even when one of the waits fails, because they are only expectations.
GameDetailLayer* DetailFixture::openPage(const Json::Value& game) {
    // Queued before the push, since the page sends its request as it opens.
    api.answerOnce(kModule, kAction, answerOf(game));
    // Counted beforehand, so requests of an earlier page in the same test are not taken for this
    // one's. With one old request the wait below needs a second.
    const size_t rankRequests = callsOf("RankList", "get_ranklist_by_game_id_V20").size();
    GameDetailScene* scene = pushPage(game["game_id"].asInt());
    GameDetailLayer* layer = scene->getLayer();
    // The id appears once the answer has been decoded into the layer's record.
    EXPECT_TRUE(pumpUntil([&] { return layer->getGame().has_game_id(); }));
    // A loaded record asks for the rank preview behind a waiting dialog of
    // its own; the page is the user's once that has closed too.
    EXPECT_TRUE(pumpUntil([&] {
        return layer->getRankBtn() || callsOf("RankList", "get_ranklist_by_game_id_V20").size() > rankRequests;
    }));
    // Has to come after the rank wait: checked earlier, it could pass in the gap before the second
    // dialog opens.
    EXPECT_TRUE(pumpUntilNoWaiting());
    return layer;
}

// Looks the scene up again at each try, since the running scene may change while frames are
// pumped.
bool DetailFixture::pumpUntilNoWaiting() {
    return pumpUntil([] {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        return descendantsOf<DialogWaiting>(director->getRunningScene()).empty();
    });
}

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

Json::Value playerJson(int accountId, const std::string& nickname) {
    Json::Value player;
    player["account_id"] = accountId;
    player["nickname"] = nickname;
    player["avatar"] = "";
    player["vip"] = 0;
    player["svip"] = 0;
    player["level"] = 3;
    player["gender"] = 2;
    player["all_total_play_time"] = 7200;
    player["faith_level"] = 0;
    return player;
}

// Returns the number of hits so far, to be passed to analyticsSince later. The instance is shared
// by the whole process, so it is initialised once and its hits go on growing from test to test.
size_t analyticsMark() {
    Tarnix::GoogleAnalytics* analytics = Tarnix::GoogleAnalytics::Instance();
    if (!analytics->isInitialized()) {
        analytics->Init("1", "UA-1", "c", "u", "agent", "1920x1080", "zh", "Zerva", "id", "1.0", "linux");
    }
    return analytics->hits().size();
}

// With a mark of 5 and 8 hits, those at 5, 6 and 7 are looked at. Hits of other kinds than Event
// are left out, so the result may be shorter than the difference, and it is empty when nothing was
// added.
std::vector<std::string> analyticsSince(size_t mark) {
    std::vector<std::string> labels;
    const auto hits = Tarnix::GoogleAnalytics::Instance()->hits();
    for (size_t i = mark; i < hits.size(); ++i) {
        if (hits[i].kind == Tarnix::GoogleAnalytics::Hit::Event) labels.push_back(hits[i].label);
    }
    return labels;
}

// Goes through the requests recorded so far and keeps the matches in their order. The result is a
// snapshot, so comparing its size before and after an action shows whether a new request was sent,
// as openPage does.
std::vector<webapitest::WebApiRequest> DetailFixture::callsOf(const std::string& module,
                                                              const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

void DetailFixture::pressWidget(cocos2d::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    // The press goes to whatever has the focus, so the widget must get it first.
    FocusManager::setFocus(widget);
    pressFocused(widget);
}

// Texts that occur twice are listed twice, so a test can also count toasts.
std::vector<std::string> DetailFixture::toastTexts() const {
    std::vector<std::string> texts;
    for (Toast* toast : descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
        texts.push_back(webapi_test::textOf(toast));
    }
    return texts;
}

void DetailFixture::clearToasts() {
    for (Toast* toast : descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
        toast->removeFromParent();
    }
    // The manager goes as well, so what it holds does not outlast the toasts just removed.
    ToastManager::destroyInstance();
}

// Leaves the key held until release is called. The frame pumped here lets the event reach its
// listeners before the caller checks the effect.
void DetailFixture::press(KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
}

void DetailFixture::release(KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

// Down and up fall into separate frames, so code that looks at the pad once a frame sees both
// states.
void DetailFixture::padStroke(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "detail-pad");
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "detail-pad");
    pump.frames(1);
}

}  // namespace detail_test
