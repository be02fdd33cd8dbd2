// What the messaging service holds reaches the client whole: the read-back
// after a sign-in starts at each conversation's read-through mark, through
// the real client against the local service's IM server, which refuses a
// page, holds one, drops the connection under it, or hands out what is not
// the conversation's. A partner new to the client and a conversation an
// older build kept are read from the start; a link that is signing out
// files nothing of its account under the next one.
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "api_support/WebApiTestSupport.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImMissedMessages.h"
#include "core/ImRecords.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "tim/TimClient.h"

#include <json/value.h>
#include <json/writer.h>
#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <set>

namespace {

using namespace chat_test;
using State = ImLink::State;

const std::string kPlayer = std::to_string(kDemoPlayer);
const std::string kFriendId = std::to_string(kFriend);
constexpr int kFan = 10003;
const std::string kFanId = std::to_string(kFan);

class ImReadBack : public ImLinkFixture {
protected:

    // The texts of what the service holds of the user's conversation.
    std::vector<std::string> serviceTexts(const std::string& user, const std::string& peer) {
        std::vector<std::string> texts;
        for (const std::string& json : im().history(user, peer)) {
            ptc::chat_message_entity message;
            if (message.parse(json)) texts.push_back(message.text());
        }
        return texts;
    }
    // What the client holds of the conversation (its store kept into the
    // history first), oldest first.
    static std::vector<ptc::chat_message_entity> kept(int owner, int partner) {
        if (owner == MyUser::getAccountId()) ChatStore::get().keepHeld();
        std::vector<ptc::chat_message_entity> messages;
        for (const std::string& json :
             DBUtils::chatMessagesBefore(owner, partner, std::numeric_limits<int64_t>::max(), "", 100000)) {
            ptc::chat_message_entity message;
            if (message.parse(json)) messages.push_back(message);
        }
        return messages;
    }
    static std::vector<std::string> keptTexts(int owner, int partner) {
        std::vector<std::string> texts;
        for (const auto& message : kept(owner, partner)) texts.push_back(message.text());
        return texts;
    }
    // Until the client holds what the service does of the conversation with
    // the friend, each once and in the service's order.
    void expectWhole(int partner = kFriend) {
        const std::vector<std::string> expected = serviceTexts(kPlayer, std::to_string(partner));
        ASSERT_TRUE(pumpUntil([&] {
            return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0 &&
                   keptTexts(kDemoPlayer, partner).size() >= expected.size();
        })) << keptTexts(kDemoPlayer, partner).size() << " of " << expected.size();
        pump.frames(2);
        EXPECT_EQ(keptTexts(kDemoPlayer, partner), expected);
    }
    // The friend's texts, in the clients' own form, stored by the service
    // (and pushed while the user is online).
    void friendSends(int count, const std::string& prefix, int from = kFriend) {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) texts.push_back(text(from, kDemoPlayer, prefix + std::to_string(i), 0).toJsonString());
        const size_t before = im().history(kPlayer, std::to_string(from)).size();
        im().deliver(std::to_string(from), kPlayer, texts);
        ASSERT_EQ(im().history(kPlayer, std::to_string(from)).size(), before + static_cast<size_t>(count));
    }
    // The client's connection goes while the server refuses new ones, and
    // its first attempt to sign in again has failed.
    void away() {
        im().setRefusing(true);
        ASSERT_TRUE(im().dropConnection(kPlayer));
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::failedAttemptsAgain() >= 1; }));
    }
    // The server takes connections again: the link signs in after the
    // pause it planned, whatever pauses went by meanwhile.
    void back() {
        im().setRefusing(false);
        for (int tries = 0; tries < 12 && ImSystem::linkState() != State::SignedIn; ++tries) {
            if (ImSystem::linkState() == State::Waiting) pump.advance(ImSystem::plannedPause() + 0.1);
            pump.settleUntil([] { return ImSystem::linkState() != State::SigningIn; });
        }
        ASSERT_EQ(ImSystem::linkState(), State::SignedIn);
    }
    // Signed in after a start, the read-back and the conversations read done.
    void quiet() {
        ASSERT_TRUE(pumpUntil([] {
            return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0 && !ImSystem::readingConversations();
        }));
        pump.frames(2);
    }
    // Statements on the database file while the client has it closed, as
    // another build or a damaged disk leaves it.
    static void editFile(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(databaseFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The friend's conversation's read-through mark as another process
    // reads it of the file ("" for none).
    static std::string fileMark() {
        // The client's writer may hold the file for a moment.
        const std::vector<std::string> marks =
            fileColumn("select seq from ChatReadMark where owner = " + kPlayer + " and partner = " + kFriendId + ";",
                       std::chrono::seconds(10));
        return marks.empty() ? std::string() : marks[0];
    }
    static size_t linesWith(const webapi_test::LogCapture& log, const std::string& words) {
        const std::vector<std::string> lines = log.lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(words) != std::string::npos;
        }));
    }
    static std::vector<std::string> lastOf(const std::vector<std::string>& texts, size_t count) {
        return std::vector<std::string>(texts.end() - static_cast<std::ptrdiff_t>(std::min(count, texts.size())),
                                        texts.end());
    }
};

