#include "core/ChatHistory.h"

#include "core/DBUtils.h"
#include "core/MD5.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"

#include <algorithm>
#include <cstdint>
#include <utility>

std::string ChatHistory::identity(const ptc::chat_message_entity& message) {
    // The fields ChatStore::sameMessage compares; a separator no number
    // holds keeps "1|23" and "12|3" apart.
    return MD5::hexDigest(std::to_string(message.from()) + "|" + std::to_string(message.timestamp()) + "|" +
                          message.type() + "|" + message.uuid() + "|" + message.text());
}

void ChatHistory::keep(int owner, int partner, const std::vector<ptc::chat_message_entity>& messages) {
    if (owner <= 0 || messages.empty()) return;
    std::vector<DBUtils::ChatRow> rows;
    rows.reserve(messages.size());
    for (const ptc::chat_message_entity& message : messages) {
        DBUtils::ChatRow row{static_cast<int64_t>(message.timestamp()), identity(message), message.toJsonString()};
        // The service's copy of an own message takes the place of the one
        // kept as it was sent (at a sign-out or an exit before the next
        // read): that one has this client's time, so another identity.
        if (message.isSelf() == 1 && !message.conversation().empty()) {
            row.replaces = [type = message.type(), uuid = message.uuid(), text = message.text()](const std::string& json) {
                ptc::chat_message_entity kept;
                return kept.parse(json) && kept.isSelf() == 1 && kept.conversation().empty() && kept.type() == type &&
                       kept.uuid() == uuid && kept.text() == text;
            };
        }
        rows.push_back(std::move(row));
    }
    DBUtils::keepChatMessagesAsync(owner, partner, std::move(rows));
}

void ChatHistory::readBefore(int owner, int partner, const ptc::chat_message_entity& before, int count, Page done) {
    const auto time = static_cast<int64_t>(before.timestamp());
    std::string key = identity(before);
    WorkThread::getInstance()->post([owner, partner, time, key = std::move(key), count, done = std::move(done)] {
        std::vector<std::string> texts = DBUtils::chatMessagesBefore(owner, partner, time, key, count);
        ui_thread::post([texts = std::move(texts), done] {
            std::vector<ptc::chat_message_entity> page;
            page.reserve(texts.size());
            for (const std::string& text : texts) {
                ptc::chat_message_entity message;
                if (message.parse(text)) page.push_back(std::move(message));
            }
            done(std::move(page));
        });
    });
}
