// The chat store against a plain model of what partners sent: each byte of
// the input is one step (a partner sends, his messages arrive, the
// conversation is read, the user sends, signs out, the client restarts, time
// passes), and at the end every message the client was given is in the
// account's history once, with its words, sender and time, in time order;
// no conversation holds a message twice.
#include "FuzzHarness.h"

#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/MyUser.h"
#include "core/Utils.h"

#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kUser = 1001;
constexpr int kPartners[] = {2, 3};
constexpr size_t kSteps = 400;
// What the messaging service returns of a conversation at a read.
constexpr size_t kReadCount = 50;

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "chat store: %s\n", what.c_str());
    std::abort();
}

struct Model {
    // The service's copy of every message of a conversation, oldest first.
    std::map<int, std::vector<ptc::chat_message_entity>> service;
    // Sent to the user and not pushed to his client yet.
    std::map<int, std::deque<ptc::chat_message_entity>> pushes;
    // Every message the client was given, by its (unique) text: a received
    // one as it came, an own one as the service keeps it.
    std::map<std::string, ptc::chat_message_entity> given;
    int64_t clock = 1000;
    int sequence = 0;
};

ptc::chat_message_entity received(Model& model, int partner) {
    ptc::chat_message_entity message;
    message.set_from(partner);
    message.set_to(kUser);
    message.set_isSelf(0);
    message.set_conversation(std::to_string(partner));
    message.set_timestamp(model.clock);
    message.set_text("m" + std::to_string(model.sequence++));
    return message;
}

std::string usersJson(int partner, int64_t last) {
    return "[{\"id\":" + std::to_string(partner) + ",\"lastmsgtime\":" + std::to_string(last) + "}]";
}

std::string listJson(const std::vector<ptc::chat_message_entity>& messages) {
    std::string text = "[";
    for (size_t i = 0; i < messages.size(); ++i) text += (i ? "," : "") + messages[i].toJsonString();
    return text + "]";
}

cocos2d::testing::FramePump& pump() {
    static const bool home = [] {
        FLAGS_minloglevel = google::GLOG_ERROR; // a line per database statement hides a finding
        // In memory where the machine has a folder of it: the database's
        // syncs to a disk would make the harness a few inputs a second.
        std::error_code none;
        const auto base = std::filesystem::is_directory("/dev/shm", none) ? std::filesystem::path("/dev/shm")
                                                                          : std::filesystem::temp_directory_path();
        const auto folder = base / ("zerva-fuzz-chat-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        static const struct Gone {
            std::filesystem::path folder;
            ~Gone() {
                std::error_code ignored;
                if (folder.filename().string().rfind("zerva-fuzz-chat-", 0) == 0) std::filesystem::remove_all(folder, ignored);
            }
        } gone{folder};
        return true;
    }();
    (void)home;
    static cocos2d::testing::FramePump pumped;
    return pumped;
}

// A client that never ran: no account's history, nothing held, no timer.
void freshClient() {
    ChatStore& store = ChatStore::get();
    store.historyOwner = 0; // the reset keeps nothing of the last input
    store.clear();
    pump().step(ChatStore::kKeepHeldAfterSeconds * 2);
    DBUtils::close();
    std::error_code ignored;
    std::filesystem::remove(cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName, ignored);
    MyUser::setAccountId(kUser);
}

// A sign-in's first look at a conversation: the service's newest.
void read(Model& model, int partner) {
    const auto& all = model.service[partner];
    if (all.empty()) return;
    const std::vector<ptc::chat_message_entity> newest(all.end() - std::min(all.size(), kReadCount), all.end());
    for (const auto& message : newest) model.given.emplace(message.text(), message);
    Utils::onImConversations(usersJson(partner, newest.back().timestamp()), listJson(newest));
}

