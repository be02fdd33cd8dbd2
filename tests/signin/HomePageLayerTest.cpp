// The home page layer as the user meets it: the header row laid out from
// the balances, the unread messages, the index asked for again on time and
// after a level push, the tab chosen first, the header's entries and the
// mobile-network warning.
#include "HomeTestSupport.h"
#include "api_support/ChatAsks.h"

#include "2d/CCClippingNode.h"
#include "2d/CCScene.h"
#include "api/records/calls_catalogue.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/IdQueue.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/SignInState.h"
#include "core/Utils.h"
#include "recharge/RechargeScene.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"
#include "signin/HomepageTabWidget.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "userinfo/UserInfoScene.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace home_test;
using cocos2d::Director;
using cocos2d::Size;
using cocos2d::Vec2;

// Cases share this fixture's starting point: a served account with chat turned off, set before the
// case calls landOnHome. The home page reads process-wide state as well, so what a case changes
// there has to be undone in TearDown or the next case in the same process would start from it.
class HomePageLayerTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // No messaging: the chat store holds what a case puts there.
        service.withState([](Json::Value& state) {
            state["accounts"]["device_info"]["chat"] = 0;
            return 0;
        });
    }
    void TearDown() override {
        // Closing the mobile-network warning turns this flag off for the whole process. Without
        // the reset a later case would land on a home page that no longer warns.
        Global::setShow4GTips(true);
        ZervaScene::resetProcessState();
        HomeTest::TearDown();
    }

    // Frames on the director's clock in one step each (one timer tick).
    void tick(double seconds) { pump.step(seconds); }

    // Replaces the whole partner list and announces it, so the cases of one test do not add up. A
    // negative count leaves the unread field unset, which is a different record from one with a
    // count of 0. Without avatars the picture field stays unset, and that is what makes the layer
    // ask for the user's record.
    void showPartners(const std::vector<std::pair<int, int64_t>>& unread, bool withAvatars = true) {
        auto& partners = ChatStore::get().partners;
        partners.clear();
        for (const auto& [id, count] : unread) {
            ptc::userinfo user;
            user.set_id(id);
            if (withAvatars) user.set_avatar("http://127.0.0.1/a.png");
            if (count >= 0) user.set_unreadnum(count);
            partners.push_back(user);
        }
        // The list was changed directly in the store, so the announcement is dispatched by hand;
        // it is what the badge refresh follows.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomePageLayer::kChatListEvent);
        // The figure follows at the next turn.
        pump.frames(1);
    }

    cocos2d::ui::Button* badge() const { return layer()->getUnreadBadge(); }
};

