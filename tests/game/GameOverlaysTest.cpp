// The overlays over a running game, each on its own over the frame pump: a
// game record as the lobby hands it over, the game server's notifications,
// the lobby's events, preferences and the player's keys, buttons and touches
// injected as the game scene would see them, and the web API answered by the
// test server.
#include "MenuTestSupport.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameBusinessTip.h"
#include "game/GameCommands.h"
#include "game/GameControlImage.h"
#include "game/GameDanmu.h"
#include "game/GameDebugInfoTips.h"
#include "game/GameTip.h"
#include "game/GameTrialTip.h"
#include "game/GameUserStatus.h"
#include "game/NoOperatorTips.h"
#include "game/OverlayClock.h"
#include "ingame/InGamePages.h"
#include "purchase/BuyGameDialog.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "lobby/GLS.h"
#include "net/HttpWorker.h"
#include "lobby/GLSEventData.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using namespace cocos2d;
using namespace ingame_test;
using webapitest::WebApiReply;
using webapi_test::buttonTitles;
using webapi_test::messageOf;

namespace {

// Game state, observe state and the overlay clock are shared by the whole process, so the fixture
// sets them before a test and puts them back after it. A value left behind would change how the
// next test's overlays start.
class GameOverlaysTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The tried save's purchase.
        registerInGamePages();
        // The overlays measure elapsed time by the pump's clock, so pump.advance(300) makes five
        // minutes pass for them without waiting. The function captures the fixture, so it must not
        // outlive it.
        OverlayClock::setSource([this] { return pump.now(); });
        Global::setGameState(0);
        Global::setOvserveState(0);
        // A state change is announced through the UI thread. This frame delivers the resets above
        // before a test adds an overlay that would take them for news.
        pump.frames(1);
    }
    void TearDown() override {
        Global::setGameState(0);
        Global::setOvserveState(0);
        // Drops the function that captures the fixture before the base class takes down what it
        // reads.
        OverlayClock::setSource(nullptr);
        MenuTest::TearDown();
    }

    // The dispatcher runs its listeners before it returns, so data may point at a caller's local
    // variable. A listener has to copy what it wants to keep.
    static void dispatch(const char* name, void* data) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }
    // The payload must hold the type that goes with the code, such as statistics for 7 or
    // GsKickInfo for 0. Codes that carry nothing leave it empty.
    static void notify(int code, std::any payload = {}) {
        dispatch(GameEvents::kNotifyEvent, GSEventData::create(code, std::move(payload)));
    }
    static void command(const std::string& key, intptr_t value = 0) {
        dispatch(GameEvents::kCommandEvent, ZervaEventData::create(key, value));
    }
    // The event is given the address of a local push, which lives long enough because the dispatch
    // ends before this method does.
    static void lobbyPush(int type) {
        Tarnix::GlsPush push;
        push.type = type;
        dispatch(GLS::EventCuscomName, GLSEventData::create(Tarnix::GlsEvent_Push, &push));
    }
    void gameState(int state) {
        Global::setGameState(state);
        pump.frames(1); // the announcement is posted to the UI thread
    }
    int sentCount(const std::string& key) const { return static_cast<int>(sentOf(key).size()); }

    // A game tried before it is bought, `seconds` of trial left.
    void useTrialGame(int seconds) {
        // Works on a copy of the game info and hands it back at the end. The charge point is
        // appended, so a second call on the same param would leave two of them; a test that runs
        // several cases calls useGame first.
        ptc::get_gameinfo::response info = param->getGameInfo();
        info.mutable_game().set_expired(1);
        info.mutable_game().set_left_trial_time(seconds);
        ptc::chargepoint_entity chargepoint;
        chargepoint.set_id(61);
        chargepoint.set_gold(300);
        info.mutable_game().mutable_chargepoints().push_back(chargepoint);
        param->setGameInfo(info);
    }
    // A save serial tried before it is bought, `seconds` left, priced `gold`.
    void useTrialSave(int seconds, int gold) {
        // useGame comes first and the start info is built last, once the serial list is in place.
        // The serial's charge point id and the id of the charge point inside it are both 5, so the
        // two agree.
        useGame(GameKind{2, 1, false, false, false, 0, 1});
        ptc::get_my_serial_list::response serials;
        ptc::serial_entity serial;
        serial.set_chargepoint_id(5);
        serial.set_is_buy(0);
        serial.set_left_trial_time(seconds);
        serial.mutable_chargepoint().set_id(5);
        serial.mutable_chargepoint().set_gold(gold);
        serials.mutable_serialssave().push_back(serial);
        param->setSerialList(serials);
        param->buildStartInfo();
    }
};

std::string labelOf(Node* holder, int backgroundTag, int labelTag) {
    Node* background = holder->getChildByTag(backgroundTag);
    auto* label = background ? dynamic_cast<Label*>(background->getChildByTag(labelTag)) : nullptr;
    return label ? label->getString() : "<none>";
}

// ---- Cheat-item strip ----------------------------------------------------------

