#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "api/records/messages.h"
#include "base/CCRefPtr.h"
#include "core/ChatStore.h"
#include "core/LivenessToken.h"
#include "math/Vec2.h"
#include "ui/Dialog.h"
#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"
#include "voice/GCloudVoice.h"

namespace cocos2d {
class EventCustom;
} // namespace cocos2d

namespace Tarnix {
struct GlsRoomRecord;
struct GlsRunningGames;
} // namespace Tarnix

class ChatMessageListDialogItem;
class ConversationItem;
struct RelationTabs;
class TextInput;

// The one-to-one chat window, shown over whatever screen runs. On the left a
// narrow column: the contacts entry, then one item per conversation partner.
// On the right either the contacts panel (while the contacts entry is
// selected) or the shown conversation: its header with the partner's name
// and state, the message list and the input bar. A click on a column item
// switches at once; a keyboard or gamepad focus resting half a second on one
// switches too. Texts are sent through the messaging glue and shown at once
// in their sending state; the glue's answer turns each row sent or failed.
//
// Voice messages (ChatVoiceMessages.cpp): while the user holds the talk
// button (or the gamepad's A) the voice engine records; letting go uploads
// the recording, has the service turn it into text and sends both. Sliding
// far above the button and letting go there, or B, throws it away. While
// on screen the dialog is the engine's notification target and polls it
// every frame.
class ChatMessageDialog : public Dialog, public gcloud_voice::IGCloudVoiceNotify {
public:
    static constexpr int kChatAssistantId = 10000;
    // Rows of a conversation shown at most; older messages stay in the store.
    static constexpr int kShownMessages = 50;
    // A date row comes before a message more than this after the last one.
    static constexpr int kDateRowGap = 300;
    // Message rows the list holds at most: past them the oldest go as new
    // ones come, and scrolling up reads older ones back, a page of
    // kShownMessages at a time (the store's held messages and the
    // database's together), letting go of the newest rows instead, which
    // scrolling down reads again.
    static constexpr int kWindowMessages = 2 * kShownMessages;
    // Items the column holds at first, and as many more each time the
    // focus or a scroll comes within kColumnRowsAhead of its last one: the
    // partners of a busy account are thousands, and seven show at once.
    static constexpr size_t kColumnRows = 30;
    static constexpr size_t kColumnRowsAhead = 3;

    static ChatMessageDialog* create(cocos2d::Node* parent);
    // Opened from a running game: the invitation to its room.
    static ChatMessageDialog* create(cocos2d::Node* parent, ptc::chat_message_entity message);
    // Opens the conversation with that user (a new one when there is none).
    static ChatMessageDialog* create(cocos2d::Node* parent, ptc::userinfo user);

    // The process-wide chat stores (core/ChatStore.h), under the names the
    // chat pages use.
    static std::vector<ptc::userinfo>& chatPartners;
    static std::map<int, std::vector<ptc::chat_message_entity>>& chatMessages;
    static std::vector<ptc::chat_message_entity>& receivedMessageBatch;
    static std::map<int, FriendOnlineStatus>& friendOnlineStatus;
    static std::map<std::string, FriendOnlineStatus>& onlineStatusRequests;
    static std::vector<std::string>& commonSentences;

    // The user records kept for the chat rows (ChatStore's).
    static void cacheUserInfo(const ptc::userinfo& record);
    static ptc::userinfo loadCachedUserInfo(int accountId);
    static ptc::userinfo getCachedUserInfo(int accountId) { return loadCachedUserInfo(accountId); }

    // The chat-ban notice with its appeal button, over the director's scene.
    static void showChatBanTip();

    ~ChatMessageDialog() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void openConversation(ptc::userinfo user);
    // Shows the column index asked for by a click or a resting focus.
    void updateConversation(float);
    void refreshConversationColumn();
    void refreshMessageList();
    void sendTextMessage(std::string text);
    void scrollMessageListToBottom();
    // Fetches the service's quick phrases until an answer brings some.
    void requestCommonSentences();
    // The focus entered the input bar.
    void onInputBarFocus();