TEST_F(HomePageLayerTest, TheHeaderRowIsLaidOutFromTheBalances) {
    ASSERT_NE(landOnHome(), nullptr);
    HomePageLayer* row = layer();
    EXPECT_EQ(row->getGoldText()->getString(), "300");
    EXPECT_EQ(row->getCoinText()->getString(), "5000");
    // A precondition for the numbers below: gold text up to 100 wide keeps its field at the base
    // width of 189. A wider text, from another font for instance, would shift each expected
    // position, so the case stops here instead of failing line by line.
    ASSERT_LE(row->getGoldText()->getContentSize().width, 100);

    // W = 189 + 28 + 189; the head picture's centre x0 = 1776 - W.
    EXPECT_EQ(row->getCoinPanel()->getContentSize(), Size(406, 46));
    // The panel is anchored at its right middle, so its right edge stays at 1827 and growth goes
    // to the left. At 406 wide it starts at 1827 - 406 = 1421, which is 51 to the right of the
    // head picture's centre at 1370.
    EXPECT_EQ(row->getCoinPanel()->getPosition(), Vec2(1827, 1000));
    EXPECT_EQ(row->getCoinPanel()->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(row->getGoldButton()->getContentSize(), Size(189, 46));
    EXPECT_EQ(row->getGoldButton()->getPosition(), Vec2(406, 23));
    EXPECT_EQ(row->getCoinField()->getContentSize(), Size(189, 46));
    EXPECT_EQ(row->getCoinField()->getPosition(), Vec2(204, 23));
    EXPECT_EQ(row->getCoinText()->getPosition(), Vec2(46, 23));
    EXPECT_EQ(row->getGoldText()->getPosition(), Vec2(26, 23));
    const float x0 = 1370;
    // The getters return different pointer types, and a braced list in a range-for needs a single
    // one, hence the casts to Node.
    for (cocos2d::Node* atHead : {static_cast<cocos2d::Node*>(row->getHeadFrame()),
                                  static_cast<cocos2d::Node*>(row->getHeadTouchArea()),
                                  static_cast<cocos2d::Node*>(row->getHeadClip()),
                                  static_cast<cocos2d::Node*>(row->getTitleImage())}) {
        EXPECT_EQ(atHead->getPosition(), Vec2(x0, 1000));
    }
    EXPECT_EQ(row->getHeadFrame()->getContentSize(), Size(48, 48));
    EXPECT_EQ(row->getHeadFrame()->getFileName(), "vip_headimage_background.png") << "the demo player is a VIP";
    EXPECT_FALSE(row->getTitleImage()->isVisible()) << "he has no title picture";
    // The rest of the row hangs off x0 at fixed distances: separator 1370 - 52 = 1318, network
    // icon 1245, unread icon 1172. The badge sits 20 right of the unread icon and 10 above it, at
    // 1192, 1010.
    EXPECT_EQ(row->getSeparator()->getPosition(), Vec2(x0 - 52, 1000));
    EXPECT_EQ(row->getNetStateIcon()->getPosition(), Vec2(x0 - 125, 1000));
    EXPECT_EQ(row->getUnreadIcon()->getPosition(), Vec2(x0 - 198, 1000));
    EXPECT_EQ(row->getUnreadBadge()->getPosition(), Vec2(x0 - 178, 1010));
    // The touch area is shifted by half the icon's width, so this expectation depends on the
    // picture's size and reads it from the node.
    EXPECT_EQ(row->getUnreadTouchArea()->getPosition(),
              Vec2(x0 - 198 + row->getUnreadIcon()->getContentSize().width / 2, 1000));
    EXPECT_EQ(row->getHeadTouchArea()->getContentSize(), Size(80, 120));

    JoystickTipsWidget* hints = row->getHints();
    EXPECT_EQ(hints->getPosition(), Vec2(960, 90));
    EXPECT_EQ(hints->getAnchorPoint(), Vec2(0.5f, 1));
    for (int key : {1017, 1004, 1005, 1018}) EXPECT_TRUE(hints->hasTip(key)) << key;
    EXPECT_FALSE(hints->hasTip(1016)) << "no message hint while chat is off";
    EXPECT_EQ(row->getContent()->getTag(), HomePageLayer::kContentTag);
    EXPECT_EQ(row->getContent()->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(tabs()->getPosition(), Vec2(0, 92));
    EXPECT_EQ(tabs()->getContentSize(), Size(1920, 831));

    // Gold past 100 design pixels of text widens its field by the excess and
    // moves everything left of it by the same.
    MyUser::beginUpdate();
    // The label is read right after endUpdate with no frame in between, so the layer has to lay
    // the row out again within the update itself.
    MyUser::setGold(123456789);
    MyUser::endUpdate();
    EXPECT_EQ(row->getGoldText()->getString(), "123456789");
    const float text = row->getGoldText()->getContentSize().width;
    // Makes sure the widening branch is really reached; with narrower text the checks below would
    // describe the wrong case.
    ASSERT_GT(text, 100);
    // 89 is what the base field leaves around a 100 wide text, 189 - 100. A text 140 wide would
    // therefore give a field of 229, which is 40 more than the base.
    const float gold = text + 89;
    EXPECT_EQ(row->getGoldButton()->getContentSize(), Size(gold, 46));
    // Just the strip 15 wide that starts at 125 is stretched, so the ends of the picture keep
    // their shape as the button widens.
    EXPECT_EQ(row->getGoldButton()->getCapInsetsNormalRenderer(), cocos2d::Rect(125, 0, 15, 46));
    // The panel's width is cut to whole pixels while the gold field keeps its fraction. A text of
    // 130.6 gives a field of 219.6 and a sum of 436.6, so the panel is 436 wide. The comparisons
    // are exact, so the same cut is needed here.
    const float w = static_cast<float>(static_cast<int>(gold + 28 + 189));
    EXPECT_EQ(row->getCoinPanel()->getContentSize(), Size(w, 46));
    EXPECT_EQ(row->getSeparator()->getPosition(), Vec2(1776 - w - 52, 1000));
    EXPECT_LT(row->getSeparator()->getPositionX(), x0 - 52);
}

TEST_F(HomePageLayerTest, TheHeadFrameFollowsTheMembershipAtTheNextEntry) {
    ASSERT_NE(landOnHome(), nullptr);
    MyUser::beginUpdate();
    MyUser::setSvip(true);
    MyUser::endUpdate();
    EXPECT_EQ(layer()->getHeadFrame()->getFileName(), "vip_headimage_background.png") << "not while shown";
    // Pushing a scene and popping it again makes the home page leave and re-enter. The director
    // switches scenes at its next step, so each change is followed by a step of zero seconds,
    // which carries it out without moving the clock.
    Director::getInstance()->pushScene(ZervaScene::create());
    pump.step(0);
    Director::getInstance()->popScene();
    pump.step(0);
    EXPECT_EQ(layer()->getHeadFrame()->getFileName(), "svip_headimage_background.png");
    EXPECT_EQ(layer()->getHeadFrame()->getContentSize(), Size(48, 48));
}

TEST_F(HomePageLayerTest, TheUnreadBadgeCountsTheConversationsAndGoesWithASignOut) {
    ASSERT_NE(landOnHome(), nullptr);
    // The counts are summed over the partners: 99 is still written out, while 60 + 40 = 100
    // becomes dots. A partner without a count adds nothing, so 3, none and 0 give 3. A sum of 0
    // hides the badge just as an empty list does.
    const struct {
        std::vector<std::pair<int, int64_t>> unread;  // -1: no count
        const char* shown;                            // null: hidden
    } cases[] = {
        {{{10002, 99}}, "99"},
        {{{10002, 60}, {10003, 40}}, "..."},
        {{{10002, 3}, {10003, -1}, {10004, 0}}, "3"},
        {{{10002, 0}}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        showPartners(c.unread);
        if (!c.shown) {
            EXPECT_FALSE(badge()->isVisible());
            continue;
        }
        EXPECT_TRUE(badge()->isVisible());
        EXPECT_EQ(badge()->getTitleText(), c.shown);
        // The badge is sized to its text: the width of the text at size 26 plus 27.5, at a fixed
        // height of 39.
        EXPECT_EQ(badge()->getContentSize(), Size(Utils::getTextWidth(c.shown, 26) + 27.5f, 39));
    }

    // Partners without a picture are asked for.
    showPartners({{10002, 5}}, false);
    EXPECT_TRUE(logged("GET USERINFO  10002"));
    EXPECT_TRUE(logged("UNREAD MESSAGE NUM==>5"));
    ASSERT_TRUE(waitForRequests("User", "get_users_info", 1));

    // The store is emptied without an announcement, so the badge can go only because of the
    // account change. It is checked without a frame in between, whereas a list change may wait for
    // the next turn.
    ChatStore::get().partners.clear();
    MyUser::beginUpdate();
    MyUser::setAccountId(-1);
    MyUser::endUpdate();
    EXPECT_FALSE(badge()->isVisible()) << "a sign-out empties it at once";
}

// Arrivals from a crowd of new senders announce the partner list many times
// in one turn: the badge and the asks for the partners without a face
// follow once a turn, each partner asked for once, in batches the service
// takes, and not again at the next announcements.
TEST_F(HomePageLayerTest, ManyListChangesInOneTurnRefreshTheBadgeAndAskOnce) {
    ASSERT_NE(landOnHome(), nullptr);
    // The layer logs one such line per refresh. Counting them shows repeated refreshes that would
    // leave the badge looking the same.
    const auto refreshes = [this] {
        size_t count = 0;
        for (const std::string& line : log->lines()) count += line.find("UNREAD MESSAGE NUM==>") != std::string::npos;
        return count;
    };
    const auto settled = chat_asks::recordsAnswered;
    // More senders than two full requests can hold, so the asks have to be split into at least
    // three batches.
    constexpr int kSenders = 2 * static_cast<int>(ChatStore::kIdsPerRequest) + 50;
    listNewSenders(700000, kSenders);
    // Both baselines are taken once the senders are listed and before the first announcement, so
    // earlier refreshes and requests do not count.
    const size_t refreshedBefore = refreshes();
    const size_t askedBefore = requestsOf("User", "get_users_info").size();
    // Forty announcements within one turn may cost one refresh, so the total is 1 after the first
    // round and 2 after the second. The first round's answers are awaited before the second
    // begins, which then shows that answered partners are not asked for again.
    for (int round = 0; round < 2; ++round) {
        for (int event = 0; event < 40; ++event) {
            Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomePageLayer::kChatListEvent);
        }
        pump.frames(1);
        ASSERT_TRUE(pumpUntil(settled));
        EXPECT_EQ(refreshes() - refreshedBefore, static_cast<size_t>(round + 1));
        EXPECT_TRUE(badge()->isVisible());
        EXPECT_EQ(badge()->getTitleText(), "...");
    }
    // Counted per account, because a total would hide errors that cancel out: one sender asked for
    // twice and another left out give the same sum. The map's size shows that nobody is missing,
    // the counts that nobody is repeated.
    std::map<int, int> asked;
    const std::vector<webapitest::WebApiRequest> requests = requestsOf("User", "get_users_info");
    for (size_t i = askedBefore; i < requests.size(); ++i) {
        const std::vector<int> ids = IdQueue::parseList(requests[i].param("account_ids"));
        EXPECT_LE(ids.size(), ChatStore::kIdsPerRequest);
        for (const int id : ids) ++asked[id];
    }
    EXPECT_EQ(asked.size(), static_cast<size_t>(kSenders));
    for (const auto& [id, times] : asked) EXPECT_EQ(times, 1) << "account " << id;
}

TEST_F(HomePageLayerTest, TheIndexIsAskedAgainStrictlyAfterItsEarliestTime) {
    // Times are given on modules and on tabs, to show and to hide, and all four must be collected.
    // The second tab is not shown yet, but its time counts too, since it has to appear then.
    serveIndex(index({with(tab("甲", 1, {with(module(600, {item(1, 0, 0, 300, 300)}), "hide_after", 45),
                                          with(module(600, {item(2, 0, 0, 300, 300)}), "show_after", 30)}),
                           "hide_after", 70),
                      with(tab("乙", 2, {}), "show_after", 35)}));
    ASSERT_NE(landOnHome(), nullptr);
    // An index that arrives while the clock stands still: its time is known.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomePageLayer::kUpdateIndexEvent);
    ASSERT_TRUE(settle());
    const size_t before = indexRequests();
    // The set is ordered, so the earliest time, 30, comes first and decides the next ask.
    EXPECT_EQ(layer()->getRefreshTimes(), (std::set<int>{30, 35, 45, 70}));
    for (size_t round = 0; round < 2; ++round) {
        // Stops a millisecond short of the limit: at 29.999 s nothing may be asked. The next tick
        // brings the wait to about 31 s and must trigger the request. The same index is served
        // again, so the second round waits another 30 s.
        tick(30 - 0.001);
        pump.frames(2);
        EXPECT_EQ(indexRequests(), before + round) << "not before 30 s have passed";
        tick(1.0);
        ASSERT_TRUE(waitForRequests("Banner", "index", before + round + 1)) << "at the first tick after them";
        ASSERT_TRUE(settle());
        // The answer starts the next wait; an earlier tick's residue is gone.
        pump.step(0);
    }
}

TEST_F(HomePageLayerTest, AnIndexWithoutTimesIsNotAskedForAgain) {
    serveIndex(index({tab("甲", 1, {module(600, {item(1, 0, 0, 300, 300)})})}));
    ASSERT_NE(landOnHome(), nullptr);
    EXPECT_TRUE(layer()->getRefreshTimes().empty());
    const size_t before = indexRequests();
    // Five steps of 60 s make 300 s, far longer than the waits in the timed case, so a fallback
    // timer of that length would show up here.
    for (int i = 0; i < 5; ++i) tick(60);
    pump.frames(3);
    EXPECT_EQ(indexRequests(), before);
}

TEST_F(HomePageLayerTest, TheDefaultTabIsCountedAmongTheShownTabs) {
    auto parsed = [](const Json::Value& content) {
        ptc::homepage_content_entity record;
        EXPECT_TRUE(record.decode(content));
        return record;
    };
    // The second argument of index names the wanted tab by its id, and the result is a position
    // among the shown tabs. Wanting 3 gives 1, because b is still hidden and c moves up. An
    // unknown id, 9, or none at all gives 0. When two tabs carry the id 5, the later one wins,
    // giving 2.
    const struct {
        Json::Value content;
        int selected;
    } cases[] = {
        {index({tab("a", 1, {}), with(tab("b", 2, {}), "show_after", 10), tab("c", 3, {})}, 3), 1},
        {index({tab("a", 1, {}), tab("b", 2, {})}, 9), 0},
        {index({tab("a", 1, {}), tab("b", 2, {})}), 0},
        {index({tab("a", 5, {}), tab("b", 6, {}), tab("c", 5, {})}, 5), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HomePageLayer::defaultTabIndex(parsed(c.content)), c.selected) << compact(c.content);
    }

    // The same rule on the real page: the wanted tab is fourth in the index, but the second is
    // hidden, so it is selected at position 2.
    serveIndex(index({tab("一", 1, {}), with(tab("二", 2, {}), "show_after", 10), tab("三", 3, {}), tab("四", 4, {})}, 4));
    ASSERT_NE(landOnHome(), nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"一", "三", "四"}));
    EXPECT_EQ(selectedTab(), 2);
    EXPECT_EQ(tabs()->getTab(2)->getColor(), cocos2d::Color3B(0, 255, 0));
    EXPECT_EQ(tabs()->getTab(0)->getColor(), cocos2d::Color3B(255, 255, 255));
}