TEST_F(GameOverlaysTest, StripLinesStackDownwardAndMoveUpWhenOneGoes) {
    auto* strip = GameBusinessTip::create();
    page->addChild(strip);
    EXPECT_EQ(strip->getContentSize(), Size(500, 85)) << "an empty strip";

    strip->setTip("无敌", 501, 30);
    strip->setTip("满血", 502, 40);
    strip->setTip("加速", 503, 50);
    ASSERT_EQ(strip->getChildrenCount(), 3u);
    EXPECT_EQ(strip->getContentSize(), Size(500, 255));
    const auto& items = strip->getItems();
    EXPECT_EQ(items.at(501)->getPosition(), Vec2(0, 255)) << "the first on top, at the top edge";
    EXPECT_EQ(items.at(502)->getPosition(), Vec2(0, 170));
    EXPECT_EQ(items.at(503)->getPosition(), Vec2(0, 85));

    strip->setTip("", 777, 0);
    EXPECT_EQ(strip->getChildrenCount(), 3u) << "seconds 0 for an id not shown changes nothing";

    // Seconds of 0 for a line that is shown removes it; a negative number does the same further
    // down.
    strip->setTip("", 501, 0);
    EXPECT_FALSE(strip->hasTip(501));
    EXPECT_EQ(strip->getContentSize(), Size(500, 170));
    EXPECT_EQ(items.at(502)->getPosition(), Vec2(0, 170)) << "the lines below move up by 85";
    EXPECT_EQ(items.at(503)->getPosition(), Vec2(0, 85));

    strip->setTip("", 502, 0);
    strip->setTip("", 503, -1);
    EXPECT_EQ(strip->getChildrenCount(), 0u);
    EXPECT_EQ(strip->getContentSize(), Size(500, 85));
}

TEST_F(GameOverlaysTest, StripLineCountsDownToZeroAndKeepsItsFirstName) {
    auto* strip = GameBusinessTip::create();
    page->addChild(strip);
    strip->setTip("无敌", 501, 2);
    // This pointer is used again after the second setTip for the same id, which shows that the
    // line is updated in place and not replaced.
    GameBusinessTipItem* line = strip->getItems().at(501);
    EXPECT_EQ(labelOf(line, GameBusinessTipItem::kBackgroundTag, GameBusinessTipItem::kLabelTag),
              Utils::formatLocalized("game_business_display_text", std::string("无敌"), 2));
    // Five seconds for a line of two: the countdown has three seconds in which it could run below
    // zero.
    pump.advance(5.0);
    EXPECT_EQ(line->getSeconds(), 0) << "stops at 0";
    EXPECT_TRUE(strip->hasTip(501)) << "a line at 0 stays until the game removes it";

    // For an id already shown, the seconds are renewed and the new name is ignored, so the text
    // expected below still carries the first name.
    strip->setTip("别的名字", 501, 90);
    EXPECT_EQ(line->getSeconds(), 90);
    EXPECT_EQ(labelOf(line, GameBusinessTipItem::kBackgroundTag, GameBusinessTipItem::kLabelTag),
              Utils::formatLocalized("game_business_display_text", std::string("无敌"), 90));
    // The line's width follows its current text, measured at size 32, plus 50. It has to be
    // measured again when the number grows from one digit to two.
    const float width = Utils::getTextWidth(
        Utils::formatLocalized("game_business_display_text", std::string("无敌"), 90), 32);
    EXPECT_NEAR(line->getContentSize().width, width + 50, 1.0f);
    EXPECT_EQ(line->getContentSize().height, 85);
}

// The name consists of format specifiers. It has to reach the label as an argument, since using it
// as a format would read arguments that are not there.
TEST_F(GameOverlaysTest, AnItemNameIsDrawnAsTextNeverAsAPattern) {
    auto* strip = GameBusinessTip::create();
    page->addChild(strip);
    strip->setTip("%s%n%d", 9, 5);
    EXPECT_EQ(labelOf(strip->getItems().at(9), GameBusinessTipItem::kBackgroundTag, GameBusinessTipItem::kLabelTag),
              Utils::formatLocalized("game_business_display_text", std::string("%s%n%d"), 5));
}

// ---- Debug overlay -------------------------------------------------------------

Tarnix::GsStreamStatistics statistics(std::uint32_t received, std::uint32_t sent, std::uint32_t rtt) {
    Tarnix::GsStreamStatistics stats;
    stats.bytesReceivedPerSecond = received;
    stats.bytesSentPerSecond = sent;
    stats.roundTripMs = rtt;
    stats.framesShown = 30;
    stats.framesDropped = 1;
    return stats;
}

// Figures are stored as soon as they arrive, while the text is rewritten at most every two seconds
// and only if something marked it dirty. The checks therefore look at the getters at once and at
// the text after advancing the clock.
TEST_F(GameOverlaysTest, DebugTextRedrawsAfterTwoSecondsOnlyAfterAChange) {
    auto* debug = GameDebugInfoTips::create(param.get());
    page->addChild(debug);
    auto* text = dynamic_cast<ui::Text*>(debug->getChildByTag(GameDebugInfoTips::kTextTag));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(debug->getContentSize(), Size(650, 300));

    // The largest 32-bit value: 4294967295 / 1024 is just under 4194304 KB. Read as a signed
    // number it would be -1.
    notify(7, statistics(4294967295u, 2048, 40));
    EXPECT_NEAR(debug->getTrafficReceivedKb(), 4194304.0f, 1.0f) << "unsigned, never negative";
    EXPECT_FLOAT_EQ(debug->getTrafficSentKb(), 2.0f);
    pump.advance(1.5);
    EXPECT_EQ(text->getString(), "") << "not before 2 s";
    // Together with the 1.5 s above this makes 2.2 s, past the redraw interval.
    pump.advance(0.7);
    const std::string first = text->getString();
    EXPECT_NE(first.find("4194304"), std::string::npos) << first;
    EXPECT_FALSE(debug->isDirty());

    // The same figures again, and a new decoder alone: nothing to redraw.
    notify(7, statistics(4294967295u, 2048, 40));
    int decodeType = 2;
    // The new decoder is remembered without marking the text dirty, so it has to wait until
    // another change causes a redraw. That happens with the bitrate below.
    dispatch(GameEvents::kDecodeTypeChange, &decodeType);
    EXPECT_FALSE(debug->isDirty());
    pump.advance(3.0);
    EXPECT_EQ(text->getString(), first);

    // A longer key that begins with the bitrate command is not it.
    int kbps = 6000;
    // Commands share one event and are told apart by their key, which must be compared whole.
    // Comparing only the beginning would accept this key as a bitrate change.
    dispatch(GameEvents::kCommandEvent, ZervaEventData::createWithPayload("GAME_STANDARD_CHANGE_BITRATE_X", kbps));
    EXPECT_FALSE(debug->isDirty());
    dispatch(GameEvents::kCommandEvent, ZervaEventData::createWithPayload(GameEvents::kChangeBitrate, kbps));
    EXPECT_EQ(debug->getBitrate(), 6000);
    pump.advance(2.1);
    EXPECT_NE(text->getString().find("6000"), std::string::npos);
    EXPECT_NE(text->getString().find("H265"), std::string::npos) << "the decoder comes with the next redraw";
}

