/*
 * Checks widgets for their measured layout, their colours and their answer to input. The
 * interactive tests put widgets on the fixture's page, inject keys, pad buttons or touches, and
 * compare focus, state or callback values with exact numbers. The slider tests set a starting
 * percent in code, send input, then read the percent or the values that came through the callback.
 */
#include "UiTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/CheckBoxItem.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/LayoutButtons.h"
#include "ui/ProcessWidget.h"
#include "ui/ProgressBar.h"
#include "ui/ZervaButton.h"

using namespace cocos2d;
using ui::Widget;

using Widgets = UiTest;

TEST_F(Widgets, SpriteFramesOfTheToolkitExist) {
    for (const char* frame :
         {"general_shade.png", "dialog_content_background.png", "dialog_title_background.png", "button_normal.png",
          "button_select.png", "game_hackmagic_noconfim_normal.png", "game_hackmagic_noconfim_focus.png",
          "game_hackmagic_noconfim_select.png", "process_strip_horizontal_background.png",
          "process_strip_horizontal_process.png", "process_strip_horizontal_process_light.png",
          // the toast's plate: without it a toast is bare words over the page
          "zerva_tips_background.png"}) {
        // EXPECT lets the loop go on after a failure, so one run names all the frames missing from
        // the sheet that SetUp loaded.
        EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
    }
}

TEST_F(Widgets, ProcessWidgetTypes) {
    // A type number that stands for no widget must give null, not a default widget.
    EXPECT_EQ(ProcessWidget::create(2), nullptr);
    ProcessWidget* shade = ProcessWidget::create(ProcessWidget::kShade);
    ASSERT_NE(dynamic_cast<ZervaShadeProcessWidget*>(shade), nullptr);
    EXPECT_EQ(shade->getContentSize(), Size(300, 220));
    EXPECT_EQ(shade->getChildrenCount(), 1);

    auto* strip = dynamic_cast<StripHorizontalProcessWidget*>(ProcessWidget::create(ProcessWidget::kStripHorizontal));
    ASSERT_NE(strip, nullptr);
    strip->setProgress(0.5f);
    EXPECT_FLOAT_EQ(strip->getChildByTag(StripHorizontalProcessWidget::kTagBar)->getContentSize().width, 117.5f);
    // The light sits 10 short of the bar's end: 117.5 - 10 = 107.5.
    EXPECT_FLOAT_EQ(strip->getChildByTag(StripHorizontalProcessWidget::kTagLight)->getPositionX(), 107.5f);
    // Nothing calls setProgress again, so the resize itself must lay the strip out from the stored
    // 0.5. The background becomes 455 - 25 = 430 wide and the bar 430 / 2 + 5 = 220.
    strip->setContentSize(Size(455, 80));
    EXPECT_FLOAT_EQ(strip->getChildByTag(StripHorizontalProcessWidget::kTagBackground)->getContentSize().width, 430);
    EXPECT_FLOAT_EQ(strip->getChildByTag(StripHorizontalProcessWidget::kTagBar)->getContentSize().width, 220);
}

// A slider on the page that reports each change into `reported`.
ProgressBar* addSlider(Node* page, cocos2d::testing::FramePump& pump, std::vector<float>& reported) {
    ProgressBar* bar = ProgressBar::create();
    bar->setPosition(Vec2(400, 500));
    page->addChild(bar);
    // The callback holds a reference to the caller's vector, so that vector must outlive any input
    // that moves the bar.
    bar->setOnPercentChanged([&reported](float percent) { reported.push_back(percent); });
    pump.frames(1);
    return bar;
}

