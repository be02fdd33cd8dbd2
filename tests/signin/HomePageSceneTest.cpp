// The home page scene as a signed-in user meets it, against the local Zerva
// service: what starts once with a home page (analytics, the phone server,
// the version marks, the hardware report, the messaging sign-in, the Google
// Play key), the overlays that stay over every later page, the adverts with
// their least interval, the VR entry and the exit question on the select
// key.
#include "HomeTestSupport.h"

#include <climits>
#include <cstdint>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "gamepad/HelperServer.h"
#include "platform/System.h"
#include "purchase/AdvertDialog.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"
#include "signin/LoginLayer.h"
#include "signin/WelcomScene.h"
#include "start/StartPages.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace home_test;
using cocos2d::Director;
using webapitest::WebApiReply;

// A page of the client's kind that the VR entry stays away from.
class GameScene : public ZervaScene {
public:
    // Creation follows the engine's two steps: a scene whose init() fails was never handed to the
    // autorelease pool and is deleted here. One that succeeds belongs to the pool, so the caller
    // has to push it or retain it before the pool is drained.
    static GameScene* create() {
        auto* scene = new GameScene();
        if (scene->init()) {
            scene->autorelease();
            return scene;
        }
        delete scene;
        return nullptr;
    }
};

// Builds one advert record as the service would list it. Only the id and the two times vary
// between tests: `time` is the moment the answer counts as now, `space` the least distance from
// the advert's last show, both in seconds. With time 1000 and space 100, a last show at 900 or
// earlier makes it due.
Json::Value advert(int id, int64_t time, int64_t space) {
    Json::Value record(Json::objectValue);
    record["id"] = id;
    record["action"] = 5;
    record["advert_img"] = "";
    record["action_params"] = "";
    record["is_compulsion"] = 0;
    // The casts to Json::Int64 keep the whole 64 bits: one test sends 3000000000, which a signed
    // 32-bit number cannot hold.
    record["time"] = static_cast<Json::Int64>(time);
    record["time_space"] = static_cast<Json::Int64>(space);
    return record;
}

// The order of the list is kept, and the tests rely on it, since adverts show one after another in
// the order they are served.
Json::Value adverts(std::vector<Json::Value> list) {
    Json::Value out(Json::arrayValue);
    for (auto& one : list) out.append(one);
    return out;
}

class HomePageSceneTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The account-status overlay the home page hangs on the window.
        registerStartPages();
    }
    void TearDown() override {
        // The switch is static and outlives a test. NoMessagingSignInWhileChatIsOff leaves it on,
        // and the next test would then never sign in to messaging.
        Utils::setChatDisabled(false);
        HomeTest::TearDown();
    }

    // Shows another page over the home page and comes back.
    void visitAnotherPageAndReturn() {
        // The pointer stays good across the visit because pushScene() keeps the covered scene on
        // the director's stack. The scene change itself happens only at the next step, hence a
        // pump.step(0) after the push and after the pop. The ASSERT macros return from this
        // helper, which is why it has to be void.
        HomePageScene* shown = home();
        ASSERT_NE(shown, nullptr);
        Director::getInstance()->pushScene(ZervaScene::create());
        pump.step(0);
        ASSERT_FALSE(shown->isRunning());
        Director::getInstance()->popScene();
        pump.step(0);
        ASSERT_TRUE(shown->isRunning());
        ASSERT_TRUE(settle());
    }

    // A new home page in place of the running one.
    void replaceWithNewHomePage() {
        // Unlike a push, this gives up the old page, so pointers to it or its dialogs must not be
        // used afterwards. The next step makes the switch, and settle() lets the new page's
        // requests finish before a test counts them.
        HomePageScene* next = HomePageScene::create();
        Director::getInstance()->replaceScene(next);
        pump.step(0);
        ASSERT_TRUE(next->isRunning());
        ASSERT_TRUE(settle());
    }

    AdvertDialog* shownAdvert() const { return findDialog<AdvertDialog>(); }

    // Show times are stored per player and advert as decimal text. An advert that has not been
    // shown reads as an empty text, which parseShowTime() takes for 0.
    std::string showKey(int advertId) const {
        return UserProfile::getInstance()->getStringForKey(HomePageScene::advertShowKey(kDemoPlayer, advertId));
    }

    size_t count(const char* module, const char* action) const { return requestsOf(module, action).size(); }
};