// The overlays leave a resting loop alone: the debug text wakes it for its
// next redraw only when new figures wait, a tip only when its holder hides.
TEST_F(GameOverlaysTest, TheDebugTextAndATipLeaveTheLoopAtRestUntilTheyHaveSomethingToDo) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto* debug = GameDebugInfoTips::create(param.get());
    page->addChild(debug);
    auto* text = dynamic_cast<ui::Text*>(debug->getChildByTag(GameDebugInfoTips::kTextTag));
    ASSERT_NE(text, nullptr);
    auto* holder = Node::create();
    page->addChild(holder);
    auto* tip = GameTip::create("按住 A 键可以跳得更高");
    holder->addChild(tip);
    // Long enough for the first redraw, due after 2 s, to be over. Otherwise its timer would blur
    // the checks that follow.
    pump.advance(2.5);
    ASSERT_FALSE(debug->isDirty());
    // secondsUntilDue tells how long the loop may rest; 0 means that something wants the very next
    // frame. An overlay that polled every frame would hold it at 0.
    EXPECT_GT(scheduler->secondsUntilDue(), 0) << "nothing new to show";

    // 2097152 bytes are 2048 KB, the number looked for in the text. The 2048 bytes sent show as 2
    // KB and cannot be mistaken for it.
    notify(7, statistics(2097152, 2048, 40));
    pump.frames(1);
    const double due = scheduler->secondsUntilDue();
    EXPECT_GT(due, 0) << "the new figures wait for their turn by a timer";
    // The wait cannot be longer than one redraw interval; the 0.02 leaves room for about one
    // frame.
    EXPECT_LE(due, GameDebugInfoTips::kRedrawSeconds + 0.02);
    pump.advance(due + 0.02);
    EXPECT_NE(text->getString().find("2048"), std::string::npos) << text->getString();
    EXPECT_GT(scheduler->secondsUntilDue(), 0);

    // Hiding the holder has to wake the resting loop, because the tip changes its own visibility
    // in a frame and not inside this call.
    holder->setVisible(false);
    EXPECT_EQ(scheduler->secondsUntilDue(), 0) << "the tip hides itself at the next frame";
    pump.frames(1);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_GT(scheduler->secondsUntilDue(), 0);
}

TEST_F(GameOverlaysTest, DebugOverlayFollowsThePreferenceAndDrawsWhatCameMeanwhile) {
    // Turned on first, so that turning it off below is a real change whatever the preference was
    // before.
    UserProfile::getInstance()->setOptionDebugLogPrint(true);
    auto* debug = GameDebugInfoTips::create(param.get());
    page->addChild(debug);
    auto* text = dynamic_cast<ui::Text*>(debug->getChildByTag(GameDebugInfoTips::kTextTag));
    UserProfile::getInstance()->setOptionDebugLogPrint(false);
    EXPECT_FALSE(debug->isVisible()) << "off hides it at once";

    std::string voice = "房间已加入";
    // The status arrives while the overlay is hidden. It must be kept and leave the text dirty, or
    // it would be lost when the overlay comes back.
    dispatch("GAME_SCENE_GVOICE_JOIN_STATUS", &voice);
    pump.advance(3.0);
    EXPECT_EQ(text->getString(), "") << "hidden: no redraw";
    UserProfile::getInstance()->setOptionDebugLogPrint(true);
    EXPECT_TRUE(debug->isVisible());
    // One frame is enough: the 3 s spent hidden are already more than the redraw interval, so the
    // waiting text is drawn without a further delay.
    pump.frames(1);
    EXPECT_NE(text->getString().find(voice), std::string::npos) << text->getString();
}

// The voice lines speak words from the first redraw, and the figures of the
// last statistics go when the stream stops, not standing through an outage.
TEST_F(GameOverlaysTest, DebugOverlaySaysTheVoiceStateAndClearsItsFiguresWhenTheStreamStops) {
    auto* debug = GameDebugInfoTips::create(param.get());
    page->addChild(debug);
    auto* text = dynamic_cast<ui::Text*>(debug->getChildByTag(GameDebugInfoTips::kTextTag));
    ASSERT_NE(text, nullptr);
    pump.advance(2.1);
    EXPECT_NE(text->getString().find("语音 未加入 麦克风 未打开 扬声器 未打开"), std::string::npos) << text->getString();

    // 300 x 1024 bytes per second appear as 300.0KB/s, so the divisor is 1024 and one decimal is
    // shown.
    notify(7, statistics(300 * 1024, 20 * 1024, 42));
    pump.advance(2.1);
    EXPECT_NE(text->getString().find("下行 300.0KB/s"), std::string::npos) << text->getString();
    EXPECT_NE(text->getString().find("延迟 42ms"), std::string::npos);

    // Both notifications have to clear the figures. Each round sends the same statistics again,
    // and they count as a change because the round before set them to zero.
    for (const int stopped : {Tarnix::GsNotify_Kicked, Tarnix::GsNotify_Connecting}) {
        SCOPED_TRACE(stopped);
        notify(7, statistics(300 * 1024, 20 * 1024, 42));
        pump.advance(2.1);
        ASSERT_NE(text->getString().find("延迟 42ms"), std::string::npos);
        notify(stopped);
        // The stored figures go at once, while the text follows with its next redraw. Hence the
        // zero is checked before the clock moves and the text after.
        EXPECT_FLOAT_EQ(debug->getTrafficReceivedKb(), 0.0f);
        pump.advance(2.1);
        EXPECT_NE(text->getString().find("下行 0.0KB/s 上行 0.0KB/s"), std::string::npos) << text->getString();
        EXPECT_NE(text->getString().find("延迟 0ms 显示 0 丢帧 0"), std::string::npos);
    }
}

