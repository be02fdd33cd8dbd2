#pragma once

#include <string>

#include "api/records/account.h"
#include "ui/UILayout.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
} // namespace cocos2d

// One square item (119 x 117) of the chat dialog's conversation column: the
// partner's round avatar in its membership frame under his title picture, a
// red unread badge and his online state (offline while the client has no
// messaging link). Without a user (an id of 0 or less)
// it is the contacts entry, which shows the add-friend picture when pressed
// or back to normal. The selected item opens towards the message area: top
// and bottom lines instead of the right edge and the column background.
class ConversationItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 119;
    static constexpr float kHeight = 117;
    static constexpr int kChatAssistantId = 10000;

    static ConversationItem* create();

    bool init() override;

    void setUserInfo(ptc::userinfo record);
    ptc::userinfo getUserInfo() const { return user; }
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    int getFocusArea() const { return focusArea; }

    // The parts tests and the column read.
    cocos2d::ui::ImageView* getColumnBackground() const { return columnBk; }
    cocos2d::ui::ImageView* getSelectBackground() const { return selectBk; }
    cocos2d::ui::ImageView* getAddFriendIcon() const { return addFriendIcon; }
    cocos2d::ui::Button* getUnreadBadge() const { return unreadBadge; }
    cocos2d::ui::ImageView* getStatusIcon() const { return statusIcon; }
    cocos2d::ui::Layout* getEdgeLine() const { return edgeLine; }
    cocos2d::ui::Layout* getTopLine() const { return topLine; }
    cocos2d::ui::Layout* getBottomLine() const { return bottomLine; }
    const video_widgets::RoundAvatar& getAvatar() const { return avatar; }

    // The status picture of a user: playing, watching, online or offline.
    static const char* statusPicture(const ptc::userinfo& record);
    // The cached record of the account with its lobby state from the friend
    // status map (which inserts a default entry for an unknown account).
    static ptc::userinfo withOnlineState(ptc::userinfo record, int accountId);

protected:
    friend struct CreateNodeAccess;
    ConversationItem() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    bool isContactsEntry() const { return user.id() < 1; }
    void showContactsLook();
    void onFocusArea(cocos2d::EventCustom* event);
    void onOtherItemPressed(cocos2d::EventCustom* event);
    void refreshFromCache();
    // The dot for the user's state and the link's; and the user's state
    // from the friend status map, then the dot.
    void showState();
    void refreshState();
    void onNewMessage(cocos2d::EventCustom* event);

    int focusArea = 1;
    bool selected = false;
    ptc::userinfo user;
    cocos2d::ui::ImageView* columnBk = nullptr;
    cocos2d::ui::ImageView* selectBk = nullptr;
    video_widgets::RoundAvatar avatar;
    cocos2d::ui::ImageView* addFriendIcon = nullptr;
    cocos2d::ui::Button* unreadBadge = nullptr;
    cocos2d::ui::ImageView* statusIcon = nullptr;
    cocos2d::ui::Layout* edgeLine = nullptr;
    cocos2d::ui::Layout* bottomLine = nullptr;
    cocos2d::ui::Layout* topLine = nullptr;
    // The dot's picture now: it is loaded again only when it changes.
    std::string shownState;
};