TEST_F(HomePageSceneTest, AGuestLandsOnTheHomePageWithHisBalancesAndTheIndexTabs) {
    run(WelcomScene::create(WelcomScene::kToLoginPanel));
    ASSERT_NE(loginPanel(), nullptr);
    tapOn(loginPanel()->getVisitorButton());
    // Three things have to hold together: the home page runs, its tabs are built and the waiting
    // dialog is gone. Stopping at the first would read balances and titles too early.
    ASSERT_TRUE(pump.runUntil([&] { return home() && tabs() && findDialog<DialogWaiting>() == nullptr; }));
    EXPECT_GE(MyUser::getAccountId(), kFirstGuest);
    EXPECT_EQ(layer()->getGoldText()->getString(), "0");
    EXPECT_EQ(layer()->getCoinText()->getString(), "0");
    EXPECT_EQ(titles(), (std::vector<std::string>{"推荐", "赛车", "格斗", "我的", "对战"})) << "the tab shown later is left out";
    // The two numbers differ for the same page: selectedTab() gives 0 where getTabId() gives 1, so
    // one cannot stand in for the other.
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_EQ(home()->getTabId(), 1);
    EXPECT_EQ(home()->getChildrenCount(), 2) << "the background and the home page layer";
    // The welcome scene opened on the login panel: the first entry asks for
    // the index once more.
    EXPECT_EQ(indexRequests(), 2u);
}