// ---- Idle tip ------------------------------------------------------------------

TEST_F(GameOverlaysTest, IdleQuestionComesAfterMoreThan300SecondsOfNoKeysWhileTheGameRuns) {
    auto* idle = NoOperatorTips::create();
    page->addChild(idle);

    // Not running: never, however long.
    pump.advance(400.0);
    EXPECT_TRUE(messages().empty()) << "game state 0";

    gameState(2);
    command(GameEvents::kSendNullOperator); // restarts the watch, as any sender's would
    command("GAME_STANDARD_SEND_NULL_OPERATORS");
    command("GAME_STANDARD_SEND_NULL_OPERATO");
    pump.advance(299.0);
    // The key starts the count anew at 299 s. Without that, the next 300 s would add up to 599 and
    // the question would be there already.
    press(KeyCode::KEY_A);
    release(KeyCode::KEY_A);
    // The mouse and touches say nothing about the player.
    tap(500, 500);
    pump.advance(300.0);
    EXPECT_TRUE(messages().empty()) << "300 s are not more than 300";
    // The question is raised by a repeated check and not at the exact moment, so the test allows
    // 1.5 s for the next one.
    pump.advance(1.5);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messageOf(messages()[0]), Utils::getString("game_long_no_operator_tips"));
    pump.advance(400.0);
    EXPECT_EQ(messages().size(), 1u) << "one question at a time";

    // Taken after the commands sent above, because the record may hold those too. Only the growth
    // from here on counts as the overlay's answers.
    const int before = sentCount(GameEvents::kSendNullOperator);
    padDown(1010);
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); })) << "any button closes it";
    padUp(1010);
    // Two more frames give a second answer, from the same button or its release, the chance to
    // show up in the count.
    pump.frames(2);
    EXPECT_EQ(sentCount(GameEvents::kSendNullOperator), before + 1) << "one answer to the game server";
    EXPECT_FALSE(idle->isPromptShown());

    // Closing the question starts the watch again, so 301 s without input are enough for the next
    // one.
    pump.advance(301.0);
    ASSERT_EQ(messages().size(), 1u);
    stroke(KeyCode::KEY_SPACE);
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); })) << "any key closes it";
    pump.frames(2);
    EXPECT_EQ(sentCount(GameEvents::kSendNullOperator), before + 2);
}

// Notification 0 pauses the watch and 3 resumes it. The idle time itself runs on through the
// pause, so after 600 s the limit is long passed when the checks start again.
TEST_F(GameOverlaysTest, IdleQuestionWaitsWhileTheGameIsDroppedUntilItRunsAgain) {
    auto* idle = NoOperatorTips::create();
    page->addChild(idle);
    gameState(2);
    notify(0, Tarnix::GsKickInfo{});
    notify(5); // other codes change nothing
    pump.advance(600.0);
    EXPECT_TRUE(messages().empty()) << "after a drop and no notification 3";
    EXPECT_TRUE(idle->isPaused());
    notify(3);
    // Far less than 300 s: the question can only come from idle time gathered while paused.
    pump.advance(1.5);
    EXPECT_EQ(messages().size(), 1u) << "idle meanwhile: asked at the first check";
}

// ---- Game tip ------------------------------------------------------------------

TEST_F(GameOverlaysTest, GameTipIsItsTextPlus125WideAndHidesForGoodWithItsHolder) {
    const struct {
        std::string text;
    } cases[] = {{"按住 A 键可以跳得更高"}, {""}};
    for (const auto& c : cases) {
        auto* holder = Node::create();
        page->addChild(holder);
        auto* tip = GameTip::create(c.text);
        holder->addChild(tip);
        EXPECT_NEAR(tip->getContentSize().width, Utils::getTextWidth(c.text, 36) + 125, 1.0f) << c.text;
        EXPECT_EQ(tip->getContentSize().height, 77);
        holder->setVisible(false);
        pump.frames(1);
        EXPECT_FALSE(tip->isVisible());
        holder->setVisible(true);
        pump.frames(2);
        EXPECT_FALSE(tip->isVisible()) << "stays hidden until its holder shows it";
        // Takes the tip away with its holder, so the next case starts with neither on the page.
        holder->removeFromParent();
    }
}

// ---- Bullet messages -------------------------------------------------------------

