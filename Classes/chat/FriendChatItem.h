#pragma once

#include "api/records/account.h"
#include "extension/CCTableView.h"
#include "ui/UILayout.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

// One user of the friend lists: the round avatar in its membership frame
// under the title frame, the membership icon, the faith badge with its
// level, the remark name or nickname, and one status line (why he is
// recommended, his game, online or offline). It keeps itself current when
// the user's cached record or online state changes. The owning list
// handles clicks; a cell keeps its row and refills it when reused.
class GridView;

// The friend lists' two-column grid of `size` with its scroll bar at `barX`,
// added to `owner`, which is its data source and delegate.
GridView* addFriendGrid(cocos2d::ui::Layout* owner, cocos2d::extension::TableViewDataSource* source,
                        cocos2d::extension::TableViewDelegate* delegate, const cocos2d::Size& size, float barX);

// Reloads the grid keeping the user's distance from the top of the list;
// after a further page one line (194) less, so the new rows come into view.
void reloadKeepingPlace(GridView* grid, bool furtherPage);

class FriendChatItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 613;
    static constexpr float kHeight = 154;
    // The tag under which a cell holds its row.
    static constexpr int kCellTag = 1;

    static FriendChatItem* create();
    // The row of a cell the table hands back for reuse, else a new cell
    // (returned through `cell`) holding a new row under kCellTag, centred at
    // `centre`.
    static FriendChatItem* rowForCell(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell*& cell,
                                      const cocos2d::Vec2& centre);
    // The record with its online flag and game status from the friend
    // status map (an unknown id gets an empty entry there).
    static ptc::userinfo withOnlineState(ptc::userinfo user);
    // Asks the lobby (online, playing) and the messaging service about these
    // accounts; both answers land in the status map and come back as
    // "update_friend_online_status".
    static void askOnlineStates(const std::vector<ptc::userinfo>& users);

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    // Fills every part from the record; `online` and `gamestatus` come from
    // the friend status map.
    void setUserInfo(ptc::userinfo user);
    // The row's pictures in grey, now and whenever the avatar changes; a
    // reused row stays grey.
    void setGray();

    const ptc::userinfo& getUserInfo() const { return user; }
    cocos2d::ui::ImageView* getHeadBackground() const { return avatar.frame; }
    cocos2d::ui::ImageView* getMembershipIcon() const { return membershipIcon; }
    const video_widgets::FaithBadge& getFaithBadge() const { return faith; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::Text* getStatusText() const { return status; }
    AnyImageView* getTitleFrame() const { return avatar.titleFrame; }
    AnyImageView* getAvatar() const { return avatar.avatar; }
    bool isGray() const { return gray; }

private:
    friend struct CreateNodeAccess;
    FriendChatItem() = default;

    // The name after the badge once the badge has its size.
    void placeNameAfterBadge();
    void refreshOnlineState();
    void refreshFromCache();

    ptc::userinfo user;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* membershipIcon = nullptr;
    video_widgets::FaithBadge faith;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Text* status = nullptr;
    video_widgets::RoundAvatar avatar;
    bool gray = false;
};