// A page refused in the middle of the read-back is asked for again, at once
// and after the link's pauses; one still refused when the connection goes is
// read at the next sign-in from the mark the pages before it left. The
// conversations read, which brings the newest meanwhile, never moves it.
TEST_F(ImReadBack, ARefusedPageIsReadAgainAndTheNextSignInGoesOnFromTheMark) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(away());
    ASSERT_NO_FATAL_FAILURE(friendSends(450, "f"));
    // The second page refused twice: asked again at once, then after a pause.
    im().failNext("history", 500, 1, 2);
    const int asked = im().received("history");
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(pumpUntil([&] { return im().received("history") >= asked + 3; }));
    ASSERT_NO_FATAL_FAILURE(expectWhole());

    // Refused for good after one page: the connection goes meanwhile, and
    // the next sign-in reads on from where that page left the mark.
    ASSERT_NO_FATAL_FAILURE(away());
    ASSERT_NO_FATAL_FAILURE(friendSends(450, "g"));
    im().failNext("history", 500, 1, 1000);
    const int before = im().received("history");
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(pumpUntil([&] { return im().received("history") >= before + 3; }));
    EXPECT_LT(keptTexts(kDemoPlayer, kFriend).size(), serviceTexts(kPlayer, kFriendId).size());
    im().clearFailures();
    ASSERT_TRUE(im().dropConnection(kPlayer));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(expectWhole());
}

// The read-back's first page held at the server; meanwhile a text is pushed
// and filed, then the link ends (the connection dropped, or the page waiting
// past its time-out): the next sign-in still reads every missed text.
TEST_F(ImReadBack, APushAndALossDuringAHeldFirstPageLeaveNoMissedTextOut) {
    for (const bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "the page past its time-out" : "the connection dropped");
        ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        ASSERT_NO_FATAL_FAILURE(away());
        ASSERT_NO_FATAL_FAILURE(friendSends(120, timedOut ? "t" : "d"));
        im().holdAnswers("history");
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("history") >= 1; }));
        ASSERT_NO_FATAL_FAILURE(friendSends(1, "pushed meanwhile"));
        ASSERT_TRUE(pumpUntil([] {
            const auto& held = ChatStore::get().partnerMessages[kFriend];
            return std::any_of(held.begin(), held.end(),
                               [](const auto& m) { return m.text().rfind("pushed meanwhile", 0) == 0; });
        }));
        if (timedOut) {
            linkNow = linkNow + 1;
            pump.frames(31); // a tick sees the page waiting
            linkNow = linkNow + tim::Timing().requestTimeout;
            pump.advance(1.0);
        } else {
            ASSERT_TRUE(im().dropConnection(kPlayer));
        }
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() != State::SignedIn; }));
        // To a connection that is gone: it goes nowhere.
        im().releaseAnswers("history");
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_NO_FATAL_FAILURE(expectWhole());
        ImSystem::ImLogout();
        ChatStore::get().clear();
        ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::SignedOut; }));
    }
}