TEST_F(HomePageSceneTest, TheStartDutiesRunOnceAndNotAgainWhenTheUserComesBack) {
    // The ids have to be set before the home page is made, as the analytics take up their settings
    // when it starts. The tracking id and the app id are read back further down.
    CoreSettings::setAnalyticsIds("UA-TEST-1", "test.zerva.client");
    // The recorded calls are static. A call left by an earlier test would end the wait for a
    // non-empty list at once, and the wrong arguments would be compared.
    System::clearPaymentCalls();
    ASSERT_NE(landOnHome(), nullptr);
    // The duties run side by side and in no fixed order, so each is waited for by itself. These
    // are ASSERTs because the first request of some lists is taken by index later, which needs a
    // list that is not empty.
    ASSERT_TRUE(waitForRequests("Tim", "test_login_to_tim", 1));
    ASSERT_TRUE(waitForRequests("GooglePay", "return_google_pem", 1));
    ASSERT_TRUE(waitForRequests("Anony", "report", 1));
    ASSERT_TRUE(waitForRequests("record", "action_record", 1));

    auto* analytics = Tarnix::GoogleAnalytics::Instance();
    ASSERT_TRUE(analytics->isInitialized());
    const auto settings = analytics->settings();
    EXPECT_EQ(settings.protocolVersion, "1");
    EXPECT_EQ(settings.trackingId, "UA-TEST-1");
    EXPECT_EQ(settings.clientId, Global::getHardwareDeviceId() + "---" + Global::getDeviceUuid2());
    EXPECT_EQ(settings.userId, "10001");
    EXPECT_EQ(settings.userAgent, "NullUserAgent");
    EXPECT_EQ(settings.language, "zh-CN");
    EXPECT_EQ(settings.appName, "ZervaClient");
    EXPECT_EQ(settings.appId, "test.zerva.client");
    EXPECT_EQ(settings.appVersion, "100");
    EXPECT_EQ(settings.platform, "Windows");
    EXPECT_EQ(HelperServer::getInstance()->getUseCount(), 1);
    EXPECT_EQ(UserProfile::getInstance()->getCustomFirstRunApp(), kVersionCode);
    EXPECT_EQ(UserProfile::getInstance()->getCustomPreVersionName(), kVersionName);
    bool reportedHome = false;
    // Other user actions may be recorded under the same request, so all reports are looked through
    // and one match is enough.
    for (const auto& report : requestsOf("record", "action_record")) reportedHome |= report.param("action_id") == "48";
    EXPECT_TRUE(reportedHome) << "user action 48: a home page was made";
    const auto pem = requestsOf("GooglePay", "return_google_pem")[0];
    EXPECT_EQ(pem.param("logintoken"), UserProfile::getInstance()->getAccountLoginToken());
    // The key goes to the platform's Google Play component with the address
    // that verifies a purchase.
    ASSERT_TRUE(pumpUntil([] { return !System::paymentCalls().empty(); }));
    // The size is asserted before the arguments are read by index. A shorter call ends the test
    // there instead of reading past the end.
    const System::PaymentCall handed = System::paymentCalls().back();
    EXPECT_EQ(handed.operation, "initGooglePay");
    ASSERT_EQ(handed.arguments.size(), 5u);
    EXPECT_NE(handed.arguments[0].find("ZERVA-DEMO-KEY"), std::string::npos);
    EXPECT_EQ(handed.arguments[1], service.webUrl() + "/api.php?m=GooglePay&a=verify_payment");
    EXPECT_EQ(handed.arguments[2], UserProfile::getInstance()->getAccountLoginToken());
    EXPECT_EQ(handed.arguments[3], UserProfile::getInstance()->getDeviceId());
    EXPECT_EQ(handed.arguments[4], "zh");
    const auto sig = requestsOf("Tim", "test_login_to_tim")[0];
    EXPECT_EQ(sig.param("identifier"), "10001");
    EXPECT_FALSE(sig.has("logintoken")) << "the signature is asked for without the token";

    // The overlays are looked for on the director's running scene and not on the home page, since
    // they have to stay when other pages cover it.
    cocos2d::Scene* window = Director::getInstance()->getRunningScene();
    for (const char* name : {"ACCOUNTSTATUSLAYER", "CHATNEWMESSAGELAYER", HomePageScene::kVrButtonName}) {
        // Counted by hand because a lookup by name returns the first match and would not notice a
        // second overlay of the same name.
        int found = 0;
        for (cocos2d::Node* child : window->getChildren()) found += child->getName() == name ? 1 : 0;
        EXPECT_EQ(found, 1) << name << " hangs on the window's scene";
    }

    // The number of red dot requests so far is not fixed, so only its growth is tested. Waiting
    // for that growth also proves the return to the page has been handled, so the unchanged counts
    // below are not simply read too early.
    const size_t reddots = count("Banner", "get_reddot_list");
    visitAnotherPageAndReturn();
    ASSERT_TRUE(pumpUntil([&] { return count("Banner", "get_reddot_list") > reddots; })) << "the red dots again";

    EXPECT_EQ(count("Tim", "test_login_to_tim"), 1u);
    EXPECT_EQ(count("GooglePay", "return_google_pem"), 1u);
    EXPECT_EQ(count("Anony", "report"), 1u);
    EXPECT_EQ(count("advert", "get_advert_entrance"), 1u);
    EXPECT_EQ(indexRequests(), 1u);

    // The router may push a second home page: it shares the server and the
    // analytics, and the overlays stay single.
    Director::getInstance()->pushScene(HomePageScene::create(3));
    pump.step(0);
    ASSERT_EQ(home()->getTabId(), 3);
    // One use for each living home page: 1 with the first, 2 while the second is pushed, and 1
    // again once the second is destroyed.
    EXPECT_EQ(HelperServer::getInstance()->getUseCount(), 2);
    EXPECT_EQ(HomePageScene::getLiveCount(), 2);
    EXPECT_TRUE(waitForRequests("advert", "get_advert_entrance", 2)) << "a new home page asks for its adverts";
    ASSERT_TRUE(settle());
    Director::getInstance()->popScene();
    pump.step(0);
    // The popped page is not necessarily destroyed within the step that pops it, so the live count
    // is waited for before the use count is compared.
    ASSERT_TRUE(pumpUntil([&] { return HomePageScene::getLiveCount() == 1; }));
    EXPECT_EQ(HelperServer::getInstance()->getUseCount(), 1);
    EXPECT_TRUE(analytics->isInitialized()) << "the first home page still reports";
}

