/*
 * Loads node trees and timelines through CSLoader, from layout files and from text written in the
 * tests, and checks the built nodes, the playback and the error reports. One text can hold both
 * parts: the node tree and the timeline are created by separate calls, and running the timeline on
 * the root binds its tracks to the nodes. The frame pump then advances time in fractions of a 60th
 * of a second, so positions on the timeline are known exactly.
 */
#include "WidgetTestSupport.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "cocostudio/CocoStudio.h"
#include "ui/UIText.h"

using namespace cocos2d;
using cocostudio::timeline::ActionTimeline;

class LayoutFile : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The sprite sheet is loaded before any layout, so that sprites can find their frames by
        // name when the nodes are created.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    }
};

TEST_F(LayoutFile, LoadingLayerHasItsSpinnerTree) {
    Node* node = CSLoader::createNode("LoadingLayer.csb");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), Size(300, 220));
    Node* spinner = node->getChildByName("spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getPosition(), Vec2(150, 110));
    ASSERT_EQ(spinner->getChildrenCount(), 8);
    // The cast gives null when the child is missing or is no sprite, and the assertion below
    // covers both.
    auto* dot = dynamic_cast<Sprite*>(spinner->getChildByName("dot0"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getContentSize(), Size(16, 16)) << "the dots are sprite-sheet frames";
}

TEST_F(LayoutFile, SpinnerTimelineLoopsFramesZeroToFortyThree) {
    Node* node = CSLoader::createNode("LoadingLayer.csb");
    ActionTimeline* timeline = CSLoader::createTimeline("LoadingLayer.csb");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 44);
    page->addChild(node);
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    node->runAction(timeline);
    // Frames 0 to 43 span 43 steps, so one round lasts 43/60 of a second although the duration is
    // 44.
    timeline->gotoFrameAndPlay(0, 43, true);
    Node* spinner = node->getChildByName("spinner");
    EXPECT_FLOAT_EQ(spinner->getRotation(), 0.0f);

    // Half a frame extra keeps rounding in the time sum from landing on frame 11.
    pump.advance(12.5 / 60.0);
    EXPECT_EQ(timeline->getCurrentFrame(), 12);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 90.0f);
    pump.advance(31.0 / 60.0);   // frame 43.5: the end, and the first round is over
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(timeline->isPlaying());
    // Two more rounds lead from 43.5 to 129.5 frames and pass the ends at 86 and 129, which makes
    // three calls in all.
    pump.advance(2 * 43.0 / 60.0);
    EXPECT_EQ(ends, 3);
}

TEST_F(LayoutFile, TimelineWithoutLoopStopsOnItsLastFrameAndCallsBackOnce) {
    // Tracks name a child of the root, or "." for the root itself; each row below a track is a
    // frame number followed by its values.
    const char* text =
        "zerva-layout 1\n"
        "node Node name=root\n"
        "  node Text name=title text=\"你好 world\" fontsize=30 pos=10,20 opacity=0\n"
        "timeline duration=31\n"
        "  track title opacity\n"
        "    0 0\n"
        "    30 255\n"
        "  track title visible\n"
        "    0 0\n"
        "    10 1\n"
        "  track . position\n"
        "    0 0 0\n"
        "    30 300 -60\n";
    std::string error;
    Node* root = CSLoader::createNodeFromText(text, &error);
    ASSERT_NE(root, nullptr) << error;
    ActionTimeline* timeline = CSLoader::createTimelineFromText(text, &error);
    ASSERT_NE(timeline, nullptr) << error;
    auto* title = dynamic_cast<ui::Text*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "你好 world");
    page->addChild(root);
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 30, false);
    // Frame 0 is applied at the start of playback, before any time has passed.
    EXPECT_FALSE(title->isVisible());
    // This lands in frame 15, halfway to 30: opacity 255 / 2 is about 127 and x is 300 / 2 = 150.
    // Visibility has switched on at frame 10.
    pump.advance(15.2 / 60.0);
    EXPECT_TRUE(title->isVisible());
    EXPECT_NEAR(title->getOpacity(), 127, 2);
    EXPECT_NEAR(root->getPositionX(), 150.0f, 0.01f);
    // A whole second is 60 frames, far past the end; the values must stay at those of frame 30 and
    // the callback must come once.
    pump.advance(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_EQ(root->getPosition(), Vec2(300, -60));
}

TEST_F(LayoutFile, MalformedFilesGiveNullWithTheLine) {
    struct Bad {
        const char* text;
        const char* where;
    };
    // In order: no header, an unknown node type, a position with one number, a second root, a
    // child indented too deep, an unclosed quote, an unknown track property, and a key row without
    // a track. Lines are counted from 1, header included.
    const Bad cases[] = {
        {"node Node\n", "line 1"},
        {"zerva-layout 1\nnode Gadget\n", "line 2"},
        {"zerva-layout 1\nnode Node pos=1\n", "line 2"},
        {"zerva-layout 1\nnode Node\nnode Node\n", "line 3"},
        {"zerva-layout 1\nnode Node\n    node Node\n", "line 3"},
        {"zerva-layout 1\nnode Node text=\"open\n", "line 2"},
        {"zerva-layout 1\nnode Node\ntimeline\n  track . spin\n", "line 4"},
        {"zerva-layout 1\nnode Node\ntimeline\n  0 1\n", "line 4"},
    };
    for (const Bad& bad : cases) {
        std::string error;
        EXPECT_EQ(CSLoader::createNodeFromText(bad.text, &error), nullptr) << bad.text;
        EXPECT_NE(error.find(bad.where), std::string::npos) << bad.text << " -> " << error;
    }
    // A missing file is reported as null too, for nodes and timelines alike.
    EXPECT_EQ(CSLoader::createNode("NoSuchLayer.csb"), nullptr);
    EXPECT_EQ(CSLoader::createTimeline("NoSuchLayer.csb"), nullptr);
}

// Lines of nothing but tabs and spaces are blank wherever they stand; the
// first input is the one the layout fuzzer found (it read the first word of a
// line that had none).
TEST_F(LayoutFile, LinesOfOnlyTabsAndSpacesAreBlank) {
    std::string error;
    // The complaint must be that no node exists: this shows that the header with its trailing tab
    // was accepted and the tab lines were skipped.
    EXPECT_EQ(CSLoader::createNodeFromText("zerva-layout 1\t\n\t\n\t\n\t", &error), nullptr);
    EXPECT_NE(error.find("no node"), std::string::npos) << error;
    EXPECT_EQ(CSLoader::createTimelineFromText("zerva-layout 1\t\n\t\n\t\n\t", &error), nullptr);

    // Blank lines stand between header, nodes, timeline, track and keys. Their own indentation
    // must not change the nesting, or the child would lose its parent.
    const std::string text = "zerva-layout 1\n\t\nnode Node name=root\n \t \n  node Node name=child\n\t\t\n"
                             "timeline duration=10\n\t\n  track child x\n \t\n    0 1\n    10 5\n\t";
    Node* root = CSLoader::createNodeFromText(text, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_NE(root->getChildByName("child"), nullptr);
    ActionTimeline* timeline = CSLoader::createTimelineFromText(text, &error);
    ASSERT_NE(timeline, nullptr) << error;
    // The same layout without the blank lines serves as the measure for the timeline's duration.
    ActionTimeline* without = CSLoader::createTimelineFromText(
        "zerva-layout 1\nnode Node name=root\n  node Node name=child\ntimeline duration=10\n  track child x\n"
        "    0 1\n    10 5\n",
        &error);
    ASSERT_NE(without, nullptr) << error;
    EXPECT_EQ(timeline->getDuration(), without->getDuration());
}