// A partner the client never talked with, and a conversation an older build
// kept (rows without the service's sequence, no mark), while the client was
// closed: the sign-in reads each whole, not only the newest the
// conversations read brings.
TEST_F(ImReadBack, ANewPartnerAndAnOlderBuildsConversationAreReadBackWhole) {
    // What an older build kept of the friend's conversation.
    std::vector<ptc::chat_message_entity> older;
    for (int i = 0; i < 20; ++i) {
        ptc::chat_message_entity message = text(kFriend, kDemoPlayer, "旧" + std::to_string(i), 1600000000 + i);
        message.set_isSelf(0);
        older.push_back(message);
    }
    ChatHistory::keep(kDemoPlayer, kFriend, older);
    ASSERT_TRUE(pumpUntil([&] { return keptTexts(kDemoPlayer, kFriend).size() == older.size(); }));

    ASSERT_NO_FATAL_FAILURE(friendSends(300, "友"));
    ASSERT_NO_FATAL_FAILURE(friendSends(300, "新", kFan));
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));

    std::vector<std::string> friendExpected;
    for (const auto& message : older) friendExpected.push_back(message.text());
    for (const std::string& line : serviceTexts(kPlayer, kFriendId)) friendExpected.push_back(line);
    ASSERT_TRUE(pumpUntil([&] {
        return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0 &&
               keptTexts(kDemoPlayer, kFriend).size() >= friendExpected.size() &&
               keptTexts(kDemoPlayer, kFan).size() >= 300;
    })) << keptTexts(kDemoPlayer, kFriend).size() << " and " << keptTexts(kDemoPlayer, kFan).size();
    pump.frames(2);
    EXPECT_EQ(keptTexts(kDemoPlayer, kFriend), friendExpected);
    EXPECT_EQ(keptTexts(kDemoPlayer, kFan), serviceTexts(kPlayer, kFanId));
}

// The account signs out while a page of its read-back and a push are on
// their way, and the server answers the sign-out only after the next
// account's login is in: nothing of the first account reaches the second's
// chat or database, before its own sign-in or after it.
TEST_F(ImReadBack, ASignOutAnsweredAfterTheNextLoginFilesNothingOfTheFirstAccount) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(away());
    ASSERT_NO_FATAL_FAILURE(friendSends(200, "给10001的"));
    im().holdAnswers("history");
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("history") >= 1; }));

    im().holdAnswers("logout");
    ImSystem::ImLogout();
    ChatStore::get().clear();
    ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("logout") == 1; }));
    // The next account's login is in.
    MyUser::setAccountId(kFan);
    im().releaseAnswers("history");
    ASSERT_NO_FATAL_FAILURE(friendSends(1, "推给10001的"));
    // The sign-out's answer comes behind the page and the push.
    im().releaseAnswers("logout");
    ASSERT_TRUE(pumpUntil([] { return ImSystem::linkState() == State::SignedOut && ImSystem::waitingArrivals() == 0; }));
    pump.advance(ChatStore::kKeepHeldAfterSeconds + 0.5);
    const auto nothingOfTheFirst = [&] {
        const ChatStore& store = ChatStore::get();
        const auto held = store.partnerMessages.find(kFriend);
        EXPECT_TRUE(held == store.partnerMessages.end() || held->second.empty());
        for (const auto& partner : store.partners) EXPECT_NE(partner.id(), kFriend);
        EXPECT_TRUE(kept(kFan, kFriend).empty());
    };
    nothingOfTheFirst();

    ImSystem::ImLogin(1400000000, "36862", kFanId, "sig-10003");
    ASSERT_TRUE(pumpUntil([] { return ImSystem::linkState() == State::SignedIn; }));
    ASSERT_TRUE(pumpUntil([] { return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0; }));
    pump.advance(ChatStore::kKeepHeldAfterSeconds + 0.5);
    nothingOfTheFirst();
}

