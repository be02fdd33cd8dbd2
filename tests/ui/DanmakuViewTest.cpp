// The bullet-comment overlay keeps what it is given: the timeline, the
// comments sent, its own run, pause and stop, which the scene graph's pause
// of a node leaving the stage does not touch.
#include "UiTestSupport.h"

#include "2d/CCLabel.h"
#include "ui/DanmakuTimeline.h"
#include "ui/DanmakuView.h"

using State = DanmakuView::State;

TEST_F(UiTest, DanmakuViewKeepsItsTimelineCommentsAndState) {
    DanmakuView* view = DanmakuView::create();
    ASSERT_NE(view, nullptr);
    view->setContentSize(cocos2d::Size(1440, 810));
    EXPECT_EQ(view->getContentSize(), cocos2d::Size(1440, 810));
    page->addChild(view);

    const struct {
        void (DanmakuView::*call)();
        State after;
    } steps[] = {
        {&DanmakuView::pause, State::Stopped},   // nothing runs yet
        {&DanmakuView::start, State::Running},  {&DanmakuView::pause, State::Paused},
        {&DanmakuView::pause, State::Paused},   {&DanmakuView::resume, State::Running},
        {&DanmakuView::stop, State::Stopped},   {&DanmakuView::resume, State::Stopped},
    };
    for (const auto& step : steps) {
        (view->*step.call)();
        EXPECT_EQ(view->getState(), step.after);
        EXPECT_EQ(view->isPaused(), step.after == State::Paused);
    }

    view->setDanmakuJson(R"([{"t":1}])");
    view->addDanmaku("hi");
    view->seekTo(12);
    EXPECT_EQ(view->getDanmakuJson(), R"([{"t":1}])");
    EXPECT_EQ(view->getAddedDanmakus(), std::vector<std::string>{"hi"});
    EXPECT_EQ(view->getSecond(), 12);

    // Off the stage and back: the node pauses and resumes, the overlay's own
    // state stays.
    view->start();
    view->pause();
    view->retain();
    view->removeFromParentAndCleanup(false);
    page->addChild(view);
    view->release();
    pump.frames(1);
    EXPECT_EQ(view->getState(), State::Paused);
}