TEST_F(HomePageLayerTest, ALevelPushAsksForTheIndexAndTheRedDotsAgain) {
    ASSERT_NE(landOnHome(), nullptr);
    // A push needs a signed-in lobby connection to travel on, and landing on the home page does
    // not wait for one.
    ASSERT_TRUE(pumpUntil([&] { return service.lobby().signedInCount() >= 1; }));
    const size_t index = indexRequests();
    const size_t dots = requestsOf("Banner", "get_reddot_list").size();
    // One above the present level, so the record announces a change. It is built anew for the
    // second push for the same reason.
    const std::string record = Utils::format(R"({"level":%d})", MyUser::getLevel() + 1);
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, Tarnix::GlsEvent_Push, Tarnix::GlsPush{1, record}));
    ASSERT_TRUE(waitForRequests("Banner", "index", index + 1));
    ASSERT_TRUE(waitForRequests("Banner", "get_reddot_list", dots + 1));
    EXPECT_FALSE(homeReloadPending) << "the shown home page took it";

    // Away from the home page the push waits for its return.
    ASSERT_TRUE(settle());
    // The home page stays on the director's stack but is no longer running, so it must not answer
    // the push itself.
    Director::getInstance()->pushScene(ZervaScene::create());
    pump.step(0);
    const std::string again = Utils::format(R"({"level":%d})", MyUser::getLevel() + 1);
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, Tarnix::GlsEvent_Push, Tarnix::GlsPush{1, again}));
    // The flag shows that the push has arrived. Checking the request count before that would prove
    // nothing, as the push might still be on its way.
    ASSERT_TRUE(pumpUntil([&] { return homeReloadPending; }));
    EXPECT_EQ(indexRequests(), index + 1);
    Director::getInstance()->popScene();
    pump.step(0);
    ASSERT_TRUE(waitForRequests("Banner", "index", index + 2));
    EXPECT_FALSE(homeReloadPending);

    // Without one, coming back asks for nothing.
    ASSERT_TRUE(settle());
    Director::getInstance()->pushScene(ZervaScene::create());
    pump.step(0);
    Director::getInstance()->popScene();
    pump.step(0);
    pump.frames(3);
    EXPECT_EQ(indexRequests(), index + 2);
}

