// The friends pages against the local service and its demo data, as
// `scripts/run --local` shows them: the demo player's friend, the service's
// recommendations, and its notices on the message list.
#include <string>

#include "DemoServiceFixture.h"
#include "FriendsTestSupport.h"
#include "2d/CCLabel.h"
#include "chat/ChatFindFriendLayout.h"
#include "chat/ChatFriendGridView.h"
#include "chat/MessageListItemLayout.h"
#include "chat/MessageListLayer.h"
#include "chat/MessageListScene.h"
#include "chat/MyFriendChatScene.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace friends_test {
namespace {

// Drives real scenes and polls with pumpUntil, since answers arrive over later frames. One test
// walks a single friends scene from tab to tab; the other opens the message list, clicks a row and
// then looks into the service's own state to see what showing the notices changed there.
class DemoFriends : public localservice::DemoServiceFixture<FriendsFixture> {};

TEST_F(DemoFriends, TheDemoPlayerSeesHisFriendAnEmptyBlacklistAndOthersRecommended) {
    MyFriendChatScene* scene = openScene(ChatFriendGridView::kFriends);
    ASSERT_NE(scene, nullptr);
    ChatFriendGridView* friends = scene->gridOfTab(ChatFriendGridView::kFriends);
    // Asserting the size first keeps the index on the next line valid: a failed wait leaves the
    // test before the element is read.
    ASSERT_TRUE(pumpUntil([&] { return friends->getFriends().size() == 1u; }));
    EXPECT_EQ(friends->getFriends()[0].id(), 10002);

    // The listener is called directly with its button as the sender, so no touch is simulated. The
    // view behind the tab is fetched after this.
    scene->tabButton(5)->getClickEventListener()(scene->tabButton(5));
    ChatFriendGridView* blacklist = scene->gridOfTab(ChatFriendGridView::kBlackList);
    ASSERT_NE(blacklist, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return blacklist->getEmptyImage()->isVisible(); }));

    scene->tabButton(4)->getClickEventListener()(scene->tabButton(4));
    ChatFindFriendLayout* find = scene->getFindFriendView();
    ASSERT_NE(find, nullptr);
    // Waiting for a non-empty list matters, because the loop below would check nothing and pass on
    // an empty one.
    ASSERT_TRUE(pumpUntil([&] { return !find->getShown().empty(); }));
    for (const ptc::userinfo& shown : find->getShown()) {
        EXPECT_NE(shown.id(), kUser);
        EXPECT_NE(shown.id(), 10002);
    }
    ASSERT_TRUE(settled());
}

TEST_F(DemoFriends, TheMessageListShowsTheServicesNoticesAndMarksThemRead) {
    MessageListScene* scene = MessageListScene::create();
    ASSERT_NE(scene, nullptr);
    director()->pushScene(scene);
    MessageListLayer* page = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return page->getMessages().size() == 3u; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->getPageCount(), 1);
    EXPECT_EQ(page->getTitleText()->getString(), "欢迎来到 Zerva 云游戏");
    // A search limited to position 0 makes this a starts-with check, so the text after the
    // greeting is left open.
    EXPECT_EQ(page->getDetailLabel()->getString().rfind("    欢迎加入！每天登录", 0), 0u);
    click(page->rowAt(1));
    EXPECT_TRUE(page->getActionButton()->isVisible());
    EXPECT_EQ(page->getActionButton()->getTitleText(), "去看看");
    // Both unread notices were shown: the service keeps them read.
    ASSERT_TRUE(pumpUntil([&] {
        // The state is read only inside the callback, and just the sum leaves it. The surrounding
        // wait repeats this until the sum is 0.
        return service.withState([](Json::Value& state) {
            int unread = 0;
            for (const auto& m : state["chat"]["messages"]) unread += m["unread"].asInt();
            return unread;
        }) == 0;
    }));
}

}  // namespace
}  // namespace friends_test