TEST_F(HomePageSceneTest, TheHardwareReportRepeatsAtEachHomePageUntilOneAnswerAcceptsIt) {
    // One-time answers are used up in the order they are queued. The first report gets no answer,
    // the second gets ret 1, and the third reaches the service's own handling, which accepts it.
    service.webApi().answerOnce("Anony", "report", WebApiReply::dropped());
    service.webApi().answerOnce("Anony", "report", WebApiReply::failure(1, "later"));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(waitForRequests("Anony", "report", 1));
    const auto report = requestsOf("Anony", "report")[0];
    EXPECT_EQ(report.param("type"), "hwinfo");
    EXPECT_EQ(report.param("model"), "Windows");
    EXPECT_EQ(report.param("camera"), "0");
    EXPECT_FALSE(report.has("logintoken"));

    // A lost answer stores nothing, ret 1 leaves the report due, ret 0 ends it.
    replaceWithNewHomePage();
    ASSERT_TRUE(waitForRequests("Anony", "report", 2));
    EXPECT_FALSE(UserProfile::getInstance()->getReportHardInfo());
    replaceWithNewHomePage();
    ASSERT_TRUE(waitForRequests("Anony", "report", 3));
    ASSERT_TRUE(pumpUntil([&] { return UserProfile::getInstance()->getReportHardInfo(); }));

    replaceWithNewHomePage();
    // A few frames give an unwanted fourth report time to go out. Without them the count of 3
    // would hold merely because nothing had been sent yet.
    pump.frames(5);
    EXPECT_EQ(count("Anony", "report"), 3u) << "never again";
    // Three requests were made but one record is kept, because the queued answers took the place
    // of the service's own handling for the first two.
    EXPECT_EQ(service.withState([](Json::Value& state) { return state["home"]["hardware"].size(); }), 1u);
}

TEST_F(HomePageSceneTest, TheSelectKeyAsksToQuitAndBDoesNot) {
    ASSERT_NE(landOnHome(), nullptr);
    padKey(ZervaScene::kKeyB);
    EXPECT_TRUE(messages().empty());
    EXPECT_NE(home(), nullptr);

    padKey(HomePageScene::kSelectKey);
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(webapi_test::messageOf(question), "确定要退出Zerva云游戏吗？");
    EXPECT_EQ(webapi_test::buttonTitles(question), (std::vector<std::string>{"取消", "确定"}));
    // The focus starts on the cancel button, so pressing the confirm key straight after the select
    // key does not quit.
    EXPECT_EQ(FocusManager::getFocusedWidget(), question->getButton(0));
    padKey(ZervaScene::kKeyB);
    EXPECT_TRUE(messages().empty()) << "B closes the question";
    EXPECT_FALSE(Director::getInstance()->isEnded());

    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    // The dialog has to be looked up again: the earlier pointer belongs to the question that B has
    // closed.
    question = onlyMessage();
    ASSERT_NE(question, nullptr) << "Escape asks too";
    tapOn(question->getButton(1));
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(HomePageSceneTest, TheMessagingSignInReachesTheImServerWithTheServicesSignature) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return service.im().isOnline("10001"); }));
    EXPECT_EQ(MyUser::getImUserSig(), "demo-sig-10001");
    EXPECT_GT(ImSystem::getChatStartTime(), 0) << "only messages from now on are announced";
}

