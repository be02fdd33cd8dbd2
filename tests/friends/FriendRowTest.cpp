// The friend row: membership marks, the faith badge and the name beside
// them, the status line, and a row that follows its user's online state.
#include <string>

#include "FriendsTestSupport.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendChatItem.h"
#include "core/Utils.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace friends_test {
namespace {

class FriendRow : public FriendsFixture {
protected:
    // The row is a child of root and is kept alive by it, so callers must not delete it. Each call
    // adds another row; the earlier ones stay in the scene until it is torn down.
    FriendChatItem* shownRow(const ptc::userinfo& record) {
        FriendChatItem* row = FriendChatItem::create();
        root->addChild(row);
        row->setUserInfo(record);
        return row;
    }
};

TEST_F(FriendRow, MembershipDecidesTheMarksTheHeadBackgroundAndTheNameColour) {
    struct Case {
        const char* name;
        int vip;
        int svip;
        bool iconShown;
        const char* icon;
        const char* head;
        float nameX;
        cocos2d::Color4B colour;
    };
    const cocos2d::Color4B yellow(255, 252, 66, 255);
    // The name starts at 161 when no mark shows and 42 further on, at 203, when one does. The
    // background and the name colour follow the same condition, a VIP level above 0.
    const Case cases[] = {
        {"no membership", 0, 0, false, "vip_icon.png", "user_general_headimage_background.png", 161,
         cocos2d::Color4B::WHITE},
        {"VIP", 3, 0, true, "vip_icon.png", "vip_headimage_background.png", 203, yellow},
        {"SVIP", 3, 1, true, "svip_icon.png", "svip_headimage_background.png", 203, yellow},
        // SVIP counts only for a VIP; the icon's picture is set all the same.
        {"SVIP without VIP", 0, 2, false, "svip_icon.png", "user_general_headimage_background.png", 161,
         cocos2d::Color4B::WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FriendChatItem* row = shownRow(user(20001, "阿明", c.vip, c.svip));
        EXPECT_EQ(row->getMembershipIcon()->isVisible(), c.iconShown);
        // The file name is checked for a hidden icon too: with no membership at all it is still
        // the VIP picture.
        EXPECT_EQ(row->getMembershipIcon()->getFileName(), c.icon);
        EXPECT_EQ(row->getHeadBackground()->getFileName(), c.head);
        EXPECT_FLOAT_EQ(row->getNameText()->getPositionX(), c.nameX);
        EXPECT_EQ(row->getNameText()->getTextColor(), c.colour);
        // Records made by user() carry no faith level or icon, so the badge has to stay hidden
        // whatever the membership is.
        EXPECT_FALSE(row->getFaithBadge().icon->isVisible());
    }
}

TEST_F(FriendRow, TheFaithBadgeTakesItsSizeFromTheTableAndPushesTheNameOn) {
    ptc::faith_icon_entity entry;
    entry.set_faith_icon("http://127.0.0.1:1/faith-5.png");
    entry.set_width(40);
    entry.set_height(40);
    // The table is filled before the row gets its record, because the row looks up the badge's
    // size while it is being set.
    FaithIconTable::store({entry});
    ptc::userinfo record = user(20001, "阿明", 3, 0);
    record.set_faith_level(5);
    // The icon's address ties the record to its table entry, so it has to match the stored one
    // exactly.
    record.set_faith_icon(entry.faith_icon());
    FriendChatItem* row = shownRow(record);

    const float iconWidth = row->getMembershipIcon()->getContentSize().width;
    // With a width of 0 the sums below would hold even if the row ignored the membership icon.
    ASSERT_GT(iconWidth, 0);
    // These parts are read again after the second setUserInfo, so the row has to update the same
    // nodes and not replace them.
    const auto& badge = row->getFaithBadge();
    EXPECT_TRUE(badge.icon->isVisible());
    EXPECT_FLOAT_EQ(badge.icon->getPositionX(), 161 + iconWidth + 8);
    EXPECT_EQ(badge.icon->getContentSize(), cocos2d::Size(40, 40));
    EXPECT_TRUE(badge.digits->isVisible());
    EXPECT_EQ(badge.digits->getString(), "5");
    // The digits sit in the middle of the badge: half of 40 by 40 is (20, 20).
    EXPECT_EQ(badge.digits->getPosition(), cocos2d::Vec2(20, 20));
    // Going from left to right: the start at 161, the membership icon, a gap of 8, the badge of
    // 40, and another gap of 8.
    EXPECT_FLOAT_EQ(row->getNameText()->getPositionX(), 161 + iconWidth + 8 + 40 + 8);
    EXPECT_FLOAT_EQ(row->getNameText()->getContentSize().width, 369);

    // An icon the table does not know: the badge shows, its number and the
    // name wait for the picture.
    FaithIconTable::clear();
    record.set_faith_icon("http://127.0.0.1:1/unknown.png");
    row->setUserInfo(record);
    EXPECT_TRUE(badge.icon->isVisible());
    EXPECT_FALSE(badge.digits->isVisible());
    // The name is back where it stands beside the membership icon alone, as if there were no
    // badge.
    EXPECT_FLOAT_EQ(row->getNameText()->getPositionX(), 203);
}

TEST_F(FriendRow, TheStatusLineAndTheNameFollowTheirOrder) {
    struct Case {
        const char* name;
        int id;
        std::string reason;
        std::string game;
        int online;
        std::string remark;
        std::string status;
        std::string shownName;
    };
    // A recommend reason wins over a game status, and a game status over the plain online state.
    // The assistant is known by its id and keeps its own label even with a reason set. A remark
    // name, where there is one, replaces the nickname.
    const Case cases[] = {
        {"recommended", 20001, "共同好友 3", "游戏中", 1, "", "共同好友 3", "阿明"},
        {"in a game", 20001, "", "游戏中", 1, "小明", "游戏中", "小明"},
        {"online", 20001, "", "", 1, "", Utils::getString("friend_is_online"), "阿明"},
        {"offline", 20001, "", "", 0, "", Utils::getString("friend_is_not_online"), "阿明"},
        {"the chat assistant", ChatMessageDialog::kChatAssistantId, "推荐", "", 1, "",
         Utils::getString("chat_assistant_lab"), "阿明"},
    };
    // One row serves all the cases, so anything left from the case before would show: after the
    // remark "小明" the next case has to return to "阿明".
    FriendChatItem* row = shownRow(user(1, "x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::userinfo record = user(c.id, "阿明");
        record.set_recommend_reason(c.reason);
        record.set_gamestatus(c.game);
        record.set_online(c.online);
        record.set_remark_name(c.remark);
        row->setUserInfo(record);
        EXPECT_EQ(row->getStatusText()->getString(), c.status);
        EXPECT_EQ(row->getNameText()->getString(), c.shownName);
    }
}

TEST_F(FriendRow, TheTitleFrameShowsOnlyWithAStillTitleAndTheRowFollowsTheOnlineState) {
    ptc::userinfo record = user(20001, "阿明");
    // An animated title alone must not bring up the frame; the still image added below does.
    record.set_account_title_gif_image("http://127.0.0.1:1/title.gif");
    FriendChatItem* row = shownRow(record);
    EXPECT_FALSE(row->getTitleFrame()->isVisible());
    record.set_account_title_image("http://127.0.0.1:1/title.png");
    row->setUserInfo(record);
    EXPECT_TRUE(row->getTitleFrame()->isVisible());

    // The record itself says nothing about being online, so the new text can come only from this
    // shared table, looked up by the user's id.
    ChatMessageDialog::friendOnlineStatus[20001].online = 1;
    ChatMessageDialog::friendOnlineStatus[20001].gameStatus = "正在玩 拳皇";
    // Custom events reach their listeners before the dispatch returns, so the text can be checked
    // without pumping a frame.
    director()->getEventDispatcher()->dispatchCustomEvent("update_friend_online_status");
    EXPECT_EQ(row->getStatusText()->getString(), "正在玩 拳皇");
}

}  // namespace
}  // namespace friends_test