// A page that names another sender than the partner or the user, and one
// whose sequence lies far past any message: neither is filed, and the
// mark stays where the conversation's own messages put it.
TEST_F(ImReadBack, WhatIsNotTheConversationsOwnIsNeitherFiledNorAMark) {
    im().plantInHistory(kPlayer, kFriendId, kFanId, text(kFan, kDemoPlayer, "冒名", 0).toJsonString(), 0);
    im().plantInHistory(kPlayer, kFriendId, kFriendId, text(kFriend, kDemoPlayer, "远处", 0).toJsonString(),
                        int64_t(1) << 62);
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(away());
    ASSERT_NO_FATAL_FAILURE(friendSends(3, "之后"));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(pumpUntil([&] {
        return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0 &&
               keptTexts(kDemoPlayer, kFriend).size() >= 3;
    }));
    pump.frames(2);
    std::vector<std::string> texts = keptTexts(kDemoPlayer, kFriend);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "冒名"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "远处"), 0);
    for (const auto& message : kept(kDemoPlayer, kFriend)) {
        EXPECT_TRUE(message.from() == kFriend || message.from() == kDemoPlayer) << message.text();
    }
    EXPECT_LT(ChatStore::get().readMarks[kFriend], ImMissedMessages::kLargestSequence);
    for (const std::string line : {"之后0", "之后1", "之后2"}) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 1) << line;
    }
}

// Pushes on a connection whose sign-in the server has not answered yet are
// nobody's: they are not filed.
TEST_F(ImReadBack, APushBeforeTheSignInIsAnsweredIsNotFiled) {
    MyUser::setAccountId(kDemoPlayer);
    im().holdAnswers("login");
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-10001");
    ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("login") == 1; }));
    Json::Value message;
    message["sender"] = kFriendId;
    message["time"] = Json::Int64(1700000000);
    message["seq"] = Json::Int64(900000);
    message["from_self"] = false;
    Json::Value elem;
    elem["type"] = 1;
    elem["text"] = text(kFriend, kDemoPlayer, "抢先", 0).toJsonString();
    message["elems"].append(elem);
    Json::Value frame;
    frame["op"] = "message";
    frame["msgs"].append(message);
    ASSERT_TRUE(im().pushRaw(kPlayer, Json::writeString(Json::StreamWriterBuilder(), frame)));
    // The sign-in's answer comes behind the push.
    im().releaseAnswers("login");
    ASSERT_TRUE(pumpUntil([] { return ImSystem::linkState() == State::SignedIn; }));
    ASSERT_TRUE(pumpUntil([] { return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0; }));
    pump.frames(2);
    const auto& held = ChatStore::get().partnerMessages[kFriend];
    EXPECT_FALSE(std::any_of(held.begin(), held.end(), [](const auto& m) { return m.text() == "抢先"; }));
}

// An account is any identifier up to the int limit without a leading zero:
// a push from one of ten digits is filed under it.
TEST_F(ImReadBack, AnIdentifierOfTenDigitsNamesAnAccount) {
    struct Case {
        const char* identifier;
        int account;
    };
    const Case cases[] = {{"10002", 10002},           {"1000000001", 1000000001}, {"2147483647", 2147483647},
                          {"2147483648", 0},          {"9999999999", 0},          {"010002", 0},
                          {"99999999999999999999", 0}, {"", 0},                   {"12a", 0}};
    for (const Case& c : cases) EXPECT_EQ(ImRecords::accountOf(c.identifier), c.account) << c.identifier;

    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    static constexpr int kTenDigits = 1000000001;
    im().deliver(std::to_string(kTenDigits), kPlayer, {text(kTenDigits, kDemoPlayer, "十位", 0).toJsonString()});
    ASSERT_TRUE(pumpUntil([] {
        const auto& held = ChatStore::get().partnerMessages[kTenDigits];
        return !held.empty() && held.back().text() == "十位";
    }));
}

