// The bullet-comment overlay keeps what it is given: the timeline, the
// comments sent, its own run, pause and stop, which the scene graph's pause
// of a node leaving the stage does not touch.
#include "UiTestSupport.h"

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
