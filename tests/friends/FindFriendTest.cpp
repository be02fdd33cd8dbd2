// The find-friends page of the friends scene: the recommendations it opens
// on, a search typed into its field, an empty search and one that finds
// nobody, which says so over whatever it recommends.
#include <string>

#include "FriendsTestSupport.h"
#include "chat/ChatFindFriendLayout.h"
#include "chat/ChatMessageDialog.h"
#include "chat/MyFriendChatScene.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace friends_test {
namespace {

class FindFriend : public FriendsFixture {
protected:
    ChatFindFriendLayout* openPage() {
        MyFriendChatScene* scene = openScene(MyFriendChatScene::kAddFriendTab);
        if (!scene || !waitForCalls("Friend", "get_recommend_friends", 1)) return nullptr;
        return scene->getFindFriendView();
    }
    void searchFor(ChatFindFriendLayout* page, const std::string& text) {
        page->getSearchInput()->setString(text);
        click(page->getSearchButton());
    }
};

TEST_F(FindFriend, OpensOnTheRecommendationsAndSearchesTheTextAsOneValue) {
    serveRecommended({user(50001, "推荐一"), user(50002, "推荐二")});
    ChatFindFriendLayout* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getShown().size(), 2u);
    EXPECT_TRUE(page->getCaption()->isVisible());
    EXPECT_EQ(page->getCaption()->getString(), Utils::getString("chat_recomment_friend_lab"));

    serveSearch({user(50010, "a&b=c+d"), user(50011, "另一个")});
    const std::string typed = "a&b=c+d 1";
    searchFor(page, typed);
    ASSERT_TRUE(waitForCalls("Friend", "search", 1));
    EXPECT_EQ(callsOf("Friend", "search")[0].param("target"), typed);
    ASSERT_EQ(page->getShown().size(), 2u);
    EXPECT_EQ(page->getShown()[0].id(), 50010);
    EXPECT_EQ(page->getCaption()->getString(), Utils::getString("chat_search_result_lab"));
    // The found users are kept for the chat rows.
    EXPECT_TRUE(pumpUntil([] { return ChatMessageDialog::loadCachedUserInfo(50011).id() == 50011; }));
}

TEST_F(FindFriend, AnEmptySearchAsksNothingAndOneWithoutResultsBringsTheRecommendationsBack) {
    serveRecommended({user(50001, "推荐一")});
    ChatFindFriendLayout* page = openPage();
    ASSERT_NE(page, nullptr);

    searchFor(page, "");
    pump.frames(2);
    EXPECT_EQ(toasts().back(), Utils::getString("chat_search_str_empty_tips"));
    EXPECT_TRUE(callsOf("Friend", "search").empty());
    clearToasts();

    searchFor(page, "nobody");
    ASSERT_TRUE(waitForCalls("Friend", "search", 1));
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), Utils::getString("chat_search_empty_tips"));
    ASSERT_EQ(page->getShown().size(), 1u);
    EXPECT_EQ(page->getShown()[0].id(), 50001);
    // The line over the recommendations says the search found nobody; the
    // toast alone passes and leaves them looking like the result.
    EXPECT_TRUE(page->getCaption()->isVisible());
    EXPECT_EQ(page->getCaption()->getString(), "没有找到这个玩家，为你推荐以下好友");
    // Choosing the tab again opens on the plain recommendations.
    page->showUsers({});
    EXPECT_EQ(page->getCaption()->getString(), Utils::getString("chat_recomment_friend_lab"));
}

TEST_F(FindFriend, ASearchThatFindsNobodySaysSoWithoutRecommendationsToo) {
    ChatFindFriendLayout* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getCaption()->isVisible());
    serveSearch({});
    searchFor(page, "nobody");
    ASSERT_TRUE(waitForCalls("Friend", "search", 1));
    ASSERT_TRUE(pumpUntil([&] { return page->getCaption()->isVisible(); }));
    EXPECT_EQ(page->getCaption()->getString(), Utils::getString("chat_search_empty_tips"));
    EXPECT_TRUE(page->getShown().empty());
}

TEST_F(FindFriend, WithoutRecommendationsTheGridIsEmptyAndTheCaptionHidden) {
    ChatFindFriendLayout* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getShown().empty());
    EXPECT_FALSE(page->getCaption()->isVisible());
}

}  // namespace
}  // namespace friends_test
