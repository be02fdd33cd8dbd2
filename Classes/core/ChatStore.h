#pragma once

#include "api/records/account.h"
#include "api/records/messages.h"
#include "core/IdQueue.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

// What the chat pages know of one account. In the friend status map:
// `gameStatus` (what the account does in the lobby, empty for nothing),
// `relation` (0 none, 1 the user follows it, 2 blacklisted, 3 it follows the
// user, 4 both) and `online` (the lobby's flag, 1 online). In the request
// stamps only `requestTime` (seconds since 1970). As the result of a sent
// message, `timeFlag` names the message and `online` is 0 or the IM error.
struct FriendOnlineStatus {
    std::string timeFlag;
    std::string gameStatus;
    int requestTime = 0;
    int spare = 0;
    int relation = 0;
    int online = 0;
};

// The process-wide chat containers, filled by the chat store functions of
// Utils on the UI thread. The sign-out reset empties all but the request
// stamps and the quick phrases, which serve every later account.
//
// Each conversation keeps only its newest messages here, at most
// kHeldMessages of them: the older ones go to the local database
// (ChatHistory), from where the chat dialog reads them back as the user
// scrolls up. So a partner who sends without end costs the client the same
// memory as one who sends a few, and filing a message costs the same
// however long the conversation has grown.
struct ChatStore {
    static constexpr size_t kHeldMessages = 200;
    // Past the bound the oldest go to the database this many at a time, so
    // a long run of arrivals moves messages once per this many.
    static constexpr size_t kReleasedAtOnce = kHeldMessages / 4;

    std::vector<ptc::userinfo> partners; // newest message first
    // The newest messages of each conversation, in the order filed.
    std::map<int, std::vector<ptc::chat_message_entity>> partnerMessages;
    // Of each conversation's last read, the messages no arrival has matched
    // yet: a read during a burst brings some that are still on their way.
    std::map<int, std::vector<ptc::chat_message_entity>> lastReadMessages;
    // The messages of the last conversation read, and those received since
    // (the newest kHeldMessages of them).
    std::vector<ptc::chat_message_entity> openConversation;
    std::vector<ptc::chat_message_entity> latestBatch;
    std::map<int, FriendOnlineStatus> onlineStates;
    std::map<std::string, FriendOnlineStatus> onlineRequestStamps; // requestTime: the last request
    std::vector<std::string> commonSentences; // the service's quick phrases, in its order

    // The partner whose conversation the open chat dialog shows (0: none).
    // Its messages are read as they show: an unread count the service made
    // before the dialog's read mark reached it counts nothing.
    int shownPartner = 0;

    // Of each conversation, the service's sequence up to which everything
    // it holds of it has been filed here (the read-through mark; see
    // ImMissedMessages, which alone moves it). Kept in the history with
    // the held messages, after them.
    std::map<int, int64_t> readMarks;
    // The identity (ChatHistory::identity) of the message at each mark,
    // where it is known: a service that numbers anew may give its sequence
    // to another message, and the read-back tells them apart by it.
    std::map<int, std::string> markIdentities;
    // The marks as the history was last asked to keep them.
    std::map<int, int64_t> keptMarks;
    // Everything of the conversation up to `seq` (the message of
    // `identity`) has been filed: its mark moves there, never back.
    void readThrough(int partnerId, int64_t seq, const std::string& identity = std::string());
    // The service's sequences of the conversation no longer stand where
    // its mark does: the mark goes, here and in the history, and the
    // conversation is read again from the service's start.
    void letMarkGo(int partnerId);

    // Of each conversation read here while the service could not be told
    // (the link away, or the telling lost with it), the newest message
    // read then (an empty record: none held). The service's list still
    // counts those messages unread: it counts only what came after, and is
    // told again once it lists nothing newer.
    std::map<int, ptc::chat_message_entity> readUntold;
    // The conversation is read as far as its newest held message, until
    // the service says it has taken that (readTold).
    void noteRead(int partnerId);
    void readTold(int partnerId, const ptc::chat_message_entity& upTo);
    // The unread count of a conversation read here untold, of the service's
    // `counted` and its newest messages `listed`: the partner's listed
    // after the read, or the service's count where the read lies below all
    // listed. Whether nothing is unread then, through `nothingNewer`.
    int64_t unreadAfterUntoldRead(int partnerId, int64_t counted, const std::vector<ptc::chat_message_entity>& listed,
                                  bool* nothingNewer) const;

    // The account whose messages are held: the sign-out reset runs after
    // the account is forgotten, and still files them under it.
    int historyOwner = 0;

    // One request of each kind in flight; plain UI-thread flags.
    bool onlineRequestInFlight = false;
    bool usersRequestInFlight = false;
    // At most this many accounts go in one request of online states or
    // user records: their list rides in the address, and a service takes
    // an address of some kilobytes (8 KB is the common bound), where the
    // partners of a busy account are thousands.
    static constexpr size_t kIdsPerRequest = 200;
    // The accounts whose online states wait for a request, asked a batch
    // at a time as the answers come, and those of the request in flight.
    IdQueue queuedOnlineRequests;
    std::unordered_set<int> onlineIdsInFlight;
    // The same of the user records; and the accounts whose records the
    // service has answered for since the sign-in (the home page asks only
    // for the others).
    IdQueue queuedUserIds;
    std::unordered_set<int> userIdsInFlight;
    std::unordered_set<int> userRecordsAnswered;
    // Whether the account's record waits for a request, is asked for now
    // or was answered since the sign-in.
    bool userRecordAsked(int id) const {
        return userRecordsAnswered.count(id) || queuedUserIds.contains(id) ||
               (usersRequestInFlight && userIdsInFlight.count(id));
    }

