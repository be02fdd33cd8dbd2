// The daily lucky draw's pieces as the board uses them: the ring the darts
// run on, a dart running and braking onto its slot, the shake of a card
// under a stopped dart, the server-described draw buttons and the splash
// that shows while a draw runs.
#include "NinjaTestSupport.h"

#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "ninja/NinjaStoreDailyLuckyButton.h"
#include "ninja/NinjaStoreDailyLuckyDart.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;

class NinjaStoreDailyLuckyTest : public NinjaFixture {
protected:
    ptc::turn_button_entity buttonRecord(const Json::Value& json) {
        ptc::turn_button_entity record;
        EXPECT_TRUE(record.decode(json));
        return record;
    }
};

TEST_F(NinjaStoreDailyLuckyTest, TheTrackRunsClockwiseRoundTheBoardFromTheTopLeftCorner) {
    const std::pair<int, float> slots[] = {{0, 0},       {5, 945},     {6, 1110},    {7, 1275},   {8, 1440},
                                           {13, 2385},   {14, 2550},   {15, 2715},   {-1, -252}};
    for (const auto& slot : slots) EXPECT_FLOAT_EQ(slot.second, ninja_store::getTrackDistance(slot.first)) << slot.first;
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

    dart->setTrackDistance(0);
    dart->runAction(NinjaStoreDailyLuckyDartMoveBy::create(1.0f, 1440));
    pump.advance(0.5);
    EXPECT_NEAR(720, dart->getTrackDistance(), 1);
    pump.advance(0.6);
    EXPECT_FLOAT_EQ(1440, dart->getTrackDistance());
    EXPECT_EQ(Vec2(1197, 302), dart->getPosition());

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
        if (c.top && top) {
            EXPECT_EQ(c.top, top->getString());
        }
        auto* bottom = static_cast<cocos2d::Label*>(button->getChildByTag(NinjaStoreDailyLuckyButton::kBottomText));
        EXPECT_EQ(c.bottom != nullptr, bottom != nullptr);
        if (c.bottom && bottom) {
            EXPECT_EQ(Vec2(1, -58), bottom->getPosition());
        }
        EXPECT_EQ(c.bottom ? 3u : 2u, button->getChildrenCount());
        button->removeFromParent();
    }

    Json::Value pictured = priced;
    pictured["normal"] = pictureUrl("draw_one", 260, 90);
    pictured["focus"] = pictureUrl("draw_one_focus", 260, 90);
    NinjaStoreDailyLuckyButton* button = NinjaStoreDailyLuckyButton::create(buttonRecord(pictured));
    root->addChild(button);
    ASSERT_TRUE(pumpUntil([&] { return button->getButton()->getNormalTextureSize().width > 0; }));
    EXPECT_EQ(cocos2d::Size(260, 90), button->getButton()->getNormalTextureSize());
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
    slow.gate = "slow";
    pictures.closeGate("slow");
    pictures.setReply("/pictures/slow.png", slow);
    Json::Value slowRecord = plain;
    slowRecord["normal"] = pictures.url("/pictures/slow.png");
    button->setRecord(buttonRecord(slowRecord));
    ASSERT_TRUE(pictures.waitForHits("/pictures/slow.png", 1, std::chrono::seconds(10)));
    button->setRecord(buttonRecord(priced));
    pictures.openGate("slow");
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
    events->dispatchCustomEvent(daily_lucky::kChouStart);
    events->dispatchCustomEvent(daily_lucky::kChouStart);
    EXPECT_TRUE(splash->isVisible());
    events->dispatchCustomEvent(daily_lucky::kChouEnd);
    EXPECT_FALSE(splash->isVisible());

    cocos2d::Node* flash = splash->getChildByTag(NinjaStoreDailyLuckSplash::kFlashTag);
    const float before = flash->getRotation();
    pump.advance(1.0);
    EXPECT_NEAR(45, flash->getRotation() - before, 1) << "45 degrees a second, hidden or not";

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
    EXPECT_TRUE(pumpUntil([&] { return picture->getVirtualRendererSize().width == 96; })) << "the new flash is shown";
    splash->removeFromParent();
}

}  // namespace
}  // namespace ninja_test
