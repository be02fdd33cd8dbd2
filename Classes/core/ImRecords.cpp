#include "core/ImRecords.h"

#include "api/RecordModel.h"
#include "tim/TimClient.h"

#include <glog/logging.h>
#include <json/value.h>
#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

int ImRecords::accountOf(const std::string& identifier) {
    // Ten digits at most: every account up to the int limit, and no text
    // long enough to overflow on the way.
    if (identifier.empty() || identifier.size() > 10 || identifier[0] == '0' ||
        identifier.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const long long account = std::strtoll(identifier.c_str(), nullptr, 10);
    return account <= std::numeric_limits<int>::max() ? static_cast<int>(account) : 0;
}

bool ImRecords::isOfConversation(const tim::Message& message, const std::string& self, const std::string& peer) {
    if (message.seq > kLargestSequence) return false;
    return message.fromSelf ? message.sender == self : message.sender == peer && peer != self;
}

bool ImRecords::parseChat(const std::string& content, const std::string& sender, ptc::chat_message_entity& record) {
    if (!content.empty() && ptc::record::parseGuarded(record, content)) {
        return true;
    }
    LOG(WARNING) << "TIM message from " << sender << " dropped: not a chat record (" << content.size()
                 << " bytes)";
    return false;
}

// A text that names another sender would put words in his mouth and fill
// his conversation; one that names a time or a sequence would stand where
// the service never put it.
void ImRecords::stampParties(ptc::chat_message_entity& record, const tim::Message& message, const std::string& self,
                             const std::string& peer) {
    const int mine = accountOf(self);
    const int theirs = accountOf(peer);
    record.set_conversation(peer);
    record.set_isSelf(message.fromSelf ? 1 : 0);
    record.set_from(message.fromSelf ? mine : theirs);
    record.set_to(message.fromSelf ? theirs : mine);
    record.set_timestamp(message.time);
    record.set_seq(message.seq);
    record.set_msgid(message.msgid);
    // The service's copy went, whatever the text its sender wrote says: an
    // own one read back shows sent, not with the mark of a failed send.
    record.set_send_status(0);
}

std::vector<ptc::chat_message_entity> ImRecords::recordsOf(const std::vector<tim::Message>& messages,
                                                           const std::string& self, const std::string& peer) {
    std::vector<ptc::chat_message_entity> kept;
    for (const tim::Message& message : messages) {
        bool first = true;
        for (const tim::Elem& elem : message.elems) {
            ptc::chat_message_entity record;
            if (elem.type != tim::kElemText || !parseChat(elem.text, message.sender, record)) {
                continue;
            }
            stampParties(record, message, self, peer);
            if (!first) {
                record.set_seq(0);
                record.set_msgid("");
            }
            first = false;
            kept.push_back(std::move(record));
        }
    }
    return kept;
}

std::string ImRecords::joinJson(const std::vector<ptc::chat_message_entity>& records) {
    std::string text = "[";
    for (size_t i = 0; i < records.size(); ++i) {
        text += (i ? "," : "") + records[i].toJsonString();
    }
    return text + "]";
}

std::string ImRecords::partnersText(const std::string& message) {
    Json::Value record;
    if (!ptc::record::readJsonText(message, record) || !record.isObject()) return message;
    if (!record.isMember("seq") && !record.isMember("msgid")) return message;
    record.removeMember("seq");
    record.removeMember("msgid");
    return ptc::record::writeCompact(record);
}

std::string ImRecords::newMessageId() {
    // Random, so no other client of the account (nor this one restarted)
    // makes the same: the service takes a second message of an id as a
    // resend of the first.
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        static std::atomic<uint64_t> counter{0};
        const uint64_t n = ++counter;
        const int64_t now = std::chrono::system_clock::now().time_since_epoch().count();
        std::memcpy(bytes, &n, sizeof n);
        std::memcpy(bytes + sizeof n, &now, sizeof now);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (const unsigned char b : bytes) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15]);
    }
    return id;
}
