// The chat store against a plain model of the messaging service: each step
// of the input is one thing that happens (a partner sends, his messages
// arrive, the conversation is read, the user sends and hears back or not,
// he signs out and in again, the client restarts, time passes), and at the
// end every message the client was given is in the account's history once,
// with its words, sender, time and the service's sequence, in the service's
// order; no conversation holds a message twice.
//
// Each byte of the input is one step, so a short input is a short run and
// costs little: the fuzzer grows its inputs to reach what only long runs
// meet (a conversation past the store's bound, an outage past a page).
#include "FuzzHarness.h"
#include "FuzzScratch.h"

#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImMissedMessages.h"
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

constexpr int kPartners[] = {2, 3};
constexpr int kUser = 1001;
// Past this many steps an input only repeats what shorter ones do.
constexpr size_t kSteps = 600;
// What the messaging service returns of a conversation at a read (fewer
// than the service's 50: the store's bound is met sooner, and each step
// costs less), and of what was missed at a time.
constexpr size_t kReadCount = 6;
constexpr size_t kMissedPage = ImMissedMessages::kPage;

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "chat store: %s\n", what.c_str());
    std::abort();
}

using Message = ptc::chat_message_entity;

struct Model {
    int user = 0;
    // The service's copy of every message of a conversation, oldest first.
    std::map<int, std::vector<Message>> service;
    // Sent to the user and not pushed to his client yet.
    std::map<int, std::deque<Message>> pushes;
    // Every message the client was given, by its (unique) text.
    std::map<std::string, Message> given;
    int64_t clock = 1000;
    int64_t sequence = 0;
    int texts = 0;

    // The service stores a message: its time and the next sequence.
    Message& store(int partner, bool own) {
        Message message;
        message.set_from(own ? user : partner);
        message.set_to(own ? partner : user);
        message.set_isSelf(own ? 1 : 0);
        message.set_conversation(std::to_string(partner));
        message.set_timestamp(clock);
        message.set_seq(++sequence);
        message.set_send_status(0);
        message.set_text((own ? "s" : "m") + std::to_string(texts++));
        if (own) message.set_msgid("id-" + message.text());
        service[partner].push_back(message);
        return service[partner].back();
    }
    void give(const std::vector<Message>& messages) {
        for (const Message& message : messages) given.emplace(message.text(), message);
    }
};

std::string usersJson(int partner, int64_t last) {
    return "[{\"id\":" + std::to_string(partner) + ",\"lastmsgtime\":" + std::to_string(last) + "}]";
}

std::string listJson(const std::vector<Message>& messages) {
    std::string text = "[";
    for (size_t i = 0; i < messages.size(); ++i) text += (i ? "," : "") + messages[i].toJsonString();
    return text + "]";
}

cocos2d::testing::FramePump& pump() {
    static const bool home = [] {
        FLAGS_minloglevel = google::GLOG_ERROR; // a line per database statement hides a finding
        useFuzzScratchFolder("zerva-fuzz-chat-");
        return true;
    }();
    (void)home;
    static cocos2d::testing::FramePump pumped;
    return pumped;
}

// A client that never ran: no account's history, nothing held, no timer.
// Each run is another account of one database file (made anew now and then,
// so it stays small): the schema is made once per file, not once per run.
int freshClient() {
    constexpr int kRunsPerFile = 25;
    static int runs = 0;
    ChatStore& store = ChatStore::get();
    store.historyOwner = 0; // the reset keeps nothing of the last input
    store.clear();
    pump().step(ChatStore::kKeepHeldAfterSeconds * 2);
    const int run = runs++ % kRunsPerFile;
    if (run == 0) {
        DBUtils::close();
        std::error_code ignored;
        std::filesystem::remove(cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName, ignored);
    }
    MyUser::setAccountId(kUser + run);
    return kUser + run;
}

// The conversations read: the service's newest of each.
void read(Model& model, int partner) {
    const auto& all = model.service[partner];
    if (all.empty()) return;
    const std::vector<Message> newest(all.end() - std::min(all.size(), kReadCount), all.end());
    model.give(newest);
    Utils::onImConversations(usersJson(partner, newest.back().timestamp()), listJson(newest));
}

