/*
 * Runs HttpResponseCache against the fixture's test server and checks who gets an answer, in what
 * order, and how many requests reach the server. A get that needs the network ends in its callback
 * while the test pumps frames, and the callbacks append to one shared list that the tests compare.
 * An answer served from the cache arrives inside get itself, so tests tell the two apart by
 * looking at the list before they pump again.
 */
#include "NetTestSupport.h"
#include "net/HttpResponseCache.h"
#include "testing/Patience.h"

namespace {

using testserver::HttpTestReply;
using namespace std::chrono_literals;

struct Answer {
    std::string who;
    int code;
    std::string body;
    bool operator==(const Answer& other) const {
        return who == other.who && code == other.code && body == other.body;
    }
};

class HttpResponseCacheTest : public nettest::NetFixture {
protected:
    // The label is captured by copy and the fixture by pointer, so the callback may outlive the
    // argument but not the test object.
    HttpClient::Callback note(const std::string& who) {
        return [this, who](int code, const std::string& body) { answers.push_back({who, code, body}); };
    }

    HttpResponseCache cache;
    std::vector<Answer> answers;
};

TEST_F(HttpResponseCacheTest, EmptyUrlDoesNothing) {
    cache.get("", HttpResponseCache::newListenerId(), note("a"));
    // Frames are pumped so that a callback put off to a later frame would show up too.
    pump.frames(3);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(HttpWorker::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpResponseCacheTest, CallersInFlightShareOneGetAndLaterOnesAreServedAtOnce) {
    server.setReply("/api.php", HttpTestReply::text(200, "{\"ret\":0}"));
    const std::string url = server.url("/api.php?m=game&a=conf");
    cache.get(url, HttpResponseCache::newListenerId(), note("first"));
    cache.get(url, HttpResponseCache::newListenerId(), note("second"));
    ASSERT_TRUE(pumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<Answer>{{"first", 0, "{\"ret\":0}"}, {"second", 0, "{\"ret\":0}"}}));

    cache.get(url, HttpResponseCache::newListenerId(), note("third"));
    ASSERT_EQ(answers.size(), 3u);  // before get() returned
    EXPECT_EQ(answers[2], (Answer{"third", 0, "{\"ret\":0}"}));
    // One hit for three gets: the second joined the first's transfer, the third took the stored
    // answer.
    EXPECT_EQ(server.hits("/api.php"), 1);
}

TEST_F(HttpResponseCacheTest, FailuresReachEveryCallerAndAreNotKept) {
    HttpTestReply dropped;
    dropped.dropBeforeReply = true;
    server.setReply("/drop", dropped);
    server.setReply("/gone", HttpTestReply::text(404, "<html>404</html>"));
    struct Case {
        const char* name;
        std::string path;
        int code;
    } cases[] = {
        {"ErrorStatus", "/gone", CURLE_HTTP_RETURNED_ERROR},
        {"DroppedConnection", "/drop", CURLE_GOT_NOTHING},
    };
    for (const auto& c : cases) {
        // The waits below count answers from zero, so the previous case's three must go first.
        answers.clear();
        const std::string url = server.url(c.path + "?a=1");
        cache.get(url, HttpResponseCache::newListenerId(), note("a"));
        cache.get(url, HttpResponseCache::newListenerId(), note("b"));
        ASSERT_TRUE(pumpUntil([&] { return answers.size() == 2; })) << c.name;
        EXPECT_EQ(answers[0].code, c.code) << c.name;
        EXPECT_EQ(answers[1].code, c.code) << c.name;
        cache.get(url, HttpResponseCache::newListenerId(), note("again"));
        EXPECT_EQ(answers.size(), 2u) << c.name << ": a failure must not be served from the cache";
        ASSERT_TRUE(pumpUntil([&] { return answers.size() == 3; })) << c.name;
        // Two hits for three gets: "a" and "b" shared the first request, and "again" had to send
        // its own.
        EXPECT_EQ(server.hits(c.path), 2) << c.name;
    }
}

TEST_F(HttpResponseCacheTest, RemovedListenersAreNotCalledButTheAnswerIsStored) {
    HttpTestReply reply = HttpTestReply::text(200, "body");
    // The delay keeps the request open while the listeners are removed.
    reply.delayMs = 100;
    server.setReply("/r", reply);
    const std::string url = server.url("/r?a=1");
    const auto leaving = HttpResponseCache::newListenerId();
    cache.get(url, leaving, note("leaving-1"));
    cache.get(url, HttpResponseCache::newListenerId(), note("staying"));
    // The same id is added twice, around another caller; the single removal below must drop both
    // entries and leave "staying".
    cache.get(url, leaving, note("leaving-2"));
    cache.removeListener(url, leaving);
    cache.removeListener(server.url("/unknown"), leaving);
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
    // Extra frames give a listener that was wrongly kept the time to be called.
    pump.frames(2);
    EXPECT_EQ(answers, (std::vector<Answer>{{"staying", 0, "body"}}));
    // Answered without pumping, which shows the body was stored and a removed id can be used
    // again.
    cache.get(url, leaving, note("later"));
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(HttpResponseCacheTest, ACallbackMayAskForAnotherUrl) {
    server.setReply("/one", HttpTestReply::text(200, "1"));
    server.setReply("/two", HttpTestReply::text(200, "2"));
    cache.get(server.url("/one?a=1"), HttpResponseCache::newListenerId(), [this](int code, const std::string& body) {
        answers.push_back({"one", code, body});
        // This get enters the cache while it is still delivering the first answer, so delivery
        // must survive a change to its own records.
        cache.get(server.url("/two?a=1"), HttpResponseCache::newListenerId(), note("two"));
    });
    ASSERT_TRUE(pumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], (Answer{"two", 0, "2"}));
}

// Removal goes by id, so two callers with equal ids on one url would be dropped together.
TEST(HttpResponseCacheIds, ComeFromACounter) {
    const auto a = HttpResponseCache::newListenerId();
    const auto b = HttpResponseCache::newListenerId();
    EXPECT_NE(a, b);
}

} // namespace

namespace {

// Has no cache member, so the test can end the cache's life in the middle of a transfer.
class HttpResponseCacheLifetimeTest : public nettest::NetFixture {};

TEST_F(HttpResponseCacheLifetimeTest, ACacheDestroyedBeforeItsAnswerIsNotTouchedByIt) {
    HttpTestReply reply = HttpTestReply::text(200, "late");
    reply.delayMs = 50;
    server.setReply("/late", reply);
    // Declared outside the block because the callback holds a reference to it and may outlast the
    // cache.
    bool called = false;
    {
        HttpResponseCache cache;
        cache.get(server.url("/late?a=1"), HttpResponseCache::newListenerId(),
                  [&called](int, const std::string&) { called = true; });
    }
    // The hit proves the request went out; only then do zero counts mean that the worker has
    // finished with it rather than not begun.
    ASSERT_TRUE(server.waitForHits("/late", 1, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntil([] { return HttpWorker::getInstance()->transferCount() == 0 &&
                                      HttpWorker::getInstance()->pendingCount() == 0; }));
    pump.frames(3);
    EXPECT_FALSE(called);
}

} // namespace
