// The messaging link with its read-back, against a plain model of the
// service's store: each byte of the input is one thing that happens (a
// partner sends, or the user from another device, whose sign-in takes the
// session over; pushes on their way arrive; a page of the read-back is
// answered or refused; the connection is lost; the account signs in, or its
// sign-in is answered; it signs out; the conversations are read; the client
// quits and starts again; the service starts anew, its messages gone and its
// sequences counted from the start again; time passes).
// The link is the program's state machine, the read-back the program's, the
// chat store and the database the program's; only the service and its
// connection are the model.
//
// Whatever happened, once the link is back and quiet (signed in, every page
// answered, every push arrived) the client holds every message the service
// holds, each once, in the service's order, beside what it held when the
// service last started anew, of each conversation the newest the history
// keeps; and each conversation's mark stands at its newest.
#include "FuzzHarness.h"
#include "FuzzScratch.h"

#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImLink.h"
#include "core/ImMissedMessages.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "tim/TimClient.h"

#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <glog/logging.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kUser = 1001;
const std::string kSelf = std::to_string(kUser);
constexpr int kPartners[] = {2, 3};
constexpr size_t kSteps = 900;

std::string trail;
[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "im read-back: %s\n%s\n", what.c_str(), trail.c_str());
    std::abort();
}

using Message = ptc::chat_message_entity;

cocos2d::testing::FramePump& pump() {
    static const bool home = [] {
        FLAGS_minloglevel = std::getenv("ZERVA_FUZZ_LOG") ? google::GLOG_INFO : google::GLOG_FATAL;
        useFuzzScratchFolder("zerva-fuzz-readback-");
        return true;
    }();
    (void)home;
    static cocos2d::testing::FramePump pumped;
    return pumped;
}

