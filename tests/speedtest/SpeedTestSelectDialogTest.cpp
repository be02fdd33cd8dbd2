// The choice between the fast and the full test: the fast test offered only
// with averages for more than five regions, and what each button starts.
#include "speedtest/SpeedTestSelectDialog.h"

#include <algorithm>
#include <vector>

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCInputInjector.h"
#include "renderer/CCTexture2D.h"
#include "SpeedDialogSupport.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedIntelligentDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"

namespace {

using namespace speedtest_test;

class TestChoice : public SpeedDialogFixture {
protected:
    // `averaged` regions with an average bandwidth, then one whose average
    // is 0 and one without any.
    void listRegions(int averaged) {
        std::vector<ptc::Region> list;
        for (int id = 1; id <= averaged + 2; ++id) {
            ptc::Region r = region(id);
            if (id <= averaged + 1) {
                ptc::avg_speed_test_entity average;
                average.set_avg_kbps(id <= averaged ? 3000 : 0);
                r.set_avg_speed_test(average);
            }
            list.push_back(r);
        }
        RegionManager::getInstance()->setRegions(list);
    }
    SpeedTestSelectDialog* open() {
        SpeedTestSelectDialog* dialog = SpeedTestSelectDialog::create(SpeedTestSelectDialog::kModeRegionPage);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        pump.frames(1);
        return dialog;
    }
    static bool drawsFrame(cocos2d::ui::Button* button, const char* frame) {
        cocos2d::SpriteFrame* wanted = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        cocos2d::Sprite* drawn = button->getRendererNormal()->getSprite();
        return wanted && drawn && drawn->getTextureRect().equals(wanted->getRect());
    }
};

TEST_F(TestChoice, TheFastTestNeedsAveragesForMoreThanFiveRegions) {
    struct Case {
        int averaged;
        bool fast;
    };
    for (const Case& c : {Case{5, false}, Case{6, true}, Case{0, false}}) {
        SCOPED_TRACE(c.averaged);
        listRegions(c.averaged);
        SpeedTestSelectDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getFastButton()->isEnabled(), c.fast);
        EXPECT_EQ(drawsFrame(dialog->getFastButton(), "button_disenable.png"), !c.fast);
        EXPECT_EQ(FocusManager::getFocusedWidget(), c.fast ? dialog->getFastButton() : dialog->getFullButton());
        EXPECT_TRUE(showsText(dialog, "一键测速"));
        EXPECT_EQ(showsText(dialog, "测速数据还不够，请先全区测速"), !c.fast) << "a greyed fast test says why";
        EXPECT_EQ(dialog->getBackKeys(), std::set<int>{1005});
        dialog->dismiss();
        pump.frames(1);
    }
}

TEST_F(TestChoice, TheFastTestStartsTheOneKeyTestFromTheChoice) {
    listRegions(6);
    script.holdBandwidth(1);
    ASSERT_NE(open(), nullptr);
    pressEnter();
    EXPECT_TRUE(shown<SpeedTestSelectDialog>().empty());
    const std::vector<SpeedIntelligentDialog*> tests = shown<SpeedIntelligentDialog>();
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0]->getKind(), SpeedIntelligentDialog::kKindChoice);
    EXPECT_FALSE(tests[0]->getCallback());
}

TEST_F(TestChoice, TheFullTestAsksFirstAndTakesTheListAsItIsWhenConfirmed) {
    listRegions(2);
    ASSERT_NE(open(), nullptr);
    pressEnter();
    EXPECT_TRUE(shown<SpeedTestSelectDialog>().empty()) << "closed at once";
    std::vector<DialogMessage*> asks = shown<DialogMessage>();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(messageOf(asks[0]), "全区测速需要一些时间，确定开始吗？");
    EXPECT_EQ(buttonTitles(asks[0]), (std::vector<std::string>{"取消", "确定"}));
    // The list changes while the question stands.
    RegionManager::getInstance()->setRegions({region(8), region(9)});
    script.ping(8, {10, -1});
    script.ping(9, {20, -1});
    // Held, or the scripted run may be over and its dialog closed before
    // the check reads it.
    script.holdPing(8);
    EXPECT_EQ(FocusManager::getFocusedWidget(), asks[0]->getButton(1));
    pressEnter();
    EXPECT_TRUE(shown<DialogMessage>().empty());
    ASSERT_EQ(shown<SpeedAllTestDialog>().size(), 1u);
    script.release();
    ASSERT_TRUE(pumpUntilTestEnds());
    std::vector<int> pinged = script.pinged();
    std::sort(pinged.begin(), pinged.end());
    EXPECT_EQ(pinged, (std::vector<int>{8, 9}));
}

