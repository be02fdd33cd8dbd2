// The daily lucky draw as a user meets it: the ring the darts run on, a
// dart running and braking onto its slot, the shake of a card under a
// stopped dart, the server-described draw buttons and the splash; then the
// page against the test web API: its board, the price check, draws of one
// and ten with their minimum spin, refused and abandoned draws, a game
// start, and a refresh flipping the cards over one after another.
#include "base/CCScheduler.h"
#include "NinjaTestSupport.h"
#include "testing/Patience.h"

#include <cmath>
#include <condition_variable>
#include <mutex>

#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ninja/NinjaStoreDailyLucky.h"
#include "ninja/NinjaStoreDailyLuckyButton.h"
#include "ninja/NinjaStoreDailyLuckyCard.h"
#include "ninja/NinjaStoreDailyLuckyDart.h"
#include "ninja/NinjaStoreDailyLuckyDartLayout.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ninja/NinjaStoreTurnDialog.h"
#include "ui/DialogMessage.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;

class NinjaStoreDailyLuckyTest : public NinjaFixture {
protected:
    // A record that fails to decode marks the test as failed but is returned all the same, so the
    // caller goes on with whatever was filled in.
    ptc::turn_button_entity buttonRecord(const Json::Value& json) {
        ptc::turn_button_entity record;
        EXPECT_TRUE(record.decode(json));
        return record;
    }
};

TEST_F(NinjaStoreDailyLuckyTest, TheTrackRunsClockwiseRoundTheBoardFromTheTopLeftCorner) {
    // The ring is 945 wide and 495 high, so a lap measures 2880. The long sides hold five steps of
    // 189 and the short ones three of 165: slot 5 ends the top edge at 945, slot 8 is 945 + 3 *
    // 165 = 1440, and slot 13 adds another 945. Slot -1 is the launch point, 252 before the first
    // corner.
    const std::pair<int, float> slots[] = {{0, 0},       {5, 945},     {6, 1110},    {7, 1275},   {8, 1440},
                                           {13, 2385},   {14, 2550},   {15, 2715},   {-1, -252}};
    for (const auto& slot : slots) EXPECT_FLOAT_EQ(slot.second, ninja_store::getTrackDistance(slot.first)) << slot.first;
    // Distances wrap by whole laps, so 2880 and 5760 are the starting corner again. Negative ones
    // do not wrap but carry the top edge on to the left, which puts -252 at x = 0. For 1275, the
    // 330 past the right corner give y = 797 - 330 = 467.
    const std::pair<float, Vec2> points[] = {{0, {252, 797}},     {945, {1197, 797}},  {1440, {1197, 302}},
                                             {2385, {252, 302}},  {2880, {252, 797}},  {5760, {252, 797}},
                                             {-252, {0, 797}},    {-10, {242, 797}},   {1275, {1197, 467}},
                                             {2879.5f, {252, 796.5f}}};
    for (const auto& point : points) EXPECT_EQ(point.second, ninja_store::getTrackPosition(point.first)) << point.first;
}

TEST_F(NinjaStoreDailyLuckyTest, ADartRunsAtFullSpeedAndBrakesOntoItsPoint) {
    ptc::turntable_entity board;
    NinjaStoreDailyLuckyDart* dart = NinjaStoreDailyLuckyDart::create(-1, board);
    ASSERT_NE(nullptr, dart);
    root->addChild(dart);
    EXPECT_FLOAT_EQ(-252, dart->getTrackDistance()) << "darts start at the launch point";
    EXPECT_EQ(nullptr, dart->getUserData()) << "a running dart";

    // At 1440 a second a dart covers half a lap in this one second, from the top left corner to
    // the bottom right one. The second advance runs 0.1 s past the end, and the distance must
    // still be exactly 1440, with no overshoot.
    dart->setTrackDistance(0);
    dart->runAction(NinjaStoreDailyLuckyDartMoveBy::create(1.0f, 1440));
    pump.advance(0.5);
    EXPECT_NEAR(720, dart->getTrackDistance(), 1);
    pump.advance(0.6);
    EXPECT_FLOAT_EQ(1440, dart->getTrackDistance());
    EXPECT_EQ(Vec2(1197, 302), dart->getPosition());

    // The brake starts at 1440 a second and loses 100 each second, so it stops after 14.4 s and
    // 1440 * 14.4 / 2 = 10368 units. From 1000 that ends at 11368, which is three laps and 2728;
    // 343 past the bottom left corner gives y = 302 + 343 = 645.
    dart->setTrackDistance(1000);
    dart->runAction(NinjaStoreDailyLuckyDartBrakeMoveBy::create());
    pump.advance(7.2);
    EXPECT_NEAR(1000 + 1440 * 7.2 - 50 * 7.2 * 7.2, dart->getTrackDistance(), 2) << "halfway it has slowed to half speed";
    pump.advance(7.3);
    EXPECT_NEAR(11368, dart->getTrackDistance(), 0.5f);
    EXPECT_NEAR(252, dart->getPositionX(), 0.5f);
    EXPECT_NEAR(645, dart->getPositionY(), 0.5f) << "3.6 laps on: the left edge";
    dart->removeFromParent();
}