// A burst into the conversation open in the chat dialog: every message of
// it stands on screen, so the header's unread badge behind the dialog counts
// none of them, however the service counted them before the dialog's read
// mark reached it; and the service has them read too.
TEST_F(HomePageSceneTest, MessagesShownInTheOpenChatCountNothingInTheHeadersBadge) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return service.im().isOnline("10001"); }));
    // The first read of the conversations has to be over before answers are held further down.
    // Otherwise its late answer could be mistaken for the one that follows the burst.
    ASSERT_TRUE(pumpUntil([] { return !ChatStore::get().partners.empty(); })) << "the first conversation read";
    ptc::userinfo friendRecord;
    friendRecord.set_id(10002);
    friendRecord.set_nickname("小伙伴");
    ChatMessageDialog* dialog = ChatMessageDialog::create(nullptr, friendRecord);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(1);
    ASSERT_EQ(dialog->getPeerId(), 10002);
    // Counts the rows whose text starts with the burst's prefix: rfind() with position 0 can match
    // only at the beginning. Items of another class give a null cast and are skipped, as are
    // messages that were there before.
    const auto burstShown = [dialog] {
        int shown = 0;
        for (cocos2d::ui::Widget* item : dialog->getMessageList()->getItems()) {
            auto* row = dynamic_cast<ChatMessageListDialogItem*>(item);
            if (row && row->getMessage().text().rfind("连发", 0) == 0) ++shown;
        }
        return shown;
    };
    // Counts the announcements of a changed chat list. A listener with a fixed priority is tied to
    // no node, so nothing removes it by itself, and it holds a reference to this local. It must be
    // gone before the test returns.
    int reloads = 0;
    auto* counter = cocos2d::EventListenerCustom::create(HomePageLayer::kChatListEvent,
                                                         [&](cocos2d::EventCustom*) { ++reloads; });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(counter, 1);

    // The read that follows the burst waits until the dialog's mark is in:
    // its counts are those of before the mark.
    service.im().holdAnswers("conversations");
    // The ten messages are prepared first and delivered in one call, so they arrive as a burst and
    // not as ten separate events with reads in between.
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) {
        ptc::chat_message_entity record;
        record.set_from(10002);
        record.set_to(10001);
        record.set_type("Text");
        record.set_text("连发" + std::to_string(i));
        texts.push_back(record.toJsonString());
    }
    service.im().deliver("10002", "10001", texts);
    // The order of the waits matters: all ten rows are on screen, then the service has them read,
    // then the answer with the older counts is ready but held. Only then does releasing it show
    // whether stale counts reach the badge.
    ASSERT_TRUE(pumpUntil([&] { return burstShown() == 10; }));
    ASSERT_TRUE(pumpUntil([&] { return service.im().unread("10001", "10002") == 0; })) << "marked read";
    ASSERT_TRUE(pumpUntil([&] { return service.im().heldAnswers("conversations") >= 1; }));
    // Taken right before the release, so announcements made by the burst itself do not pass for
    // the reload that the held answer causes.
    const int before = reloads;
    service.im().releaseAnswers("conversations");
    // Any read after it would count anew: the counts stay that first one's.
    service.im().holdAnswers("conversations");
    // The result is kept and asserted only after the listener is removed, because a failing ASSERT
    // returns at once and would leave the listener pointing at a counter that no longer exists.
    const bool reloaded = pumpUntil([&] { return reloads > before; });
    Director::getInstance()->getEventDispatcher()->removeEventListener(counter);
    ASSERT_TRUE(reloaded);
    pump.frames(1);
    EXPECT_FALSE(layer()->getUnreadBadge()->isVisible()) << layer()->getUnreadBadge()->getTitleText();
    // Lets go of whatever was held since, so no answer is still pending when the fixture is torn
    // down.
    service.im().releaseAnswers("conversations");
}

TEST_F(HomePageSceneTest, NoMessagingSignInWhileChatIsOff) {
    // The state is changed before landing, so the client already meets the switch while it starts.
    // withState() passes on what the function returns, hence the 0 that nobody reads.
    service.withState([](Json::Value& state) {
        state["accounts"]["device_info"]["chat"] = 0;
        return 0;
    });
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(Utils::isChatDisabled());
    // Another start duty serves as the sign that the page has got going. After it and a few more
    // frames, a missing signature request means it was left out, not that it is late.
    ASSERT_TRUE(waitForRequests("GooglePay", "return_google_pem", 1));
    pump.frames(5);
    EXPECT_TRUE(requestsOf("Tim", "test_login_to_tim").empty());
    EXPECT_FALSE(service.im().isOnline("10001"));
}

TEST_F(HomePageSceneTest, ARefusedSignatureIsToldAndNobodySignsIn) {
    service.webApi().answerOnce("Tim", "test_login_to_tim", WebApiReply::failure(7, "签名服务维护中"));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
    DialogMessage* told = onlyMessage();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(webapi_test::messageOf(told), "签名服务维护中");
    EXPECT_EQ(webapi_test::buttonTitles(told), std::vector<std::string>{"确定"});
    EXPECT_EQ(told->getBackKeys(), std::set<int>{ZervaScene::kKeyB});
    EXPECT_FALSE(service.im().isOnline("10001"));
}

