#pragma once

#include "api/records/messages.h"

#include <string>
#include <vector>

namespace tim {
struct Message;
}

// The messaging layer's messages as the chat's records, and back: who sent
// a message, to whom, when and in which place of the conversation is what
// the service says, never what the text claims; what the text carries of
// the service's own (its sequence, the sender's id of it) never goes out.
struct ImRecords {
    // The account an identifier names, or 0 for one that names none. An
    // identifier is the text it is: "010002" is another identifier than
    // "10002", and names no account of ours.
    static int accountOf(const std::string& identifier);
    // Above this a sequence names no message of ours: past it a number of
    // the service's JSON is no longer exact, and a mark taken from such a
    // sequence would stand over everything the service stores after it.
    static constexpr int64_t kLargestSequence = (int64_t(1) << 53) - 1;
    // Whether the service says `message` is of the conversation with
    // `peer`, at a place of ours: the partner's (sent by him) or the user's
    // own (sent by him, `self`, from this device or another), its sequence
    // no larger than kLargestSequence. Any other sender's words are not
    // filed there, whatever its text claims.
    static bool isOfConversation(const tim::Message& message, const std::string& self, const std::string& peer);
    // A chat text as it came from a partner's client: false (logged by
    // sender and length) for one that does not read as a chat record.
    static bool parseChat(const std::string& content, const std::string& sender, ptc::chat_message_entity& record);
    // The parties, time, sequence and id of `message` of the conversation
    // with `peer`, `self` the signed-in identifier; and its send state:
    // sent, as the service has it.
    static void stampParties(ptc::chat_message_entity& record, const tim::Message& message, const std::string& self,
                             const std::string& peer);
    // The records of messages of the conversation with `peer`, every text
    // element one. Only the first element's record takes the message's
    // sequence and identity, which name one record: the others are named by
    // their words.
    static std::vector<ptc::chat_message_entity> recordsOf(const std::vector<tim::Message>& messages,
                                                           const std::string& self, const std::string& peer);
    // "[" the records' compact JSON joined by "," "]".
    static std::string joinJson(const std::vector<ptc::chat_message_entity>& records);
    // A chat record's text as partners read it, without the fields that are
    // the service's to give.
    static std::string partnersText(const std::string& message);
    // A random identity for a message, never the same twice.
    static std::string newMessageId();
};