TEST_F(NinjaStoreDailyLuckyTest, AShakeJittersWithinItsAmplitudeAroundWhereItStarted) {
    cocos2d::Node* card = cocos2d::Node::create();
    card->setPosition(Vec2(92, 80));
    root->addChild(card);
    // Offsets are measured from the position the card had when the shake began, so the jitter must
    // not add up from frame to frame. An amplitude of 5 gives values from -5 to 4, the upper end
    // being left out.
    card->runAction(NinjaStoreDailyLuckyDartShake::create(5, 5));
    for (int frame = 0; frame < 12; ++frame) {
        pump.frames(1);
        const Vec2 offset = card->getPosition() - Vec2(92, 80);
        EXPECT_GE(offset.x, -5);
        EXPECT_LE(offset.x, 4);
        EXPECT_GE(offset.y, -5);
        EXPECT_LE(offset.y, 4);
        EXPECT_GE(card->getRotation(), -5);
        EXPECT_LE(card->getRotation(), 4);
    }
    EXPECT_NE(nullptr, NinjaStoreDailyLuckyDartShake::create(0, 0)) << "a still shake is allowed";
    cocos2d::Node* still = cocos2d::Node::create();
    root->addChild(still);
    still->runAction(NinjaStoreDailyLuckyDartShake::create(0, 0));
    pump.frames(3);
    EXPECT_EQ(Vec2::ZERO, still->getPosition()) << "and does not divide by zero";
    card->removeFromParent();
    still->removeFromParent();
}

TEST_F(NinjaStoreDailyLuckyTest, ADrawButtonShowsItsPriceOrItsTextAndItsPictures) {
    // The table pins which part wins: a record with a charge entry shows its price, even a price
    // of zero, and then its top text is left out. The bottom text is independent of both.
    struct Case {
        const char* name;
        Json::Value record;
        bool price;
        const char* top;     // null: no top text
        const char* bottom;  // null: no bottom text
    };
    Json::Value free;
    free["chargepoint_info"]["coin"] = 0;
    free["chargepoint_info"]["gold"] = 0;
    free["desc_top"] = "免费";
    Json::Value priced;
    priced["chargepoint_info"]["gold"] = 30;
    priced["desc_bottom"] = "必得忍魂";
    Json::Value plain;
    plain["desc_top"] = "今日免费一次";
    const Case cases[] = {
        {"price of nothing, with a top text", free, true, nullptr, nullptr},
        {"gold price and a bottom text", priced, true, nullptr, "必得忍魂"},
        {"no price", plain, false, "今日免费一次", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NinjaStoreDailyLuckyButton* button = NinjaStoreDailyLuckyButton::create(buttonRecord(c.record));
        root->addChild(button);
        EXPECT_EQ(c.price, button->getChildByTag(NinjaStoreDailyLuckyButton::kPrice) != nullptr);
        auto* top = static_cast<cocos2d::Label*>(button->getChildByTag(NinjaStoreDailyLuckyButton::kTopText));
        EXPECT_EQ(c.top != nullptr, top != nullptr);
        // The pointer is tested again because the EXPECT above does not stop the test, and a null
        // label or text must not be read.
        if (c.top && top) {
            EXPECT_EQ(c.top, top->getString());
        }
        auto* bottom = static_cast<cocos2d::Label*>(button->getChildByTag(NinjaStoreDailyLuckyButton::kBottomText));
        EXPECT_EQ(c.bottom != nullptr, bottom != nullptr);
        if (c.bottom && bottom) {
            EXPECT_EQ(Vec2(1, -58), bottom->getPosition());
        }
        // The picture button and the price or top text make two children; a bottom text makes
        // three.
        EXPECT_EQ(c.bottom ? 3u : 2u, button->getChildrenCount());
        button->removeFromParent();
    }

    Json::Value pictured = priced;
    pictured["normal"] = pictureUrl("draw_one", 260, 90);
    pictured["focus"] = pictureUrl("draw_one_focus", 260, 90);
    NinjaStoreDailyLuckyButton* button = NinjaStoreDailyLuckyButton::create(buttonRecord(pictured));
    root->addChild(button);
    // Pictures arrive by download, so the button has a size of zero until the normal picture is
    // there.
    ASSERT_TRUE(pumpUntil([&] { return button->getButton()->getNormalTextureSize().width > 0; }));
    EXPECT_EQ(cocos2d::Size(260, 90), button->getButton()->getNormalTextureSize());
    // No callback is set yet, so this touch must pass without calling anything. The later one
    // reports the inner button as its sender, not the node that wraps it.
    webapi_test::touchCentre(pump, button->getButton());
    int clicks = 0;
    button->clickCallback = [&](cocos2d::Ref* clicked) {
        EXPECT_EQ(button->getButton(), clicked);
        ++clicks;
    };
    webapi_test::touchCentre(pump, button->getButton());
    EXPECT_EQ(1, clicks) << "a click before the callback was set did nothing";

    // A new record while the old pictures still download: only the new ones arrive.
    testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, webapi_test::solidPng(50, 50, 1, 2, 3));
    // The server holds this reply back until its gate opens, which keeps the old picture's
    // download running while the record is replaced.
    slow.gate = "slow";
    pictures.closeGate("slow");
    pictures.setReply("/pictures/slow.png", slow);
    Json::Value slowRecord = plain;
    slowRecord["normal"] = pictures.url("/pictures/slow.png");
    button->setRecord(buttonRecord(slowRecord));
    // Waiting for the hit makes sure the download is really under way; otherwise the record might
    // be replaced before anything was asked for.
    ASSERT_TRUE(pictures.waitForHits("/pictures/slow.png", 1, cocos2d::testing::kPatience));
    button->setRecord(buttonRecord(priced));
    pictures.openGate("slow");
    // Ten frames give the late picture time to arrive. The newer record names no picture, so the
    // size must stay zero; anything else would be the old record's picture on the new button.
    pump.frames(10);
    EXPECT_EQ(cocos2d::Size::ZERO, button->getButton()->getNormalTextureSize());
    EXPECT_NE(nullptr, button->getChildByTag(NinjaStoreDailyLuckyButton::kPrice)) << "rebuilt from the new record";
    button->removeFromParent();
}

