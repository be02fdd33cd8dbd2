// The best-region choice: its cards, where they stand and what they show,
// the queue lines that follow the lobby's region statuses, and a pick with
// and without the opener's callback.
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "testing/Patience.h"

#include <chrono>

#include "SpeedDialogSupport.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "lobby/GLS.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace speedtest_test;
using namespace std::chrono_literals;

// Gives the region's last speed test a ping on top of the bandwidth that region() takes, because a
// card draws both numbers.
ptc::Region measured(int id, const std::string& name, int kbps, int ping) {
    ptc::Region r = region(id, name, kbps);
    r.mutable_last_speed_test().set_ping(ping);
    return r;
}

// Opens the dialog without a lobby behind it, so queue lines keep their starting value in the
// tests that use this class directly.
class BestRegion : public SpeedDialogFixture {
protected:
    // A failed create() is recorded but does not end the test, because this method has to return a
    // value. Callers therefore assert on the returned pointer before using it. The single pumped
    // frame lets the shown dialog take its place on screen.
    SpeedBestRegionSelectDialog* open(const std::vector<ptc::Region>& best, int mode,
                                      SpeedBestRegionSelectDialog::Callback callback = nullptr,
                                      bool startGameWording = false) {
        auto* dialog = SpeedBestRegionSelectDialog::create(best, mode, std::move(callback), startGameWording);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        pump.frames(1);
        return dialog;
    }
    // The card's text at that card position (anchor point), or null.
    static cocos2d::ui::Text* textAt(cocos2d::Node* card, float x, float y) {
        // Looks at direct children only and compares positions exactly. That works because the
        // positions asked for, such as 152.5 and 335, are exactly representable as floats; a
        // computed fraction might miss.
        for (cocos2d::Node* child : card->getChildren()) {
            auto* text = dynamic_cast<cocos2d::ui::Text*>(child);
            if (text && text->getPositionX() == x && text->getPositionY() == y) return text;
        }
        return nullptr;
    }
    static std::string lineAt(cocos2d::Node* card, float x, float y) {
        cocos2d::ui::Text* text = textAt(card, x, y);
        return text ? text->getString() : "<none>";
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (Toast* toast : shown<Toast>()) texts.push_back(textOf(toast));
        return texts;
    }
    std::string chosenStatistic() const {
        for (const auto& request : api.requests()) {
            // The default of -1 keeps requests without an action_id from matching. When several
            // match, the earliest is returned.
            if (request.intParam("action_id", -1) == 64) return request.param("action_content");
        }
        return "<none>";
    }
};

TEST_F(BestRegion, CardsStandCentredSideBySideAndAtMostThree) {
    struct Case {
        int regions;
        std::vector<float> xs;
    };
    // Neighbouring cards are 345 apart: 206, 551, 896 for three and 378, 723 for two. With cards
    // 305 wide that leaves a gap of 40. Four regions give the same positions as three.
    const Case cases[] = {
        {1, {550}},
        {2, {378, 723}},
        {3, {206, 551, 896}},
        {4, {206, 551, 896}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regions);
        std::vector<ptc::Region> best;
        // Speed grows with the id, so the regions go in from slowest to fastest. With four of
        // them, region 4 at 8000 kbps is passed last and has to come out first, which shows that
        // the dialog sorts.
        for (int id = 1; id <= c.regions; ++id) best.push_back(measured(id, "", 2000 * id, 20));
        SpeedBestRegionSelectDialog* dialog = open(best, SpeedBestRegionSelectDialog::kModeRegionList);
        ASSERT_NE(dialog, nullptr);
        std::vector<float> xs;
        for (cocos2d::ui::Button* card : dialog->getCards()) {
            xs.push_back(card->getPositionX());
            EXPECT_FLOAT_EQ(card->getPositionY(), 250);
            EXPECT_EQ(card->getContentSize(), cocos2d::Size(305, 400));
        }
        EXPECT_EQ(xs, c.xs);
        // Focus on the first card is what lets a bare Enter choose the best region, as the pick
        // test below relies on.
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getCards().front());
        EXPECT_EQ(dialog->getRegions().front().id(), c.regions) << "the best first";
        // Closed before the next case, so that two dialogs never stand over the window together.
        dialog->dismiss();
    }
}

