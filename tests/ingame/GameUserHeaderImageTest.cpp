// The round head of a seat: which frame, avatar and title picture an
// occupied seat shows by membership and URLs, the invitation of a free
// seat, and the arrow under it following touch and focus.
#include "UiTestSupport.h"

#include "2d/CCClippingNode.h"
#include "base/CCInputInjector.h"
#include "ingame/GameUserHeaderImage.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Builds a slot from the fields the head's look depends on; the nickname keeps its default. A
// negative position or account makes a free seat, and empty strings mean that there is no picture
// to fetch.
GamePlayerSlot seat(int position, int account, int vip, int svip, const char* avatar, const char* title) {
    GamePlayerSlot slot;
    slot.position = position;
    slot.accountId = account;
    slot.vipLevel = vip;
    slot.svipLevel = svip;
    slot.avatar = avatar;
    slot.titleImage = title;
    return slot;
}

// The direct children of exactly that class (not a subclass).
template <class T>
std::vector<T*> exactly(cocos2d::Node* parent) {
    std::vector<T*> found;
    for (cocos2d::Node* child : parent->getChildren()) {
        // typeid on the dereferenced child gives its real class, so the static_cast is right when
        // the two match. A dynamic_cast would also accept subclasses, and the counts of plain
        // frames could then take in other views.
        if (typeid(*child) == typeid(T)) found.push_back(static_cast<T*>(child));
    }
    return found;
}

// The avatar is looked for inside the clipping node, while the title picture is a direct child of
// the head, so the two image views cannot be mixed up. Null means there is no avatar, as on a free
// seat.
AnyImageView* avatarOf(GameUserHeaderImage* head) {
    for (auto* clip : exactly<cocos2d::ClippingNode>(head)) {
        for (auto* view : exactly<AnyImageView>(clip)) return view;
    }
    return nullptr;
}

// A head without an arrow and a head with a hidden one both give false.
bool arrowShown(GameUserHeaderImage* head) {
    cocos2d::Node* arrow = head->getChildByTag(GameUserHeaderImage::kArrowTag);
    return arrow && arrow->isVisible();
}

class GameUserHeaderImageTest : public UiTest {};

TEST_F(GameUserHeaderImageTest, OccupiedSeatShowsMembershipFrameAvatarAndTitlePicture) {
    const char* kAvatar = "http://127.0.0.1:9/avatar.png";
    const char* kTitle = "http://127.0.0.1:9/title.png";
    struct Case {
        const char* name;
        GamePlayerSlot slot;
        const char* frame;
        bool avatarLoads;  // false: the local "no avatar" picture
        bool titleLoads;
    };
    // The frame goes by which level is above zero, with svip asked first: 3 and 2 together give
    // the svip frame, 1 and 0 the vip frame. Both 0 and -1 fall to the plain frame.
    const Case cases[] = {
        {"svip and vip: svip wins", seat(0, 11, 3, 2, kAvatar, kTitle), "svip_headimage_background.png", true, true},
        {"vip only", seat(1, 12, 1, 0, kAvatar, ""), "vip_headimage_background.png", true, false},
        {"no membership", seat(2, 13, 0, 0, "", ""), "user_general_headimage_background.png", false, false},
        {"unknown membership (-1)", seat(3, 14, -1, -1, "", kTitle), "user_general_headimage_background.png",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept off the stage: the views record what they would fetch
        // without starting a download.
        GameUserHeaderImage* head = GameUserHeaderImage::create(c.slot);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->getContentSize(), cocos2d::Size(75, 75));
        EXPECT_EQ(head->getAnchorPoint(), cocos2d::Vec2::ZERO);
        const auto frames = exactly<cocos2d::ui::ImageView>(head);
        ASSERT_EQ(frames.size(), 1u) << "one frame, no invitation";
        EXPECT_EQ(frames[0]->getFileName(), c.frame);
        AnyImageView* avatar = avatarOf(head);
        ASSERT_NE(avatar, nullptr) << "the avatar sits inside the round clip";
        if (c.avatarLoads) {
            // Looks for the file name within the URL, so the view is free to request a longer
            // address than the one in the slot.
            EXPECT_NE(avatar->getRequestUrl().find("avatar.png"), std::string::npos);
        } else {
            EXPECT_TRUE(avatar->getRequestUrl().empty());
            EXPECT_EQ(avatar->getFileName(), "image/game_player_info_null.png");
        }
        const auto titles = exactly<AnyImageView>(head);
        // The title view is there even when its URL is empty; the cases differ in whether it
        // requests anything.
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0]->getContentSize(), cocos2d::Size(78, 78));
        EXPECT_EQ(titles[0]->getRequestUrl().empty(), !c.titleLoads) << "an empty title URL requests nothing";
        EXPECT_FALSE(arrowShown(head));
    }
}