TEST_F(NinjaStoreDailyLuckyTest, TheSplashShowsWhileADrawRunsAndTurnsWithTheNewBoardsFlash) {
    NinjaStoreDailyLuckSplash* splash = NinjaStoreDailyLuckSplash::create(pictureUrl("flash1", 64, 64), "two");
    root->addChild(splash);
    EXPECT_FALSE(splash->isVisible());
    cocos2d::EventDispatcher* events = director()->getEventDispatcher();
    // Two starts followed by one end must hide the splash again: it is shown or hidden, and starts
    // are not counted.
    events->dispatchCustomEvent(daily_lucky::kChouStart);
    events->dispatchCustomEvent(daily_lucky::kChouStart);
    EXPECT_TRUE(splash->isVisible());
    events->dispatchCustomEvent(daily_lucky::kChouEnd);
    EXPECT_FALSE(splash->isVisible());

    // The splash is hidden by now, so this shows that the flash keeps turning out of sight.
    cocos2d::Node* flash = splash->getChildByTag(NinjaStoreDailyLuckSplash::kFlashTag);
    const float before = flash->getRotation();
    pump.advance(1.0);
    EXPECT_NEAR(45, flash->getRotation() - before, 1) << "45 degrees a second, hidden or not";

    // The answer travels as the event's user data, a pointer to this local. That works because the
    // event is dispatched synchronously and the listeners have read it before the call returns.
    ptc::NinjaStoreRefresh::response refreshed;
    Json::Value answer;
    answer["ret"] = 0;
    answer["data"]["flash_bg_one"] = pictureUrl("flash2", 96, 96);
    answer["data"]["flash_bg_two"] = "three";
    ASSERT_TRUE(refreshed.decode(answer));
    events->dispatchCustomEvent(daily_lucky::kRefreshEnd, &refreshed);
    EXPECT_EQ("three", splash->getFlashBgTwo());
    // Pictures load while they can be seen: the next draw shows the new flash.
    events->dispatchCustomEvent(daily_lucky::kChouStart);
    auto* picture = static_cast<AnyImageView*>(flash);
    // The first flash is 64 wide and the new one 96, so the width alone tells which picture is on
    // show.
    EXPECT_TRUE(pumpUntil([&] { return picture->getVirtualRendererSize().width == 96; })) << "the new flash is shown";
    splash->removeFromParent();
}