TEST_F(BestRegion, ACardShowsBandwidthPingQueueAndTheLevelInItsColour) {
    struct Case {
        int kbps;
        int ping;
        const char* speed;
        const char* delay;
        const char* level;
        cocos2d::Color3B colour;
    };
    // The bandwidth is kbps divided by 1024 and rounded to one decimal: 12800 gives 12.5, 6000
    // gives 5.86 and so 5.9, 3000 gives 2.93 and so 2.9. Dividing by 1000 would show 12.8, 6.0 and
    // 3.0 and fail here.
    const Case cases[] = {
        {12800, 35, "带宽 12.5", "延迟 35", "极佳", cocos2d::Color3B(39, 188, 61)},
        {6000, 50, "带宽 5.9", "延迟 50", "良好", cocos2d::Color3B(29, 141, 193)},
        {3000, 80, "带宽 2.9", "延迟 80", "一般", cocos2d::Color3B(232, 168, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kbps);
        SpeedBestRegionSelectDialog* dialog =
            open({measured(8, "华东一区", c.kbps, c.ping)}, SpeedBestRegionSelectDialog::kModeRegionList);
        ASSERT_NE(dialog, nullptr);
        cocos2d::Node* card = dialog->getCards().at(0);
        EXPECT_EQ(lineAt(card, 45, 180), c.speed);
        EXPECT_EQ(lineAt(card, 45, 230), c.delay);
        EXPECT_EQ(lineAt(card, 45, 130), "排队 0 人") << "until the lobby tells";
        EXPECT_EQ(lineAt(card, 152.5f, 335), "华东一区");
        // The node itself is needed for its colour, so this uses textAt and has to rule out null
        // first.
        cocos2d::ui::Text* level = textAt(card, 152.5f, 45);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getString(), c.level);
        const cocos2d::Color4B colour = level->getTextColor();
        // Only red, green and blue are compared; the text colour's alpha is left out.
        EXPECT_EQ(cocos2d::Color3B(colour.r, colour.g, colour.b), c.colour);
        EXPECT_TRUE(showsText(dialog, "测速完成，以下是网络最好的服务器区"));
        EXPECT_TRUE(showsText(dialog, "请选择一个区作为你的服务器"));
        dialog->dismiss();
    }
}

// A card's units show once: on their pictures, with no label over them.
TEST_F(BestRegion, ACardsUnitsShowOnceOnTheirPictures) {
    SpeedBestRegionSelectDialog* dialog =
        open({measured(8, "华东一区", 6000, 50), measured(9, "华北一区", 3000, 80)},
             SpeedBestRegionSelectDialog::kModeRegionList);
    ASSERT_NE(dialog, nullptr);
    for (cocos2d::Node* card : dialog->getCards()) {
        // Nothing after the slash means no label writes over the picture. The list is compared
        // whole, so a second picture of either unit on a card would fail too.
        EXPECT_EQ(unitWords(card), (std::vector<std::string>{"speed_mbps.png: Mbps /", "speed_ms.png: ms /"}));
    }
    dialog->dismiss();
}

TEST_F(BestRegion, APickWithoutCallbackConfirmsItAndFromTheRegionListStoresTheServer) {
    struct Case {
        int mode;
        int stored;
    };
    // Both modes confirm the pick with a toast and a statistic, but only the region list stores
    // the server. In mode 2 the profile keeps -1.
    for (const Case& c : {Case{SpeedBestRegionSelectDialog::kModeRegionList, 5}, Case{2, -1}}) {
        SCOPED_TRACE(c.mode);
        // Reset for each case; otherwise the 5 stored by the first would still be there in the
        // second and hide that nothing was written.
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
        SpeedBestRegionSelectDialog* dialog =
            open({measured(4, "华北", 3000, 30), measured(5, "华东", 8000, 20)}, c.mode);
        ASSERT_NE(dialog, nullptr);
        // The focused first card is the best region.
        pressEnter();
        EXPECT_TRUE(shown<SpeedBestRegionSelectDialog>().empty());
        EXPECT_EQ(toasts(), std::vector<std::string>{"已选择服务器区"});
        EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), c.stored);
        ASSERT_TRUE(pumpUntilStatistic(64));
        // The text is decoded twice before the comparison. It holds no percent or plus sign, so
        // decoding it once it is already plain does not change it.
        EXPECT_EQ(UrlCodec::urlDecode(UrlCodec::urlDecode(chosenStatistic())), "ServerId=5_Speed=8000");
        // Clears the first case's toast, since the next one expects exactly one. shown() returns
        // its own vector, so removing nodes does not disturb the loop.
        for (Toast* toast : shown<Toast>()) toast->removeFromParent();
        ToastManager::destroyInstance();
    }
    // Checked after both cases, so the single report counts for the two picks together.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf("Anony", "accept_select_area").empty(); }));
    const auto reported = requestsOf("Anony", "accept_select_area");
    ASSERT_EQ(reported.size(), 1u) << "only the region list's pick";
    EXPECT_EQ(reported[0].param("region_ids"), "5");
}