// The messaging service starts anew (restored without its messages, or
// moved to one that counts from the start) under a client home that kept
// its conversation with the friend up to a mark above the new numbers, in
// rows named as the build before named them, by the sequence alone. The
// client keeps the old conversation once (the conversations read of the old
// numbering brings nothing twice), and every message of the new numbering
// beside it: read back, pushed, brought by the conversations read, each
// once and in order. The mark is let go, and the log says so once.
TEST_F(ImReadBack, AServiceThatNumbersAnewHasEveryMessageKeptBesideTheOldOnesOnce) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(away());
    ASSERT_NO_FATAL_FAILURE(friendSends(400, "旧"));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(expectWhole());
    const std::vector<std::string> old = serviceTexts(kPlayer, kFriendId);
    ASSERT_EQ(old.size(), 403u);
    ASSERT_TRUE(pumpUntil([] { return ChatStore::get().readMarks[kFriend] == 403; }));

    // What the build before kept: rows named by the sequence, a mark without
    // the identity of its message.
    quitKeepingTheDatabase();
    ASSERT_NO_FATAL_FAILURE(editFile(
        "update ChatMessage set identity = 'seq:' || service_seq where service_seq > 0;"
        "create table Marks as select owner, partner, seq from ChatReadMark; drop table ChatReadMark;"
        "create table ChatReadMark (owner integer, partner integer, seq integer not null, primary key (owner, partner));"
        "insert into ChatReadMark select owner, partner, seq from Marks; drop table Marks;"));
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(quiet());
    EXPECT_EQ(keptTexts(kDemoPlayer, kFriend), old) << "the old numbering's copies are the rows kept";

    // The service starts anew while the client is closed, minutes later.
    quitKeepingTheDatabase();
    im().startAnew();
    im().setClockOffset(600);
    ASSERT_NO_FATAL_FAILURE(friendSends(300, "新"));
    ASSERT_EQ(im().lastSequence(), 300);
    webapi_test::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(friendSends(20, "推"));
    ASSERT_TRUE(pumpUntil([&] {
        const auto& held = ChatStore::get().partnerMessages[kFriend];
        return std::count_if(held.begin(), held.end(), [](const auto& m) { return m.text().rfind("推", 0) == 0; }) == 20;
    }));
    ASSERT_NO_FATAL_FAILURE(quiet());
    std::vector<std::string> expected = old;
    for (const std::string& line : serviceTexts(kPlayer, kFriendId)) expected.push_back(line);
    EXPECT_EQ(keptTexts(kDemoPlayer, kFriend), expected);
    EXPECT_EQ(ChatStore::get().readMarks[kFriend], 320);
    size_t said = 0;
    for (const std::string& line : log.lines()) {
        if (line.find("stand below its read-through mark") != std::string::npos) ++said;
    }
    EXPECT_EQ(said, 1u);
}

// A conversation the service holds more of than the history keeps, whose
// newest the client never read: a new partner's 12,001 texts, and an older
// build's conversation of 11,000 (kept without the service's sequence or a
// mark) with 300 more sent while the client was away. The first sign-in
// leaves each with the newest the history keeps, whole.
TEST_F(ImReadBack, OneSignInHoldsTheNewestOfALongConversationWithoutAHole) {
    constexpr int64_t kSince = 1767300000; // after the demo's history, before now
    std::vector<ptc::chat_message_entity> older;
    for (int i = 0; i < 11000; ++i) {
        ptc::chat_message_entity message = text(kFriend, kDemoPlayer, "旧" + std::to_string(i), kSince + i);
        message.set_isSelf(0);
        im().addHistory(kFriendId, kPlayer, message.toJsonString(), kSince + i);
        older.push_back(message);
    }
    ChatHistory::keep(kDemoPlayer, kFriend, older);
    ASSERT_TRUE(pumpUntil([&] { return !keptTexts(kDemoPlayer, kFriend).empty(); }));
    ASSERT_NO_FATAL_FAILURE(friendSends(300, "新"));
    ASSERT_NO_FATAL_FAILURE(friendSends(12001, "粉", kFan));

    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(quiet());
    constexpr size_t kKept = DBUtils::kKeptChatMessages;
    EXPECT_EQ(keptTexts(kDemoPlayer, kFriend), lastOf(serviceTexts(kPlayer, kFriendId), kKept));
    EXPECT_EQ(keptTexts(kDemoPlayer, kFan), lastOf(serviceTexts(kPlayer, kFanId), kKept));
}

