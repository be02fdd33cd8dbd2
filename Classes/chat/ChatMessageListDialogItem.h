#pragma once

#include <functional>
#include <string>

#include "api/records/account.h"
#include "api/records/messages.h"
#include "ui/UILayout.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
class Label;
} // namespace cocos2d

// One message of a conversation: a speech bubble beside the sender's round
// avatar, the user's own on the right, the partner's on the left. It shows a
// text, a voice message (its length and recognised text) or, from the
// partner only, an action card (title, text and tip; a click runs the
// action). Own rows show their send state: the sending animation beside the
// bubble, or the failure mark. A row keys itself by the time flag of its
// send, and turns sent or failed when the messaging glue reports that flag;
// a failed one is sent again by a click.
class AnyImageView;

class ChatMessageListDialogItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1316;
    static constexpr float kMaxLineWidth = 820;

    static ChatMessageListDialogItem* create();
    // A row that makes its parts (bubbles, avatar, labels, marks and their
    // listeners) only when it is to be shown (ensureBuilt), standing at its
    // size meanwhile: `measure`, a row made for nothing else (createMeasure),
    // lays the message out once to find that size. A long conversation or a
    // burst thus makes the parts of the rows in view only.
    static ChatMessageListDialogItem* createDeferred(const ptc::chat_message_entity& record, const ptc::userinfo& sender,
                                                     ChatMessageListDialogItem* measure);
    // A row that only lays messages out for their sizes: it loads no
    // picture and runs no animation.
    static ChatMessageListDialogItem* createMeasure();
    void ensureBuilt();
    bool isBuilt() const { return container != nullptr; }
    // The centred time stamp put before a message that comes more than five
    // minutes after the previous one: the hour and minute for today, the
    // date too for another day (local time). Its tag is the time.
    static cocos2d::ui::Layout* createDateRow(int time);
    static std::string dateRowTitle(int time, int now);
    // Whether a message is a text: its type says "Text", or it names none.
    static bool isTextMessage(const ptc::chat_message_entity& record);

    bool init() override;

    void setData(ptc::chat_message_entity record, ptc::userinfo sender);
    // The time flag of the send that this row shows (ImSystem::makeTimeFlag);
    // rows without one are keyed by their timestamp.
    void setKey(const std::string& flag);
    const std::string& getKey() const { return key; }
    void setAvatarClickListener(std::function<void(cocos2d::Ref*)> handler);
    // What a click on the row (or its key) does while the row shows its
    // send failed: the sender sends it again.
    void setResendListener(std::function<void(ChatMessageListDialogItem*)> handler) { resend = std::move(handler); }

    // The local copy of a voice message's recording: the voice folder and
    // the MD5 of its file id, never the id itself.
    static std::string localVoicePath(const std::string& fileId);
    // The voice message's playing animation, for its length in seconds.
    void startVoiceAnimation();
    // Back to the still voice picture.
    void stopVoiceAnimation(float);
    bool isVoicePlaying() const;
    // A click on a voice message: whatever plays stops; the partner's is
    // marked heard; the local copy plays, or is fetched first.
    void playVoiceMessage();

    const ptc::chat_message_entity& getMessage() const { return message; }
    const ptc::userinfo& getUser() const { return user; }

    // The parts the tests read.
    cocos2d::ui::Layout* getContainer() const { return container; }
    cocos2d::ui::ImageView* getPeerBubble() const { return peerBubble; }
    cocos2d::ui::ImageView* getPeerBubblePressed() const { return peerBubblePressed; }
    cocos2d::ui::ImageView* getOwnBubble() const { return ownBubble; }
    cocos2d::ui::ImageView* getOwnBubblePressed() const { return ownBubblePressed; }
    cocos2d::Label* getTextLabel() const { return textLabel; }
    cocos2d::Label* getSecondLabel() const { return secondLabel; }
    cocos2d::ui::ImageView* getVoiceIcon() const { return voiceIcon; }
    cocos2d::ui::ImageView* getVoiceRedDot() const { return voiceRedDot; }
    cocos2d::Node* getPeerPlayingNode() const { return peerPlayingNode; }
    cocos2d::Node* getOwnPlayingNode() const { return ownPlayingNode; }
    cocos2d::ui::ImageView* getSendFailIcon() const { return sendFailIcon; }
    cocos2d::Node* getSendingNode() const { return sendingNode; }
    cocos2d::ui::Layout* getDivider() const { return divider; }
    cocos2d::ui::Layout* getActionCard() const { return actionCard; }
    cocos2d::ui::Layout* getInviteCard() const { return inviteCard; }
    cocos2d::ui::Text* getInviteGameLabel() const { return inviteGameLabel; }
    cocos2d::ui::Text* getInvitePasswordLabel() const { return invitePasswordLabel; }
    cocos2d::ui::Text* getInviteJoinLabel() const { return inviteJoinLabel; }
    cocos2d::ui::Layout* getInviteSeparator() const { return inviteSeparator; }
    const video_widgets::RoundAvatar& getAvatar() const { return avatar; }