    // What tests and the neighbouring panels read.
    int getShownIndex() const { return m_shownIndex; }
    int getSelectedIndex() const { return m_selectedIndex; }
    int getPeerId() const { return m_peerId; }
    const std::vector<ptc::userinfo>& getConversations() const { return m_conversations; }
    cocos2d::ui::ListView* getColumn() const { return m_avatarList; }
    cocos2d::ui::ListView* getMessageList() const { return m_messageList; }
    ConversationItem* getColumnItem(int index) const;
    cocos2d::ui::Widget* getCurrentItem() const { return m_currentItem; }
    cocos2d::ui::Widget* getContactsEntry() const { return m_contactsEntry; }
    cocos2d::Node* getContactsPanel() const { return m_contactsPanel; }
    RelationTabs* getContactTabs() const { return m_contactTabs.get(); }
    cocos2d::ui::Layout* getInputBar() const { return m_inputBar; }
    cocos2d::ui::ImageView* getInputBarBackground() const { return m_inputBarBk; }
    cocos2d::ui::ImageView* getColumnFill() const { return m_columnFillBk; }
    cocos2d::ui::Layout* getColumnFillLine() const { return m_columnFillLine; }
    TextInput* getTextInput() const { return m_textInput; }
    cocos2d::ui::Button* getSendButton() const { return m_sendButton; }
    cocos2d::ui::Button* getMoreButton() const { return m_moreButton; }
    cocos2d::ui::Button* getVoiceModeButton() const { return m_voiceModeButton; }
    cocos2d::ui::Button* getTextModeButton() const { return m_textModeButton; }
    cocos2d::ui::Button* getHoldToTalkButton() const { return m_holdToTalkButton; }
    cocos2d::ui::Text* getPeerNameLabel() const { return m_peerNameLabel; }
    cocos2d::ui::Text* getPeerStatusLabel() const { return m_peerStatusLabel; }
    cocos2d::ui::Layout* getHeaderLine() const { return m_headerLine; }
    const ptc::chat_message_entity& getInviteMessage() const { return m_inviteMessage; }
    // Whether the list ends with the conversation's newest message (rows
    // let go of by scrolling up come back a page at a time as the user
    // scrolls down).
    bool isShowingNewest() const { return m_atNewest; }
    // Which page of the conversation is read: before the first row, after
    // the last, or the newest (to show what the database holds besides
    // what the store does).
    enum class PageSide { Older, Newer, Newest };
    // A page of the conversation is on its way from the database.
    bool isReadingPage() const { return m_readingPage; }
    const ptc::chat_message_entity& getJoinInvite() const { return m_joinInvite; }

    // Actions on the partner (ChatContactActions.cpp). The more-actions
    // menu's entry keys for a relation, after the room entry when asked.
    static std::vector<std::string> moreActionKeys(int relation, bool roomEntry);
    void showMoreActions(cocos2d::Ref* sender);
    void onChangeRelation(cocos2d::EventCustom* event);
    void onRelationChangeResult(int code, const std::string& body, ptc::ReportRelationChange::response* response,
                                const std::vector<int>& change);
    void onRelationUpdated(cocos2d::EventCustom* event);
    // A message's avatar: the user's profile page, asked first in a game.
    void openUserProfile(const ptc::userinfo& user);
    void showInGameCard(cocos2d::EventCustom* event);

