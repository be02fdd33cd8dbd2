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

// The helper type choice shows each type's picture on its tile, a disc of
// the type's colour round a white sign, with the chosen tile's mark ticked
// on its corner, not a lone green disc over bare tiles.
TEST_F(NinjaSelectRoleWindow, TheHelperTypeChoiceShowsEachTypesPicture) {
    Json::Value ninjas(Json::arrayValue);
    ninjas.append(roleJson(1, 1, 0, 3, skinsOf(1, 1)));
    serveSelection(ninjas);
    NinjaSelectRoleScene* scene = openSelection();
    ASSERT_NE(scene, nullptr);
    auto* dialog = SelectNinjaHelperTypeDialog::create(scene, recordOf(roleJson(2, 2, 1, 1, skinsOf(2, 1))));
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return dialog->isRunning() && dialog->getContent()->getNumberOfRunningActions() == 0; }));
    captureTo(NINJA_HELPER_TYPE_SCREENSHOT, 3);
    const Pixel colours[] = {{0xC0, 0x39, 0x2B}, {0x2F, 0x6F, 0xB5}, {0x2E, 0x8B, 0x57}};
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        SelectNinjaHelperTypeDialogItem* tile = dialog->getItem(type);
        // The picture stands on the tile above its label, 150 across.
        const cocos2d::Vec2 disc = tile->convertToWorldSpace(cocos2d::Vec2(75, 163));
        EXPECT_TRUE(nearColour(at(disc.x, disc.y), colours[type], 24)) << "the type's disc";
        const cocos2d::Vec2 sign = tile->convertToWorldSpace(cocos2d::Vec2(120, 163));
        EXPECT_TRUE(nearColour(at(sign.x, sign.y), Pixel{0xFF, 0xFF, 0xFF}, 40)) << "the white sign";
    }
    // Inside the mark's white rim: its tick.
    int white = 0;
    for (float fy = 0.3f; fy <= 0.7f; fy += 0.05f) {
        for (float fx = 0.3f; fx <= 0.7f; fx += 0.05f) {
            const cocos2d::Vec2 point = pointIn(dialog->getItem(0)->getSelectedMark(), fx, fy);
            white += nearColour(at(point.x, point.y), Pixel{0xFF, 0xFF, 0xFF}, 60) ? 1 : 0;
        }
    }
    EXPECT_GE(white, 3) << "the chosen mark's tick";
    dialog->dismiss();
    pump.frames(2);
}

}  // namespace
}  // namespace ninja_test