TEST_F(Widgets, SliderStepsWithTheDpadWhileFocused) {
    std::vector<float> reported;
    ProgressBar* bar = addSlider(page, pump, reported);
    struct Case {
        float start;
        int key;
        float expected;
    };
    // Key 1013 adds 10 and key 1012 takes 10 away, held within 0 to 100: 95 + 10 stops at 100 and
    // 5 - 10 at 0. The start of 0.5 must give 10.5, so a step does not snap to round tens.
    const Case cases[] = {{95, 1013, 100}, {5, 1012, 0}, {0.5f, 1013, 10.5f}, {50, 1012, 40}};
    // Another widget holds the focus and keeps it.
    Widget* holder = addBox(100, 900);
    // Without these marks a left or right stroke could move the focus off the holder, and the
    // first loop would no longer test an unfocused slider.
    holder->setLeftFocusWidget(Widget::INVALIDP);
    holder->setRightFocusWidget(Widget::INVALIDP);
    FocusManager::setFocus(holder);
    for (const Case& c : cases) {
        bar->setPercent(c.start);
        padStroke(c.key);
        EXPECT_NEAR(bar->getPercent(), c.start, 0.001) << "not focused yet";
    }
    FocusManager::setFocus(bar);
    reported.clear();
    for (const Case& c : cases) {
        bar->setPercent(c.start);
        padStroke(c.key);
        EXPECT_NEAR(bar->getPercent(), c.expected, 0.001) << c.start;
    }
    // Four strokes give four reports, so the setPercent call before each stroke must not report
    // anything itself.
    EXPECT_EQ(reported.size(), 4u);
}

// A player without a pad steps the level with the keyboard's arrows, as the
// pad's do, and only while the slider holds the focus.
TEST_F(Widgets, SliderStepsWithTheKeyboardsArrowsWhileFocused) {
    std::vector<float> reported;
    ProgressBar* bar = addSlider(page, pump, reported);
    Widget* holder = addBox(100, 900);
    holder->setLeftFocusWidget(Widget::INVALIDP);
    holder->setRightFocusWidget(Widget::INVALIDP);
    FocusManager::setFocus(holder);
    bar->setPercent(50);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_NEAR(bar->getPercent(), 50, 0.001) << "not focused";
    FocusManager::setFocus(bar);
    struct Case {
        float start;
        KeyCode key;
        float expected;
    };
    const Case cases[] = {{50, KeyCode::KEY_LEFT_ARROW, 40},
                          {50, KeyCode::KEY_RIGHT_ARROW, 60},
                          {95, KeyCode::KEY_RIGHT_ARROW, 100},
                          {5, KeyCode::KEY_LEFT_ARROW, 0}};
    for (const Case& c : cases) {
        bar->setPercent(c.start);
        stroke(c.key);
        EXPECT_NEAR(bar->getPercent(), c.expected, 0.001) << c.start;
    }
    // Only the strokes made with the slider focused appear here. The 50 set in code and the stroke
    // sent while the holder had the focus leave no entry.
    EXPECT_EQ(reported, std::vector<float>({40, 60, 100, 0}));
    EXPECT_EQ(FocusManager::getFocusedWidget(), bar);
}

TEST_F(Widgets, SliderDragClampsAndOnlyTheHandleTakesTouches) {
    ProgressBar* bar = ProgressBar::create();
    // With the anchor in the corner the track starts at x 400, so at 0 percent a touch at (400,
    // 505) lands on the handle.
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(Vec2(400, 500));
    page->addChild(bar);
    float last = -1;
    bar->setOnPercentChanged([&](float percent) { last = percent; });
    pump.frames(1);
    bar->setPercent(0);
    auto* injector = InputInjector::getInstance();
    injector->touchBegan(1, Vec2(400, 505));
    // A finger that took the handle keeps it beyond the track's ends: x 2000 is held to 100 and,
    // further down, x -50 to 0.
    injector->touchMoved(1, Vec2(2000, 505));
    pump.frames(1);
    EXPECT_FLOAT_EQ(last, 100);
    injector->touchMoved(1, Vec2(-50, 505));
    injector->touchEnded(1, Vec2(-50, 505));
    pump.frames(1);
    EXPECT_FLOAT_EQ(last, 0);
    // No percent can be -1, so finding it unchanged after the tap proves that the callback did not
    // run.
    last = -1;
    tap(900, 505); // on the track, away from the handle
    EXPECT_FLOAT_EQ(last, -1);

    // The handle is back at 0, so this drag starts on it as the first one did; only the disabled
    // slide can keep the percent at 0.
    bar->setSlideEnabled(false);
    injector->touchBegan(1, Vec2(400, 505));
    injector->touchMoved(1, Vec2(900, 505));
    injector->touchEnded(1, Vec2(900, 505));
    pump.frames(1);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0);
}

