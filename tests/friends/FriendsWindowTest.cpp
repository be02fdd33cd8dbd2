// The friends scene with its friend grid in a real window (under Xvfb with
// Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include "FriendsTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "chat/ChatFriendGridView.h"
#include "chat/ChatMessageDialog.h"
#include "chat/MyFriendChatScene.h"

namespace friends_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class FriendsWindow : public webapi_test::InWindow<FriendsFixture> {
protected:
    FriendsWindow() : InWindow("friends") {}
};

TEST_F(FriendsWindow, TheFriendsTabShowsTheColumnAndTwoRowsOfFriends) {
    serveList(ChatFriendGridView::kFriends,
              {user(1, "阿明", 3, 0), user(2, "小红", 3, 1), user(3, "老王"), user(4, "大卫")});
    ChatMessageDialog::friendOnlineStatus[1].online = 1;
    MyFriendChatScene* scene = openScene(ChatFriendGridView::kFriends);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(waitForListRequests(ChatFriendGridView::kFriends, 1));
    ASSERT_TRUE(pumpUntil([&] { return scene->gridOfTab(1)->getFriends().size() == 4u; }));
    captureTo(FRIENDS_SCREENSHOT, 3);

    // The grid stands at (525, 112); its first line of rows (613 x 154,
    // centred in cells of 669 x 194) spans y 808 to 962. In each row the
    // avatar is centred at (77, 77), the membership icon stands at (161, 95).
    const Pixel column{17, 19, 24};
    const Pixel rowPanel{30, 33, 39};
    const Pixel avatar{93, 109, 126};
    const Pixel vipIcon{230, 130, 40};
    const Pixel svipIcon{210, 170, 30};
    EXPECT_TRUE(nearColour(at(230, 200), column, 10)) << "the tab column";
    EXPECT_TRUE(nearColour(at(1000, 830), rowPanel, 12)) << "the first friend's row";
    // The default avatar's figure and the marks' letters stand on their
    // grounds, so each is found by its ground's colour around its place.
    const auto near = [&](float x, float y, float reach, const Pixel& colour, int tolerance) {
        int count = 0;
        for (float dy = -reach; dy <= reach; dy += 1.5f) {
            for (float dx = -reach; dx <= reach; dx += 1.5f) count += nearColour(at(x + dx, y + dy), colour, tolerance);
        }
        return count;
    };
    EXPECT_GT(near(630, 885, 40, avatar, 12), 60) << "the default avatar in its circle";
    EXPECT_GT(near(630, 885, 40, {213, 219, 225}, 20), 60) << "the figure on the default avatar";
    EXPECT_GT(near(732, 917, 12, vipIcon, 40), 20) << "the VIP's icon";
    EXPECT_GT(near(732 + 669, 917, 12, svipIcon, 40), 20) << "the SVIP's icon";
    EXPECT_FALSE(nearColour(at(1190, 885), rowPanel, 4)) << "the gap between the columns";
}

}  // namespace
}  // namespace friends_test
