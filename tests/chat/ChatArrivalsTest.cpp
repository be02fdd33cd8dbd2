// What the messaging thread hands over to the UI thread is never lost
// between the two while a read-through mark passes over it, through the
// real client against the local service's IM server: a home page made while
// a burst waits keeps all of it, and the exit in the middle of thousands of
// new senders files what waits cheaply and leaves the rest, under marks that
// stayed below it, to the next start's read-back.
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "base/CCDirector.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImArrivals.h"
#include "core/ImMissedMessages.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "api/social/ImSignIn.h"
#include "api_support/WebApiTestSupport.h"
#include "net/HttpWorker.h"
#include "signin/HomePages.h"
#include "ui/PageRegistry.h"

#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <utility>

namespace {

using namespace chat_test;
using State = ImLink::State;

const std::string kPlayer = std::to_string(kDemoPlayer);
const std::string kFriendId = std::to_string(kFriend);

// A thread of the service's that pushes to the client; should the case end
// early, the client's connection goes first, so that the thread stops
// writing to a client that reads no more.
class Pusher {
public:
    Pusher(ImTestServer& im, std::function<void()> push) : im_(im), thread_(std::move(push)) {}
    ~Pusher() { join(); }
    void join() {
        if (!thread_.joinable()) return;
        if (::testing::Test::HasFatalFailure()) im_.dropConnection(kPlayer);
        thread_.join();
    }

private:
    ImTestServer& im_;
    std::thread thread_;
};

class ChatArrivals : public ImLinkFixture {
protected:
    void SetUp() override {
        // The case's database of a run before (a repeat) goes: a service
        // started anew would otherwise meet marks of the last run's.
        const std::string& root = webapi_test::scratchRoot();
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_FALSE(root.empty() || name.empty());
        std::error_code ignored;
        std::filesystem::remove_all(root + "/writable-" + name, ignored);
        ImLinkFixture::SetUp();
    }
    void TearDown() override {
        // The launch's hooks go with the case that installed them.
        ptc::ImSignIn::setHooks({});
        MyUser::setImSignOut(nullptr);
        ImLinkFixture::TearDown();
    }

    // What the database keeps of the user's conversation, by text (the
    // store kept into it first while the account is signed in).
    static std::multiset<std::string> keptTexts(int partner) {
        std::multiset<std::string> texts;
        for (const std::string& json : DBUtils::chatMessagesBefore(
                 kDemoPlayer, partner, std::numeric_limits<int64_t>::max(), "", 100000)) {
            ptc::chat_message_entity message;
            if (message.parse(json)) texts.insert(message.text());
        }
        return texts;
    }
    // Of every message the service holds of the conversation that the
    // database lacks, the mark kept stands below: the next sign-in reads it.
    // How many it lacks.
    size_t expectMarkBelowWhatIsLacking(int partner, const std::map<int, int64_t>& marks) {
        const auto mark = marks.find(partner);
        const int64_t kept = mark == marks.end() ? 0 : mark->second;
        const std::multiset<std::string> texts = keptTexts(partner);
        size_t lacking = 0;
        for (const auto& [seq, json] : service.im().sequencedHistory(kPlayer, std::to_string(partner))) {
            ptc::chat_message_entity message;
            if (!message.parse(json) || texts.count(message.text())) continue;
            ++lacking;
            EXPECT_LT(kept, seq) << partner << ": " << message.text();
        }
        return lacking;
    }
    // Until the read-back and what it files are through.
    // No read-back, arrival or read of the conversations unfinished: the
    // marks move by what a read names, so a burst is read through only once
    // the read that follows it is in.
    bool quiet(std::chrono::milliseconds patience = cocos2d::testing::kPatience) {
        return pumpUntil([] { return linkQuiet(); }, patience);
    }
    // Every text the service holds of the conversation kept once (the
    // store kept into the database first).
    void expectWhole(int partner) {
        const std::multiset<std::string> kept = keptTexts(partner);
        size_t missing = 0;
        for (const std::string& json : service.im().history(kPlayer, std::to_string(partner))) {
            ptc::chat_message_entity message;
            ASSERT_TRUE(message.parse(json));
            const size_t times = kept.count(message.text());
            if (times == 0) ++missing;
            EXPECT_LE(times, 1u) << partner << ": " << message.text();
        }
        EXPECT_EQ(missing, 0u) << "of " << partner << "'s conversation";
    }
};

// The friend's burst fills what waits for the UI thread while a home page,
// made anew as a page action makes it, signs the account in to messaging
// again: its reset of the chat keeps what waits for the account, and every
// text of the burst is kept once, none of them passed over by the mark that
// the pushes after them move.
TEST_F(ChatArrivals, AHomePageMadeWhileABurstWaitsKeepsEveryTextOnceAndTheMarkSkipsNone) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    // As the launch installs them.
    ImSystem::installSignInHooks();
    registerHomePages();
    // The home page's ask for the messaging signature waits at the service
    // until the burst waits at the client.
    service.holdAnswers("Tim", "test_login_to_tim", "signature");
    const auto signatureAsks = [this] {
        size_t asks = 0;
        for (const auto& request : service.webApi().requests()) {
            if (request.param("m") == "Tim" && request.param("a") == "test_login_to_tim") ++asks;
        }
        return asks;
    };
    const size_t asked = signatureAsks();
    cocos2d::ZervaVirtualScene* home = makePage(20, PageParams());
    ASSERT_NE(home, nullptr);
    cocos2d::Director::getInstance()->replaceScene(home);
    ASSERT_TRUE(pumpUntil([&] { return signatureAsks() > asked; }));
    ASSERT_TRUE(quiet());