// A hostile service whose pages back each bring the last one's again but
// for one older message: the look-back counts all they bring toward its
// bound and ends within the pages an honest service's would take, and the
// conversation settles with the newest it read, whole and each once, its
// mark at the service's newest.
TEST_F(ImReadBack, PagesBackThatOverlapByAllButOneEndTheLookBackWithinItsBound) {
    ASSERT_NO_FATAL_FAILURE(friendSends(3000, "叠", kFan));
    im().setOverlappingPagesBefore(true);
    // The newest page, then pages back until they brought what the history
    // keeps of a conversation.
    constexpr int kPagesBack = 1 + (ImMissedMessages::kAtMost - ImMissedMessages::kPage +
                                    ImMissedMessages::kLookBackPage - 1) / ImMissedMessages::kLookBackPage;
    MyUser::setAccountId(kDemoPlayer);
    UserProfile::getInstance()->setAccountLoginToken(kDemoToken);
    ImSystem::ImLogin(1400000000, "36862", kPlayer, "sig-" + kPlayer);
    ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    // A look-back that went one sequence a page would go on for thousands.
    ASSERT_TRUE(pumpUntil([&] {
        return (linkQuiet() && !ChatStore::get().partners.empty()) || im().pagesBefore(kFanId) > kPagesBack + 5;
    }));
    EXPECT_LE(im().pagesBefore(kFanId), kPagesBack);
    ASSERT_NO_FATAL_FAILURE(quiet());
    const std::vector<std::string> held = keptTexts(kDemoPlayer, kFan);
    EXPECT_GE(held.size(), static_cast<size_t>(ImMissedMessages::kPage));
    EXPECT_EQ(held, lastOf(serviceTexts(kPlayer, kFanId), held.size()));
    EXPECT_EQ(ChatStore::get().readMarks[kFan], im().sequencedHistory(kPlayer, kFanId).back().first);
    // And the next sign-in, with nothing new, asks the newest page only.
    const int pages = im().pagesBefore(kFanId);
    ASSERT_TRUE(im().dropConnection(kPlayer));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() != State::SignedIn; }));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(quiet());
    EXPECT_EQ(im().pagesBefore(kFanId), pages + 1);
    EXPECT_EQ(keptTexts(kDemoPlayer, kFan), held);
}

// A partner read through before sends 3,000 texts while the client is away,
// and the service's pages back each bring the last one's again but for one
// older message: the look-back ends at its bound with only the newest read,
// and the mark stays where it was. The next start, with honest pages, reads
// from there: every text the history keeps is back, each once, and the mark
// stands at the service's newest.
TEST_F(ImReadBack, ALookBackEndedAtItsBoundLeavesNoHoleForTheNextSignIn) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(friendSends(5, "先", kFan));
    ASSERT_TRUE(pumpUntil([] {
        return linkQuiet() && ChatStore::get().readMarks[kFan] > 0 &&
               ChatStore::get().partnerMessages[kFan].size() == 5;
    }));
    const int64_t markBefore = ChatStore::get().readMarks[kFan];

    ASSERT_NO_FATAL_FAILURE(away());
    ASSERT_NO_FATAL_FAILURE(friendSends(3000, "缺", kFan));
    im().setOverlappingPagesBefore(true);
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(quiet());
    const std::vector<std::string> service = serviceTexts(kPlayer, kFanId);
    ASSERT_EQ(service.size(), 3005u);
    EXPECT_LT(keptTexts(kDemoPlayer, kFan).size(), service.size()) << "the hostile pages brought the newest only";
    EXPECT_EQ(ChatStore::get().readMarks[kFan], markBefore) << "no mark over what was not read";
    EXPECT_EQ(fileColumn("select seq from ChatReadMark where owner = " + kPlayer + " and partner = " + kFanId + ";",
                         std::chrono::seconds(10)),
              std::vector<std::string>{std::to_string(markBefore)});

    im().setOverlappingPagesBefore(false);
    quitKeepingTheDatabase();
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(quiet());
    EXPECT_EQ(keptTexts(kDemoPlayer, kFan), service);
    EXPECT_EQ(ChatStore::get().readMarks[kFan], im().sequencedHistory(kPlayer, kFanId).back().first);
}