// Everything the worker was asked before now has run, and what it posted
// back has reached the UI thread.
void settleWorker() {
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    WorkThread::getInstance()->post([&] {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ran.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    ran.wait(lock, [&] { return done; });
    lock.unlock();
    pump().step(0);
}

// The service: one store of every message, by sequence, and what one
// connection has on its way to the client.
struct Service {
    struct Stored {
        int partner = 0;
        bool own = false;
        int64_t time = 0;
        int64_t seq = 0;
        std::string text;
    };
    std::map<int, std::vector<Stored>> conversations;
    // What the client held of each conversation when the service last
    // started anew, oldest first: it has it still, before the new ones.
    std::map<int, std::vector<std::string>> heldBefore;
    int64_t clock = 1700000000;
    int64_t sequence = 0;
    int texts = 0;

    Stored& store(int partner, bool own) {
        Stored stored;
        stored.partner = partner;
        stored.own = own;
        stored.time = clock;
        stored.seq = ++sequence;
        stored.text = (own ? "s" : "m") + std::to_string(texts++);
        conversations[partner].push_back(stored);
        return conversations[partner].back();
    }
    tim::Message message(const Stored& stored) const {
        Message record;
        record.set_from(stored.own ? kUser : stored.partner);
        record.set_to(stored.own ? stored.partner : kUser);
        record.set_text(stored.text);
        record.set_type("Text");
        tim::Message message;
        message.sender = stored.own ? kSelf : std::to_string(stored.partner);
        message.fromSelf = stored.own;
        message.time = stored.time;
        message.seq = stored.seq;
        if (stored.own) message.msgid = "id-" + stored.text;
        message.elems.push_back({tim::kElemText, record.toJsonString()});
        return message;
    }
};

void readConversations(const Service& service, int partner);

struct PageAsked {
    uint64_t attempt = 0;
    int partner = 0;
    int64_t from = 0;
    bool newest = false; // the newest below `from` (0: of all), else those after it
    int count = 0;
    std::function<void(int, const std::string&, const std::vector<tim::Message>&)> done;
};

struct Timer {
    double due = 0;
    std::function<void()> then;
};

// The link's effects, over the model's connection.
struct World : ImLink::Effects {
    Service* service = nullptr;
    double clock = 0;
    bool planned = false;
    double plannedAt = 0;
    uint64_t alive = 0;    // the attempt whose connection is open
    uint64_t online = 0; // the attempt the server and the client both hold signed in
    uint64_t session = 0;
    std::deque<PageAsked> pages;
    std::deque<std::pair<uint64_t, Service::Stored>> pushes; // by attempt
    std::vector<Timer> timers;

    void beginAttempt(uint64_t id, const ImLink::Account&) override { alive = id; }
    void dropAttempt(uint64_t id) override {
        if (alive == id) alive = 0;
        if (online == id) online = 0;
        ImMissedMessages::end();
        forget(id);
    }
    void signOut(uint64_t id) override {
        if (online == id) online = 0;
        ImMissedMessages::end();
        forget(id);
    }
    void signedIn(uint64_t id) override;
    void plan(double seconds) override {
        planned = true;
        plannedAt = clock + seconds;
    }
    void unplan() override { planned = false; }
    void tellKicked() override {}
    double now() override { return clock; }
    void stateChanged(ImLink::State) override {}

    // What the connection of `id` had on its way goes with it.
    void forget(uint64_t id) {
        pages.erase(std::remove_if(pages.begin(), pages.end(), [id](const PageAsked& p) { return p.attempt == id; }),
                    pages.end());
        pushes.erase(std::remove_if(pushes.begin(), pushes.end(), [id](const auto& p) { return p.first == id; }),
                     pushes.end());
    }
};

void World::signedIn(uint64_t id) {
    online = id;
    const uint64_t mine = ++session;
    ImMissedMessages::Link link;
    link.self = kSelf;
    link.session = mine;
    link.isCurrent = [this, id] { return online == id; };
    const auto pagesOf = [this, id](bool newest) {
        return [this, id, newest](const std::string& peer, int64_t from, int count, ImMissedMessages::PageDone done) {
            if (online != id) {
                done(tim::kErrNotConnected, "not connected", {});
                return;
            }
            pages.push_back({id, std::atoi(peer.c_str()), from, newest, count, std::move(done)});
        };
    };
    link.history = pagesOf(false);
    link.historyBefore = pagesOf(true);
    link.file = [](std::vector<Message> page, std::function<void()> filed) {
        Utils::onImNewMessages(page);
        if (filed) filed();
    };
    // Then the conversations are read, as the glue does: each one the
    // service holds is named.
    link.settled = [this] {
        for (const int partner : kPartners) readConversations(*service, partner);
    };
    link.later = [this](double seconds, std::function<void()> then) { timers.push_back({clock + seconds, std::move(then)}); };
    ImMissedMessages::begin(std::move(link));
    settleWorker();
}

struct Client {
    World world;
    std::unique_ptr<ImLink> link;
    void start(Service& service) {
        world.service = &service;
        link = std::make_unique<ImLink>(world);
    }
};

void answerPage(World& world, const Service& service, bool refuse) {
    if (world.pages.empty()) return;
    PageAsked asked = std::move(world.pages.front());
    world.pages.pop_front();
    if (refuse) {
        asked.done(500, "refused", {});
        pump().step(0);
        return;
    }
    std::vector<tim::Message> page;
    const auto found = service.conversations.find(asked.partner);
    if (found != service.conversations.end() && asked.newest) {
        const auto& all = found->second;
        for (auto it = all.rbegin(); it != all.rend() && static_cast<int>(page.size()) < asked.count; ++it) {
            if (asked.from <= 0 || it->seq < asked.from) page.push_back(service.message(*it));
        }
        std::reverse(page.begin(), page.end());
    } else if (found != service.conversations.end()) {
        for (const Service::Stored& stored : found->second) {
            if (stored.seq <= asked.from) continue;
            if (static_cast<int>(page.size()) >= asked.count) break;
            page.push_back(service.message(stored));
        }
    }
    asked.done(0, "", page);
    pump().step(0);
}

void deliverPushes(World& world, size_t count) {
    for (size_t n = 0; n < count && !world.pushes.empty(); ++n) {
        auto [attempt, stored] = world.pushes.front();
        world.pushes.pop_front();
        if (attempt != world.online) continue;
        Service service;
        const tim::Message message = service.message(stored);
        Message record;
        record.parse(message.elems[0].text);
        record.set_conversation(std::to_string(stored.partner));
        record.set_isSelf(0);
        record.set_from(stored.partner);
        record.set_to(kUser);
        record.set_timestamp(stored.time);
        record.set_seq(stored.seq);
        Utils::onImNewMessages(std::vector<Message>{record});
        ImMissedMessages::pushFiled(world.session, stored.partner, stored.seq);
    }
}

void passTime(Client& client, double seconds) {
    World& world = client.world;
    world.clock += seconds;
    pump().step(static_cast<float>(seconds));
    if (world.planned && world.clock >= world.plannedAt) {
        world.planned = false;
        client.link->timerFired();
    }
    std::vector<Timer> due;
    for (auto it = world.timers.begin(); it != world.timers.end();) {
        if (it->due <= world.clock) {
            due.push_back(std::move(*it));
            it = world.timers.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& timer : due) timer.then();
}

// The conversations read: the newest few of each conversation.
void readConversations(const Service& service, int partner) {
    const auto found = service.conversations.find(partner);
    if (found == service.conversations.end() || found->second.empty()) return;
    const auto& all = found->second;
    std::string messages = "[";
    size_t first = all.size() > 6 ? all.size() - 6 : 0;
    for (size_t i = first; i < all.size(); ++i) {
        Message record;
        const tim::Message message = service.message(all[i]);
        record.parse(message.elems[0].text);
        record.set_conversation(std::to_string(partner));
        record.set_isSelf(all[i].own ? 1 : 0);
        record.set_timestamp(all[i].time);
        record.set_seq(all[i].seq);
        record.set_msgid(message.msgid);
        record.set_send_status(0);
        messages += (i > first ? "," : "") + record.toJsonString();
    }
    messages += "]";
    Utils::onImConversations("[{\"id\":" + std::to_string(partner) + ",\"lastmsgtime\":" + std::to_string(all.back().time) +
                                 "}]",
                             messages);
    ImMissedMessages::listed(partner, ptc::chat_message_entity::parseList(messages));
}

// The client quits (keeping what it holds) and a new one starts on the
// same database.
void restart(Client& client, Service& service) {
    client.link->exit();
    ImMissedMessages::end();
    ChatStore::get().keepHeld();
    settleWorker();
    DBUtils::close();
    ChatStore::get().clear();
    client = Client();
    client.start(service);
}

// The texts the client holds of the conversation, oldest first.
std::vector<std::string> heldTexts(int partner) {
    ChatStore::get().keepHeld();
    settleWorker();
    std::vector<std::string> held;
    for (const std::string& json :
         DBUtils::chatMessagesBefore(kUser, partner, std::numeric_limits<int64_t>::max(), "", 1000000)) {
        Message kept;
        if (!kept.parse(json)) finding("an unreadable row");
        held.push_back(kept.text());
    }
    return held;
}

// The service starts anew, a minute later: its messages are gone, it counts
// its sequences from the start again, and the connection goes with it. What
// the client holds by then stays its own.
void serviceAnew(Client& client, Service& service) {
    if (client.link->attempt()) client.link->lost(client.link->attempt());
    for (const int partner : kPartners) service.heldBefore[partner] = heldTexts(partner);
    service.conversations.clear();
    service.sequence = 0;
    service.clock += 60;
}

void signIn(Client& client) { client.link->signInAsked({kSelf, "sig"}); }

void answerSignIn(Client& client) {
    if (client.link->state() != ImLink::State::SigningIn) return;
    client.link->attemptEnded(client.link->attempt(), 0);
}

// The link back and quiet: signed in, every page answered, every push in.
void quiet(Client& client, Service& service) {
    World& world = client.world;
    for (int round = 0; round < 200; ++round) {
        const ImLink::State state = client.link->state();
        if (state == ImLink::State::Kicked) {
            // The user signs in here again on purpose: a sign-out, then a sign-in.
            client.link->signOutAsked();
            signIn(client);
        } else if (state == ImLink::State::SignedOut || state == ImLink::State::Leaving ||
                   state == ImLink::State::Closed) {
            if (state == ImLink::State::Closed) restart(client, service);
            if (state == ImLink::State::Leaving) client.link->signOutEnded(client.link->attempt(), 0);
            signIn(client);
        }
        answerSignIn(client);
        if (client.link->state() == ImLink::State::Waiting) passTime(client, ImLink::kLongestPause);
        while (!world.pages.empty()) answerPage(world, service, false);
        deliverPushes(world, world.pushes.size());
        // The glue reads the conversations once what arrived is filed.
        if (client.link->state() == ImLink::State::SignedIn) {
            for (const int partner : kPartners) readConversations(service, partner);
        }
        passTime(client, 1.0);
        settleWorker();
        if (client.link->state() == ImLink::State::SignedIn && world.pages.empty() && world.pushes.empty() &&
            !ImMissedMessages::reading()) {
            return;
        }
    }
    finding("the link never came back and quiet");
}

void check(const Service& service) {
    ChatStore& store = ChatStore::get();
    for (const int partner : kPartners) {
        std::vector<std::string> expected;
        const auto before = service.heldBefore.find(partner);
        if (before != service.heldBefore.end()) expected = before->second;
        const auto found = service.conversations.find(partner);
        if (found != service.conversations.end()) {
            for (const Service::Stored& stored : found->second) expected.push_back(stored.text);
        }
        // The history keeps the newest of a conversation only.
        constexpr size_t kKept = DBUtils::kKeptChatMessages;
        if (expected.size() > kKept) expected.erase(expected.begin(), expected.end() - static_cast<std::ptrdiff_t>(kKept));
        const std::vector<std::string> held = heldTexts(partner);
        if (held != expected) {
            size_t same = 0;
            while (same < held.size() && same < expected.size() && held[same] == expected[same]) ++same;
            finding("conversation " + std::to_string(partner) + ": " + std::to_string(held.size()) + " held of " +
                    std::to_string(expected.size()) + ", the first difference at " + std::to_string(same) + " (" +
                    (same < held.size() ? held[same] : "none") + " for " +
                    (same < expected.size() ? expected[same] : "none") + ")");
        }
        const int64_t newest = found == service.conversations.end() || found->second.empty() ? 0 : found->second.back().seq;
        const auto mark = store.readMarks.find(partner);
        const int64_t at = mark == store.readMarks.end() ? 0 : mark->second;
        if (at != newest) {
            finding("the mark of " + std::to_string(partner) + " stands at " + std::to_string(at) + ", the newest at " +
                    std::to_string(newest));
        }
    }
}

// A new database each run: every run is a client that never ran.
void freshDatabase() {
    ChatStore& store = ChatStore::get();
    store.historyOwner = 0;
    store.clear();
    DBUtils::close();
    std::error_code ignored;
    std::filesystem::remove(cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName, ignored);
    MyUser::setAccountId(kUser);
}

void play(Client& client, Service& service, uint8_t step) {
    World& world = client.world;
    const int partner = kPartners[(step >> 4) & 1];
    const int amount = 1 + ((step >> 5) & 7); // 1 to 8
    switch (step & 15) {
    case 0:
    case 1: { // the partner sends (a burst now and then): stored, pushed while signed in
        const int count = (step & 1) && amount > 6 ? 40 * amount : amount;
        for (int n = 0; n < count; ++n) {
            service.clock += (n + step) % 3 == 0 ? 1 : 0;
            Service::Stored& stored = service.store(partner, false);
            if (world.online) world.pushes.emplace_back(world.online, stored);
        }
        break;
    }
    case 2: // the user writes from another device, whose sign-in took the
            // account's session over: read back at the next sign-in, never pushed
        if (world.online) client.link->kicked(client.link->attempt());
        service.store(partner, true);
        break;
    case 3:
    case 4: // pushes on their way arrive, in order
        deliverPushes(world, static_cast<size_t>(amount) * 3);
        break;
    case 5:
    case 6: // the oldest page asked is answered
        answerPage(world, service, false);
        break;
    case 7: // ... or refused
        answerPage(world, service, true);
        break;
    case 8: // the connection is lost
        if (client.link->attempt()) client.link->lost(client.link->attempt());
        break;
    case 9: // the account asks for its messaging
        signIn(client);
        break;
    case 10: // the server answers the sign-in
        answerSignIn(client);
        break;
    case 11: // the account signs out: the server answers, the chat is reset
        client.link->signOutAsked();
        if (client.link->state() == ImLink::State::Leaving) client.link->signOutEnded(client.link->attempt(), 0);
        ChatStore::get().clear();
        break;
    case 12: // the conversations read
        readConversations(service, partner);
        break;
    case 13: // seldom: the client quits and starts again, or the service
             // starts anew
        if (amount == 8) {
            restart(client, service);
        } else if (amount == 7) {
            serviceAnew(client, service);
        } else {
            pump().step(0);
        }
        break;
    default: // time passes
        passTime(client, 0.25 * amount);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pump();
    freshDatabase();
    Service service;
    Client client;
    client.start(service);
    trail.clear();
    for (size_t i = 0; i < size && i < kSteps; ++i) {
        trail += std::to_string(data[i] & 15) + " ";
        play(client, service, data[i]);
    }
    quiet(client, service);
    check(service);
    client.link->exit();
    ImMissedMessages::end();
    ChatStore::get().clear();
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    std::vector<std::string> seeds = {
        // A sign-in, a burst past a page while away, a refused second page.
        std::string("\x09\x0a\xe1\x08\xe1\xe1\x09\x0a\x05\x07\x05\x05", 12),
        // A push and a loss under a held first page.
        std::string("\x09\x0a\x08\xe1\x09\x0a\x00\x03\x08\x09\x0a\x05\x05", 13),
        // A restart and a sign-out around an outage.
        std::string("\x09\x0a\xe1\x0d\xed\xfd\x09\x0a\x05\x0b\x09\x0a\x0c\x05", 14),
        // More than the history keeps, sent while the user was away.
        std::string(35, '\xe1') + "\x09\x0a",
        // The service starts anew under a conversation read through, and its
        // new numbers pass the old mark before the client is back.
        std::string(3, '\xe1') + "\x09\x0a" + std::string(10, '\x05') + "\xcd" + std::string(4, '\xe1'),
        // ... and again, with a client restart and a conversations read between.
        std::string("\x09\x0a\xf1\x03\x05\x05\xcd\x0c\xf1\xfd\x09\x0a\x05\xcd\x11\x11\x09\x0a\x1c", 19),
    };
    std::mt19937 random(20261231);
    for (int walk = 0; walk < 40; ++walk) {
        std::string steps(1 + random() % 200, '\0');
        for (char& step : steps) step = static_cast<char>(random() & 0xff);
        seeds.push_back(std::move(steps));
    }
    return seeds;
}