// Holds the web API's answers on the server's thread until the test lets
// them go (or ten seconds pass).
class AnswerGate {
public:
    // Closing holds back handlers that reach wait() from now on, so it has to come before the
    // click that sends the request.
    void close() {
        std::lock_guard<std::mutex> hold(mutex);
        open = false;
    }
    void release() {
        {
            // The inner block gives the lock up before the notification, so a woken server thread
            // does not at once run into a mutex that is still held.
            std::lock_guard<std::mutex> hold(mutex);
            open = true;
        }
        changed.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> hold(mutex);
        // The predicate lets an open gate pass at once and puts a thread that woke without cause
        // back to waiting. Running out of time is not reported: the handler then answers as if
        // released, so a forgotten release slows a test down instead of hanging the server.
        changed.wait_for(hold, std::chrono::seconds(10), [this] { return open; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    // The gate starts open, so a test that never closes it gets its answers immediately.
    bool open = true;
};

Json::Value buttonJson(int gold) {
    Json::Value button;
    button["chargepoint_info"]["gold"] = gold;
    button["desc_bottom"] = "";
    return button;
}

// Stars cycle through 0 to 3 and the names are numbered, so neighbouring cards differ. The three
// prices, 10 for one draw, 90 for ten and 5 for a new board, are different so that a check can
// tell which one was used.
Json::Value boardJson(int prizes) {
    Json::Value board;
    board["middle"] = "";
    board["dart"] = "";
    board["prize"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < prizes; ++i) {
        Json::Value prize;
        prize["type"] = 1;
        prize["star"] = i % 4;
        prize["chip"] = 2;
        prize["name"] = "奖品" + std::to_string(i);
        board["prize"].append(prize);
    }
    board["one_times"] = buttonJson(10);
    board["ten_times"] = buttonJson(90);
    board["freshen"] = buttonJson(5);
    return board;
}

class NinjaStoreDailyDrawTest : public NinjaFixture {
protected:
    void SetUp() override {
        // The base class goes first, as the handlers are registered on the API server it provides.
        // 1000 gold covers every price on the board, so the purse matters only in tests that set
        // it themselves.
        NinjaFixture::SetUp();
        MyUser::setGold(1000);
        // This runs on the server's thread. It waits at the gate first and looks at oneRefusal
        // afterwards, so the flag must be set before the draw. The prize is on slot 7, and the new
        // price of 20 differs from the board's 10, which shows whether the page took it over.
        api.handle("G16", "turn_one_times", [this](const webapitest::WebApiRequest&) {
            gate.wait();
            Json::Value data;
            data["position"] = 7;
            data["type"] = 1;
            data["star"] = 2;
            data["chip"] = -1;
            data["name"] = "疾风";
            data["one_times"] = buttonJson(20);
            return oneRefusal ? webapitest::WebApiReply::failure(-3, "今日次数已用完")
                              : webapitest::WebApiReply::ok("\"data\":" + jsonText(data));
        });
        // Ten prizes on slots 0 to 9, one for each dart, and a new price of 95 in place of 90.
        // oneRefusal has no effect here.
        api.handle("G16", "turn_ten_times", [this](const webapitest::WebApiRequest&) {
            gate.wait();
            Json::Value data;
            for (int i = 0; i < 10; ++i) {
                Json::Value prize;
                prize["position"] = i;
                prize["type"] = 1;
                prize["chip"] = 1;
                data["info"].append(prize);
            }
            data["ten_times"] = buttonJson(95);
            return webapitest::WebApiReply::ok("\"data\":" + jsonText(data));
        });
    }
    void TearDown() override {
        // A handler may still be waiting at the gate if a test ended early. It is let go before
        // the base class tears down, rather than holding the server's thread until its ten seconds
        // are over.
        gate.release();
        NinjaFixture::TearDown();
        // The gold is held by MyUser, not by this fixture, so it would otherwise carry over into
        // the next test.
        MyUser::setGold(0);
    }
    NinjaStoreDailyLucky* openPage(const Json::Value& board) {
        NinjaStoreDailyLucky* page = NinjaStoreDailyLucky::create(jsonText(board));
        root->addChild(page);
        pump.frames(1);
        return page;
    }
    void clickButton(NinjaStoreDailyLucky* page, NinjaStoreDailyLucky::ButtonTag tag) {
        NinjaStoreDailyLuckyButton* button = page->getButton(tag);
        ASSERT_NE(nullptr, button);
        // The callback is called directly instead of through a touch, so a click gets through even
        // while the draw's blocking dialog covers the page. The test that tries a second draw
        // relies on this.
        button->clickCallback(button->getButton());
    }
    // Draws and waits, with the clock still, until the answer has come.
    void drawAndAnswerAt(NinjaStoreDailyLucky* page, NinjaStoreDailyLucky::ButtonTag tag, double after) {
        // The gate is closed before the click so that the answer cannot overtake the clock. Time
        // then moves by exactly the given seconds, and the answer is fetched while the clock
        // stands, so the page sees it arrive at that moment however slow the machine is.
        gate.close();
        clickButton(page, tag);
        ASSERT_TRUE(page->getDarts()->isWaitingForAnswer());
        pump.advance(after);
        gate.release();
        ASSERT_TRUE(pump.settleUntil([&] { return !page->getDarts()->isWaitingForAnswer(); }));
    }
    // Counts the ends of draws; a test that needs it adds its own listener to do the counting.
    int chouEnds = 0;
    AnswerGate gate;
    bool oneRefusal = false;
};

TEST_F(NinjaStoreDailyDrawTest, TheBoardShowsUpToSixteenPrizesOnTheRing) {
    // A short board gets as many cards as prizes, and a long one is capped at the ring's 16 slots.
    // The loop goes on to index 16, one past the last slot, to catch a seventeenth card.
    for (const std::pair<int, int>& prizes : {std::make_pair(3, 3), std::make_pair(20, 16)}) {
        SCOPED_TRACE(prizes.first);
        NinjaStoreDailyLucky* page = openPage(boardJson(prizes.first));
        for (int i = 0; i < 17; ++i) {
            cocos2d::Node* card = page->getChildByTag(NinjaStoreDailyLucky::kFirstCard + i);
            EXPECT_EQ(i < prizes.second, card != nullptr) << i;
            EXPECT_EQ(i < prizes.second, page->getChildByTag(NinjaStoreDailyLucky::kFirstSlot + i) != nullptr) << i;
            if (card) {
                EXPECT_EQ(NinjaStoreDailyLucky::slotCentre(i), card->getPosition());
            }
        }
        // Slot 7 is the same point as distance 1275 on the track, so a dart that stops there lies
        // on its card.
        EXPECT_EQ(Vec2(1197, 467), NinjaStoreDailyLucky::slotCentre(7));
        page->removeFromParent();
    }
    // Text that is no JSON still yields a page of full size, so whoever creates it needs no null
    // check; it simply has no children.
    NinjaStoreDailyLucky* broken = NinjaStoreDailyLucky::create("{not json");
    ASSERT_NE(nullptr, broken);
    EXPECT_EQ(0u, broken->getChildrenCount()) << "an undecodable board leaves the page empty";
    EXPECT_EQ(cocos2d::Size(1460, 1080), broken->getContentSize());
}

TEST_F(NinjaStoreDailyDrawTest, ADrawIsSentOnlyWhenTheGoldCoversItsPrice) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    // One below the price of 10: the prompt must come up and no request may leave. The second half
    // sets exactly 10, which must be enough.
    MyUser::setGold(9);
    clickButton(page, NinjaStoreDailyLucky::kOneButton);
    pump.frames(2);
    ASSERT_EQ(1u, messages().size()) << "the recharge prompt";
    EXPECT_EQ(Utils::getString("blance_to_recharge_tips"), webapi_test::messageOf(messages()[0]));
    EXPECT_TRUE(callsOf("G16", "turn_one_times").empty());
    messages()[0]->dismiss();
    pump.frames(2);

    MyUser::setGold(10);
    drawAndAnswerAt(page, NinjaStoreDailyLucky::kOneButton, 0.1);
    EXPECT_EQ(1u, callsOf("G16", "turn_one_times").size()) << "equal gold is enough";
    // The answer came at 0.1 s but is not handled before 2 s, so the draw is still running and its
    // dialog still blocks the page.
    EXPECT_NE(nullptr, page->getDarts()->getBlockingDialog());
    clickButton(page, NinjaStoreDailyLucky::kTenButton);
    pump.frames(2);
    EXPECT_TRUE(callsOf("G16", "turn_ten_times").empty()) << "one draw at a time";
}

TEST_F(NinjaStoreDailyDrawTest, AnAnswerIsHandledNoEarlierThanTwoSecondsAfterTheDraw) {
    struct Case {
        double answeredAt;
        double handledAt;
    };
    // An early answer waits for the two-second minimum, so one at 0.5 s is handled at 2.0 s. A
    // later one gets no extra delay: at 3.0 s the minimum is already over.
    for (const Case& c : {Case{0.5, 2.0}, Case{3.0, 3.0}}) {
        SCOPED_TRACE(c.answeredAt);
        NinjaStoreDailyLucky* page = openPage(boardJson(16));
        const size_t before = reports().size();
        int refreshed = 0;
        // The event carries the answer's new button record, which is read inside the callback,
        // during the dispatch. Its price must be the answer's 20.
        auto* listener = cocos2d::EventListenerCustom::create(daily_lucky::kOneRefresh, [&](cocos2d::EventCustom* e) {
            ++refreshed;
            EXPECT_EQ(20, static_cast<ptc::turn_button_entity*>(e->getUserData())->chargepoint_info().gold());
        });
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        const double start = pump.now();
        drawAndAnswerAt(page, NinjaStoreDailyLucky::kOneButton, c.answeredAt);
        if (c.handledAt > c.answeredAt) {
            // For the early answer this stops at 0.5 + 1.4 = 1.9 s, when nothing may have
            // happened; the next 0.15 s lead to 2.05 s, just past the minimum.
            pump.advance(c.handledAt - c.answeredAt - 0.1);
            EXPECT_EQ(0, refreshed) << "still spinning";
            pump.advance(0.15);
        }
        EXPECT_EQ(1, refreshed) << "handled at " << pump.now() - start;
        ASSERT_TRUE(pumpUntil([&] { return reports().size() == before + 1; }));
        // The statistic names what this draw cost, 10, although the board already holds the price
        // of the next one, 20. The number of reports is taken afresh in each round because they
        // pile up over the cases.
        EXPECT_EQ(std::make_pair(126, std::string("price:gold=10")), reports().back()) << "the price before the draw";
        EXPECT_EQ(20, page->getDarts()->getTurntable().one_times().chargepoint_info().gold());
        // A listener with fixed priority belongs to no node and would outlive the page. Its
        // callback refers to locals of this loop, so it must be removed before they go.
        director()->getEventDispatcher()->removeEventListener(listener);
        page->removeFromParent();
        pump.frames(2);
    }
}

// The board's cards follow the darts over them: with no dart in flight
// they ask for no frame, and a dart that leaves keeps the loop awake. (The
// splash behind the board turns for ever, frames of its own: it is stopped
// here to see the cards alone.)
TEST_F(NinjaStoreDailyDrawTest, TheCardsRestWhileNoDartFlies) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    page->getChildByTag(NinjaStoreDailyLucky::kSplash)->getChildByTag(NinjaStoreDailyLuckSplash::kFlashTag)->stopAllActions();
    cocos2d::Scheduler* scheduler = director()->getScheduler();
    // Above zero means that nothing scheduled asks for the next frame. With a dart in flight the
    // value must be zero, or the loop could sleep while the dart should be moving.
    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; })) << "the board at rest";
    drawAndAnswerAt(page, NinjaStoreDailyLucky::kOneButton, 0.5);
    ASSERT_TRUE(pumpUntil([&] { return page->getDarts()->getDart(0) != nullptr; }));
    EXPECT_EQ(scheduler->secondsUntilDue(), 0) << "a dart in flight";
}

