/*
 * Checks the bar of button hints, which keeps two layers of icons, one for the gamepad and one for
 * touch, and shows the one that fits the input mode. A hint is added by key number and may get a
 * cell in both layers, in one or in neither. The tests read the layers' children, sizes and
 * visibility, and click a touch cell to see it act on the focused widget.
 */
#include "UiTestSupport.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"

using namespace cocos2d;

namespace {

class JoystickTipsWidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The chat switch is shared by the whole process and decides whether the hint 1016 is
        // accepted. It is on during these tests and off again after them.
        Utils::setChatDisabled(false);
    }
    void TearDown() override {
        Utils::setChatDisabled(true);
        UiTest::TearDown();
    }
};

TEST_F(JoystickTipsWidgetTest, ChatSwitchedOffDropsTheRbHintAndLayersAddUpTheirCells) {
    Utils::setChatDisabled(true);
    auto* bar = JoystickTipsWidget::create();
    bar->addTip(1004);
    bar->addTip(1005);
    bar->addTip(1016);
    bar->addTip(1234);
    EXPECT_EQ(bar->getName(), JoystickTipsWidget::kNodeName);
    EXPECT_EQ(bar->getGamepadTipsLayer()->getChildrenCount(), 2);
    EXPECT_EQ(bar->getTouchTipsLayer()->getChildrenCount(), 1) << "A has no touch icon of its own";
    EXPECT_TRUE(bar->hasTip(1004));
    EXPECT_FALSE(bar->hasTip(1016));
    EXPECT_FALSE(bar->hasTip(1234));
    // Icons 100 and 110 wide, each cell 50 wider; the touch B icon is 90.
    EXPECT_FLOAT_EQ(bar->getGamepadTipsLayer()->getContentSize().width, 310);
    EXPECT_FLOAT_EQ(bar->getTouchTipsLayer()->getContentSize().width, 140);
    // The bar takes the wider layer, 310 against 140, and the touch layer sits at its middle: 310
    // / 2 = 155 and 75 / 2 = 37.5.
    EXPECT_EQ(bar->getContentSize(), Size(310, 75));
    EXPECT_EQ(bar->getTouchTipsLayer()->getPosition(), Vec2(155, 37.5f)) << "touch icons are centred";
}

TEST_F(JoystickTipsWidgetTest, FacesFollowTheInputModeAlsoAcrossACoveredPage) {
    FocusManager::setInputMode(1);
    auto* bar = JoystickTipsWidget::create();
    bar->addTip(1005);
    page->addChild(bar);
    pump.frames(1);
    EXPECT_TRUE(bar->getGamepadTipsLayer()->isVisible());
    EXPECT_FALSE(bar->getTouchTipsLayer()->isVisible());
    FocusManager::setInputMode(0);
    EXPECT_FALSE(bar->getGamepadTipsLayer()->isVisible());
    EXPECT_TRUE(bar->getTouchTipsLayer()->isVisible());

    Director::getInstance()->pushScene(ZervaVirtualScene::create());
    pump.frames(2);
    // The mode changes while the bar's page is covered. Its layers must be right once the page is
    // back on top, whether or not the bar heard of the change.
    FocusManager::setInputMode(1);
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_TRUE(bar->getGamepadTipsLayer()->isVisible()) << "entered again with the new mode";
    EXPECT_FALSE(bar->getTouchTipsLayer()->isVisible());
}

TEST_F(JoystickTipsWidgetTest, ClickOnACustomAHintActivatesTheFocusedWidgetOutsideGames) {
    int clicks = 0;
    auto* target = addBox(300, 600);
    target->setTouchEnabled(true);
    target->addClickEventListener([&](Ref*) { ++clicks; });
    FocusManager::setFocus(target);
    auto* bar = JoystickTipsWidget::create();
    bar->addTip(1004, "jotstick_b_back.png");
    ASSERT_EQ(bar->getTouchTipsLayer()->getChildrenCount(), 1) << "a custom A icon has a touch cell";
    page->addChild(bar);
    pump.frames(1);
    auto* cell = static_cast<ui::Widget*>(bar->getTouchTipsLayer()->getChildren().at(0));
    cell->getClickEventListener()(cell);
    pump.frames(2);
    EXPECT_EQ(clicks, 1);
    // A cell that could take the focus might draw it away from the widget it is meant to activate.
    EXPECT_FALSE(cell->isFocusEnabled());
}

} // namespace