TEST_F(GameOverlaysTest, BulletMessagesTakeTheLowestFreeLaneWithoutALimit) {
    auto* board = ui::Layout::create();
    board->setContentSize(Size(1920, 1080));
    page->addChild(board);
    GameDanmu danmu(board);
    // The slot has both a VIP and an SVIP level, so the picture chosen for its frame shows which
    // of the two is asked first.
    GamePlayerSlot svip;
    svip.position = 0;
    svip.accountId = 3;
    svip.vipLevel = 2;
    svip.svipLevel = 1;
    for (int i = 0; i < 11; ++i) danmu.show(svip, "第" + std::to_string(i) + "条");
    std::vector<float> lanes;
    for (Node* child : board->getChildren()) lanes.push_back(child->getPositionY());
    ASSERT_EQ(lanes.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(lanes[static_cast<size_t>(i)], 105.0f * static_cast<float>(i + 1));
    EXPECT_EQ(lanes.back(), 1155.0f) << "the eleventh flies above the picture";
    auto* first = dynamic_cast<GameDanmuImpl*>(board->getChildren().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPositionX(), 1920.0f) << "enters at the right edge";
    // The frame is found by its file name among the bubble's children. If there is none the string
    // stays empty and the comparison fails.
    std::string frame;
    for (Node* child : first->getChildren()) {
        auto* image = dynamic_cast<ui::ImageView*>(child);
        if (image && image->getFileName().find("headimage_background") != std::string::npos) {
            frame = image->getFileName();
        }
    }
    EXPECT_EQ(frame, "svip_headimage_background.png") << "SVIP wins over VIP";
}

TEST_F(GameOverlaysTest, ABulletLaneFreesOnceTheTailIs150PixelsIn) {
    auto* board = ui::Layout::create();
    board->setContentSize(Size(1920, 1080));
    page->addChild(board);
    GameDanmu danmu(board);
    danmu.show(GamePlayerSlot{}, "");
    auto* bubble = dynamic_cast<GameDanmuImpl*>(board->getChildren().at(0));
    ASSERT_NE(bubble, nullptr);
    bubble->retain(); // looked at once it has gone
    EXPECT_EQ(bubble->getContentSize(), Size(110, 75)) << "an empty text: the head only";
    // A bubble enters with its left edge at the right border and flies at 320 pixels a second. Its
    // own 110 pixels and 150 more must pass the border before the lane is free: 260 / 320 = 0.8125
    // s.
    const double frees = (110.0 + 150.0) / 320.0;
    // At about 0.71 s the lane at 105 is still taken, so the next message must go to 210.
    pump.advance(frees - 0.1);
    danmu.show(GamePlayerSlot{}, "挤");
    EXPECT_EQ(board->getChildren().back()->getPositionY(), 210.0f) << "the first still enters";
    // Now about 0.91 s have passed, beyond the 0.8125 s. The lanes are keyed by their height, and
    // false means free.
    pump.advance(0.2);
    EXPECT_FALSE(danmu.getLanes().at(105));
    danmu.show(GamePlayerSlot{}, "跟上");
    EXPECT_EQ(board->getChildren().back()->getPositionY(), 105.0f);
    // The whole flight is the board's width plus the bubble's, 2030 / 320 or about 6.3 s. As the
    // bubble has been flying for some time already, it must be gone by then.
    pump.advance((1920.0 + 110.0) / 320.0);
    EXPECT_EQ(bubble->getParent(), nullptr) << "gone at the end of its flight";
    bubble->release();
}

// ---- Player panel -------------------------------------------------------------------

TEST_F(GameOverlaysTest, AFourPlayerPanelHasItsPlacesAt100UnitSteps) {
    useGame(GameKind{4, 1, false, false, false, -1, 4});
    // Player ids by position, with -1 for an empty place. The second place stays empty between two
    // taken ones.
    seat({kMe, -1, 20});
    api.answer("User", "get_users_info", WebApiReply::ok(R"("users_info":[
        {"id":10001,"nickname":"我","avatar":"http://127.0.0.1:1/me.png","svip_level":1},
        {"id":20,"nickname":"乙","avatar":"http://127.0.0.1:1/b.png","vip_level":1}])"));
    // The preferences are set before the panel is built, since its pictures are chosen from them.
    UserProfile::getInstance()->setCustomDefaultOpenMic(false);
    UserProfile::getInstance()->setCustomDefaultOpenSpeaker(true);
    auto* status = GameUserStatus::create(param.get());
    page->addChild(status);
    status->show("有人加入");
    // The panel does not exist when show returns; it comes some frames later, so the test has to
    // wait for it before touching it.
    ASSERT_TRUE(pumpUntil([&] { return status->getPanel() != nullptr; }));
    GameUserStatusImpl* panel = status->getPanel();
    EXPECT_EQ(panel->getContentSize(), Size(425, 155));
    EXPECT_EQ(panel->getPosition(), Vec2(1915, 1075));
    std::vector<float> frames;
    std::vector<std::string> microphones;
    for (Node* child : panel->getChildren()) {
        auto* image = dynamic_cast<ui::ImageView*>(child);
        if (!image) continue;
        const std::string file = image->getFileName();
        if (file.find("headimage_background") != std::string::npos) frames.push_back(image->getPositionX());
        if (file.find("microphone") != std::string::npos) microphones.push_back(file);
    }
    // The places are compared in the order of the panel's children, so this checks their order
    // from left to right as well as their distance.
    EXPECT_EQ(frames, (std::vector<float>{62.5f, 162.5f, 262.5f, 362.5f}));
    ASSERT_FALSE(microphones.empty());
    EXPECT_EQ(microphones[0], "game_microphone_close.png") << "the user's own place shows his preference";
}

// In brief mode a panel leaves by its own timer and hide does nothing. In the other mode it stays
// until hide, which also returns the mode to brief. Since panels come with a delay, two calls to
// show before the first arrives must still end in one.
TEST_F(GameOverlaysTest, QuickShowsLeaveOnePanelAndTheMenuKeepsIt) {
    useGame(GameKind{4, 1, false, false, false, -1, 2});
    auto* status = GameUserStatus::create(param.get());
    page->addChild(status);
    status->show("");
    status->show("");
    ASSERT_TRUE(pumpUntil([&] { return status->getPanel() != nullptr; }));
    // Gives a second panel time to appear, if the second show had started one of its own.
    pump.frames(2);
    int panels = 0;
    for (Node* child : status->getChildren()) panels += dynamic_cast<GameUserStatusImpl*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1);
    status->hide();
    EXPECT_NE(status->getPanel(), nullptr) << "hide in brief mode changes nothing";
    pump.advance(3.3);
    EXPECT_EQ(status->getPanel(), nullptr) << "gone 3.2 s after it came";

    // The mode is set before show, so the panel that comes is kept from the beginning and has no
    // 3.2 s limit.
    status->setStayMode(GameUserStatus::kStayUntilHidden);
    status->show("");
    ASSERT_TRUE(pumpUntil([&] { return status->getPanel() != nullptr; }));
    pump.advance(10.0);
    EXPECT_NE(status->getPanel(), nullptr) << "kept while the menu is open";
    status->hide();
    pump.advance(0.5);
    EXPECT_EQ(status->getPanel(), nullptr);
    EXPECT_EQ(status->getStayMode(), GameUserStatus::kStayBriefly);

    useGame(GameKind{2, 1, false, false, false, -1, 1});
    auto* single = GameUserStatus::create(param.get());
    page->addChild(single);
    single->show("不该出现");
    // Nothing can be waited for when nothing should come, so a few frames pass in which a panel
    // would have been able to appear.
    pump.frames(3);
    EXPECT_EQ(single->getPanel(), nullptr) << "a single-player game shows nothing";
}

