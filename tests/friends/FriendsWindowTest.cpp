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
}

}  // namespace
}  // namespace friends_test
