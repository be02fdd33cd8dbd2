// The multi-player invitation list in a real window (run under Xvfb with
// Mesa's software OpenGL): the accounts' tab as the user opens it, the
// picture written beside the suite and checked at chosen points.
#include "LanPlayTestSupport.h"
#include "2d/CCLabelAtlas.h"
#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "profile/GameLanPlayListItem.h"
#include "profile/GameLanPlayListScene.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace lan_play_test {
namespace {

using webapi_test::nearColour;

class LanPlayListWindow : public webapi_test::InWindow<LanPlayFixture> {
protected:
    LanPlayListWindow() : InWindow("multi-player invitation list") {}
};

TEST_F(LanPlayListWindow, TheAccountsTabShowsTheRowsWithTheirMarks) {
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    click(list->widgets().listTab);
    GameLanPlayListItem* star = rowOf(list, kStar);
    GameLanPlayListItem* sunset = rowOf(list, kSunset);
    GameLanPlayListItem* friendRow = rowOf(list, kFriend);
    ASSERT_TRUE(star && sunset && friendRow);
    // The faith icons have come, so the names stand where they stay.
    ASSERT_TRUE(pumpUntil([&] {
        return star->widgets().faithLevel->isVisible() && sunset->widgets().faithLevel->isVisible();
    }));
    captureTo(LAN_PLAY_SCREENSHOT, 3);

    const WorldFrame svip = NodeUtils::getWorldFrame(star->widgets().vipIcon);
    // The marks' grounds above their letters.
    EXPECT_TRUE(nearColour(at(svip.centerX, svip.top - 4), {0xD4, 0xAC, 0x0D}, 20)) << "the SVIP mark";
    const WorldFrame vip = NodeUtils::getWorldFrame(sunset->widgets().vipIcon);
    EXPECT_TRUE(nearColour(at(vip.centerX, vip.top - 4), {0xE6, 0x7E, 0x22}, 20)) << "the VIP mark";
    // A plain row has no mark where the VIP rows have theirs.
    const cocos2d::Vec2 inRow = star->convertToNodeSpace(cocos2d::Vec2(svip.centerX, svip.centerY));
    const cocos2d::Vec2 plain = friendRow->convertToWorldSpace(inRow);
    EXPECT_FALSE(nearColour(at(plain.x, plain.y), {0xD4, 0xAC, 0x0D}, 40)) << "no mark on a plain row";
    // The faith icon of level 3 stands right of the SVIP mark.
    const WorldFrame faith = NodeUtils::getWorldFrame(star->widgets().faithIcon);
    EXPECT_GT(faith.left, svip.right);
    EXPECT_GT(NodeUtils::getWorldFrame(star->widgets().nickname).left, faith.right);
    // The header stands on the left column, not under it.
    const WorldFrame back = NodeUtils::getWorldFrame(list->widgets().backIcon);
    EXPECT_TRUE(nearColour(at(back.centerX, back.centerY), {0x3A, 0x40, 0x4C}, 20)) << "the back icon";
    // The empty view stays away while there are accounts.
    EXPECT_FALSE(list->widgets().emptyImage->isVisible());
}

}  // namespace
}  // namespace lan_play_test