// ---- Trial tip --------------------------------------------------------------------

TEST_F(GameOverlaysTest, TrialTipTellsTheWholeMinutesLeft) {
    const struct {
        const char* what;
        bool save;
        int seconds;
        std::string text;
    } cases[] = {
        {"game, 300 s", false, 300, Utils::formatLocalized("game_trail_tips1_mac_win32", 5)},
        {"game, 299 s", false, 299, Utils::getString("game_trail_tips2")},
        {"save, 299 s", true, 299, Utils::formatLocalized("game_save_trail_tips1", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.save) {
            useTrialSave(c.seconds, 30);
        } else {
            // Starts from fresh game info, because useTrialGame appends its charge point to
            // whatever is there.
            useGame(GameKind{});
            useTrialGame(c.seconds);
        }
        auto* tip = GameTrialTip::create(param.get());
        page->addChild(tip);
        EXPECT_EQ(labelOf(tip, GameTrialTip::kBackgroundTag, GameTrialTip::kLabelTag), c.text);
        tip->removeFromParent();
    }
}

// The count falls by ten at a time: 15, then 5, then -5. Reaching 0 or less ends it, so the value
// stays at about -5 for good and code that reads it must expect a negative number.
TEST_F(GameOverlaysTest, TrialTipCountsDownEveryTenSecondsAndStopsAtZero) {
    useTrialGame(15);
    auto* tip = GameTrialTip::create(param.get());
    page->addChild(tip);
    pump.advance(10.05);
    EXPECT_NEAR(tip->getSecondsLeft(), 5.0f, 0.1f);
    pump.advance(10.0);
    const float after = tip->getSecondsLeft();
    EXPECT_LE(after, 0.0f) << "not clamped";
    pump.advance(30.0);
    EXPECT_EQ(tip->getSecondsLeft(), after) << "at 0 or below nothing changes";
}

TEST_F(GameOverlaysTest, OnePromptPerBuyReminderAndOnlyForType6) {
    useTrialGame(600);
    auto* tip = GameTrialTip::create(param.get());
    page->addChild(tip);
    lobbyPush(5);
    Tarnix::GlsPush other;
    other.type = 6;
    // The right push type under another event code. Together with the type 5 before it, this shows
    // that both the event and the type have to match.
    dispatch(GLS::EventCuscomName, GLSEventData::create(Tarnix::GlsEvent_Push + 1, &other));
    pump.frames(1);
    EXPECT_TRUE(messages().empty()) << "another type or another event";

    // Both reminders are dispatched before a frame runs, so the guard against a second prompt must
    // be set by the first reminder itself.
    lobbyPush(6);
    lobbyPush(6);
    pump.frames(1);
    ASSERT_EQ(messages().size(), 1u) << "a reminder while the prompt is open is ignored";
    DialogMessage* prompt = messages()[0];
    EXPECT_EQ(messageOf(prompt), Utils::getString("game_trail_buy_tips"));
    EXPECT_EQ(buttonTitles(prompt),
              (std::vector<std::string>{Utils::getString("game_trail_buy_cancel"),
                                        Utils::getString("game_menu_ax_continue")}));

    padStroke(kPadX);
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    ASSERT_EQ(shownOf<BuyGameDialog>().size(), 1u) << "X buys, as A does";
    EXPECT_NE(shownOf<BuyGameDialog>()[0]->getGiftButton(), nullptr);
    closeDialogs();
    // The flag has to fall when the prompt closes, including when it closes by buying. If it
    // stayed set, the reminder below would be ignored.
    EXPECT_FALSE(tip->isPromptShown());

    lobbyPush(6);
    pump.frames(1);
    EXPECT_EQ(messages().size(), 1u) << "the next reminder opens it again";
}

// The save costs 300. With less gold than that the shortage dialog opens straight away; with
// enough, the server decides, and its -108 leads to the same dialog while another refusal shows
// the server's message.
TEST_F(GameOverlaysTest, TheTriedSaveIsBoughtWithEnoughGoldElseTheShortageFlow) {
    const struct {
        const char* what;
        int gold;
        bool answered; // the purchase goes to the server
        int ret;
        bool shortage;
        bool bought;
        bool failureShown;
    } cases[] = {
        {"equal gold buys", 300, true, 0, false, true, false},
        {"one less: the shortage flow", 299, false, 0, true, false, false},
        {"server says not enough", 300, true, -108, true, false, false},
        {"another refusal", 300, true, 7, false, false, true},
    };
    api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeDialogs();
        // Clears the record of sent commands, so that a success from an earlier case is not
        // counted for this one.
        sent.clear();
        useTrialSave(120, 300);
        MyUser::setGold(c.gold);
        api.answer("money", "purchase",
                   c.ret == 0 ? WebApiReply::ok() : WebApiReply::failure(c.ret, "买不了"));
        // Dialogs shown and requests made are compared with their number at the start of the case,
        // so what earlier cases left does not matter.
        const size_t shortages = shownOf<GameNoEnoughMoneyDialog>().size();
        const size_t purchases = requested("purchase", "chargepointid").size();
        auto* tip = GameTrialTip::create(param.get());
        page->addChild(tip);
        lobbyPush(6);
        pump.frames(1);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messageOf(messages()[0]), Utils::getString("game_save_trail_buy_tips"));
        padStroke(kPadA);
        // One coin short, the shortage is decided from the user's own gold, so there is no request
        // to wait for.
        if (c.answered) {
            ASSERT_TRUE(pumpUntil([&] {
                return requested("purchase", "chargepointid").size() == purchases + 1;
            }));
        }
        pump.frames(10);
        // Waits until one of the three outcomes shows. The result is not checked here: on a
        // timeout the three comparisons below tell which outcome is wrong.
        pumpUntil([&] { return !sentOf("GAMESCENE_STARNARD_BUYSERIAL_SUCCESS").empty() || !messages().empty() ||
                               shownOf<GameNoEnoughMoneyDialog>().size() > shortages; });
        EXPECT_EQ(shownOf<GameNoEnoughMoneyDialog>().size() > shortages, c.shortage);
        EXPECT_EQ(!sentOf("GAMESCENE_STARNARD_BUYSERIAL_SUCCESS").empty(), c.bought);
        bool failure = false;
        for (DialogMessage* message : messages()) failure = failure || messageOf(message) == "买不了";
        EXPECT_EQ(failure, c.failureShown);
        // A tip left on the page would hear the next case's reminder too and open a second prompt
        // beside the expected one.
        tip->removeFromParent();
    }
}

