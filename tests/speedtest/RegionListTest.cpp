// The region list: its one request behind a waiting dialog and what a failed
// answer shows, the saved region choice kept consistent with each new list,
// the stores of speed-test results, and the report of one result.
#include "speedtest/RegionManager.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SpeedTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "core/RegionLink.h"
#include "core/UserProfile.h"
#include "speedtest/SpeedTestReport.h"
#include "speedtest/SpeedTestServices.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"

namespace {

using namespace speedtest_test;

// Adjacent raw strings join into one JSON text. The ids 4 and 9 are not consecutive, so an id
// cannot be mistaken for a position, and neither region is marked as selected.
constexpr char kTwoRegions[] =
    R"({"ret":0,"msg":"ok","allow_fast":1,"regions":[)"
    R"({"id":4,"name":"华东","speed_test_addr":"10.0.0.4","speed_test_ws_port":"9001","is_selected":0},)"
    R"({"id":9,"name":"华北","speed_test_addr":"10.0.0.9","speed_test_ws_port":"9001","is_selected":0}]})";

// Each case sets up an answer, a held list or a saved choice, acts on the one RegionManager, and
// then reads the list, the profile, the dialogs and the recorded requests.
class RegionList : public SpeedTestFixture {
protected:
    RegionManager* regions() { return RegionManager::getInstance(); }
    UserProfile* profile() { return UserProfile::getInstance(); }

    // Asks for the list and waits until the request is over.
    bool request(bool* done) {
        // The pointer is copied into the callback, so the caller's flag must live until the answer
        // has been handled. The wait below counts requests of the whole case; a case that has
        // already sent some and needs to see a new one arrive compares counts itself, as the
        // failure loop does.
        regions()->requestRegionList([done] { *done = true; });
        return pumpUntil([this] { return !requestsOf("Client", "region_list").empty(); }) && pumpUntilNoWaiting();
    }
    std::vector<DialogMessage*> messages() { return childrenOf<DialogMessage>(window()); }
};

// With a list held, the callback runs before requestRegionList returns, so it is checked before
// any frame. The three frames afterwards would give a late request or dialog time to appear.
TEST_F(RegionList, AHeldListRunsDoneAtOnceAndAsksNothing) {
    regions()->setRegions({region(1)});
    bool done = false;
    regions()->requestRegionList([&] { done = true; });
    EXPECT_TRUE(done);
    pump.frames(3);
    EXPECT_TRUE(api.requests().empty());
    EXPECT_TRUE(childrenOf<DialogWaiting>(window()).empty());
}

TEST_F(RegionList, WithoutALoginTokenNothingIsAskedAndDoneNeverRuns) {
    profile()->setAccountLoginToken("");
    bool done = false;
    // The callback is not a general end signal: it runs for a held list or a good answer, but not
    // here and not after a failed answer. Callers cannot use it to clean up.
    regions()->requestRegionList([&] { done = true; });
    pump.frames(5);
    EXPECT_FALSE(done);
    EXPECT_TRUE(api.requests().empty());
    EXPECT_TRUE(childrenOf<DialogWaiting>(window()).empty());
}

// The query is compared as one text, which fixes the order of the keys as well as their values:
// module, action, device, token and the two network ids, then the common suffix.
TEST_F(RegionList, AGoodAnswerFillsTheListInItsOrderAfterSixKeys) {
    api.answer("Client", "region_list", kTwoRegions);
    bool done = false;
    ASSERT_TRUE(request(&done));
    EXPECT_TRUE(done);
    // The network ids go out even when empty.
    EXPECT_EQ(api.queries().at(0), "m=Client&a=region_list&deviceid=dev-1&logintoken=tok-1&province_id=&isp_id=" +
                                       webapi_test::commonSuffix());
    const std::vector<ptc::Region> held = regions()->regions();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].id(), 4);
    EXPECT_EQ(held[1].id(), 9);
    EXPECT_EQ(held[1].speed_test_addr(), "10.0.0.9");
    EXPECT_TRUE(messages().empty());
}