TEST_F(HomePageSceneTest, AdvertsShowOneAfterAnotherInListOrderAndKeepTheirIntervalsAcrossARestart) {
    UserProfile::getInstance()->setStringForKey(HomePageScene::advertShowKey(kDemoPlayer, 2), "500");
    // With nothing stored, advert 1 is due as 1000 - 0 >= 100 and advert 3 as 1000 - 0 >= 0.
    // Advert 2 was last shown at 500 and has to wait until 2500.
    serveAdverts(adverts({advert(1, 1000, 100), advert(2, 1000, 2000), advert(3, 1000, 0)}));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() != nullptr; }));
    EXPECT_EQ(shownAdvert()->getAdvert().id(), 1);
    // The list holds the advert on screen together with those still waiting, here 1 and 3. Closing
    // one takes it out, so the size falls to 1 and then to 0.
    ASSERT_EQ(home()->getAdvertDialogs().size(), 2u) << "the second is not due: 500 < 2000";
    EXPECT_EQ(showKey(1), "1000");
    EXPECT_EQ(showKey(3), "") << "marked when it shows";

    padKey(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() && shownAdvert()->getAdvert().id() == 3; }));
    EXPECT_EQ(showKey(3), "1000");
    EXPECT_EQ(home()->getAdvertDialogs().size(), 1u);
    padKey(ZervaScene::kKeyB);
    pump.frames(2);
    EXPECT_EQ(shownAdvert(), nullptr);
    EXPECT_TRUE(home()->getAdvertDialogs().empty());

    // A restart: the preferences come from the disk again.
    UserProfile::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    // Against the times read back from disk, advert 1 is 1050 - 1000 = 50 of 100 seconds on and
    // advert 2 is 1050 - 500 = 550 of 2000. Advert 3 needs no distance at all, so it alone is due.
    serveAdverts(adverts({advert(1, 1050, 100), advert(2, 1050, 2000), advert(3, 1050, 0)}));
    replaceWithNewHomePage();
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() != nullptr; }));
    EXPECT_EQ(shownAdvert()->getAdvert().id(), 3) << "only the one without an interval";
    EXPECT_EQ(home()->getAdvertDialogs().size(), 1u);
    EXPECT_EQ(showKey(3), "1050");
}

TEST_F(HomePageSceneTest, AnAdvertUpWhenTheHomePageIsReplacedGoesWithIt) {
    // A sign-out replaces the home page with the welcome scene while an
    // advert stands on the window's scene: it must not cover the next page.
    serveAdverts(adverts({advert(1, 1000, 0)}));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() != nullptr; }));
    Director::getInstance()->replaceScene(WelcomScene::create(true));
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() == nullptr; })) << "the advert outlived its page";
}

TEST_F(HomePageSceneTest, AnAdvertTimeBeyond32BitsIsStoredWholeAndItsIntervalHolds) {
    const int64_t late = 3000000000LL;  // past 2038
    serveAdverts(adverts({advert(4, late, 50)}));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() != nullptr; }));
    // Cut to a signed 32-bit number this time would be stored as -1294967296. The next answer
    // would then seem billions of seconds later, and the interval would never hold the advert
    // back.
    EXPECT_EQ(showKey(4), "3000000000");
    padKey(ZervaScene::kKeyB);
    serveAdverts(adverts({advert(4, late + 10, 50)}));
    replaceWithNewHomePage();
    pump.frames(3);
    EXPECT_EQ(shownAdvert(), nullptr) << "10 s after its last show, with 50 to wait";
    // Exactly 50 seconds after the stored show, so it is due. This also proves that the held-back
    // advert did not write its time: counted from late + 10 only 40 seconds would have passed.
    serveAdverts(adverts({advert(4, late + 50, 50)}));
    replaceWithNewHomePage();
    ASSERT_TRUE(pumpUntil([&] { return shownAdvert() != nullptr; }));
}

TEST_F(HomePageSceneTest, AFailedAdvertRequestShowsNothingAndIsNotRepeatedForThatPage) {
    service.webApi().answerOnce("advert", "get_advert_entrance", WebApiReply::dropped());
    // The dropped answer covers the first request only. Were the page to ask again, it would get
    // this advert, which is due at once, and the checks for no advert would fail.
    serveAdverts(adverts({advert(1, 1000, 0)}));
    ASSERT_NE(landOnHome(), nullptr);
    EXPECT_TRUE(HomePageScene::homepageAdvertRequested);
    EXPECT_EQ(shownAdvert(), nullptr);
    EXPECT_TRUE(messages().empty()) << "advert failures are shown nowhere";
    visitAnotherPageAndReturn();
    EXPECT_EQ(count("advert", "get_advert_entrance"), 1u);
    EXPECT_EQ(shownAdvert(), nullptr);
}