TEST_F(NinjaStoreDailyDrawTest, OneDartBrakesOntoTheWonSlotExplodesAndShowsWhatWasWon) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    auto* listener = cocos2d::EventListenerCustom::create(daily_lucky::kChouEnd, [&](cocos2d::EventCustom*) { ++chouEnds; });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    drawAndAnswerAt(page, NinjaStoreDailyLucky::kOneButton, 0.1);
    NinjaStoreDailyLuckyDartLayout* darts = page->getDarts();
    // This leads to 2.1 s after the click, just past the minimum spin, so the answer has been
    // handled and the dart is on its way to its slot.
    pump.advance(2.0);
    ASSERT_NE(nullptr, darts->getDart(0));
    EXPECT_EQ(nullptr, darts->getDart(1)) << "one dart for one draw";
    NinjaStoreDailyLuckyDart* dart = darts->getDart(0);
    // The dart's user data is null while it runs and becomes the stopped mark on its slot. The
    // wait has a limit of its own since a run-up and a brake of 14.4 s lie in between.
    ASSERT_TRUE(pumpUntil([&] { return dart->getUserData() == NinjaStoreDailyLuckyDartLayout::stoppedMark(); },
                          std::chrono::seconds(30)));
    EXPECT_NEAR(1197, dart->getPositionX(), 1);
    EXPECT_NEAR(467, dart->getPositionY(), 1) << "slot 7";
    EXPECT_EQ(nullptr, shown<NinjaStoreTurnDialog>()) << "not before the burst";
    auto* card = static_cast<NinjaStoreDailyLuckyCard*>(page->getChildByTag(NinjaStoreDailyLucky::kFirstCard + 7));
    // The card follows the dart from frame to frame, so it needs a moment to notice it. The scale
    // goes on the card's inner node, not on the card itself.
    pump.frames(2);
    EXPECT_FLOAT_EQ(NinjaStoreDailyLuckyCard::kDartOverScale, card->getInner()->getScale()) << "the card under the dart";
    ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnDialog>() != nullptr; }));
    NinjaStoreTurnDialog* result = shown<NinjaStoreTurnDialog>();
    // The answer to a single draw is one prize without a list; it is shown through the same result
    // type as ten draws, with one entry.
    ASSERT_EQ(1u, result->getResult().info().size());
    EXPECT_EQ("疾风", result->getResult().info()[0].name());
    EXPECT_EQ(nullptr, darts->getBlockingDialog());
    EXPECT_EQ(0, chouEnds) << "the end follows 0.4 s later";
    // The result dialog comes up first and the draw ends 0.4 s after it. This is past that point,
    // so the end has been sent once, the darts are removed and the card is back at its normal
    // size.
    pump.advance(0.5);
    EXPECT_EQ(1, chouEnds);
    EXPECT_EQ(nullptr, darts->getDart(0)) << "the darts are gone";
    EXPECT_FLOAT_EQ(1.0f, card->getInner()->getScale());
    result->dismiss();
    pump.frames(2);
    director()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(NinjaStoreDailyDrawTest, TenDartsLeaveHalfASecondApartAndLandOnlyAfterTheTenth) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    drawAndAnswerAt(page, NinjaStoreDailyLucky::kTenButton, 0.1);
    NinjaStoreDailyLuckyDartLayout* darts = page->getDarts();
    // At 2.1 s the darts of 0, 0.5, 1.0, 1.5 and 2.0 s have left, so five are pending. The tenth
    // leaves at 4.5 s, and the next advance goes on to 5.3 s, where none is left.
    pump.advance(2.0);
    EXPECT_GT(darts->getPendingDarts(), 4) << "darts are still to leave when the answer is handled";
    pump.advance(3.2);
    EXPECT_EQ(0, darts->getPendingDarts());
    ASSERT_NE(nullptr, darts->getDart(9));
    // Half a second at 1440 a second is 720 units, a quarter of the 2880 lap. That the gap still
    // holds here shows the first dart has not begun to brake before the tenth is out.
    EXPECT_NEAR(720, darts->getDart(0)->getTrackDistance() - darts->getDart(1)->getTrackDistance(), 50)
        << "a quarter lap apart";
    ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnDialog>() != nullptr; }, cocos2d::testing::kPatience));
    EXPECT_EQ(10u, shown<NinjaStoreTurnDialog>()->getResult().info().size());
    shown<NinjaStoreTurnDialog>()->dismiss();
    pump.frames(2);
}