// A refusal's text is the service's message with the code in brackets: code 5 with "busy" shows
// "busy(5)". A quiet refusal shows nothing, and an unreadable answer shows the client's own text.
// In none of them does the callback run or the list fill.
TEST_F(RegionList, AFailedAnswerLeavesTheListEmptyAndShowsWhyOnce) {
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        std::optional<std::string> shown;  // the message text, nothing for no message
    };
    const Case cases[] = {
        {"refusal", webapitest::WebApiReply::failure(5, "busy"), std::string("busy(5)")},
        {"quiet refusal", webapitest::WebApiReply::failure(100000005, "later"), std::nullopt},
        {"not JSON", webapitest::WebApiReply::malformed(), std::string("网络连接失败，请检查网络后重试(-5)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.answerOnce("Client", "region_list", c.reply);
        // Requests add up over the loop, so the wait looks for one more than before; a check for
        // any request would already hold in the second round.
        const size_t before = requestsOf("Client", "region_list").size();
        bool done = false;
        regions()->requestRegionList([&] { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return requestsOf("Client", "region_list").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_FALSE(done);
        EXPECT_TRUE(regions()->regions().empty());
        const std::vector<DialogMessage*> shown = messages();
        if (c.shown) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(messageOf(shown[0]), *c.shown);
            EXPECT_EQ(buttonTitles(shown[0]), std::vector<std::string>{"确定"});
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Takes the dialog away so that the next round's count starts from zero.
        for (DialogMessage* message : shown) message->removeFromParent();
    }
    // An empty list asks again the next time.
    api.answerOnce("Client", "region_list", kTwoRegions);
    bool done = false;
    ASSERT_TRUE(request(&done));
    EXPECT_TRUE(done);
}

// An answer without the field still counts as success: the callback runs, unlike after a failure,
// and the list is empty. The saved choice starts at 0 because that differs from -1, the value for
// no choice, so the clearing can be seen.
TEST_F(RegionList, AnAnswerWithoutRegionsClearsTheSavedChoice) {
    profile()->setAccountSelectServer(0, false);
    api.answer("Client", "region_list", R"({"ret":0,"msg":"ok"})");
    bool done = false;
    ASSERT_TRUE(request(&done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(regions()->regions().empty());
    EXPECT_EQ(profile()->getAccountSelectServer(), -1);
}

TEST_F(RegionList, ANewListKeepsTheSavedChoiceOnlyWhileItsRegionHasAMeasuredBandwidth) {
    struct Case {
        const char* name;
        int saved;
        std::vector<ptc::Region> list;
        int expected;
    };
    // Takes the region by value and returns the marked copy, so it can wrap a region inside the
    // table.
    auto selected = [](ptc::Region r) {
        r.set_is_selected(1);
        return r;
    };
    // A saved 2 survives when region 2 has 0 kbit/s, because 0 is a result, but not when it has no
    // test or a test with -1. A selection by the service replaces the saved choice, and the first
    // in list order wins: 2 with 3000 beats 3 with 4000. The last row first takes over region 3
    // and then drops it for want of a bandwidth, which gives -1.
    const Case cases[] = {
        {"kbps 0 is measured", 2, {region(1, "", 5000), region(2, "", 0)}, 2},
        {"never measured", 2, {region(1, "", 5000), region(2)}, -1},
        {"last test without bandwidth", 2, {region(2, "", -1)}, -1},
        {"region gone", 7, {region(1, "", 5000)}, -1},
        {"nothing chosen", -1, {region(1, "", 5000)}, -1},
        {"the service's first selection wins", -1,
         {region(1, "", 5000), selected(region(2, "", 3000)), selected(region(3, "", 4000))}, 2},
        {"the service's selection without bandwidth is cleared again", 1, {selected(region(3))}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice has to be saved before the list is set, because setRegions is what checks it
        // against the new regions.
        profile()->setAccountSelectServer(c.saved, false);
        regions()->setRegions(c.list);
        EXPECT_EQ(profile()->getAccountSelectServer(), c.expected);
    }
    pump.frames(3);
    EXPECT_TRUE(requestsOf("Anony", "accept_select_area").empty()) << "neither store reports a choice";
}

TEST_F(RegionList, APreferenceListenerMayReadTheListWhileANewOneIsSet) {
    std::vector<size_t> seen;
    // The listener runs inside setRegions, when the new choice is saved. It must already see the
    // new list, two regions with id 3 among them, and its reads must not block on anything
    // setRegions still holds.
    auto* listener = cocos2d::EventListenerCustom::create(UserProfile::EventCuscomName, [&](cocos2d::EventCustom*) {
        seen.push_back(regions()->regions().size());
        seen.push_back(regions()->findById(3) ? 1 : 0);
    });
    // The priority must not be 0, which cocos2d reserves for listeners tied to the scene graph.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    ptc::Region chosen = region(3, "", 4000);
    chosen.set_is_selected(1);
    regions()->setRegions({region(1, "", 5000), chosen});
    // Removed before the checks, because a failing ASSERT leaves the function and the listener
    // would keep references to locals that are gone.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(profile()->getAccountSelectServer(), 3);
    // Each event adds two entries and a change may send more than one event, so only the first
    // pair is checked.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], 2u);
    EXPECT_EQ(seen[1], 1u);
}

TEST_F(RegionList, FindByIdHandsOutCopiesAndNothingForAnUnknownId) {
    regions()->setRegions({region(1, "一区"), region(2, "二区")});
    std::optional<ptc::Region> found = regions()->findById(2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), "二区");
    EXPECT_FALSE(regions()->findById(5));
    regions()->setRegions({});
    EXPECT_EQ(found->name(), "二区") << "a copy outlives the list";
}

// Three answers have to stay apart: a number for a measured region, -1 for a listed region without
// a test, and a false result for a region that is not listed.
TEST_F(RegionList, TheFloorReadsTheLastMeasuredBandwidthOfAListedRegion) {
    registerSpeedTest();
    regions()->setRegions({region(1, "", 6000), region(2)});
    EXPECT_EQ(RegionLink::lastMeasuredKbps(1), 6000);
    EXPECT_EQ(RegionLink::lastMeasuredKbps(2), -1) << "never measured";
    EXPECT_FALSE(RegionLink::lastMeasuredKbps(3));
    regions()->storeLastSpeedTest(2, 15, 2500);
    // Id 8 is not in the list; storing a result for it must leave the listed regions as they are.
    regions()->storeLastSpeedTest(8, 15, 2500);
    EXPECT_EQ(RegionLink::lastMeasuredKbps(2), 2500);
    EXPECT_EQ(regions()->findById(2)->last_speed_test().ping(), 15);
    // The link is process-wide, so it is emptied again for the cases that follow.
    RegionLink::install({});
}

TEST_F(RegionList, AReportFromAWorkerGoesOutWithTheMeasuredValuesAndIsKeptInBothRecords) {
    struct Case {
        const char* name;
        int ping;
        int kbps;
        int debugKbps;
        const char* reportedKbps;
    };
    // The debug value replaces only what is sent: with 900 measured and 5000 set, the report says
    // 5000 while both records keep 900. With the debug value at -1 or 0 the measured value is
    // sent, so the failure codes -2 and -1 go out unchanged.
    const Case cases[] = {
        {"measured", 25, 900, -1, "900"},
        {"debug bandwidth", 25, 900, 5000, "5000"},
        {"no connection", -2, -2, 0, "-2"},
        {"no ping", -1, -1, 0, "-1"},
    };
    // Written by the network check, which this suite does not run.
    cocos2d::UserDefault::getInstance()->setStringForKey(UserProfile::NetEnvRegionID, "11");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile()->setCustomHackTestSpeed(c.debugKbps);
        // A fresh list in each round drops the result stored by the round before, so the check
        // that region 1 has no test means something.
        regions()->setRegions({region(1), region(3)});
        ptc::Region copy = region(3);
        copy.set_speed_test_addr("10.1.2.3");
        copy.set_speed_test_ws_port("9100");
        std::thread worker([&] { reportSpeedTestResult(&copy, c.ping, c.kbps); });
        // The main thread pumps no frames while it joins, so the report must return without
        // waiting for the director. After the join the copy can be read without a race.
        worker.join();
        EXPECT_EQ(copy.last_speed_test().kbps(), c.kbps) << "the caller's copy at once";
        EXPECT_EQ(copy.last_speed_test().ping(), c.ping);
        const size_t before = requestsOf("Anony", "report").size();
        ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() > before; }));
        const webapitest::WebApiRequest sent = requestsOf("Anony", "report").back();
        EXPECT_EQ(sent.param("region_id"), "3");
        EXPECT_EQ(sent.param("kbps"), c.reportedKbps);
        EXPECT_EQ(sent.param("ping"), std::to_string(c.ping));
        EXPECT_EQ(sent.param("stsip"), "10.1.2.3");
        EXPECT_EQ(sent.param("stsport"), "9100");
        EXPECT_EQ(sent.param("type"), "nettest");
        EXPECT_EQ(sent.param("deviceid"), webapi_test::kDevice);
        EXPECT_EQ(sent.param("province_id"), "11");
        EXPECT_TRUE(sent.has("isp_id"));
        EXPECT_FALSE(sent.has("logintoken"));
        const std::optional<ptc::Region> listed = regions()->findById(3);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->last_speed_test().kbps(), c.kbps) << "the list keeps the measured value";
        // Only the region with the reported id may receive the result.
        EXPECT_FALSE(regions()->findById(1)->has_last_speed_test());
    }
}

}  // namespace