// A broken server's push at the largest sequence its numbers carry, a mark
// the file holds far past the service's or as no number at all, and the
// mark's table taken by a view or an index: none fixes a conversation's
// mark for good or keeps the history from keeping what arrives. Each time
// the 300 texts sent while the client was away are kept whole.
TEST_F(ImReadBack, NoBrokenPushNorDamagedMarkKeepsWhatFollowsFromBeingReadBack) {
    struct Case {
        const char* what;
        const char* damage; // on the closed file; none: the push
    };
    const Case cases[] = {
        {"a push at the largest sequence", nullptr},
        {"a mark at 2^63-1", "update ChatReadMark set seq = 9223372036854775807;"},
        {"a mark at 2^53", "update ChatReadMark set seq = 9007199254740992;"},
        {"a mark at 2^53-1", "update ChatReadMark set seq = 9007199254740991;"},
        {"a mark that is no number", "update ChatReadMark set seq = 'damaged';"},
        {"a view as the mark's table",
         "drop table ChatReadMark; create view ChatReadMark as select 10001 as owner, 10002 as partner, 1 as seq;"},
        {"an index as the mark's table", "drop table ChatReadMark; create index ChatReadMark on ChatMessage (time);"},
    };
    const std::string broken = "坏了";
    const auto keptOfService = [&] {
        std::vector<std::string> texts = keptTexts(kDemoPlayer, kFriend);
        texts.erase(std::remove(texts.begin(), texts.end(), broken), texts.end());
        return texts;
    };
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string prefix = "第" + std::to_string(round++) + "轮";
        if (!c.damage) {
            Json::Value message;
            message["sender"] = kFriendId;
            message["time"] = Json::Int64(static_cast<int64_t>(std::time(nullptr)));
            message["seq"] = Json::Int64(ImMissedMessages::kLargestSequence);
            message["from_self"] = false;
            Json::Value elem;
            elem["type"] = 1;
            elem["text"] = text(kFriend, kDemoPlayer, broken, 0).toJsonString();
            message["elems"].append(elem);
            Json::Value frame;
            frame["op"] = "message";
            frame["msgs"].append(message);
            ASSERT_TRUE(im().pushRaw(kPlayer, Json::writeString(Json::StreamWriterBuilder(), frame)));
            ASSERT_TRUE(pumpUntil([&] {
                const auto& held = ChatStore::get().partnerMessages[kFriend];
                return std::any_of(held.begin(), held.end(), [&](const auto& m) { return m.text() == broken; });
            }));
            ASSERT_NO_FATAL_FAILURE(quiet());
            EXPECT_LT(ChatStore::get().readMarks[kFriend], ImMissedMessages::kLargestSequence);
            ASSERT_NO_FATAL_FAILURE(away());
            ASSERT_NO_FATAL_FAILURE(friendSends(300, prefix));
            ASSERT_NO_FATAL_FAILURE(back());
        } else {
            quitKeepingTheDatabase();
            ASSERT_NO_FATAL_FAILURE(editFile(c.damage));
            ASSERT_NO_FATAL_FAILURE(friendSends(300, prefix));
            ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        }
        ASSERT_NO_FATAL_FAILURE(quiet());
        EXPECT_EQ(keptOfService(), serviceTexts(kPlayer, kFriendId));
    }
}