TEST_F(NinjaStoreDailyDrawTest, ARefusedDrawLandsNoDartAndEndsTheDraw) {
    oneRefusal = true;
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    auto* listener = cocos2d::EventListenerCustom::create(daily_lucky::kChouEnd, [&](cocos2d::EventCustom*) { ++chouEnds; });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const size_t before = reports().size();
    drawAndAnswerAt(page, NinjaStoreDailyLucky::kOneButton, 0.1);
    // A refusal keeps the minimum spin as well, so the draw is cleared up only after two seconds;
    // this is 2.1 s after the click.
    pump.advance(2.0);
    NinjaStoreDailyLuckyDartLayout* darts = page->getDarts();
    EXPECT_EQ(nullptr, darts->getDart(0));
    EXPECT_EQ(0, darts->getPendingDarts());
    EXPECT_EQ(nullptr, darts->getBlockingDialog());
    EXPECT_EQ(1, chouEnds);
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ("今日次数已用完", webapi_test::messageOf(messages()[0]));
    // Three more seconds would show a dart that was still scheduled when the refusal came, or a
    // result dialog opened by mistake.
    pump.advance(3.0);
    EXPECT_EQ(nullptr, darts->getDart(0)) << "no late dart leaves";
    EXPECT_EQ(nullptr, shown<NinjaStoreTurnDialog>());
    EXPECT_EQ(before, reports().size());
    EXPECT_EQ(10, darts->getTurntable().one_times().chargepoint_info().gold()) << "the price stays";
    messages()[0]->dismiss();
    pump.frames(2);
    director()->getEventDispatcher()->removeEventListener(listener);
}