TEST(HomePageAdverts, StoredShowTimesReadAsWholeNumbersOrZero) {
    // The whole text has to be a number that fits 64 bits. Trailing letters, an exponent,
    // surrounding blanks or too many digits give 0, the same as an advert never shown, so an
    // unreadable entry does not block its advert.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"", 0},           {"1000", 1000},
        {"-5", -5},        {"-1294967296", -1294967296LL},  // an old 32-bit value reads the same
        {"3000000000", 3000000000LL},                      {"9223372036854775807", INT64_MAX},
        {"abc", 0},        {"12x", 0},
        {"1e3", 0},        {" 7 ", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HomePageScene::parseShowTime(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(HomePageAdverts, AnAdvertIsDueOnceItsIntervalLiesBetweenTheTwoShows) {
    // The last two rows have distances that int64_t cannot hold. INT64_MAX - (-1) is one more than
    // the largest value and must still count as due. INT64_MIN - 1 lies far in the past and must
    // not wrap round to a large positive distance.
    const struct {
        int64_t time, space, last;
        bool due;
    } cases[] = {
        {100, 100, 0, true},             // never shown: its time against nothing
        {99, 100, 0, false},
        {1100, 100, 1000, true},         // exactly the interval
        {1099, 100, 1000, false},
        {1000, 0, 1000, true},           // no interval: every answer not below the last
        {999, 0, 1000, false},
        {INT64_MAX, 10, -1, true},       // a distance beyond 64 bits
        {INT64_MIN, 10, 1, false},
    };
    for (const auto& c : cases) {
        ptc::homepage_ad_entity advert;
        advert.set_time(c.time);
        advert.set_time_space(c.space);
        EXPECT_EQ(HomePageScene::advertDue(advert, c.last), c.due) << c.time << " - " << c.last << " vs " << c.space;
    }
}

TEST_F(HomePageSceneTest, TheVrEntryShowsWhileOfferedAndNotOverGamesOrVideos) {
    // Mode 1 is the one in which the entry is offered. It is set before landing, so the button has
    // to be visible from the first home page on.
    UserProfile::getInstance()->setCustomVRMode(1);
    ASSERT_NE(landOnHome(), nullptr);
    auto* button = dynamic_cast<cocos2d::ui::Widget*>(
        Director::getInstance()->getRunningScene()->getChildByName(HomePageScene::kVrButtonName));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getPosition(), cocos2d::Vec2(960, 1015));

    Director::getInstance()->pushScene(GameScene::create());
    pump.step(0);
    EXPECT_FALSE(button->isVisible()) << "over a game";
    Director::getInstance()->popScene();
    pump.step(0);
    EXPECT_TRUE(button->isVisible());

    for (int mode : {0, 2}) {
        UserProfile::getInstance()->setCustomVRMode(mode);
        // No frame is pumped between setting the mode and this check: the button has to follow the
        // setting within the call itself.
        EXPECT_FALSE(button->isVisible()) << "mode " << mode;
    }
    UserProfile::getInstance()->setCustomVRMode(1);
    ASSERT_TRUE(button->isVisible());
    for (const char* page : {"GameScene", "MyShortVideoScene", "GameVideoListScene", "PlayGameShortVideoScene",
                             "GameDetailShortVideoScene", "WebViewScene"}) {
        EXPECT_TRUE(HomePageScene::hidesVrButton(page)) << page;
    }
    EXPECT_FALSE(HomePageScene::hidesVrButton("HomePageScene"));

    tapOn(button);
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(webapi_test::messageOf(question), "要进入VR模式吗？");
    EXPECT_EQ(webapi_test::buttonTitles(question), (std::vector<std::string>{"取消", "进入VR"}));
    // Here the focus starts on the accepting button, the reverse of the exit question, where it
    // starts on cancel.
    EXPECT_EQ(FocusManager::getFocusedWidget(), question->getButton(1));
    tapOn(question->getButton(1));
    EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), 2);
    // Accepting has set the mode to 2. It is put back to 0 so the setting does not outlast this
    // test.
    UserProfile::getInstance()->setCustomVRMode(0);
}

}  // namespace
