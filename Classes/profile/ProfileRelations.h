// What the user's relation to another player means on the screens that show
// that player (his profile page, his card in a game): the primary button's
// title, the "more" entries and the relation changes with their events.
#pragma once

#include <string>
#include <vector>

namespace profile_relation {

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
constexpr char kSendMessageEvent[] = "USER_PROFILE_SEND_MSG";                       // std::string*
constexpr char kSendMessageOnChattingEvent[] = "USER_PROFILE_SEND_MSG_ON_CHATTING\t";  // the tab is in the name
constexpr char kCommonSentenceEvent[] = "OPEN_SEND_COMMON_SENTENCE";
constexpr char kInviteToRoomEvent[] = "INVITE_FRIEND_TO_ROOM_GAME_ACTION";
constexpr char kRelationUpdatedEvent[] = "CHAT_RELATION_UPDATE_SUCCESS";  // int* the new relation
constexpr char kOnlineStatusEvent[] = "update_friend_online_status";

// The payload of kRemarkDialogEvent: the name shown in the remark dialog.
struct RemarkRequest {
    std::string name;
    int accountId = 0;
};

// The primary button's title key for a relation; empty for a code outside 0..4.
std::string primaryTitleKey(int relation);
// The "more" entries' keys for a relation, in order; none for an unknown code.
std::vector<std::string> moreEntryKeys(int relation);
// The success toast's key of an action; empty for an unknown action.
std::string successToastKey(int action);

// Dispatches kChangeRelationEvent with {action, accountId}.
void dispatchChange(int action, int accountId);

// The evidence a report carries: the JSON texts of the newest (at most 50)
// messages stored for the conversation with the account, newest first,
// joined by "," inside "[" and "]".
std::string chatEvidence(int accountId);

}  // namespace profile_relation