// A history file that takes no row of the conversation (a trigger that
// refuses each insert, or one that deletes each inserted row again, which
// SQLite reports as done), while 300 texts were sent with the client
// closed: the start reads them back, says so, and leaves the mark where it
// was, so that once the file takes rows again the next start reads all 300
// back, each once.
TEST_F(ImReadBack, RowsTheFileDoesNotKeepLeaveTheMarkWhereItWasForTheNextStart) {
    const struct {
        const char* what;
        const char* trigger;
    } cases[] = {
        {"a trigger that refuses each insert",
         "create trigger refuse before insert on ChatMessage begin select raise(abort, 'refused'); end;"},
        {"a trigger that deletes each inserted row",
         "create trigger refuse after insert on ChatMessage begin delete from ChatMessage where seq = new.seq; end;"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        ASSERT_NO_FATAL_FAILURE(expectWhole());
        quitKeepingTheDatabase();
        const std::string mark = fileMark();
        ASSERT_FALSE(mark.empty());
        ASSERT_NO_FATAL_FAILURE(editFile(c.trigger));
        ASSERT_NO_FATAL_FAILURE(friendSends(300, "第" + std::to_string(round++) + "轮"));
        {
            webapi_test::LogCapture log;
            ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
            ASSERT_NO_FATAL_FAILURE(quiet());
            ASSERT_TRUE(pumpUntil([&] { return linesWith(log, "Chat messages not kept") > 0; }));
            quitKeepingTheDatabase();
            EXPECT_EQ(fileMark(), mark);
            EXPECT_EQ(linesWith(log, "Chat messages not kept"), 1u) << "said once, not at every write";
            EXPECT_EQ(linesWith(log, "closes without"), 1u);
        }
        ASSERT_NO_FATAL_FAILURE(editFile("drop trigger refuse;"));
        ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        ASSERT_NO_FATAL_FAILURE(expectWhole());
        const int64_t readThrough = ChatStore::get().readMarks[kFriend];
        quitKeepingTheDatabase();
        EXPECT_EQ(fileMark(), std::to_string(readThrough));
    }
}

// Another process reads the file through the worker's commits (a busy file,
// as a full disk fails a commit too): the write is said to have failed, the
// mark stays, and what waited is written by the next write once the file is
// free, or, when the client ends first, read again by the next start.
TEST_F(ImReadBack, ACommitTheFileRefusesIsSaidAndWhatWaitedIsWrittenNextOrReadAgain) {
    for (const bool endsFirst : {false, true}) {
        SCOPED_TRACE(endsFirst ? "the client ends while the file is held" : "the file freed while the client runs");
        ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        ASSERT_NO_FATAL_FAILURE(expectWhole());
        quitKeepingTheDatabase();
        const std::string mark = fileMark();
        ASSERT_NO_FATAL_FAILURE(friendSends(300, endsFirst ? "停" : "忙"));
        // A reader's transaction: its shared lock stands until it ends.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(databaseFile().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "begin; select count(*) from ChatMessage;", nullptr, nullptr, nullptr), SQLITE_OK);
        webapi_test::LogCapture log;
        ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        ASSERT_NO_FATAL_FAILURE(quiet());
        ASSERT_TRUE(pumpUntil([&] { return linesWith(log, "did not take what waited for it") > 0; }));
        EXPECT_EQ(fileMark(), mark);
        if (endsFirst) {
            quitKeepingTheDatabase();
            EXPECT_EQ(linesWith(log, "closes without"), 1u);
        }
        sqlite3_exec(reader, "commit;", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        if (endsFirst) {
            EXPECT_EQ(fileMark(), mark);
            ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        }
        ASSERT_NO_FATAL_FAILURE(expectWhole());
        const int64_t readThrough = ChatStore::get().readMarks[kFriend];
        quitKeepingTheDatabase();
        EXPECT_EQ(fileMark(), std::to_string(readThrough));
    }
}

} // namespace