void check(Model& model) {
    ChatStore& store = ChatStore::get();
    for (const auto& [partner, held] : store.partnerMessages) {
        for (size_t i = 0; i < held.size(); ++i) {
            if (held[i].text().empty()) finding("a held message lost its words");
            for (size_t j = i + 1; j < held.size(); ++j) {
                if (ChatStore::sameMessage(held[i], held[j])) finding("held twice: " + held[i].toJsonString() + " " + held[j].toJsonString());
            }
        }
    }
    store.keepHeld();
    std::map<std::string, int> seen;
    for (const int partner : kPartners) {
        int64_t last = std::numeric_limits<int64_t>::min();
        for (const std::string& json :
             DBUtils::chatMessagesBefore(kUser, partner, std::numeric_limits<int64_t>::max(), "", 1000000)) {
            ptc::chat_message_entity kept;
            if (!kept.parse(json)) finding("an unreadable row");
            auto it = model.given.find(kept.text());
            if (it == model.given.end()) finding("kept but never given: '" + kept.text() + "'");
            const ptc::chat_message_entity& sent = it->second;
            const bool own = sent.isSelf() == 1;
            if (kept.from() != sent.from() || kept.to() != sent.to() || kept.isSelf() != sent.isSelf() ||
                (own ? sent.to() : sent.from()) != partner) {
                finding("kept under the wrong sender or conversation: " + kept.text());
            }
            // An own message keeps the time it was sent at until the
            // service's copy takes its place.
            if (!own && kept.timestamp() != sent.timestamp()) finding("kept at another time: " + kept.text());
            if (static_cast<int64_t>(kept.timestamp()) < last) finding("kept out of time order: " + kept.text());
            last = kept.timestamp();
            if (++seen[kept.text()] > 1) finding("kept twice: " + kept.text());
        }
    }
    for (const auto& [text, message] : model.given) {
        if (!seen.count(text)) finding("given and lost: " + text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    freshClient();
    Model model;
    ChatStore& store = ChatStore::get();
    // Past this many steps an input only repeats what shorter ones do.
    for (size_t i = 0; i < std::min<size_t>(size, kSteps); ++i) {
        const uint8_t step = data[i];
        const int partner = kPartners[(step >> 3) & 1];
        const int amount = 1 + (step >> 4); // 1 to 16
        switch (step & 7) {
        case 0: // the partner sends: the service has it, the push is on its way
            for (int n = 0; n < amount * 4; ++n) {
                model.clock += (n + step) % 3 == 0 ? 1 : 0;
                ptc::chat_message_entity message = received(model, partner);
                model.service[partner].push_back(message);
                model.pushes[partner].push_back(message);
            }
            break;
        case 1: { // some of his pushes arrive, in order
            std::vector<ptc::chat_message_entity> batch;
            auto& waiting = model.pushes[partner];
            while (!waiting.empty() && batch.size() < static_cast<size_t>(amount * 4)) {
                batch.push_back(waiting.front());
                waiting.pop_front();
            }
            for (const auto& message : batch) model.given.emplace(message.text(), message);
            if (!batch.empty()) Utils::onImNewMessages(batch);
            break;
        }
        case 2: // the conversation is read, pushes still on their way
            read(model, partner);
            break;
        case 3: { // the user sends; the service stamps its copy with its own time
            ptc::chat_message_entity sent;
            sent.set_from(kUser);
            sent.set_to(partner);
            sent.set_isSelf(1);
            sent.set_timestamp(model.clock);
            sent.set_text("s" + std::to_string(model.sequence++));
            store.fileSentMessage(sent, ptc::userinfo());
            model.clock += step >> 7;
            ptc::chat_message_entity copy = sent;
            copy.set_conversation(std::to_string(partner));
            copy.set_timestamp(model.clock);
            model.service[partner].push_back(copy);
            model.given.emplace(copy.text(), copy);
            break;
        }
        case 4: // sign-out and in again: what was on its way is read, not pushed
            store.clear();
            model.pushes.clear();
            for (const int each : kPartners) read(model, each);
            break;
        case 5: // the client quits and starts again
            store.keepHeld();
            DBUtils::close();
            store.historyOwner = 0;
            store.clear();
            model.pushes.clear();
            for (const int each : kPartners) read(model, each);
            break;
        case 6: // time passes
            pump().step(ChatStore::kKeepHeldAfterSeconds * (step >> 7 ? 1.0f : 0.5f));
            break;
        default: // the UI thread's turn
            pump().step(0);
            break;
        }
    }
    check(model);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    return {
        std::string("\x00\x01\x07", 3),
        // A read of the newest during a burst, older arrivals after it past
        // the bound.
        std::string("\xf0\xf0\x02\xf1\xf1\xf1\xf1\xf1\xf1\xf1\xf1", 11),
        // Two reads while pushes are on their way, then the pushes.
        std::string("\x10\x02\x02\x11\x11\x07", 6),
        // Own sends around a restart and a sign-out.
        std::string("\x03\x83\x05\x00\x01\x03\x04\x06\x86", 9),
        std::string("\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 8),
    };
}
