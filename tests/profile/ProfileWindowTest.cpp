// Another player's profile page in a real window (run under Xvfb with Mesa's
// software OpenGL): the picture is written beside the suite and checked at
// chosen points.
#include <string>

#include "ProfileTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "profile/FollowDialog.h"
#include "profile/PicAndName.h"
#include "profile/SkinManagement.h"
#include "profile/TitleColorButton.h"
#include "ui/AnyImageView.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "profile/UserProfileScene.h"
#include "ui/UIText.h"

namespace {

using namespace profile_test;
using webapi_test::nearColour;

class ProfileWindow : public webapi_test::InWindow<ProfileFixture> {
protected:
    ProfileWindow() : InWindow("profile") {}
    void capture(const std::string& name) { captureTo(std::string(PROFILE_SCREENSHOT_DIR) + "/" + name); }
};

TEST_F(ProfileWindow, AnotherPlayersPageShowsHisNameAndTheRelationButtons) {
    relate(true, true, false);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_chat"));
    // The demo friend's first recent game shows its banner once it is in.
    ASSERT_FALSE(page->getRecentGameItems().empty());
    PicAndName* game = page->getRecentGameItems().front();
    ASSERT_EQ(game->getType(), PicAndName::kGame);
    AnyImageView* picture = game->getPicture();
    ASSERT_TRUE(pumpUntil([&] { return picture->getFileName() != AnyImageView::kDefaultImage; }));
    pump.frames(3);
    capture("profile-page.png");

    const WorldFrame tile = NodeUtils::getWorldFrame(game);
    EXPECT_TRUE(nearColour(at(tile.left + 12, tile.top - 12), {191, 171, 118}, 30)) << "the game's banner";
    EXPECT_EQ(page->getVideoItems().back()->getType(), PicAndName::kNoVideo) << "one video, two empty slots";

    const WorldFrame primary = NodeUtils::getWorldFrame(page->getPrimaryButton());
    EXPECT_TRUE(nearColour(at(primary.left + 20, primary.centerY), {30, 142, 62}, 30)) << "the focused button's face";
    const WorldFrame more = NodeUtils::getWorldFrame(page->getMoreButton());
    EXPECT_TRUE(nearColour(at(more.left + 20, more.centerY), {43, 47, 58}, 20)) << "the other button's face";
    // The card's border on the left edge of the basic block, at mid height.
    const WorldFrame card = NodeUtils::getWorldFrame(page->getPrimaryButton()->getParent());
    EXPECT_TRUE(nearColour(at(card.left + 1, card.centerY), {58, 64, 76}, 30)) << "the card's frame";
    EXPECT_EQ(page->getPageTitle()->getString(), "小伙伴");
}

// The follow with the messaging link down: the chat on the friend, opened
// from the page, shows the greeting that did not go in the user's own
// green bubble, with the red mark left of it.
TEST_F(ProfileWindow, TheChatShowsAFollowsGreetingThatDidNotGoWithItsRedMark) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, chat_test::kDemoToken));
    cacheUser(serviceUser(kFriend));
    cacheUser(serviceUser(kDemoPlayer));
    relate(false, false, false);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(cutMessaging());
    webapi_test::touchCentre(pump, page->getPrimaryButton());
    pump.frames(2);
    auto* follow = shown<FollowDialog>();
    ASSERT_NE(follow, nullptr);
    webapi_test::touchCentre(pump, follow->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return page->getRelation() == 1; }));
    webapi_test::touchCentre(pump, page->getPrimaryButton());
    ChatMessageDialog* chat = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        chat = shown<ChatMessageDialog>();
        return chat && !chat->isReadingPage();
    }));
    ChatMessageListDialogItem* greeting = failedRow(chat, Utils::getString("userprofile_i_follow_you"));
    ASSERT_NE(greeting, nullptr);
    // The toasts said their words; the picture is of the chat alone.
    ToastManager::destroyInstance();
    for (Toast* toast : chat_test::descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
        toast->removeFromParent();
    }
    capture("profile-greeting-kept.png");

    const WorldFrame mark = NodeUtils::getWorldFrame(greeting->getSendFailIcon());
    EXPECT_TRUE(nearColour(at(mark.centerX, mark.centerY), {231, 76, 60})) << "the red failure mark";
    const WorldFrame bubble = NodeUtils::getWorldFrame(greeting->getOwnBubble());
    EXPECT_LT(mark.right, bubble.left) << "left of the bubble";
    EXPECT_TRUE(nearColour(at(bubble.left + 12, bubble.centerY), {30, 142, 62})) << "the own green bubble";
}

TEST_F(ProfileWindow, AnotherPlayersPageInTheNightSkin) {
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    // The service's night skin: its sheet has a background and the buttons.
    ptc::skin night;
    night.set_skin_id("night");
    night.set_pic_url(service.mediaUrl() + "/pictures/userinfo/skin_night.png");
    night.set_plist_url(service.mediaUrl() + "/skins/night.plist");
    night.mutable_color().set_scene_title("FFD700");
    night.mutable_color().set_btn_normal("FFD700");
    page->applySkin(night);
    ASSERT_TRUE(pumpUntil([&] { return page->getCurrentSkin().skin_id() == "night"; }));
    ASSERT_TRUE(settle());
    pump.frames(3);
    capture("profile-page-night.png");

    EXPECT_TRUE(nearColour(at(960, 30), {27, 42, 74}, 20)) << "the skin's background below the blocks";
    // The buttons wear the sheet's faces and the skin's title colour.
    const WorldFrame more = NodeUtils::getWorldFrame(page->getMoreButton());
    EXPECT_FALSE(nearColour(at(more.left + 20, more.centerY), {43, 47, 58}, 4)) << "not the built-in face";
    EXPECT_EQ(page->getMoreButton()->getNormalFileName(), "skin_normal.png");
    EXPECT_EQ(page->getMoreButton()->getNormalTitleColor(), cocos2d::Color3B(255, 215, 0));
    page->applySkin(UserProfileScene::defaultSkin());
}

}  // namespace