    // Room invitations (ChatRoomInvitation.cpp). The user asked to invite
    // the partner into the room of the running game: a question first.
    void confirmRoomInvitation(cocos2d::EventCustom* event);
    // Sends the invitation template, with its text, to the partner.
    void sendRoomInvitation();
    // A received invitation was clicked: without a game the lobby is asked
    // for its room at once, in a game the game scene decides first.
    void onJoinInviteRequested(cocos2d::EventCustom* event);
    void onJoinInviteInGame(cocos2d::EventCustom* event);
    // The lobby's answer about a room: the template's password, or the
    // start of a join of the invited room.
    void onLobbyRoomInfo(cocos2d::EventCustom* event);
    // Once no game runs: asks for the account's queue and battles.
    void joinInvitedRoom();
    void onRunningGamesForJoin(const Tarnix::GlsRunningGames* games, const Tarnix::GlsRoomRecord& room);
    // The pre-start chain of a room join; the game scene opens at its end.
    void startRoomJoin(Tarnix::GlsRoomRecord room);

    // Voice messages.
    static constexpr int kRecordLimitSeconds = 59;
    // Above the talk button's top edge by more than this, letting go cancels.
    static constexpr float kCancelRise = 90;
    void startVoiceRecording();
    void cancelVoiceRecording();
    void finishVoiceRecording();
    void onVoiceRecordTimeout(float);
    void sendVoiceMessage(std::string text, std::string fileId);
    void showVoiceStatus(bool show);
    void stepVoiceLevel(float);
    void showSendingShade();
    void hideSendingShade();
    // The steady clock that times the recordings, in milliseconds (tests set one).
    void setClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }
    bool isRecording() const { return m_isRecording; }
    bool isVoiceCancelArmed() const { return m_voiceCancelArmed; }
    const std::string& getRecordPath() const { return m_recordPath; }
    cocos2d::ui::Layout* getSendingShade() const { return m_sendingShade; }
    cocos2d::ui::Layout* getVoiceStatusLayout() const { return m_voiceStatusLayout; }
    cocos2d::ui::ImageView* getVoiceStatusIcon() const { return m_voiceStatusIcon; }
    cocos2d::ui::ImageView* getVoiceCancelIcon() const { return m_voiceCancelIcon; }
    cocos2d::ui::Layout* getVoiceLevelLayout() const { return m_voiceLevelLayout; }
    cocos2d::ui::Text* getVoiceTipText() const { return m_voiceTipText; }

    // The voice engine's notifications (delivered from update's Poll).
    void OnJoinRoom(gcloud_voice::GCloudVoiceCompleteCode, const char*, int) override {}
    void OnStatusUpdate(gcloud_voice::GCloudVoiceCompleteCode, const char*, int) override {}
    void OnQuitRoom(gcloud_voice::GCloudVoiceCompleteCode, const char*) override {}
    void OnApplyMessageKey(gcloud_voice::GCloudVoiceCompleteCode code) override;
    void OnUploadFile(gcloud_voice::GCloudVoiceCompleteCode code, const char* filePath, const char* fileID) override;
    void OnSpeechToText(gcloud_voice::GCloudVoiceCompleteCode code, const char* fileID, const char* result) override;
    void OnDownloadFile(gcloud_voice::GCloudVoiceCompleteCode code, const char* filePath, const char* fileID) override;
    void OnPlayRecordedFile(gcloud_voice::GCloudVoiceCompleteCode code, const char* filePath) override;