TEST_F(HomePageLayerTest, TheHeaderEntriesOpenRechargeUserInfoAndChat) {
    ASSERT_NE(landOnHome(), nullptr);
    tapOn(layer()->getGoldButton());
    ASSERT_TRUE(waitForRequests("Banner", "banner_click", 1));
    // The tap on the gold field is also reported as a banner click, under the fixed id -100.
    EXPECT_EQ(requestsOf("Banner", "banner_click")[0].param("banner_item_id"), "-100");
    pump.step(0);
    EXPECT_NE(dynamic_cast<RechargeScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // Back to the home page, since the next tap needs its header on screen.
    Director::getInstance()->popScene();
    pump.step(0);

    tapOn(layer()->getHeadTouchArea());
    pump.step(0);
    EXPECT_NE(dynamic_cast<UserInfoScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    Director::getInstance()->popScene();
    pump.step(0);

    // A client with chat (a dialog of one without closes itself at once).
    Utils::setChatDisabled(false);
    tapOn(layer()->getUnreadTouchArea());
    auto* chat = findDialog<ChatMessageDialog>();
    ASSERT_NE(chat, nullptr);
    // Chat opens as a dialog on top of the running scene, not as a scene of its own, so its parent
    // is checked instead of the scene's type.
    EXPECT_EQ(chat->getParent(), static_cast<cocos2d::Node*>(Director::getInstance()->getRunningScene()));
}

TEST_F(HomePageLayerTest, TheMobileNetworkWarningShowsOnceWhicheverWayItCloses) {
    // The state is set before there is a home page, so the warning must come from the page looking
    // at the state when it appears, not from a change it hears about.
    Global::setNetworkState(3);
    pump.step(0);  // no page listens yet
    ASSERT_NE(landOnHome(), nullptr);
    // Boxes are counted by their text, so other messages on the screen do not disturb the count.
    auto warnings = [&] {
        int found = 0;
        for (DialogMessage* box : messages()) found += webapi_test::messageOf(box) == "您正在使用移动网络，继续使用将消耗流量";
        return found;
    };
    ASSERT_EQ(warnings(), 1);
    DialogMessage* warning = ZervaScene::mobileTipDialog;
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(webapi_test::buttonTitles(warning), (std::vector<std::string>{"我是土豪", "取消"}));
    // Reporting the same state again while the box is open must not stack a second one.
    Global::setNetworkState(3);
    pump.step(0);
    EXPECT_EQ(warnings(), 1) << "the page's own warning is the same one";
    tapOn(warning->getButton(1));
    EXPECT_EQ(warnings(), 0);
    EXPECT_FALSE(Global::getShow4GTips());
    // A fresh home page with the network state still at 3. It would warn again if the flag cleared
    // by closing the box did not hold it back.
    Director::getInstance()->replaceScene(HomePageScene::create());
    pump.step(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(warnings(), 0) << "once per process";
    // Moves the network state away from 3 before the case ends, so the warning's condition is not
    // carried into the next one.
    Global::setNetworkState(1);
    pump.step(0);
}

// Each amount stands clear of its coin, which sits centred on its field's
// left end, whatever the amount: a gold of 0 as much as nine digits, and
// after a wide amount went back to a narrow one.
TEST_F(HomePageLayerTest, EachAmountStandsClearOfItsCoinWhateverItsSize) {
    ASSERT_NE(landOnHome(), nullptr);
    HomePageLayer* row = layer();
    const struct {
        const char* what;
        cocos2d::ui::Widget* field;
        cocos2d::Node* coin;
        cocos2d::Node* amount;
    } fields[] = {
        {"gold", row->getGoldButton(), row->getGoldIcon(), row->getGoldText()},
        {"coins", row->getCoinField(), row->getCoinIcon(), row->getCoinText()},
    };
    // The order matters: the last 0 follows nine digits, so a field that widened but never shrank,
    // or a text left at its old place, would be caught. Gold and coins get the same amount, so
    // both fields go through each size.
    for (int amount : {0, 7, 300, 99999, 123456789, 0}) {
        SCOPED_TRACE(amount);
        MyUser::beginUpdate();
        MyUser::setGold(amount);
        MyUser::setCoin(amount);
        MyUser::endUpdate();
        for (const auto& f : fields) {
            SCOPED_TRACE(f.what);
            // The coin, the amount and the field need not share a parent, so their own positions
            // cannot be compared; world frames put them in one coordinate system.
            const WorldFrame field = NodeUtils::getWorldFrame(f.field);
            const WorldFrame coin = NodeUtils::getWorldFrame(f.coin);
            const WorldFrame text = NodeUtils::getWorldFrame(f.amount);
            EXPECT_NEAR(coin.centerX, field.left, 0.5f) << "the coin on its field's left end";
            EXPECT_NEAR(coin.centerY, field.centerY, 0.5f);
            // The amount must begin at least 8 after the coin's right edge and, below, end at
            // least 20 before the field's right end. Together they bound the text from both sides,
            // so a wide amount cannot pass by sliding over the coin.
            EXPECT_GE(text.left - coin.right, 8.0f) << "the amount from " << text.left << ", the coin to " << coin.right;
            EXPECT_LE(text.right, field.right - 20.0f) << "the amount inside its field";
        }
    }
}

}  // namespace