TEST_F(UiTest, DanmakuTimelineReadsCommentsInTheOrderOfTheirTimes) {
    const struct {
        const char* name;
        std::string timeline;
        std::vector<std::pair<int, std::string>> read;  // ms, text
    } cases[] = {
        {"the service's entries, out of order",
         R"([{"id":2,"msg":"b","time":3},{"id":1,"msg":"a","time":1},{"id":3,"msg":"c","time":1}])",
         {{1000, "a"}, {1000, "c"}, {3000, "b"}}},
        {"the list's names, the short ones, digit texts and fractions",
         R"([{"danmu_msg":"x","show_time":"2"},{"m":"y","t":0.5},{"text":"z"}])",
         {{0, "z"}, {500, "y"}, {2000, "x"}}},
        {"a negative time is the start, one past a day the day's end",
         R"([{"msg":"early","time":-4},{"msg":"late","time":1e12}])", {{0, "early"}, {86400000, "late"}}},
        {"no text, no comment; a time that is no number, no comment",
         R"([{"msg":"","time":1},{"time":2},{"msg":7,"time":3},{"msg":"w","time":"12abc"},{"msg":"v","time":{}}])",
         {}},
        {"not an array", R"({"msg":"a","time":1})", {}},
        {"not JSON", "[{", {}},
        {"too deep", std::string(20, '[') + std::string(20, ']'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, std::string>> read;
        for (const DanmakuComment& comment : danmaku_timeline::parse(c.timeline)) read.emplace_back(comment.ms, comment.text);
        EXPECT_EQ(read, c.read);
    }
    // Outside input drawn every frame: bounded in count and in length, and
    // a text is cut at the start of a character.
    std::string many = "[";
    for (size_t i = 0; i < danmaku_timeline::kMaxComments + 5; ++i) many += R"({"msg":"a","time":1},)";
    many.back() = ']';
    EXPECT_EQ(danmaku_timeline::parse(many).size(), danmaku_timeline::kMaxComments);
    std::string longText;
    for (int i = 0; i < 100; ++i) longText += "冲";
    const auto cut = danmaku_timeline::parse(R"([{"msg":")" + longText + R"(","time":1}])");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_LE(cut[0].text.size(), danmaku_timeline::kMaxTextBytes);
    EXPECT_EQ(cut[0].text.size() % 3, 0u) << "whole characters only";
}

TEST_F(UiTest, DanmakuViewLetsEachCommentInAtItsSecondHoldsItWhilePausedAndStartsOver) {
    DanmakuView* view = DanmakuView::create();
    ASSERT_NE(view, nullptr);
    view->setContentSize(cocos2d::Size(1440, 810));
    page->addChild(view);
    view->setDanmakuJson(R"([{"msg":"one","time":1},{"msg":"two","time":2}])");
    view->start();
    const auto texts = [view] {
        std::vector<std::string> shown;
        for (const DanmakuView::Flying& one : view->getFlying()) shown.push_back(one.label->getString());
        return shown;
    };
    pump.advance(0.9);
    EXPECT_TRUE(texts().empty());
    pump.advance(0.2);
    ASSERT_EQ(texts(), std::vector<std::string>{"one"});
    cocos2d::Label* one = view->getFlying().front().label;
    EXPECT_GT(one->getPositionX(), 1440 - 40) << "it enters at the right edge";

    // Paused, nothing moves and nothing enters.
    view->pause();
    const float x = one->getPositionX();
    pump.advance(2);
    EXPECT_EQ(one->getPositionX(), x);
    EXPECT_EQ(texts(), std::vector<std::string>{"one"});
    view->resume();
    pump.advance(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_NEAR(one->getPositionX(), x - 1440 / DanmakuView::kCrossSeconds, 25) << "a width in eight seconds";

    // One sent now enters at once, framed, and comes again when the
    // timeline starts over; a seek clears the screen and goes on from there.
    view->addDanmaku("mine");
    ASSERT_EQ(view->getFlying().size(), 3u);
    EXPECT_TRUE(view->getFlying().back().own);
    view->seekTo(0);
    EXPECT_TRUE(texts().empty());
    pump.advance(1.1);
    EXPECT_EQ(texts(), std::vector<std::string>{"one"});
    pump.advance(1.3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", "mine"}));
    view->seekTo(2);
    pump.advance(0.3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"two", "mine"})) << "the second of the seek counts";

    // Crossed, a comment leaves; stopped, the screen is empty.
    pump.advance(DanmakuView::kCrossSeconds + 2);
    EXPECT_TRUE(texts().empty());
    view->start();
    pump.advance(1.1);
    view->stop();
    EXPECT_TRUE(texts().empty());
}

TEST_F(UiTest, DanmakuViewPutsACommentInTheFirstLaneWithRoomAndStaysInsideItsRectangle) {
    DanmakuView* view = DanmakuView::create();
    view->setContentSize(cocos2d::Size(1440, 810));
    page->addChild(view);
    const int lanes = view->laneCount();
    ASSERT_EQ(lanes, static_cast<int>(810 * DanmakuView::kLaneShare / DanmakuView::kLaneHeight));
    std::string timeline = "[";
    for (int i = 0; i < lanes + 1; ++i) timeline += R"({"msg":"comment )" + std::to_string(i) + R"(","time":0},)";
    timeline.back() = ']';
    view->setDanmakuJson(timeline);
    view->start();
    pump.advance(0.05);
    ASSERT_EQ(view->getFlying().size(), static_cast<size_t>(lanes + 1));
    for (int i = 0; i < lanes; ++i) EXPECT_EQ(view->getFlying()[static_cast<size_t>(i)].lane, i);
    // Every lane full: the one whose last comment is furthest in.
    EXPECT_EQ(view->getFlying().back().lane, 0);
    for (const DanmakuView::Flying& one : view->getFlying()) {
        EXPECT_GT(one.label->getPositionY(), 0);
        EXPECT_LT(one.label->getPositionY(), 810);
    }
    // Once the first lane's comments have moved on, a new one takes it.
    pump.advance(2);
    view->addDanmaku("later");
    EXPECT_EQ(view->getFlying().back().lane, 0);
}