// ---- Controls picture ------------------------------------------------------------------

TEST_F(GameOverlaysTest, ControlsPictureGoesFromLogoToBlinkingLineToGoneAtTheFirstInput) {
    api.answer("Tips", "get_tip", WebApiReply::ok(R"("tip_data":[])"));
    auto* picture = GameControlImage::create(param.get());
    picture->setPosition(Vec2(960, 540));
    page->addChild(picture);
    ASSERT_NE(picture->getLoadingLogo(), nullptr);
    EXPECT_TRUE(picture->getLoadingLogo()->isVisible());
    EXPECT_FALSE(picture->getPressAnyKey()->isVisible());

    stroke(KeyCode::KEY_A);
    EXPECT_TRUE(picture->isVisible()) << "a key while the stream starts changes nothing";

    gameState(2);
    EXPECT_FALSE(picture->getLoadingLogo()->isVisible());
    EXPECT_TRUE(picture->getPressAnyKey()->isVisible());
    padDown(1004);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(picture->isLargeSaveChecked());
    padUp(1004);
}

TEST_F(GameOverlaysTest, ControlsPictureHidesWithoutInputForARoomType1BattleAndForAWatchedGame) {
    api.answer("Tips", "get_tip", WebApiReply::ok(R"("tip_data":[])"));
    // A copy and not a reference, because the next line destroys the param that owns the original.
    const ptc::get_gameinfo::response game = param->getGameInfo();
    param = std::make_unique<GameSceneParam>();
    Tarnix::GlsConnectGSInfo server;
    server.roomId = 78;
    server.regionId = 3;
    server.gsAddress = "127.0.0.1";
    // The game mode and the battle value together make this param a battle. They are set before
    // the start info is built, and isBattle confirms it before the picture is created.
    server.gameMode = Tarnix::Game_Mode(5);
    server.battleValue = 1;
    param->setGsInfo(server);
    param->setGameInfo(game);
    param->buildStartInfo();
    ASSERT_TRUE(param->isBattle());
    auto* battle = GameControlImage::create(param.get());
    page->addChild(battle);
    gameState(2);
    EXPECT_FALSE(battle->isVisible()) << "a battle of room type 1 goes at once";
    // Puts the state back, so that the watched picture below is not hidden by the running game of
    // the first half.
    gameState(0);

    useGame(GameKind{});
    auto* watched = GameControlImage::create(param.get());
    page->addChild(watched);
    // Observe state 1 leaves the picture up and only 2 takes it away. No input is injected in
    // either half, so the state alone has to hide it.
    Global::setOvserveState(1);
    pump.frames(1);
    EXPECT_TRUE(watched->isVisible());
    Global::setOvserveState(2);
    pump.frames(1);
    EXPECT_FALSE(watched->isVisible()) << "the watched game runs";
}