TEST_F(GameUserHeaderImageTest, FreeSeatShowsOnlyTheInvitation) {
    // Either value alone makes the seat free: the second slot has a position but no account, the
    // third an account but no position. The second also carries levels and URLs, which must not
    // bring up a frame, an avatar or a title.
    for (const GamePlayerSlot& slot : {seat(-1, -1, 0, 0, "", ""), seat(2, -1, 5, 5, "x", "y"),
                                       seat(-1, 20, 0, 0, "", "")}) {
        GameUserHeaderImage* head = GameUserHeaderImage::create(slot);
        ASSERT_NE(head, nullptr);
        const auto images = exactly<cocos2d::ui::ImageView>(head);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0]->getFileName(), "image/game_player_info_invite_icon.png");
        EXPECT_EQ(avatarOf(head), nullptr);
        EXPECT_TRUE(exactly<AnyImageView>(head).empty());
        EXPECT_TRUE(head->isTouchEnabled());
        EXPECT_TRUE(head->isFocusEnabled());
    }
}

TEST_F(GameUserHeaderImageTest, ArrowFollowsTouchAndFocus) {
    GameUserHeaderImage* free = GameUserHeaderImage::create(seat(-1, -1, 0, 0, "", ""));
    GameUserHeaderImage* taken = GameUserHeaderImage::create(seat(0, 11, 0, 0, "", ""));
    free->setPosition(cocos2d::Vec2(400, 500));
    taken->setPosition(cocos2d::Vec2(700, 500));
    // Touch and focus need heads that are on stage, so here, unlike in the tests above, they are
    // added to the page.
    page->addChild(free);
    page->addChild(taken);
    int clicks = 0;
    free->addClickEventListener([&](cocos2d::Ref*) { ++clicks; });
    pump.frames(1);

    // Gamepad focus first (the program starts in the gamepad's input mode), then a finger.
    FocusManager::setFocus(taken);
    pump.frames(1);
    EXPECT_TRUE(arrowShown(taken)) << "focused with the gamepad";
    FocusManager::setFocus(free);
    pump.frames(1);
    EXPECT_FALSE(arrowShown(taken)) << "focus moved away";
    EXPECT_TRUE(arrowShown(free));
    // The focus goes back to the other head first, so that the arrow seen next on the free seat
    // can come from the touch alone.
    FocusManager::setFocus(taken);
    pump.frames(1);
    auto* input = cocos2d::InputInjector::getInstance();
    // The head is 75 x 75 with its anchor at the lower left corner, so its centre is 400 + 37.5 by
    // 500 + 37.5.
    const cocos2d::Vec2 centre(437.5f, 537.5f);
    input->touchBegan(1, centre);
    pump.frames(1);
    EXPECT_TRUE(arrowShown(free)) << "pressed";
    input->touchEnded(1, centre);
    pump.frames(1);
    EXPECT_FALSE(arrowShown(free)) << "released";
    EXPECT_EQ(clicks, 1) << "a free seat takes the click too";
}

TEST_F(GameUserHeaderImageTest, LaterChangesOfTheCallersSlotDoNotReachTheHead) {
    GamePlayerSlot slot = seat(0, 11, 0, 0, "", "");
    GameUserHeaderImage* head = GameUserHeaderImage::create(slot);
    // The head has to work on its own copy of the slot: an account of -1 would turn the seat into
    // a free one if the change came through.
    slot.accountId = -1;
    slot.nickname = "changed";
    EXPECT_EQ(head->getSlot().accountId, 11);
    EXPECT_TRUE(head->getSlot().nickname.empty());
}

} // namespace
