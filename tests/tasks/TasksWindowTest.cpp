// The task page with a claimable row focused, in a real window (under Xvfb
// with Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include "TaskPageSupport.h"
#include "api_support/ScreenPixels.h"
#include "tasks/TaskItem.h"
#include "tasks/TaskList.h"
#include "tasks/TasksScene.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace help_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

class TasksWindow : public webapi_test::InWindow<TaskPageFixture> {
protected:
    TasksWindow() : InWindow("tasks") {}
};

// The design point at a fraction of the node's box.
TEST_F(TasksWindow, AFocusedClaimableRowShowsItsGreenButtonAndHighlight) {
    Json::Value claimable = taskRecord("1", "2", "每日登录");
    claimable["complete_date"] = "2026-12-27";
    claimable["gain_gold"] = "10";
    claimable["gain_exp"] = "20";
    Json::Value waiting = taskRecord("2", "2", "畅玩 30 分钟");
    waiting["accumulate_value"] = "12";
    waiting["accumulate_goal"] = "30";
    serveTasks({claimable, waiting});
    TasksScene* page = openTasks();
    const auto rows = rowsOf(page->listOf(2));
    ASSERT_EQ(2u, rows.size());
    FocusManager::setFocus(rows[0]->getActionButton());
    page->listOf(2)->forceDoLayout();
    captureTo(TASKS_SCREENSHOT, 3);

    const Pixel pressedButton{30, 142, 62};  // "tasksscene_taskitem_do_press.png"
    cocos2d::ui::Button* button = rows[0]->getActionButton();
    const cocos2d::Vec2 inButton = pointIn(button, 0.06f, 0.5f);
    EXPECT_TRUE(nearColour(at(inButton.x, inButton.y), pressedButton, 20)) << "the focused claim button";

    // The focused row's background is the pressed picture, greener than the
    // row below in its normal picture.
    const cocos2d::Vec2 focusedSpot = pointIn(rows[0]->getButton(), 0.6f, 0.15f);
    const cocos2d::Vec2 normalSpot = pointIn(rows[1]->getButton(), 0.6f, 0.15f);
    const Pixel focused = at(focusedSpot.x, focusedSpot.y);
    const Pixel normal = at(normalSpot.x, normalSpot.y);
    EXPECT_GT(focused[1], normal[1] + 10) << "focused row " << focused[1] << ", normal row " << normal[1];
    EXPECT_TRUE(nearColour(normal, Pixel{43, 47, 58}, 16)) << "the normal row's picture";

    // The second row has no button: its right end shows only the row.
    const cocos2d::Vec2 rightEnd = pointIn(rows[1]->getButton(), 0.98f, 0.2f);
    EXPECT_FALSE(nearColour(at(rightEnd.x, rightEnd.y), pressedButton, 30));
}

}  // namespace
}  // namespace help_test