// By mouse: the fast test without averages looks as disabled as it is, a
// click on it starts nothing, and a click on the full test asks its question.
TEST_F(TestChoice, AClickChoosesAsAKeyDoesAndTheDisabledFastTestLooksDisabled) {
    listRegions(3);
    SpeedTestSelectDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* fast = dialog->getFastButton();
    cocos2d::ui::Button* full = dialog->getFullButton();
    EXPECT_NE(fast->getTitleColor(), full->getTitleColor()) << "the disabled title is dimmed";
    auto colourOf = [](const char* frame) {
        cocos2d::SpriteFrame* f = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        const cocos2d::Rect& r = f->getRect();
        return f->getTexture()->getPixelRGBA(static_cast<int>(r.getMidX()), static_cast<int>(r.getMidY()));
    };
    const uint32_t normal = colourOf("button_normal.png");
    const uint32_t disabled = colourOf("button_disenable.png");
    auto brightness = [](uint32_t p) { return ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF); };
    EXPECT_LT(brightness(disabled) + 30, brightness(normal)) << "the disabled plate is darker than a normal one";

    tap(fast);
    EXPECT_EQ(shown<SpeedTestSelectDialog>().size(), 1u) << "a disabled button takes no click";
    EXPECT_TRUE(shown<SpeedIntelligentDialog>().empty());
    tap(full);
    EXPECT_TRUE(shown<SpeedTestSelectDialog>().empty());
    EXPECT_EQ(shown<DialogMessage>().size(), 1u);
}

// With the mouse in use the choice still shows where the focus is: lit on
// the button it opens on, then on the button the pointer passes over, and
// kept there when the pointer leaves the buttons.
TEST_F(TestChoice, UnderTheMouseTheFocusedButtonShowsItsFrameAndFollowsThePointer) {
    listRegions(6);
    FocusManager::setInputMode(0);
    SpeedTestSelectDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* fast = dialog->getFastButton();
    cocos2d::ui::Button* full = dialog->getFullButton();
    ASSERT_EQ(FocusManager::getFocusedWidget(), fast);
    EXPECT_TRUE(fast->isHighlighted()) << "the choice opens with its focus shown";
    EXPECT_FALSE(full->isHighlighted());

    auto moveTo = [this](cocos2d::Node* node, const cocos2d::Vec2& at) {
        cocos2d::InputInjector::getInstance()->mouseMoved(node->convertToWorldSpace(at));
        pump.frames(1);
    };
    const cocos2d::Size size = full->getContentSize();
    moveTo(full, cocos2d::Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(FocusManager::getFocusedWidget(), full);
    EXPECT_TRUE(full->isHighlighted()) << "the button under the pointer shows the focus frame";
    EXPECT_FALSE(fast->isHighlighted());
    EXPECT_EQ(FocusManager::getInputMode(), 0);

    // Off the buttons, over the title strip: the focus stays, lit.
    moveTo(full, cocos2d::Vec2(size.width / 2, size.height + 300));
    EXPECT_EQ(FocusManager::getFocusedWidget(), full);
    EXPECT_TRUE(full->isHighlighted());

    // Enter acts where the pointer left the focus.
    pressEnter();
    EXPECT_EQ(shown<DialogMessage>().size(), 1u);
    EXPECT_TRUE(shown<SpeedIntelligentDialog>().empty());
}

TEST_F(TestChoice, CancellingTheQuestionStartsNothing) {
    listRegions(2);
    ASSERT_NE(open(), nullptr);
    pressEnter();
    std::vector<DialogMessage*> asks = shown<DialogMessage>();
    ASSERT_EQ(asks.size(), 1u);
    tap(asks[0]->getButton(0));
    pump.frames(3);
    EXPECT_TRUE(shown<Dialog>().empty());
    EXPECT_TRUE(script.pinged().empty());
}

}  // namespace