TEST_F(BestRegion, APickWithACallbackHandsTheRegionOverAndTouchesNothingElse) {
    // The stored server 2 is neither of the offered regions, so any write by the pick would show
    // up below.
    UserProfile::getInstance()->setAccountSelectServer(2, false);
    std::vector<int> picked;
    SpeedBestRegionSelectDialog* dialog =
        open({measured(4, "华北", 3000, 30), measured(5, "华东", 8000, 20)}, SpeedBestRegionSelectDialog::kModeRegionList,
             [&](const ptc::Region* region) { picked.push_back(region->id()); }, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(showsText(dialog, "请选择一个区开始游戏"));
    // The second card is region 4: region 5 is faster at 8000 kbps and takes the first card,
    // although it was passed second.
    tap(dialog->getCards().at(1));
    EXPECT_EQ(picked, std::vector<int>{4});
    EXPECT_TRUE(shown<SpeedBestRegionSelectDialog>().empty());
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), 2);
    // The statistic is sent with a callback as well; what the callback replaces is the toast, the
    // stored server and the accept_select_area report.
    ASSERT_TRUE(pumpUntilStatistic(64));
    EXPECT_EQ(UrlCodec::urlDecode(UrlCodec::urlDecode(chosenStatistic())), "ServerId=4_Speed=3000");
    EXPECT_TRUE(requestsOf("Anony", "accept_select_area").empty());
}

TEST_F(BestRegion, TheBackKeyClosesItWithoutAPick) {
    std::vector<int> picked;
    SpeedBestRegionSelectDialog* dialog = open({measured(4, "华北", 3000, 30)}, SpeedBestRegionSelectDialog::kModeRegionList,
                                               [&](const ptc::Region* region) { picked.push_back(region->id()); });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBackKeys(), std::set<int>{1005});
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(shown<SpeedBestRegionSelectDialog>().empty());
    // Closing by key must not count as a choice, even though a card holds the focus at that
    // moment.
    EXPECT_TRUE(picked.empty());
}

// The lobby's answers reach the cards' queue lines.
class BestRegionWithLobby : public BestRegion {
protected:
    void SetUp() override {
        BestRegion::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before a lobby is opened on a half-built fixture.
        if (HasFatalFailure()) return;
        // Sign-in needs the UI thread to keep running, so the session borrows the fixture's
        // pumpUntil.
        ASSERT_TRUE(lobbySession.open([this](const std::function<bool()>& done) { return pumpUntil(done); }));
    }
    void TearDown() override {
        // The session closes first, while the fixture it was opened on is still whole.
        lobbySession.close();
        BestRegion::TearDown();
    }

    size_t statusRequests() const { return lobbySession.statusRequests(); }

    static constexpr int kAccount = LobbySession::kAccount;
    LobbySession lobbySession;
    // Refers into lobbySession and is declared after it, because members are initialised in
    // declaration order.
    lobbytest::LobbyTestServer& lobby = lobbySession.server;
};

TEST_F(BestRegionWithLobby, TheQueueLinesFollowTheLobbysRegionStatusEverySecond) {
    SpeedBestRegionSelectDialog* dialog =
        open({measured(1, "华东", 8000, 20), measured(2, "华北", 6000, 30)}, SpeedBestRegionSelectDialog::kModeRegionList);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(lobby.waitForRequests("RequestAllRegionStatus", 1, cocos2d::testing::kPatience)) << "asked at once";
    EXPECT_EQ(statusRequests(), 1u);
    // Just over one second, enough for one more poll but not for two.
    pump.advance(1.05);
    ASSERT_TRUE(lobby.waitForRequests("RequestAllRegionStatus", 2, cocos2d::testing::kPatience)) << "and every second";

    // The record lists region 3, which has no card, ahead of region 1. The 7 can reach the first
    // card only if statuses are matched by regionId and not by position. The 99 in counter5 shows
    // that counter3 is the number displayed.
    Tarnix::GlsRegionStatus first;
    first.regionId = 1;
    first.counter3 = 7;
    first.counter5 = 99;
    Tarnix::GlsRegionStatus other;
    other.regionId = 3;
    other.counter3 = 4;
    ASSERT_TRUE(lobby.pushRecord(kAccount, Tarnix::GlsEvent_AllRegionStatus,
                                 std::vector<Tarnix::GlsRegionStatus>{other, first}));
    cocos2d::Node* firstCard = dialog->getCards().at(0);
    cocos2d::Node* secondCard = dialog->getCards().at(1);
    // The record comes over a socket, so the line changes some frames later and has to be waited
    // for.
    ASSERT_TRUE(pumpUntil([&] { return lineAt(firstCard, 45, 130) == "排队 7 人"; }));
    EXPECT_EQ(lineAt(secondCard, 45, 130), "排队 0 人") << "a region the lobby does not list";

    // Another event leaves the lines as they are.
    ASSERT_TRUE(lobby.pushRecord(kAccount, Tarnix::GlsEvent_LeaveQueue, Tarnix::GlsReply{0, ""}));
    pump.frames(5);
    EXPECT_EQ(lineAt(firstCard, 45, 130), "排队 7 人");

    dialog->dismiss();
    const size_t asked = statusRequests();
    // Long enough for two more polls if the timer had outlived the dialog.
    pump.advance(2.5);
    EXPECT_EQ(statusRequests(), asked) << "the polling ends with the dialog";
}

}  // namespace