// After a sign-in: what the service holds of each conversation since its
// read-through mark (from the start where it has none), a page at a time
// as arrivals, each moving the mark once filed; then the conversations read.
void signedIn(Model& model) {
    ChatStore& store = ChatStore::get();
    std::map<int, int64_t> marks = store.readMarks;
    for (const auto& [partner, seq] : DBUtils::chatReadState(model.user).marks) {
        marks[partner] = std::max(marks[partner], seq);
    }
    for (const int partner : kPartners) {
        const int64_t after = marks[partner];
        std::vector<Message> page;
        const auto file = [&] {
            model.give(page);
            Utils::onImNewMessages(page);
            if (!page.empty()) store.readThrough(partner, page.back().seq());
            page.clear();
        };
        for (const Message& message : model.service[partner]) {
            if (message.seq() <= after) continue;
            page.push_back(message);
            if (page.size() == kMissedPage) file();
        }
        if (!page.empty()) file();
    }
    for (const int partner : kPartners) read(model, partner);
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
        const Message* last = nullptr;
        Message previous;
        for (const std::string& json :
             DBUtils::chatMessagesBefore(model.user, partner, std::numeric_limits<int64_t>::max(), "", 1000000)) {
            Message kept;
            if (!kept.parse(json)) finding("an unreadable row");
            auto it = model.given.find(kept.text());
            if (it == model.given.end()) finding("kept but never given: '" + kept.text() + "'");
            const Message& sent = it->second;
            if (kept.from() != sent.from() || kept.to() != sent.to() || kept.isSelf() != sent.isSelf() ||
                (sent.isSelf() == 1 ? sent.to() : sent.from()) != partner) {
                finding("kept under the wrong sender or conversation: " + kept.text());
            }
            if (kept.timestamp() != sent.timestamp() || kept.seq() != sent.seq()) {
                finding("kept at another time or place: " + kept.text());
            }
            if (last && !ChatStore::before(*last, kept)) finding("kept out of the service's order: " + kept.text());
            previous = kept;
            last = &previous;
            if (++seen[kept.text()] > 1) finding("kept twice: " + kept.text());
        }
    }
    for (const auto& [text, message] : model.given) {
        if (!seen.count(text)) finding("given and lost: " + text);
    }
}

void play(Model& model, uint8_t step) {
    ChatStore& store = ChatStore::get();
    const int partner = kPartners[(step >> 3) & 1];
    const int amount = 1 + (step >> 5); // 1 to 8
    switch (step & 7) {
    case 0: // the partner sends: the service has it, the push is on its way
        for (int n = 0; n < amount; ++n) {
            model.clock += (n + step) % 3 == 0 ? 1 : 0;
            model.pushes[partner].push_back(model.store(partner, false));
        }
        break;
    case 1: { // some of his pushes arrive, in order
        std::vector<Message> batch;
        auto& waiting = model.pushes[partner];
        while (!waiting.empty() && batch.size() < static_cast<size_t>(amount * 8)) {
            batch.push_back(waiting.front());
            waiting.pop_front();
        }
        model.give(batch);
        if (!batch.empty()) Utils::onImNewMessages(batch);
        break;
    }
    case 2: // the conversation is read, pushes still on their way
        read(model, partner);
        break;
    case 3: { // the user sends; its answer brings the service's stamp, or is lost
        const Message stored = model.store(partner, true);
        if (step & 0x10) {
            model.give({stored});
            store.fileSentMessage(stored, ptc::userinfo());
        }
        model.clock += step >> 7;
        break;
    }
    case 4: // now and then (each is a read of every conversation): sign-out
            // and in again, or the connection back; what was on its way is
            // read back, not pushed
        if (amount > 2) {
            pump().step(0);
            break;
        }
        if (amount == 1) store.clear();
        model.pushes.clear();
        signedIn(model);
        break;
    case 5: // seldom (an opening of the database): the client quits and
            // starts again; else time passes a little
        if (amount != 8) {
            pump().step(ChatStore::kKeepHeldAfterSeconds * 0.25f);
            break;
        }
        store.keepHeld();
        DBUtils::close();
        store.historyOwner = 0;
        store.clear();
        model.pushes.clear();
        signedIn(model);
        break;
    case 6: // time passes
        pump().step(ChatStore::kKeepHeldAfterSeconds * (step >> 7 ? 1.0f : 0.5f));
        break;
    default: // the UI thread's turn
        pump().step(0);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model model;
    model.user = freshClient();
    for (size_t i = 0; i < size && i < kSteps; ++i) play(model, data[i]);
    check(model);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    return {
        std::string("\x00\x00\x01\x07", 4),
        // A read of the newest during a burst, older arrivals after it past
        // the bound.
        std::string("\x00\xf0\xf0\x02\xf1\xf1\xf1\xf1\xf1\xf1\xf1\xf1", 12),
        // Two reads while pushes are on their way, then the pushes.
        std::string("\x00\x10\x02\x02\x11\x11\x07", 7),
        // Own sends, answered and lost, around a restart and a sign-out.
        std::string("\x00\x13\x83\xe5\x00\x01\x03\x04\x06\x86", 10),
        std::string("\x00\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 9),
        // An outage: the partner sends past a page while the user is away
        // (26 times 8 texts), the connection comes back, the user sends,
        // the client restarts and reads what it missed.
        std::string(26, '\xe0') + std::string("\x24\x07\x06\x86\x13\xe5\x07\x00\x01\xe0\xe0\x24\x07\x01\x06\x86\x07", 17),
    };
}