// A draw's or a new board's answer names no balance: the gold they took
// reaches the pages through the account's record, asked again, and only
// after a paid answer.
TEST_F(NinjaStoreDailyDrawTest, WhatADrawOrANewBoardCostReachesTheAccountsGold) {
    // The record below is for id 10001, so the account has to carry that id for the gold to be
    // taken over.
    MyUser::setAccountId(10001);
    // The record says 990 whatever was bought. Ten darts cost 90 and a board 5, so reaching 990 in
    // those cases proves that the page asked for the record and did not subtract the price itself.
    api.answer("User", "get_users_info", webapitest::WebApiReply::ok(R"("users_info":[{"id":10001,"gold":990}])"));
    api.answer("G16", "turntable_refresh", webapitest::WebApiReply::ok("\"data\":" + jsonText(boardJson(16))));
    const struct {
        const char* name;
        NinjaStoreDailyLucky::ButtonTag button;
        bool refused;
    } cases[] = {{"one dart", NinjaStoreDailyLucky::kOneButton, false},
                 {"ten darts", NinjaStoreDailyLucky::kTenButton, false},
                 {"a new board", NinjaStoreDailyLucky::kRefreshButton, false},
                 {"a refused draw", NinjaStoreDailyLucky::kOneButton, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setGold(1000);
        oneRefusal = c.refused;
        // Calls add up over the cases, so the refused draw is measured against the number asked
        // before it.
        const size_t asked = callsOf("User", "get_users_info").size();
        NinjaStoreDailyLucky* page = openPage(boardJson(16));
        if (c.button == NinjaStoreDailyLucky::kRefreshButton) {
            clickButton(page, c.button);
            ASSERT_TRUE(pump.settleUntil([&] { return callsOf("G16", "turntable_refresh").size() > 0; }));
        } else {
            drawAndAnswerAt(page, c.button, 0.1);
            // The answer is handled two seconds after the click at the earliest, so the account's
            // record is not asked for before that.
            pump.advance(2.0);
        }
        if (c.refused) {
            ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
            EXPECT_EQ(asked, callsOf("User", "get_users_info").size()) << "nothing was paid";
            EXPECT_EQ(1000, MyUser::getGold());
            messages()[0]->dismiss();
        } else {
            ASSERT_TRUE(pumpUntil([] { return MyUser::getGold() == 990; })) << MyUser::getGold();
        }
        page->removeFromParent();
        pump.frames(2);
    }
    // The id is held by MyUser and would stay set for later tests.
    MyUser::setAccountId(0);
}

TEST_F(NinjaStoreDailyDrawTest, AGameStartClearsTheDrawAndSaysSo) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    drawAndAnswerAt(page, NinjaStoreDailyLucky::kTenButton, 0.1);
    // At 1.3 s some darts are flying, others have yet to leave, and the answer has come but waits
    // for the two-second minimum. The game start has to clear all three.
    pump.advance(1.2);
    NinjaStoreDailyLuckyDartLayout* darts = page->getDarts();
    ASSERT_NE(nullptr, darts->getDart(0));
    clearToasts();
    // No frame is pumped between the event and the checks: the darts, the pending count and the
    // dialog must be cleared within the dispatch itself.
    director()->getEventDispatcher()->dispatchCustomEvent(ninja_store::kGameStartEvent);
    EXPECT_EQ(nullptr, darts->getDart(0));
    EXPECT_EQ(0, darts->getPendingDarts());
    EXPECT_EQ(nullptr, darts->getBlockingDialog());
    pump.frames(2);
    EXPECT_EQ(std::vector<std::string>{Utils::getString("ninja_store_start_game_tips")}, toasts());
    // Twenty seconds are more than the minimum spin and the whole 14.4 s brake, so a landing still
    // to come would have shown by now.
    pump.advance(20);
    EXPECT_EQ(nullptr, darts->getDart(0)) << "the answer lands nothing";
    EXPECT_EQ(nullptr, shown<NinjaStoreTurnDialog>());
}

TEST_F(NinjaStoreDailyDrawTest, ADartsRunUpIsUnderALapBeforeItBrakes) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    NinjaStoreDailyLuckyDartLayout* darts = page->getDarts();
    darts->addDart(-1);
    NinjaStoreDailyLuckyDart* dart = darts->getDart(0);
    // The dart's normal run is stopped and the dart placed one unit before the corner, so the
    // run-up can be worked out exactly.
    dart->stopAllActions();
    dart->setTrackDistance(2879);
    darts->landDarts({0}, ptc::turn_ten_result_entity(), -1);
    // The brake covers 10368, three laps and 1728, so to stop on slot 0 it must start 1728 before
    // the corner, at 1152 within a lap. From 2879 the next such point is 2880 + 1152 = 4032, which
    // is 1153 away at 1440 a second. Braking from there ends at 14400, five full laps.
    pump.advance(1153.0 / 1440.0);
    EXPECT_NEAR(2879 + 1153, dart->getTrackDistance(), 3) << "the run-up ends where the brake must start";
    pump.advance(14.5);
    EXPECT_NEAR(252, dart->getPositionX(), 1);
    EXPECT_NEAR(797, dart->getPositionY(), 1) << "slot 0";
}

