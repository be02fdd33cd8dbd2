// The special-ninja selection with a complete line-up, in a real window
// (under Xvfb with Mesa's software OpenGL): the picture is written beside
// the test and checked at chosen points.
#include "NinjaTeamTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/NinjaLineUp.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "ui/GridView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

class SpecialNinjaWindow : public webapi_test::InWindow<NinjaTeamFixture> {
protected:
    SpecialNinjaWindow() : InWindow("special ninjas") {}
    void pressCard(SelectSpecialNinjaScene* scene, int index) { pressCardAt(scene->getLineUp().getTable(), index); }
};

TEST_F(SpecialNinjaWindow, AFullLineUpShowsTheMainNinjaHelpersStepsAndTokens) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["info"]["token_num"] = 3;
    answer["info"]["chargepoint"]["one"]["chargepoint_id"] = 9601;
    answer["info"]["chargepoint"]["ten"]["chargepoint_id"] = 9602;
    answer["info"]["ninjas"].append(roleJson(1, 1, 0, 3, skinsOf(1, 1)));
    answer["info"]["ninjas"].append(roleJson(2, 2, 1, 1, skinsOf(2, 1)));
    answer["info"]["ninjas"].append(roleJson(3, 3, 1, 2, skinsOf(3, 1)));
    answer["info"]["ninjas"].append(roleJson(4, 4, 1, 5, skinsOf(4, 2)));
    api.answer("G16", "special_ninja", jsonText(answer));
    auto* scene = SelectSpecialNinjaScene::create(ptc::game_entity(), ptc::ninja_playground_entity());
    director()->pushScene(scene);
    ASSERT_TRUE(pumpUntil([this] { return !callsOf("G16", "special_ninja").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    pressCard(scene, 0);
    pressCard(scene, 0);
    confirmHelperType();
    pressCard(scene, 0);
    confirmHelperType();
    ASSERT_GT(scene->getLineUp().getHelper(2).ninja_id(), 0);
    ASSERT_FALSE(scene->getStartButton()->isDisenable());
    NinjaLineUp& lineUp = scene->getLineUp();
    ASSERT_TRUE(pumpUntil([&] { return lineUp.getDoneStamp()->getNumberOfRunningActions() == 0; }));
    captureTo(SPECIAL_NINJA_SCREENSHOT, 3);

    // The main ninja of level 3 on its blue background, its stars in a
    // column at its left.
    const cocos2d::Vec2 portrait = pointIn(lineUp.getPortraitFrame(), 0.9f, 0.08f);
    EXPECT_TRUE(nearColour(at(portrait.x, portrait.y), Pixel{0x2F, 0x6F, 0xB5}, 20)) << "the level-3 background";
    // Both helpers on the main ninja's level frame.
    for (int helper = 1; helper <= 2; ++helper) {
        SCOPED_TRACE(helper);
        const cocos2d::Vec2 frame = pointIn(lineUp.getHelperFrame(helper), 0.12f, 0.5f);
        EXPECT_TRUE(nearColour(at(frame.x, frame.y), Pixel{0x2F, 0x6F, 0xB5}, 20)) << "the helper's frame";
    }
    // All three steps done (green).
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const cocos2d::Vec2 mark = pointIn(lineUp.getStepIcon(step), 0.5f, 0.5f);
        EXPECT_TRUE(nearColour(at(mark.x, mark.y), Pixel{0x31, 0xED, 0x4D}, 24)) << "step done";
    }
    // The gold token right of the start button's centre, left of its count.
    const float tokenCentre = 1529 + scene->getStartButton()->getContentSize().width / 2 + 20 - 24;
    EXPECT_TRUE(nearColour(at(tokenCentre - 12, 301.5f), Pixel{0xD4, 0xAC, 0x0D}, 24)) << "the token icon";
    EXPECT_EQ("3", scene->getTokenLabel()->getString());
    ASSERT_EQ(3u, lineUp.getStarRow()->getChildrenCount());
    const cocos2d::Vec2 topStar = lineUp.getStarRow()->getChildren().at(2)->convertToWorldSpace(cocos2d::Vec2(20, 20));
    EXPECT_TRUE(nearColour(at(topStar.x, topStar.y), Pixel{0xF1, 0xC4, 0x0F}, 24)) << "the third star";
    // The one ninja of a group the line-up does not hold stays listed, on
    // the helpers' background.
    ASSERT_EQ(1u, lineUp.getListed().size());
}

}  // namespace
}  // namespace ninja_test