    constexpr int kBurst = 3 * static_cast<int>(ImArrivals::kWaitingLimit);
    std::vector<std::string> texts;
    for (int i = 0; i < kBurst; ++i) texts.push_back(text(kFriend, kDemoPlayer, "排队" + std::to_string(i), 0).toJsonString());
    Pusher burst(service.im(), [this, texts] { service.im().deliver(kFriendId, kPlayer, texts); });
    // No frame runs: the burst waits for the UI thread, and the messaging
    // thread for room.
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return ImSystem::waitingArrivals() >= ImArrivals::kWaitingLimit; }));
    // The signature comes; its answer waits for the UI thread, ahead of
    // every slice but the one posted first.
    service.webApi().openGate("signature");
    ASSERT_TRUE(cocos2d::testing::waitFor([] {
        return HttpWorker::getInstance()->transferCount() == 0 && HttpWorker::getInstance()->pendingCount() == 0;
    }));
    ASSERT_TRUE(pumpUntil([&] {
        return service.im().history(kPlayer, kFriendId).size() >= static_cast<size_t>(kBurst) &&
               ImSystem::waitingArrivals() == 0;
    }));
    burst.join();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(ImSystem::linkState(), State::SignedIn);
    ChatStore::get().keepHeld();
    ASSERT_NO_FATAL_FAILURE(expectWhole(kFriend));
    // The mark reads through to the service's newest, with nothing below
    // it left out.
    EXPECT_EQ(ChatStore::get().readMarks[kFriend], service.im().sequencedHistory(kPlayer, kFriendId).back().first);
}

// 20,000 senders new to the client push a text each (and the friend one
// after every 5,000 of them), faster than the UI thread files them; the
// program ends meanwhile. The exit files no more than waited when it began,
// takes in nothing after, keeps every mark below what it left, and the next
// start reads all of it back, each text once.
TEST_F(ChatArrivals, TwentyThousandNewSendersAtTheExitAreReadBackAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    constexpr int kSenders = 20000;
    constexpr int kFirstSender = 300000;
    std::vector<std::pair<std::string, std::string>> pushes;
    std::vector<int> partners;
    for (int i = 0; i < kSenders; ++i) {
        pushes.emplace_back(std::to_string(kFirstSender + i),
                            text(kFirstSender + i, kDemoPlayer, "初见" + std::to_string(i), 0).toJsonString());
        partners.push_back(kFirstSender + i);
        if (i % 5000 == 4999) {
            pushes.emplace_back(kFriendId, text(kFriend, kDemoPlayer, "又来" + std::to_string(i), 0).toJsonString());
        }
    }
    partners.push_back(kFriend);
    const auto heldNew = [] {
        size_t held = 0;
        for (const auto& [partner, messages] : ChatStore::get().partnerMessages) {
            if (partner >= kFirstSender && !messages.empty()) ++held;
        }
        return held;
    };
    const int64_t before = service.im().lastSequence();
    Pusher pusher(service.im(), [this, &pushes] { service.im().deliverEach(pushes, kPlayer); });
    // Some filed; then no frame runs, the arrivals wait up to their bound,
    // and the messaging thread, with more of the server's on their way,
    // waits for room.
    ASSERT_TRUE(pumpUntil([&] { return heldNew() >= 1000; }));
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return ImSystem::waitingArrivals() >= ImArrivals::kWaitingLimit; }));
    const size_t heldBefore = heldNew();
    const size_t waiting = ImSystem::waitingArrivals();
    const size_t friendTexts = pushes.size() - kSenders;
    ASSERT_TRUE(cocos2d::testing::waitFor([&] {
        return static_cast<size_t>(service.im().lastSequence() - before) > heldBefore + waiting + friendTexts + 100;
    }));

    // The exit, as the application's end runs it.
    ImSystem::TIMUninit();
    EXPECT_EQ(ImSystem::linkState(), State::Closed);
    EXPECT_EQ(ImSystem::waitingArrivals(), 0u);
    EXPECT_LE(heldNew() - heldBefore, waiting) << "what waited when the exit began, and nothing after";
    ChatStore::get().keepHeld();
    DBUtils::close();
    pusher.join();
    const std::map<int, int64_t> marks = DBUtils::chatReadState(kDemoPlayer).marks;
    size_t lacking = 0;
    for (const int partner : partners) lacking += expectMarkBelowWhatIsLacking(partner, marks);
    EXPECT_GT(lacking, 0u) << "the exit left some to the read-back";
    DBUtils::close();

    // The next start: a store of nothing, the link made anew.
    ImSystem::resetForTesting();
    ChatStore::get().historyOwner = 0;
    ChatStore::get().clear();
    const int signIns = service.im().signIns();
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-" + kPlayer);
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    // All of it on that one connection (the link's clock stands still: no
    // time-out ends it, however long a loaded machine takes to answer), the
    // conversations read of 20,000 included.
    constexpr auto kLongRead = std::chrono::minutes(10);
    ASSERT_TRUE(pump.settleUntil(
        [&] {
            if (service.im().signIns() > signIns + 1) return true;
            if (ImMissedMessages::reading() || ImSystem::waitingArrivals() > 0) return false;
            const auto& held = ChatStore::get().partnerMessages;
            return std::all_of(partners.begin(), partners.end(), [&](int partner) {
                const auto found = held.find(partner);
                return found != held.end() && !found->second.empty();
            });
        },
        kLongRead))
        << heldNew() << " new senders held";
    ASSERT_EQ(service.im().signIns(), signIns + 1) << "the read ended its connection";
    ASSERT_TRUE(pump.settleUntil([] { return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0; },
                                 kLongRead));
    ChatStore::get().keepHeld();
    for (const int partner : partners) {
        SCOPED_TRACE(partner);
        ASSERT_NO_FATAL_FAILURE(expectWhole(partner));
    }
}

} // namespace