TEST_F(NinjaStoreDailyDrawTest, AnAnswerAfterTheStoreWasLeftTouchesNothing) {
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    gate.close();
    clickButton(page, NinjaStoreDailyLucky::kOneButton);
    // The request must have reached the server before the page goes, so that an answer really is
    // outstanding.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "turn_one_times").size() == 1; }));
    page->removeFromParent();
    pump.frames(2);
    EXPECT_EQ(nullptr, shown<Dialog>()) << "the draw's blocking dialog went with the page";
    gate.release();
    // The answer comes now, and three seconds also pass the minimum spin, so both the reply and a
    // delayed handling would find the page gone. Neither may open a prompt or a result.
    pump.advance(3.0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(nullptr, shown<NinjaStoreTurnDialog>());
}

TEST_F(NinjaStoreDailyDrawTest, ARefreshLoadsTheNewBoardAndFlipsTheCardsOneAfterAnother) {
    // Four prizes replace sixteen, so cards 4 to 15 have no prize on the new board. The first name
    // has eight characters to show the cut, and the price of 15 differs from the old 10.
    Json::Value next = boardJson(4);
    next["middle"] = pictureUrl("middle2", 100, 50);
    next["prize"][0]["name"] = "新的奖品一二三四";
    next["prize"][0]["type"] = 2;
    next["one_times"] = buttonJson(15);
    api.answer("G16", "turntable_refresh", webapitest::WebApiReply::ok("\"data\":" + jsonText(next)));
    NinjaStoreDailyLucky* page = openPage(boardJson(16));
    int ended = 0;
    auto* listener = cocos2d::EventListenerCustom::create(daily_lucky::kRefreshEnd, [&](cocos2d::EventCustom*) { ++ended; });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const size_t before = reports().size();
    clickButton(page, NinjaStoreDailyLucky::kRefreshButton);
    // The clock stands while the answer travels, so the flip times below count from the refresh
    // and not from the click.
    ASSERT_TRUE(pump.settleUntil([&] { return ended == 1; }));
    // The statistic travels on its own request, which may reach the server
    // after the refreshed board has been drawn.
    ASSERT_TRUE(pump.settleUntil([&] { return reports().size() > before; }));
    // What is reported is the 5 paid for this refresh, the price on the board being replaced.
    EXPECT_EQ(std::make_pair(128, std::string("price:gold=5")), reports()[before]);
    EXPECT_EQ(15, page->getButton(NinjaStoreDailyLucky::kOneButton)->getRecord().chargepoint_info().gold());
    EXPECT_EQ(4u, page->getDarts()->getTurntable().prize().size());

    auto* first = static_cast<NinjaStoreDailyLuckyCard*>(page->getChildByTag(NinjaStoreDailyLucky::kFirstCard));
    auto* last = static_cast<NinjaStoreDailyLuckyCard*>(page->getChildByTag(NinjaStoreDailyLucky::kFirstCard + 15));
    pump.frames(1);
    EXPECT_GT(first->getNumberOfRunningActions(), 0) << "card 0 flips at once";
    EXPECT_EQ(0, last->getNumberOfRunningActions());
    pump.advance(0.25);
    // The flip is drawn by squeezing: the horizontal scale is the cosine of the turn, 1 when
    // face-on and 0 when edge-on. The prize is changed while the card is edge-on, so the swap
    // cannot be seen.
    EXPECT_NEAR(std::cos(CC_DEGREES_TO_RADIANS(first->getTurn())), first->getScaleX(), 0.001f);
    EXPECT_LT(first->getScaleX(), 0.9f) << "turning away";
    pump.advance(0.3);
    EXPECT_EQ("新的奖品", first->getShownName()) << "swapped edge-on, the name cut on a character";
    // Each card starts 0.1 s after the one before it, so card 15 begins at 1.5 s. The advances add
    // up to 1.55 s here and to 2.65 s after the next one, when its flip is over.
    pump.advance(1.0);
    EXPECT_GT(last->getNumberOfRunningActions(), 0) << "card 15 after 1.5 s";
    pump.advance(1.1);
    EXPECT_EQ(0, last->getNumberOfRunningActions());
    EXPECT_EQ("", last->getShownName()) << "past the shorter board: an empty prize";
    EXPECT_NEAR(360, last->getTurn(), 0.01f) << "face-on again";
    EXPECT_NEAR(1, last->getScaleX(), 0.001f);
    EXPECT_EQ(16u, webapi_test::descendantsOf<NinjaStoreDailyLuckyCard>(page).size()) << "the board keeps its cards";
    director()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(NinjaStoreDailyDrawTest, ACardsNameIsCutAtTwelveBytesOnACharacter) {
    // Twelve is a limit in bytes, and these Chinese characters take three each in UTF-8. Four of
    // them fill it exactly and the fifth is dropped. After the two letters of "ab" three
    // characters make 11 bytes and a fourth would need 14, so the name ends at 11 rather than
    // inside a character.
    const std::pair<const char*, const char*> names[] = {
        {"abcdefghijkl", "abcdefghijkl"}, {"abcdefghijklm", "abcdefghijkl"}, {"忍者忍者忍", "忍者忍者"},
        {"ab忍者忍者x", "ab忍者忍"}, {"", ""}};
    for (const auto& name : names) EXPECT_EQ(name.second, NinjaStoreDailyLuckyCard::shortName(name.first)) << name.first;
}

}  // namespace
}  // namespace ninja_test