    // Held messages reach the database this long after they were filed, so
    // a client that is killed loses at most what came in that moment; a
    // burst is written once, not once per message. What came from the
    // service the next sign-in reads again; a line of the user's whose send
    // failed is his only copy, and is handed to the database as it is filed
    // (keepFailedLine), on disk by the worker's next turn.
    static constexpr float kKeepHeldAfterSeconds = 2.0f;

    static ChatStore& get();
    // The sign-out reset. The conversations' messages go to the database
    // first: they are the account's history when it signs in again.
    void clear();
    // Every held message to the database, as at sign-out; what the
    // database has already is not written twice. Run at every orderly exit.
    void keepHeld();
    // A message the service accepted: appended to its partner's messages,
    // and `partner` (a record of the message's `to`) joins the partners
    // unless one of that id is there.
    void fileSentMessage(const ptc::chat_message_entity& message, const ptc::userinfo& partner);
    // A message whose send failed (isFailedLine): filed under its `to` as
    // failed, `partner` joining the partners as for a sent one. A resend
    // that failed again leaves the one held where it is, with the new code;
    // once the service's copy of it is held, nothing is filed.
    void fileFailedMessage(const ptc::chat_message_entity& message, const ptc::userinfo& partner);
    // The failed line just filed, to the database at once, unless the
    // service's copy of it is held in its place.
    void keepFailedLine(const ptc::chat_message_entity& message);
    // Messages received from (or sent to) the partner, appended in their
    // order; one held already (sameMessage) or brought by the last
    // conversation read is not held twice.
    void fileMessages(int partnerId, const std::vector<ptc::chat_message_entity>& messages);
    // The service's newest messages of the conversation, oldest first, in
    // place of those held: held ones older than all of them go to the
    // database, newer ones (received after the service answered) stay
    // after them, and an own message as it was sent gives way to the
    // service's copy of it.
    void replaceMessages(int partnerId, std::vector<ptc::chat_message_entity> messages);
    // The `count` oldest (by time) of a conversation's held messages go to
    // the database; the rest keep their order.
    void releaseOldest(int partnerId, std::vector<ptc::chat_message_entity>& held, size_t count);
    // The conversations filed since they last went to the database.
    std::set<int> unkept;
    // Of each conversation's held messages, the identities the database
    // has already (ChatHistory::identity): a keep writes the others only,
    // not all of them again each time.
    std::map<int, std::set<std::string>> keptHeld;
    void keepNewlyHeld(int partnerId, bool sentCopiesToo);
    // `partner` joins the partners unless one of that id is there.
    void joinPartners(const ptc::userinfo& partner);
    // A line of the user's to the partner at `time` (sent, or failed: his
    // last word there as he sees it): the partner's time of the latest
    // message becomes it where it is older, and he moves to his place of
    // the newest-first order, first among those of his time. The pages
    // hear of a move.
    void raisePartner(int partnerId, int64_t time);
    // Whether two records are the same message of a conversation: never
    // when both have a sequence of the service and the two differ; else
    // the same identity from the same sender where both have one, else the
    // same sender, second, kind and words (what rows of older builds are
    // known by). A sequence alone makes no message the same: a service
    // whose numbers start again gives a kept one to a new message.
    static bool sameMessage(const ptc::chat_message_entity& a, const ptc::chat_message_entity& b);
    // The one order of a conversation, whatever the clocks of the two sides:
    // the service's time, then its sequence. A message it never stamped (a
    // row of an older build) stands first in its second.
    static bool before(const ptc::chat_message_entity& a, const ptc::chat_message_entity& b);
    static int64_t sequenceOf(const ptc::chat_message_entity& message);
    // An own message as this client filed it when its send succeeded: the
    // service's copy of it has the conversation set and the service's time,
    // and stands for it once the conversation is read again.
    static bool isSentCopy(const ptc::chat_message_entity& message);
    // An own message whose send failed, as the user wrote it: the error in
    // `send_status`, no conversation or sequence of the service, and the
    // identity it is sent again under. Only the user lets one go: it stays
    // through every read, release to the database and reset, until the
    // service's copy of it (an answer to its resend, or a read of one whose
    // answer was lost) takes its place.
    static bool isFailedLine(const ptc::chat_message_entity& message);

    // User records kept in the local database for the chat rows and the
    // profiles. A record with an id above 0 is written on the delayed-task
    // worker; a load gives the default record (id -1) for an account never
    // stored.
    static void cacheUserInfo(const ptc::userinfo& record);
    static ptc::userinfo loadCachedUserInfo(int accountId);
    // The record a message row shows its sender by: the cached one, and for
    // the signed-in user his looks as they are now (his face, name, levels
    // and title), which he may have changed since the cache took them.
    static ptc::userinfo loadSenderRecord(int accountId);
};
