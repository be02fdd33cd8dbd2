// What the user's relation to another player means on the screens that show
// that player (his profile page, his card in a game): the primary button's
// title, the "more" entries and the relation changes with their events.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "core/ChatStore.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
class Node;
}  // namespace cocos2d

namespace profile_relation {

using ImSendStatusRecord = FriendOnlineStatus;

// The user's relation to the player (the web API's "rel").
enum Relation : int { kNone = 0, kFollowing = 1, kBlacklisted = 2, kFan = 3, kMutual = 4 };

// Relation changes (the "action" of the relation-change call).
enum Action : int { kFollow = 1, kUnfollow = -1, kRemoveFan = 0, kBlacklist = 2, kUnblacklist = -2 };

// Events the relation dialogs dispatch; the screen that opened them listens.
constexpr char kChangeRelationEvent[] = "USER_PROFILE_CHANGE_RELATION";  // std::vector<int>* {action, account id}
constexpr char kRemarkDialogEvent[] = "USER_PROFILE_REMARK_DIALOG";      // RemarkRequest*
constexpr char kChatEvent[] = "USER_PROFILE_CHAT";
constexpr char kInfoInGameEvent[] = "USER_PROFILE_INFO_IN_GAME";
constexpr char kPushNewEvent[] = "USER_PROFILE_PUSH_NEW";
constexpr char kCloseEvent[] = "USER_PROFILE_CLOSE";
constexpr char kUpdateSkinEvent[] = "USER_PROFILE_UPDATE_SKIN";                   // ptc::skin*
constexpr char kClickCountInfoEvent[] = "USER_PROFILE_CLICK_COUNT_INFO_ITEM";      // int*: 1 watch, 2 join
constexpr char kSendMessageEvent[] = "USER_PROFILE_SEND_MSG";                       // std::string*
constexpr char kSendMessageOnChattingEvent[] = "USER_PROFILE_SEND_MSG_ON_CHATTING\t";  // the tab is in the name
constexpr char kCommonSentenceEvent[] = "OPEN_SEND_COMMON_SENTENCE";
constexpr char kInviteToRoomEvent[] = "INVITE_FRIEND_TO_ROOM_GAME_ACTION";
constexpr char kRelationUpdatedEvent[] = "CHAT_RELATION_UPDATE_SUCCESS";  // int* the new relation
constexpr char kOnlineStatusEvent[] = "update_friend_online_status";
constexpr char kClickSkinEvent[] = "USER_PROFILE_CLICK_SKIN";        // SkinDialogItem* the clicked row
constexpr char kGotoSkinShopEvent[] = "USER_PROFILE_GOTO_SKIN_SHOP";

// The payload of kRemarkDialogEvent: the name shown in the remark dialog.
struct RemarkRequest {
    std::string name;
    int accountId = 0;
};

// The primary button's title key for a relation; empty for a code outside 0..4.
std::string primaryTitleKey(int relation);
// The "more" entries' keys for a relation, in order; none for an unknown
// code. The card in a game offers no remark to a player without relation.
enum class MoreList { Page, Card };
std::vector<std::string> moreEntryKeys(int relation, MoreList list = MoreList::Page);
// Titles the primary and "more" buttons of a player's screen for the
// relation; a code outside 0..4, or a missing button, leaves them as they are.
void titleButtons(cocos2d::ui::Button* primary, cocos2d::ui::Button* more, int relation);
// What a click on the primary button asks for, read from its title (an
// untitled button, before the relation is known, asks for nothing).
enum class PrimaryAction { None, Follow, Chat, LiftBlacklist };
PrimaryAction primaryActionOf(const std::string& title);
// Does what a click on a player's primary button titled `title` asks for:
// the follow dialog, the chat with him, or `liftBlacklist`.
void runPrimaryAction(const std::string& title, const ptc::userinfo& player, const std::function<void()>& liftBlacklist);

// The success toast's key of an action; empty for an unknown action.
std::string successToastKey(int action);

// A listener of the event that ends with the owner.
void listenOn(cocos2d::Node* owner, const std::string& event, std::function<void(cocos2d::EventCustom*)> handler);
// Calls restyle with the page's new skin at every kUpdateSkinEvent while the
// owner is on the stage.
void listenForSkin(cocos2d::Node* owner, std::function<void(const ptc::skin&)> restyle);
// Calls change(action, account id) with a kChangeRelationEvent's payload.
void onChangeEvent(cocos2d::EventCustom* event, const std::function<void(int action, int accountId)>& change);

// Dispatches kChangeRelationEvent with {action, accountId}.
void dispatchChange(int action, int accountId);

// Sends the relation change; blacklisting first drops the player (and the
// user's own account) from the chat's partner list, newest message first.
// No waiting dialog; `done` gets the answer on the UI thread.
using ChangeDone = std::function<void(int code, const ptc::ReportRelationChange::response* answer)>;
void sendChange(int action, int accountId, ChangeDone done);

// What a change's answer means: a refusal toasts the service's text and
// gives false; success toasts the action's text, files the new relation
// in the friend table, gives true and sets *relation.
bool acceptChange(int code, const ptc::ReportRelationChange::response* answer, int action, int accountId,
                  int* relation);

// Texts sent to a player over instant messaging until their results come.
// Each goes the chat's way (ChatSend): filed under the conversation as its
// result says, sent or failed (the player, `player` when it is his record,
// joining the partners), however soon the page goes.
class SentTexts {
public:
    void send(int toAccountId, const std::string& text, const ptc::userinfo& player);
    // The result of one send; false when it names none of these texts.
    bool onStatus(const ImSendStatusRecord& status);
    size_t size() const { return pending.size(); }

private:
    // The time flags of the sends whose results have not come.
    std::deque<std::string> pending;
};

// The evidence a report carries: the JSON texts of the newest (at most 50)
// messages stored for the conversation with the account, newest first,
// joined by "," inside "[" and "]".
std::string chatEvidence(int accountId);

}  // namespace profile_relation