protected:
    friend struct CreateNodeAccess;
    ChatMessageListDialogItem() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    bool isOwn() const { return message.isSelf() == 1; }
    void buildParts();
    void buildBubbles();
    void buildStateMarks();
    void placeAvatar(const cocos2d::Vec2& at);
    void showUserPictures(const ptc::userinfo& record);
    void layOwn();
    void layPeer();
    void layText(bool own);
    void layVoice(bool own);
    void layActionCard();
    // The invitation's card: the game's picture and name, the room's
    // password, and under a line "room" and "click to join". Built anew on
    // every layout, as wide as its longer upper label.
    void buildInviteCard();
    void layInvite(bool own);
    void showSendState();
    void showPressed(bool pressed);
    cocos2d::ui::Layout* useDivider(bool own);
    void runRowClick();
    void onSendStatus(cocos2d::EventCustom* event);
    void onAvatarsCached();
    void listenToVoicePlayback();

    ptc::chat_message_entity message;
    ptc::userinfo user;
    cocos2d::ui::Layout* container = nullptr;
    video_widgets::RoundAvatar avatar;
    cocos2d::ui::ImageView* peerBubble = nullptr;
    cocos2d::ui::ImageView* peerBubblePressed = nullptr;
    cocos2d::ui::ImageView* sendFailIcon = nullptr;
    cocos2d::Node* sendingNode = nullptr;
    cocos2d::ui::ImageView* voiceRedDot = nullptr;
    cocos2d::ui::ImageView* ownBubble = nullptr;
    cocos2d::ui::ImageView* ownBubblePressed = nullptr;
    cocos2d::Label* textLabel = nullptr;
    cocos2d::ui::ImageView* voiceIcon = nullptr;
    cocos2d::Node* peerPlayingNode = nullptr;
    cocos2d::Node* ownPlayingNode = nullptr;
    cocos2d::Label* secondLabel = nullptr;
    // The line under a voice message's length, and the action card: kept so
    // that a second layout reuses them instead of stacking copies.
    cocos2d::ui::Layout* divider = nullptr;
    cocos2d::ui::Layout* actionCard = nullptr;
    cocos2d::ui::Layout* inviteCard = nullptr;
    AnyImageView* inviteGamePic = nullptr;
    cocos2d::ui::Text* inviteGameLabel = nullptr;
    cocos2d::ui::Text* invitePasswordLabel = nullptr;
    cocos2d::ui::Layout* inviteSeparator = nullptr;
    cocos2d::ui::Text* inviteJoinLabel = nullptr;
    std::string key;
    bool keyFromSend = false;
    std::function<void()> rowClick;
    std::function<void(ChatMessageListDialogItem*)> resend;
    // Given before the row was built, set on its avatar as it is.
    std::function<void(cocos2d::Ref*)> avatarClick;
    bool measuring = false;
};