// Three tips at 7 s each: the index goes 0, 1, 2 and wraps round to 0, with one tip visible at the
// start.
TEST_F(GameOverlaysTest, ControlsPictureTipsEnterEvery7SecondsInTurn) {
    api.answer("Tips", "get_tip", WebApiReply::ok(R"("tip_data":[
        {"id":1,"game_id":1001,"content":"一"},{"id":2,"game_id":1001,"content":"二"},
        {"id":3,"game_id":1001,"content":"三"}])"));
    auto* picture = GameControlImage::create(param.get());
    page->addChild(picture);
    ASSERT_TRUE(pump.settleUntil([&] { return picture->getTips().size() == 3; }));
    EXPECT_EQ(picture->getTips()[0]->getText(), "一");
    int visible = 0;
    for (GameTip* tip : picture->getTips()) visible += tip->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1) << "the first alone";
    std::vector<int> order{picture->getCurrentTip()};
    for (int step = 0; step < 3; ++step) {
        pump.advance(7.0);
        order.push_back(picture->getCurrentTip());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(GameOverlaysTest, ATipsReplyAfterThePictureWentStillRotates) {
    api.answer("Tips", "get_tip", WebApiReply::ok(R"("tip_data":[
        {"id":1,"content":"一"},{"id":2,"content":"二"}])"));
    auto* picture = GameControlImage::create(param.get());
    page->addChild(picture);
    // Hidden before the reply is handled. The tips are still created and their timer still runs,
    // so the index moves on after 7 s.
    picture->setVisible(false);
    ASSERT_TRUE(pump.settleUntil([&] { return picture->getTips().size() == 2; }));
    pump.advance(7.1);
    EXPECT_EQ(picture->getCurrentTip(), 1);
    // A tip hides itself a frame after it finds its holder hidden, so the tip that has just
    // entered needs this frame.
    pump.frames(1);
    EXPECT_FALSE(picture->getTips()[1]->isVisible()) << "invisibly";
}

// However the request ends, no tip may be made and the request must give up its hold on the
// picture. A failure path that forgot this would keep the picture alive after the scene dropped
// it.
TEST_F(GameOverlaysTest, FailedTipsRequestsLeaveNoTipAndFreeThePicture) {
    const struct {
        const char* what;
        WebApiReply reply;
    } cases[] = {
        {"ret not 0", WebApiReply::failure(3, "no")},
        {"no tips", WebApiReply::ok(R"("tip_data":[])")},
        {"malformed", WebApiReply::malformed()},
        {"dropped", WebApiReply::dropped()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        api.answer("Tips", "get_tip", c.reply);
        const size_t asked = requested("get_tip", "gameid").size();
        // buildStartInfo returns a reference, so the id is written into the param's own start
        // info. This has to happen before the picture is created, which sends the id with its
        // request.
        param->buildStartInfo().desc.gameId = 1001;
        auto* picture = GameControlImage::create(param.get());
        // The test's own reference, which keeps the picture readable after it leaves the page.
        picture->retain();
        page->addChild(picture);
        ASSERT_TRUE(pumpUntil([&] { return requested("get_tip", "gameid").size() == asked + 1; }));
        EXPECT_EQ(requested("get_tip", "gameid").back(), "1001");
        picture->removeFromParent();
        // A count of 1 is the test's reference alone, so both the page and the request have let
        // go.
        EXPECT_TRUE(pumpUntil([&] { return picture->getReferenceCount() == 1; })) << "the request let it go";
        EXPECT_TRUE(picture->getTips().empty());
        picture->release();
    }
}

// There is no check on the picture itself, as it is gone. The test holds if the late answer runs
// without reaching into the freed picture.
TEST_F(GameOverlaysTest, ATipsAnswerAfterTheSceneDroppedThePictureTouchesNothing) {
    api.answer("Tips", "get_tip", WebApiReply::ok(R"("tip_data":[{"id":1,"content":"一"},{"id":2,"content":"二"}])")
                                      .delayed(300));
    const size_t asked = requested("get_tip", "gameid").size();
    auto* picture = GameControlImage::create(param.get());
    page->addChild(picture);
    ASSERT_TRUE(pumpUntil([&] { return requested("get_tip", "gameid").size() == asked + 1; }));
    picture->removeFromParent(); // freed now, its answer still on the way
    HttpWorker* worker = HttpWorker::getInstance();
    // Nothing under way and nothing queued means the delayed answer has arrived, so the frames
    // below really do handle it.
    ASSERT_TRUE(pumpUntil([&] { return worker->transferCount() == 0 && worker->pendingCount() == 0; }));
    pump.frames(3); // the finished transfer's answer runs on the UI thread
}

// The limit is strict: exactly 100 MB gives no notice and 101 MB does. Sizes are whole megabytes
// of 1024 x 1024 bytes, rounded down, so 5 GB and 7 bytes read 5120. The two largest sizes would
// not fit a signed 32-bit number.
TEST_F(GameOverlaysTest, ALargeSaveIsAnnouncedOnceAtTheFirstInputAbove100MB) {
    // Saves past 2 GB keep their whole size.
    const struct {
        long long bytes;
        bool notice;
        long long megabytes;
    } cases[] = {{100LL * 1024 * 1024, false, 100},
                 {101LL * 1024 * 1024, true, 101},
                 {3LL * 1024 * 1024 * 1024, true, 3072},
                 {5LL * 1024 * 1024 * 1024 + 7, true, 5120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        closeDialogs();
        // The case before ended with the game running. Each picture has to start from the loading
        // stage, with the first input still to come.
        gameState(0);
        useGame(GameKind{});
        ptc::get_my_serial_list::response serials;
        ptc::serial_entity serial;
        ptc::save_entity save;
        save.set_id(31);
        save.set_compressed_size(c.bytes);
        serial.mutable_gamesaveinfo().push_back(save);
        serials.mutable_serialssave().push_back(serial);
        param->setSerialList(serials);
        GameStartInfo& start = param->buildStartInfo();
        // The save is found by its id, so this must equal the id given to the save in the serial
        // list. It is written into the start info after that is built and before the picture is
        // created.
        start.desc.saveId = 31;
        api.answer("Tips", "get_tip", WebApiReply::ok(R"("tip_data":[])"));
        auto* picture = GameControlImage::create(param.get());
        page->addChild(picture);
        gameState(2);
        tap(960, 540);
        pump.frames(1);
        ASSERT_EQ(messages().size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(messageOf(messages()[0]), Utils::formatLocalized("game_save_very_large_tips", c.megabytes));
        }
        // The picture is already hidden by the first tap. A second input must not repeat the check
        // and open another notice.
        tap(960, 540);
        pump.frames(1);
        EXPECT_EQ(messages().size(), c.notice ? 1u : 0u) << "once";
        // A picture from an earlier case would otherwise still hear the next case's state change
        // and taps.
        picture->removeFromParent();
    }
}

} // namespace
