#include "core/ChatHistory.h"

#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/MD5.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// What older builds named every message by: the fields ChatStore::sameMessage
// compares without a sequence; a separator no number holds keeps "1|23" and
// "12|3" apart.
std::string identityByFields(const ptc::chat_message_entity& message) {
    return MD5::hexDigest(std::to_string(message.from()) + "|" + std::to_string(message.timestamp()) + "|" +
                          message.type() + "|" + message.uuid() + "|" + message.text());
}

// What a failed own message is kept under while it waits for a resend: its
// identity for the service, which every resend keeps, whatever its time.
std::string failedIdentity(const std::string& msgid) { return "failed:" + msgid; }

} // namespace

std::string ChatHistory::identity(const ptc::chat_message_entity& message) {
    // No digest has a colon: the kinds never meet.
    if (ChatStore::isFailedLine(message)) return failedIdentity(message.msgid());
    const int64_t seq = ChatStore::sequenceOf(message);
    if (seq <= 0) return identityByFields(message);
    // What ChatStore::sameMessage compares where both copies have a sequence.
    const std::string what = message.msgid().empty()
                                 ? identityByFields(message)
                                 : MD5::hexDigest("id|" + std::to_string(message.from()) + "|" + message.msgid());
    return "seq:" + std::to_string(seq) + ":" + what;
}

std::string ChatHistory::identityOfKept(const std::string& json) {
    ptc::chat_message_entity message;
    return message.parse(json) ? identity(message) : std::string();
}

void ChatHistory::keepReadMark(int owner, int partner, int64_t seq, const std::string& identity) {
    DBUtils::keepChatReadMarkAsync(owner, partner, seq, identity);
}

void ChatHistory::forgetReadMark(int owner, int partner) { DBUtils::forgetChatReadMarkAsync(owner, partner); }

void ChatHistory::readState(int owner, ReadState done) {
    WorkThread::getInstance()->post([owner, done = std::move(done)] {
        DBUtils::ChatReadState state = DBUtils::chatReadState(owner);
        ui_thread::post([state = std::move(state), done] { done(state); });
    });
}

void ChatHistory::keep(int owner, int partner, const std::vector<ptc::chat_message_entity>& messages) {
    if (owner <= 0 || messages.empty()) return;
    std::vector<DBUtils::ChatRow> rows;
    rows.reserve(messages.size());
    for (const ptc::chat_message_entity& message : messages) {
        DBUtils::ChatRow row{static_cast<int64_t>(message.timestamp()), identity(message), message.toJsonString()};
        row.sequence = ChatStore::sequenceOf(message);
        // An older build kept this message under its fields: that row is
        // the same message, and gives way to this one.
        if (row.sequence > 0) row.formerIdentity = identityByFields(message);
        // An own message that went, kept as it failed before.
        if (message.isSelf() == 1 && !message.msgid().empty() && !ChatStore::isFailedLine(message)) {
            row.failedIdentity = failedIdentity(message.msgid());
        }
        // The service's copy of an own message takes the place of the one
        // kept as it was sent (at a sign-out or an exit before the next
        // read): that one has this client's time, so another identity.
        if (message.isSelf() == 1 && !message.conversation().empty()) {
            row.replaces = [type = message.type(), uuid = message.uuid(), text = message.text()](const std::string& json) {
                ptc::chat_message_entity kept;
                // A failed one of the same words is another message, the
                // user's to send again.
                return kept.parse(json) && kept.isSelf() == 1 && kept.conversation().empty() && kept.type() == type &&
                       kept.uuid() == uuid && kept.text() == text && !ChatStore::isFailedLine(kept);
            };
        }
        // A failure that ends a send after the service's copy of it was
        // kept (read while the answer was on its way): the copy stands.
        if (message.isSelf() == 1 && !message.msgid().empty() && ChatStore::isFailedLine(message)) {
            row.sentAs = [msgid = message.msgid()](const std::string& json) {
                ptc::chat_message_entity kept;
                return kept.parse(json) && kept.isSelf() == 1 && kept.msgid() == msgid && !ChatStore::isFailedLine(kept);
            };
        }
        rows.push_back(std::move(row));
    }
    DBUtils::keepChatMessagesAsync(owner, partner, std::move(rows));
}

void ChatHistory::readBefore(int owner, int partner, const ptc::chat_message_entity& before, int count, Page done) {
    readBeside(owner, partner, before, false, count, {},
               [done = std::move(done)](Beside page) { done(std::move(page.messages)); });
}

void ChatHistory::readBeside(int owner, int partner, const std::optional<ptc::chat_message_entity>& anchor, bool after,
                             int count, std::vector<ptc::chat_message_entity> keepFirst, BesidePage done) {
    // No anchor: one after everything, never kept.
    const int64_t time = anchor ? static_cast<int64_t>(anchor->timestamp()) : INT64_MAX;
    const int64_t seq = anchor ? ChatStore::sequenceOf(*anchor) : 0;
    std::string key = anchor ? identity(*anchor) : std::string();
    WorkThread::getInstance()->post([owner, partner, time, seq, key = std::move(key), after, count,
                                     keepFirst = std::move(keepFirst), done = std::move(done)] {
        // Waiting rows are written before the read: these are among them.
        keep(owner, partner, keepFirst);
        DBUtils::ChatPage kept = DBUtils::chatMessagesBeside(owner, partner, {time, seq, key}, count, after);
        ui_thread::post([kept = std::move(kept), done] {
            Beside page;
            page.read = kept.read;
            page.anchorKept = kept.anchorKept;
            page.messages.reserve(kept.texts.size());
            for (const std::string& text : kept.texts) {
                ptc::chat_message_entity message;
                if (message.parse(text)) page.messages.push_back(std::move(message));
            }
            done(std::move(page));
        });
    });
}