TEST_F(Widgets, ButtonRowSpacesButtonsAndFocusesTheFirst) {
    LayoutButtons* row = LayoutButtons::create();
    row->setContentSize(Size(1200, 0));
    // The height of 0 asked for is replaced by the row's own 128.
    EXPECT_EQ(row->getContentSize().height, 128);
    page->addChild(row);
    for (const char* title : {"A", "B", "C"}) {
        row->addButton(title, [](Ref*) {}, true);
    }
    // Three buttons of 303 take 909 of the 1200, and the remaining 291 is split into four equal
    // gaps of 72.75. The second button starts at 72.75 + 303 + 72.75 = 448.5 and the third 375.75
    // further on, at 824.25.
    const float xs[] = {72.75f, 448.5f, 824.25f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row->getButtons()[i]->getContentSize().width, 303);
        EXPECT_FLOAT_EQ(row->getButtons()[i]->getPositionX(), xs[i]);
    }
    EXPECT_TRUE(row->getButtons()[0]->isFocused());
    EXPECT_FALSE(row->getButtons()[1]->isFocused());
}

TEST_F(Widgets, ColouredButtonTitleFollowsThePressState) {
    ZervaButton* button = ZervaButton::create("button_normal.png", "button_select.png", "",
                                              Widget::TextureResType::PLIST, Color3B::GREEN, Color3B::WHITE);
    button->setTitleText("Go");
    button->setPosition(Vec2(960, 540));
    page->addChild(button);
    pump.frames(1);
    EXPECT_EQ(button->getTitleColor(), Color3B::GREEN);
    // The button is centred on this point. The pressed colour must last until the touch with the
    // same id ends.
    InputInjector::getInstance()->touchBegan(2, Vec2(960, 540));
    pump.frames(1);
    EXPECT_EQ(button->getTitleColor(), Color3B::WHITE);
    InputInjector::getInstance()->touchEnded(2, Vec2(960, 540));
    pump.frames(1);
    EXPECT_EQ(button->getTitleColor(), Color3B::GREEN);
    button->setEnabled(false);
    EXPECT_EQ(button->getTitleColor(), Color3B::GREEN);
}

TEST_F(Widgets, CheckBoxRedrawsAndUpReturnsWhereTheUserCameFrom) {
    Widget* origin = addBox(100, 700, 200, 100);
    // This box lies straight above the item and closer than origin, so a search by distance would
    // choose it when the user goes up.
    Widget* nearer = addBox(800, 550, 200, 100);
    CheckBoxItem* item = CheckBoxItem::create("remember");
    item->setPosition(Vec2(800, 400));
    page->addChild(item);
    bool changed = false;
    item->onCheckChanged = [&](bool on) { changed = on; };
    pump.frames(1);
    (void)nearer;

    item->setChecked(false);
    auto* label = item->getChildByTag(CheckBoxItem::kTagLabel);
    EXPECT_EQ(label->getColor(), Color3B(35, 170, 55));
    // The checked value is false in both calls and only the second argument differs, so the item
    // must redraw even when the value stays the same.
    item->setChecked(false, false);
    EXPECT_EQ(label->getColor(), Color3B(188, 188, 188));

    item->setDownFocusWidget(nullptr);
    // Only the way down is linked by hand. No upward link is set on the item, so the later step up
    // has to rely on where the focus came from.
    origin->setDownFocusWidget(item);
    FocusManager::setFocus(origin);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), item);
    // The item was left unchecked above, so Enter turns it on and the callback receives true.
    stroke(KeyCode::KEY_ENTER);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(changed);
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), origin);
}