private:
    friend struct CreateNodeAccess;
    // Rows of many messages read each sender's cached record once.
    using SenderRecords = std::map<int, ptc::userinfo>;

    explicit ChatMessageDialog(cocos2d::Node* parent);
    // Allocates, lets `fill` set what the variant gives, then runs init.
    static ChatMessageDialog* createWith(cocos2d::Node* parent, const std::function<void(ChatMessageDialog&)>& fill);

    void buildLayout();
    void buildInputBar();
    void buildInputControls();
    // The friends, follows and fans tabs over their lists.
    void buildContactsPanel();
    void listenFor(const std::string& name, const std::function<void(cocos2d::EventCustom*)>& handler);
    void installListeners();
    void installInvitationListeners();
    void installContactActions();
    // The talk button's touches and the gamepad's A and B on it.
    void installVoiceInput();
    void onHoldToTalkTouch(cocos2d::ui::Widget::TouchEventType type);
    // Pauses (false) or resumes (true) a running game's sound.
    static void sendGameAudio(bool on);
    void takeVoiceEngine();
    void releaseVoiceEngine();
    // The ban notice or the blacklist toast when nothing may go to the
    // partner; true when it may.
    bool mayMessagePeer() const;
    // Shows the record as an own row in its sending state and sends it;
    // the text input empties unless asked not to.
    void sendRecord(const ptc::chat_message_entity& record, bool clearInput = true);
    // Sends the record under a fresh time flag, its row (when there is one)
    // showing `shown` in the sending state until the result; should the send
    // fail, a click on the row sends the record again.
    void sendShown(ChatMessageListDialogItem* row, const ptc::chat_message_entity& record,
                   const ptc::chat_message_entity& shown, const ptc::userinfo& sender, int peer);
    void resendRecord(ChatMessageListDialogItem* row, const ptc::chat_message_entity& record, int peer);
    // A click on another line's mark, at the place and within the double
    // click of the last one that resent a line.
    bool isDoubleClickOfAResend(ChatMessageListDialogItem* row) const;
    // A tap on the row's failure mark sends the record to the peer again.
    void offerResend(ChatMessageListDialogItem* row, const ptc::chat_message_entity& record, int peer);
    // The lobby stopped the running game for a join: the game screen goes
    // after the lobby's grace time, then the join goes on.
    void onGamesAbandoned(cocos2d::EventCustom* event);
    void conversationsAtOpening();
    void askOnlineStates();
    // Of the conversations from `from` to before `to`.
    void askOnlineStatesOf(size_t from, size_t to);
    // The conversations the column has items for.
    size_t columnRowsBuilt() const;
    // More items at the next turn, when there are more conversations.
    void growColumnSoon();
    void installColumnGrowth();
    void showFirstConversation();

    ConversationItem* makeColumnItem();
    void onItemClicked(ConversationItem* item, int index);
    void onContactsClicked();
    void onItemFocused(ConversationItem* item, int index);
    void onContactsFocused();
    void onMessageRowFocused();
    void focusContacts();
    void focusInputBar();
    void scheduleSwitch();
    void cancelSwitch();
    bool columnFillFits() const;
    void dispatchFocusArea(bool inColumn);

    void showInputFor(int peerId);
    void showTextInput();
    void showVoiceInput();
    void refreshHeader();
    void appendDateRow(int time);
    ChatMessageListDialogItem* appendMessageRow(const ptc::chat_message_entity& message, SenderRecords& senders);

    void onConversationsChanged();
    void onNewMessages(cocos2d::EventCustom* event);
    // The shown conversation's messages are read: with the messaging layer,
    // and in the partners' unread counts that the badges add up.
    void markShownConversationRead();
    void closeCurrentConversation();

    // The list's window over the conversation (ChatMessagePaging.cpp).
    void installMessagePaging();
    // The end of a move of the list the dialog made itself: the rows it
    // stopped near make their parts.
    void endOwnListMove();
    void readPage(PageSide side);
    void servePageAskedMeanwhile();
    // Rows at the list's end for the messages (oldest first) from `first`
    // on, each after a date row when it comes more than kDateRowGap after
    // the last one (and the first after one when `datedFirst`).
    void appendMessageRows(const std::vector<ptc::chat_message_entity>& messages, size_t first, bool datedFirst);
    // The rows of the conversation's last kShownMessages messages.
    void fillMessageRows(const std::vector<ptc::chat_message_entity>& messages);
    // A message row's focus handler and its left neighbour, the column.
    void wireMessageRow(ChatMessageListDialogItem* row);
    void prependMessages(const std::vector<ptc::chat_message_entity>& older);
    void appendNewerMessages(const std::vector<ptc::chat_message_entity>& newer, bool more);
    void showNewestStored(const std::vector<ptc::chat_message_entity>& newest);
    // The time of the last date row the list shows (0: none).
    int shownDateRowTime() const;
    // Runs `change` to the rows and keeps `anchor` where it stood in the view.
    void keepRowInPlace(cocos2d::ui::Widget* anchor, const std::function<void()>& change);
    void letGoOfOldestRows();
    void letGoOfNewestRows();
    std::vector<ChatMessageListDialogItem*> messageRows() const;
    // The messages of this conversation that no row shows.
    std::vector<ptc::chat_message_entity> notShown(const std::vector<ptc::chat_message_entity>& messages) const;
    static bool showsMessage(const std::vector<ChatMessageListDialogItem*>& rows,
                             const ptc::chat_message_entity& message);
    // What the store holds of a conversation, oldest first.
    static std::vector<ptc::chat_message_entity> heldMessagesOf(int partnerId);
    ChatMessageListDialogItem* makeMessageRow(const ptc::chat_message_entity& message, SenderRecords& senders);

    // The conversation's order in the list (ChatMessageOrder.cpp). An own
    // text waiting for its answer, or failed, waits for the place the
    // service gives it; one waiting stands last, outside the order, and
    // one that failed at the time it was written, as the store keeps it.
    static bool isWaitingForItsPlace(const ptc::chat_message_entity& message);
    static bool isStillSending(const ptc::chat_message_entity& message);
    // The index of the item before which the message's row goes, or -1 when
    // its place is among the messages the list leaves out.
    ssize_t placeFor(const ptc::chat_message_entity& message) const;
    // Date rows where they belong, and only there.
    void restoreDateRows();
    // Rows for the messages of an arrival at their places (the first of
    // the batch its own upward neighbour); whether any row changed.
    bool placeArrivals(const std::vector<ptc::chat_message_entity>& messages, bool firstOfBatch);
    // The service's copy of an own text that waits or failed: its row takes
    // it and is sent. Whether one did.
    bool takeOwnCopy(const ptc::chat_message_entity& copy);
    // The service's copies the store holds of own texts that wait or
    // failed (a read of the conversations brought them): their rows take
    // them.
    void takeHeldOwnCopies();
    // The answer to an own text's send: its row (by the text's id) takes the
    // service's time and sequence, and its place.
    void placeAnsweredRow(const ptc::chat_message_entity& stamped);
    void moveToPlace(ChatMessageListDialogItem* row);

    ptc::chat_message_entity m_inviteMessage;
    // The received invitation being joined, and what runs once the running
    // game has been left for it.
    ptc::chat_message_entity m_joinInvite;
    std::function<void()> m_afterLeaveGame;
    // Read by the lobby's answers and the posted steps of a join, which may
    // come after the dialog has gone.
    LivenessToken m_alive;
    cocos2d::Node* m_contactsPanel = nullptr;
    std::shared_ptr<RelationTabs> m_contactTabs;
    // The contacts panel's first tab, where the focus goes from the contacts
    // entry; until the panel has tabs the entry keeps the focus.
    cocos2d::ui::Widget* m_friendTab = nullptr;
    ptc::userinfo m_openUser;
    cocos2d::ui::ListView* m_messageList = nullptr;
    cocos2d::ui::Widget* m_currentItem = nullptr;
    ptc::userinfo m_peer;
    int m_shownIndex = 0;
    int m_peerId = -1;
    int m_selectedIndex = 0;
    cocos2d::ui::Layout* m_columnFillLine = nullptr;
    cocos2d::ui::ListView* m_avatarList = nullptr;
    cocos2d::ui::Layout* m_inputBar = nullptr;
    cocos2d::ui::ImageView* m_columnFillBk = nullptr;
    cocos2d::ui::ImageView* m_inputBarBk = nullptr;
    std::vector<ptc::userinfo> m_conversations;
    // Per partner, the messaging profile's face for which the service was
    // asked for his record: asked once, not at every rebuild of the column.
    std::map<int, std::string> m_facesAsked;
    // The column's items reach this many conversations at most.
    size_t m_columnRows = kColumnRows;
    // The partners' list is announced for its unread counts only: the
    // column, which shows the conversation read already, stays as it is.
    bool m_recountingUnread = false;
    TextInput* m_textInput = nullptr;
    cocos2d::ui::Button* m_voiceModeButton = nullptr;
    cocos2d::ui::Button* m_textModeButton = nullptr;
    cocos2d::ui::Button* m_holdToTalkButton = nullptr;
    cocos2d::ui::Button* m_sendButton = nullptr;
    cocos2d::ui::Button* m_moreButton = nullptr;
    cocos2d::ui::Layout* m_rightPanel = nullptr;
    cocos2d::ui::Layout* m_content = nullptr;
    cocos2d::ui::Layout* m_headerLine = nullptr;
    cocos2d::ui::Text* m_peerNameLabel = nullptr;
    cocos2d::ui::Text* m_peerStatusLabel = nullptr;
    cocos2d::ui::Widget* m_contactsEntry = nullptr;
    int m_lastDateRowTime = 0;
    // The message list's window: whether it reaches the newest message,
    // whether a page is on its way (and which the user asked for
    // meanwhile) or no older one is left, and a count of the moves the
    // dialog makes itself (which read nothing).
    bool m_atNewest = true;
    bool m_readingPage = false;
    std::optional<PageSide> m_pageAskedMeanwhile;
    // The shown conversation's messages of the batch still to be announced
    // when the list was last made from the store (its newest
    // kWindowMessages): the announcement adds none of them.
    std::vector<ptc::chat_message_entity> m_batchFiledBeforeFill;
    bool m_noOlder = false;
    int m_ownListMoves = 0;
    // Tells an answer for an earlier filling of the list from one for this.
    uint64_t m_listRound = 0;
    // Lays messages out for the sizes of rows not built yet.
    cocos2d::RefPtr<ChatMessageListDialogItem> m_rowMeasure;
    // The last resend a click made: when (the director's clock), where
    // (design points) and of which line. A double click is two clicks at one
    // place within a desktop's usual half second.
    static constexpr double kDoubleClickSeconds = 0.5;
    static constexpr float kDoubleClickReach = 12;
    struct LastResend {
        double time = 0;
        cocos2d::Vec2 at;
        std::string msgid;
    } m_lastResend;
    // Voice messages.
    bool m_isRecording = false;
    bool m_voiceCancelArmed = false;
    int64_t m_recordStartMs = 0;
    int m_recordDuration = 0; // whole seconds, as the message carries it
    std::string m_recordPath;
    std::string m_uploadedFileId;
    cocos2d::ui::Layout* m_sendingShade = nullptr;
    cocos2d::ui::Layout* m_voiceStatusLayout = nullptr;
    cocos2d::ui::ImageView* m_voiceStatusIcon = nullptr;
    cocos2d::ui::ImageView* m_voiceCancelIcon = nullptr;
    cocos2d::ui::Layout* m_voiceLevelLayout = nullptr;
    cocos2d::ui::Text* m_voiceTipText = nullptr;
    cocos2d::ui::Text* m_voiceHintText = nullptr;
    int m_voiceLevelStep = 0;
    // Recordings started within one second get distinct files.
    // B cancelled a recording: its release is swallowed.
    bool m_padCancelPending = false;
    std::function<int64_t()> m_clock;
    // The engine's target before this dialog took it (a game's team voice),
    // given back when the dialog goes while it still holds it.
    gcloud_voice::IGCloudVoiceNotify* m_previousVoiceTarget = nullptr;
    // True unless this dialog switched the window's input method on, which
    // its destructor then switches off again.
    bool m_imeWasOff = true;
};
