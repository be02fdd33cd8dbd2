// The role selection with a complete team, and with its first-visit guide,
// in a real window (under Xvfb with Mesa's software OpenGL): the picture is
// written beside the test and checked at chosen points.
#include "NinjaTeamTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/UserProfile.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ui/GridView.h"
#include "ui/UIImageView.h"

namespace ninja_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

class NinjaSelectRoleWindow : public webapi_test::InWindow<NinjaTeamFixture> {
protected:
    NinjaSelectRoleWindow() : InWindow("ninja role selection") {}
    void pressCard(NinjaSelectRoleScene* scene, int index) { pressCardAt(scene->getTable(), index); }
};

TEST_F(NinjaSelectRoleWindow, ACompleteTeamShowsTheMainNinjaHelpersAndAllStepsDone) {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 3, skinsOf(1, 1)));
    ninjas.append(roleJson(2, 2, 1, 1, skinsOf(2, 1)));
    ninjas.append(roleJson(3, 3, 1, 2, skinsOf(3, 1)));
    serveSelection(ninjas);
    NinjaSelectRoleScene* scene = openSelection();
    pressCard(scene, 0);
    pressCard(scene, 0);
    confirmHelperType();
    pressCard(scene, 0);
    confirmHelperType();
    ASSERT_GT(scene->getHelperNinja(2).ninja_id(), 0);
    // The done stamp has flown to its corner.
    ASSERT_TRUE(pumpUntil([&] { return scene->getDoneStamp()->getNumberOfRunningActions() == 0; }));
    captureTo(NINJA_ROLE_SCREENSHOT, 3);

    // The main ninja of level 3 on its blue background.
    const cocos2d::Vec2 portrait = pointIn(scene->getPortraitFrame(), 0.08f, 0.08f);
    EXPECT_TRUE(nearColour(at(portrait.x, portrait.y), Pixel{0x2F, 0x6F, 0xB5}, 20)) << "the level-3 background";
    // Both helpers on the main ninja's level frame, not their own.
    for (int helper = 1; helper <= 2; ++helper) {
        SCOPED_TRACE(helper);
        const cocos2d::Vec2 frame = pointIn(scene->getHelperFrame(helper), 0.12f, 0.5f);
        EXPECT_TRUE(nearColour(at(frame.x, frame.y), Pixel{0x2F, 0x6F, 0xB5}, 20)) << "the helper's frame";
    }
    // The last step's icon is done (green).
    const cocos2d::Vec2 step = pointIn(scene->getStepIcon(3), 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(step.x, step.y), Pixel{0x31, 0xED, 0x4D}, 24)) << "step 3 done";
}

// The first visit: the guide's first picture over the page, and the page
// alone once Escape has left the guide.
TEST_F(NinjaSelectRoleWindow, EscapeLeavesTheGuideForThePageBelow) {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 3, skinsOf(1, 1)));
    ninjas.append(roleJson(2, 2, 1, 1, skinsOf(2, 1)));
    NinjaSelectRoleScene* scene = nullptr;
    FirestEnterSelectNinjaDialog* guide = openGuidedSelection(ninjas, &scene);
    ASSERT_NE(guide, nullptr);
    captureTo(NINJA_GUIDE_SCREENSHOT, 3);
    // The first picture's green edge.
    const cocos2d::Vec2 edge = pointIn(guide->getGuideImage(), 0.002f, 0.5f);
    EXPECT_TRUE(nearColour(at(edge.x, edge.y), Pixel{0x31, 0xED, 0x4D}, 24)) << "the guide's first picture";
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([] { return standing<FirestEnterSelectNinjaDialog>() == nullptr; }));
    captureTo(NINJA_GUIDE_LEFT_SCREENSHOT, 3);
    EXPECT_TRUE(nearColour(at(edge.x, edge.y), Pixel{0x26, 0x1B, 0x26}, 24)) << "the page's dark background";
    EXPECT_EQ(scene, director()->getRunningVirtualScene());
}

}  // namespace
}  // namespace ninja_test
