// Request objects and the transfer worker against the test server.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <tuple>
#include <mutex>
#include <vector>

#include <glog/logging.h>

#include "NetTestSupport.h"
#include "http/TestCertificates.h"
#include "testing/Patience.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "net/HttpClient.h"
#include "net/HttpSettings.h"
#include "net/NetEnvironment.h"

namespace {

using nettest::NetFixture;
using testserver::HttpTestReply;
using testserver::HttpTestServer;
using namespace std::chrono_literals;

using nettest::Outcome;
using nettest::recordInto;

// A request that only counts what the worker does with it.
class ProbeRequest : public Http {
public:
    explicit ProbeRequest(std::string url) : url_(std::move(url)) {}

    // The shared options go in first and the write function after them, so the body goes to
    // discard.
    void setup(CURL* handle) override {
        setCommonOptions(handle, url_);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &ProbeRequest::discard);
        ++setups;
    }
    void finish(int code) override {
        // The code is stored before the count goes up, so a thread that sees the new count also
        // sees the code belonging to it.
        lastCode = code;
        ++finishes;
    }
    void close() override { ++closes; }

    // These are atomic because the worker's side changes them while the test's thread reads them.
    std::atomic<int> setups{0};
    std::atomic<int> finishes{0};
    std::atomic<int> closes{0};
    std::atomic<int> lastCode{-100};

private:
    // Returning the full size tells libcurl that the piece was taken; any smaller number would end
    // the transfer with a write error.
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }
    std::string url_;
};

// At the default size this is 1024 pieces of 1 KiB with 20 ms between them, about 20 seconds in
// all, which leaves ample time to act on a transfer while it is under way.
HttpTestReply slowReply(std::uint64_t size = 1 << 20) {
    HttpTestReply reply = HttpTestReply::generatedBody(size);
    reply.pieceSize = 1024;
    reply.pauseMs = 20;
    return reply;
}

class HttpClientTest : public NetFixture {};

TEST_F(HttpClientTest, GetAppendsCommonKeysAndAnswersOnTheUiThread) {
    server.setReply("/api.php", HttpTestReply::text(200, "{\"ret\":0}"));
    Outcome outcome;
    HttpGet* request = HttpClient::get(server.url("/api.php?m=user&a=info"), recordInto(outcome), 5000);
    ASSERT_NE(request, nullptr);
    HttpClient::start(request);
    // The callback runs from the UI queue, so the test has to keep running frames; a plain
    // blocking wait would never see it called.
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, "{\"ret\":0}");
    EXPECT_EQ(outcome.thread, uiThread);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole query is compared, so the order counts as well: the caller's own keys stay in
    // front, and the device id and the language follow them.
    EXPECT_EQ(requests[0].query,
              "m=user&a=info&hwdeviceid=" + NetEnvironment::hardwareDeviceId() + "&language=zh");
}

TEST_F(HttpClientTest, ErrorPageArrivesAsCompletedTransferWithItsBody) {
    server.setReply("/gone", HttpTestReply::text(404, "<html>not here</html>"));
    Outcome outcome;
    HttpClient::start(HttpClient::get(server.url("/gone?a=1"), recordInto(outcome), 5000));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    // The code tells how the transfer went, not what the server thought of the request: a 404 that
    // arrives whole is 0, and its page is handed over as the text.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, "<html>not here</html>");
}

TEST_F(HttpClientTest, PostSendsTheWholeBodyWithItsExactSize) {
    server.setReply("/report", HttpTestReply::text(200, "ok"));
    // Ten bytes with a zero in the middle. A body measured as a C string would be sent as the six
    // bytes before the zero.
    const std::string body("a=1&b=\0two", 10);
    Outcome outcome;
    HttpClient::start(HttpClient::post(server.url("/report"), body, recordInto(outcome), 5000));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, "ok");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, body);
}

TEST_F(HttpClientTest, FailuresCarryTheTransferLibraryCode) {
    HttpTestReply late = HttpTestReply::text(200, "late");
    late.delayMs = 3000;
    server.setReply("/late", late);
    HttpTestReply dropped;
    dropped.dropBeforeReply = true;
    server.setReply("/drop", dropped);
    HttpTestServer closed;
    ASSERT_TRUE(closed.start());
    // The address is taken while the server still listens and used after it has stopped, which
    // gives a port that was just free to bind and now has no listener to accept the connection.
    const std::string refusedUrl = closed.url("/x?a=1");
    closed.stop();

    // Each row forces one kind of failure. The late reply waits 3000 ms against a limit of 200 ms,
    // while the other two have 5000 ms and so fail for their own reason well before the time-out.
    struct Case {
        std::string url;
        int timeoutMs;
        int code;
    } cases[] = {
        {server.url("/late?a=1"), 200, CURLE_OPERATION_TIMEDOUT},
        {server.url("/drop?a=1"), 5000, CURLE_GOT_NOTHING},
        {refusedUrl, 5000, CURLE_COULDNT_CONNECT},
    };
    // The vector gets its full size before the first request starts, because the callbacks write
    // into its elements later and growth would move them.
    std::vector<Outcome> outcomes(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // All three requests are started before any is waited for, so the failures also must not
        // disturb one another inside the worker.
        HttpClient::start(HttpClient::get(cases[i].url, recordInto(outcomes[i]), cases[i].timeoutMs));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& outcome : outcomes) {
            if (!outcome.called) return false;
        }
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(outcomes[i].code, cases[i].code) << cases[i].url;
        // A failure is reported exactly once, never again when the request is closed afterwards.
        EXPECT_EQ(outcomes[i].calls, 1);
    }
}

TEST_F(HttpClientTest, RequestsEndInTheOrderTheirTransfersComplete) {
    HttpTestReply slow = HttpTestReply::text(200, "slow");
    slow.delayMs = 300;
    server.setReply("/slow", slow);
    server.setReply("/fast", HttpTestReply::text(200, "fast"));
    std::vector<std::string> order;
    // Both callbacks append to the same list without a lock, which works because they run on the
    // UI thread, inside pumpUntil.
    auto note = [&order](int, const std::string& text) { order.push_back(text); };
    HttpClient::start(HttpClient::get(server.url("/slow?a=1"), note, 5000));
    // The slow request must have reached the server before the fast one starts. Otherwise "fast"
    // could come first just because it was sent first, and the order would prove nothing.
    ASSERT_TRUE(server.waitForHits("/slow", 1, cocos2d::testing::kPatience));
    HttpClient::start(HttpClient::get(server.url("/fast?a=1"), note, 5000));
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpClientTest, LogLinesNeverShowCredentials) {
    // A log sink that keeps the lines it is given. glog calls it on whichever thread writes the
    // line, so both the worker and the test's thread may enter send, and the lock guards the list.
    struct Capture : google::LogSink {
        void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
                  const char* message, size_t length) override {
            std::lock_guard<std::mutex> guard(lock);
            // The message comes with its length and is not promised to end in a zero byte, so the
            // length has to be used.
            lines.emplace_back(message, length);
        }
        std::mutex lock;
        std::vector<std::string> lines;
    } capture;
    google::AddLogSink(&capture);
    server.setReply("/api.php", HttpTestReply::text(200, "{\"ret\":0}"));
    Outcome outcome;
    HttpClient::start(HttpClient::get(
        server.url("/api.php?m=user&a=login&account=bob&logintoken=TOKEN123&password=PASS456"),
        recordInto(outcome), 5000));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    // The sink is taken out before the lines are read, since the loop below goes through them
    // without the lock, and before capture goes out of scope while glog still points to it.
    google::RemoveLogSink(&capture);

    bool sawGetLine = false;
    for (const auto& line : capture.lines) {
        EXPECT_EQ(line.find("TOKEN123"), std::string::npos) << line;
        EXPECT_EQ(line.find("PASS456"), std::string::npos) << line;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (line.rfind("HTTPGET:", 0) == 0) {
            sawGetLine = true;
            // The harmless account name must still be there, so dropping the whole query from the
            // log would not pass either.
            EXPECT_NE(line.find("account=bob"), std::string::npos) << line;
        }
    }
    // Without this the test would pass if nothing had been logged at all.
    EXPECT_TRUE(sawGetLine);
    ASSERT_EQ(server.requests().size(), 1u);
    // Only the log hides the values; the server still has to receive them unchanged.
    EXPECT_EQ(server.requests()[0].queryValue("logintoken"), "TOKEN123");
    EXPECT_EQ(server.requests()[0].queryValue("password"), "PASS456");
}

// --- Channels ------------------------------------------------------------------

class HttpChannelTest : public NetFixture {
protected:
    // The channel is global state that outlives the fixture, so it is cleared here, before the
    // base class takes down the rest.
    void TearDown() override {
        useChannel("");
        NetFixture::TearDown();
    }

    // Applies a fresh VersionInfo in which only the channel name is set, so the other version
    // fields go back to their defaults with each call.
    static void useChannel(const std::string& name) {
        Global::VersionInfo info;
        info.channelName = name;
        Global::applyVersionInfo(info);
    }
};

TEST_F(HttpChannelTest, LanguageFollowsTheChannel) {
    server.setReply("/api.php", HttpTestReply::text(200, "{}"));
    // The partner language is set for the whole loop, yet only "saltero_tv" sends it. The other
    // three rows show that a channel with a fixed language ignores it.
    HttpSettings::setPartnerLanguage("en-GB");
    struct Case {
        const char* channel;
        const char* language;
    } cases[] = {{"official", "zh"}, {"zervaen_steam", "en"}, {"googleplay", "en"}, {"saltero_tv", "en-GB"}};
    for (const auto& c : cases) {
        useChannel(c.channel);
        Outcome outcome;
        HttpClient::start(HttpClient::get(server.url("/api.php?m=a"), recordInto(outcome), 5000));
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; })) << c.channel;
        // The server keeps the requests of the earlier rows, so the last one belongs to this
        // channel.
        EXPECT_EQ(server.requests().back().queryValue("language"), c.language) << c.channel;
    }
}

TEST_F(HttpChannelTest, PartnerBuildsGoThroughTheProxyAndTheSecondPictureHost) {
    // The test server plays the partner's proxy: it sees absolute targets.
    HttpSettings::setPartnerProxy("127.0.0.1:" + std::to_string(server.port()));
    // Names under .invalid never resolve, so a request for them can reach the test server only by
    // way of the proxy.
    HttpSettings::setPictureHosts("pics.first.invalid", "pics.second.invalid");
    server.setReply("/a.png", HttpTestReply::text(200, "PNG"));
    server.setReply("/api.php", HttpTestReply::text(200, "{}"));
    useChannel("morvish_box");
    Outcome picture;
    // The picture is asked for at the first host and must arrive at the proxy under the second,
    // with its path unchanged. The API call below keeps its own host.
    HttpClient::start(HttpFileDown::create("http://pics.first.invalid/a.png", writable + "a.png", recordInto(picture)));
    Outcome call;
    HttpClient::start(HttpClient::get("http://api.first.invalid/api.php?m=a", recordInto(call), 5000));
    ASSERT_TRUE(pumpUntil([&] { return picture.called && call.called; }));
    EXPECT_EQ(picture.code, 0);
    EXPECT_EQ(call.code, 0);
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    std::sort(targets.begin(), targets.end());
    ASSERT_EQ(targets.size(), 2u);
    // Only the beginning is compared, because the device id that follows differs between machines.
    EXPECT_EQ(targets[0].rfind("http://api.first.invalid/api.php?m=a&hwdeviceid=", 0), 0u) << targets[0];
    EXPECT_EQ(targets[1], "http://pics.second.invalid/a.png");
}

TEST_F(HttpChannelTest, OtherBuildsIgnoreProxySettingsAndTheEnvironment) {
    HttpSettings::setPartnerProxy("127.0.0.1:1");
    // libcurl reads this variable by itself when no proxy option overrules it. A transfer that
    // followed either setting would go to port 1 instead of the test server and fail.
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    server.setReply("/api.php", HttpTestReply::text(200, "{}"));
    useChannel("official");
    Outcome call;
    HttpClient::start(HttpClient::get(server.url("/api.php?m=a"), recordInto(call), 5000));
    ASSERT_TRUE(pumpUntil([&] { return call.called; }));
    // The variable belongs to the whole process, so it is removed as soon as the transfer is over
    // and before the result is judged.
    unsetenv("http_proxy");
    EXPECT_EQ(call.code, 0);
}

TEST_F(HttpChannelTest, UploadCarriesTheSignedInIdentity) {
    server.setReply("/upload", HttpTestReply::text(200, "{}"));
    UserProfile::getInstance()->setAccountLoginToken("TOKEN-1");
    UserProfile::getInstance()->setDeviceId("DEVICE-1");
    Outcome outcome;
    // An empty file path makes an upload that carries just the identity fields, which is why no
    // image_data part may appear in the body.
    HttpClient::start(HeadFileUpload::create(server.url("/upload"), "", recordInto(outcome)));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string body = server.requests()[0].body;
    // In a multipart body a blank line parts a field's header from its value, so this match ties
    // the token to its own field and not merely to some place in the body.
    EXPECT_NE(body.find("name=\"logintoken\"\r\n\r\nTOKEN-1\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"deviceid\"\r\n\r\nDEVICE-1\r\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("image_data"), std::string::npos);
}

// --- Cancel in each phase ---------------------------------------------------

class HttpCancelTest : public NetFixture {};

TEST_F(HttpCancelTest, BeforeTheWorkerSawTheRequestClosesWithoutCallback) {
    server.setReply("/c", HttpTestReply::text(200, "x"));
    // A request made with new starts with one reference, which is the test's. That keeps the probe
    // readable after the worker is done with it.
    auto* probe = new ProbeRequest(server.url("/c"));
    HttpClient::start(probe);
    HttpClient::cancel(probe);
    ASSERT_TRUE(workerIdle());
    // A finish posted by mistake would run only in a frame, so a few frames have to pass before
    // its absence means anything.
    pump.frames(3);
    EXPECT_EQ(probe->finishes, 0);
    EXPECT_EQ(probe->closes, 1);
    EXPECT_EQ(probe->getReferenceCount(), 1u);  // the worker let its references go
    probe->release();
}

TEST_F(HttpCancelTest, DuringTheTransferClosesAndRemovesThePartialFile) {
    server.setReply("/big", slowReply());
    const std::string path = writable + "partial.bin";
    Outcome outcome;
    std::atomic<int> progressAfterCancel{0};
    std::atomic<bool> cancelled{false};
    HttpFileDown* down = HttpFileDown::create(server.url("/big"), path, recordInto(outcome));
    down->setProgressCallback([&](int, int, float) {
        if (cancelled) ++progressAfterCancel;
    });
    // The extra reference keeps the request alive for the cancel and until the end of the test,
    // however early the worker lets go of it.
    down->retain();
    HttpClient::start(down);
    ASSERT_TRUE(server.waitForBodyBytes("/big", 4096, cocos2d::testing::kPatience));
    // Bytes sent by the server need not have been written by the client yet. Only once the file
    // exists can its removal below prove something.
    ASSERT_TRUE(pumpUntil([&] { return nettest::exists(path); }));
    HttpWorker* worker = HttpWorker::getInstance();
    // The flag goes up before the cancel, so a progress call delivered after the cancel is sure to
    // be counted.
    cancelled = true;
    HttpClient::cancel(down);
    ASSERT_TRUE(workerIdle());
    EXPECT_EQ(worker->transferCount(), 0u);
    pump.frames(3);
    // A cancelled download is silent: its owner hears neither a success nor an error, and the
    // partial file is gone.
    EXPECT_FALSE(outcome.called);
    EXPECT_FALSE(nettest::exists(path));
    EXPECT_EQ(progressAfterCancel, 0);
    down->release();
}

TEST_F(HttpCancelTest, AfterTheTransferEndedBeforeFinishRanKeepsTheFileAndSkipsTheCallback) {
    server.setReply("/small", HttpTestReply::text(200, "picture"));
    const std::string path = writable + "done.bin";
    Outcome outcome;
    HttpFileDown* down = HttpFileDown::create(server.url("/small"), path, recordInto(outcome));
    down->retain();
    HttpClient::start(down);
    // No frame runs, so the posted finish waits in the UI queue.
    ASSERT_TRUE(server.waitForHits("/small", 1, cocos2d::testing::kPatience));
    // Idle means that the transfer is over and the file complete, while its finish has not run.
    // This is the gap in which the cancel below has to land.
    ASSERT_TRUE(workerIdle());
    HttpClient::cancel(down);
    ASSERT_TRUE(workerIdle());
    pump.frames(3);
    EXPECT_FALSE(outcome.called);
    // The cancel takes back only the report. A file that was already complete is kept, unlike the
    // partial one of a cancel during the transfer.
    EXPECT_EQ(nettest::readFile(path), "picture");
    down->release();
}

// A download given up and the next to the same path started before the
// worker's next pass (a busy machine's worker, held here): the worker sets
// the new one up before it closes the old, and the old one's end must not
// take the new one's file, nor its last bytes land in it.
TEST_F(HttpCancelTest, AGivenUpDownloadLeavesTheFileOfTheNextToTheSamePathAlone) {
    server.setReply("/old", slowReply());
    server.setReply("/new", HttpTestReply::generatedBody(256 * 1024));
    const std::string path = writable + "update.tmp";
    Outcome old;
    Outcome next;
    HttpFileDown* given = HttpFileDown::create(server.url("/old"), path, recordInto(old));
    given->retain();
    HttpClient::start(given);
    ASSERT_TRUE(server.waitForBodyBytes("/old", 4096, cocos2d::testing::kPatience));
    // This waits without asking for frames, as only the worker's own progress matters here.
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return nettest::exists(path); }));
    HttpWorker* worker = HttpWorker::getInstance();
    worker->hold();
    // The hold is a request that the worker follows in its own time. The cancel and the new start
    // may come only when it really stands still, or it could handle the first of them alone.
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return worker->isHolding(); }));
    HttpClient::cancel(given);
    HttpClient::start(HttpFileDown::create(server.url("/new"), path, recordInto(next)));
    // Both orders are waiting by now, so the worker meets the cancel and the new download in the
    // same pass.
    worker->letGo();
    ASSERT_TRUE(pumpUntil([&] { return next.called; }));
    EXPECT_EQ(next.code, 0);
    std::string whole(256 * 1024, '\0');
    for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = HttpTestReply::generatedByte(i);
    // The comparison is made outside the macro, so a failure prints the short message instead of
    // two bodies of 256 KiB.
    EXPECT_TRUE(nettest::readFile(path) == whole) << "the new file whole";
    pump.frames(3);
    EXPECT_FALSE(old.called) << "the download given up ends unheard";
    given->release();
}

TEST_F(HttpCancelTest, AfterFinishAndTwiceChangesNothingForOthers) {
    server.setReply("/a", HttpTestReply::text(200, "a"));
    HttpTestReply slow = slowReply(64 * 1024);
    // The 64 KiB go out as four pieces with pauses of 20 ms, which gives the two cancels a
    // transfer that can still be running beside them.
    slow.pieceSize = 16 * 1024;
    server.setReply("/b", slow);
    Outcome first;
    Outcome second;
    HttpGet* done = HttpClient::get(server.url("/a?x=1"), recordInto(first), 5000);
    // The request has long been finished when it is cancelled, so the test's own reference is what
    // keeps the pointer valid for both calls.
    done->retain();
    HttpClient::start(done);
    ASSERT_TRUE(pumpUntil([&] { return first.called; }));
    HttpClient::start(HttpClient::get(server.url("/b?x=1"), recordInto(second), 10000));
    HttpClient::cancel(done);
    HttpClient::cancel(done);
    ASSERT_TRUE(pumpUntil([&] { return second.called; }));
    EXPECT_EQ(first.calls, 1);
    // The other transfer must end whole: a stale cancel may not hit whichever request the worker
    // is busy with now.
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.text.size(), 64u * 1024u);
    done->release();
}

// --- Worker life ------------------------------------------------------------

class HttpWorkerTest : public NetFixture {};

TEST_F(HttpWorkerTest, DestroyingTheWorkerMidTransferCallsNoCallback) {
    server.setReply("/big", slowReply());
    auto* probe = new ProbeRequest(server.url("/big"));
    HttpClient::start(probe);
    ASSERT_TRUE(server.waitForBodyBytes("/big", 1024, cocos2d::testing::kPatience));
    HttpWorker::destroyInstance();
    pump.frames(3);
    EXPECT_EQ(probe->finishes, 0);
    // Destroying the worker differs from a cancel, which does call close. Here neither close nor
    // finish is called, but the worker still gives back its references, as the count of one shows.
    EXPECT_EQ(probe->closes, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
}

TEST_F(HttpWorkerTest, AFailedMultiHandleFailsItsTransfersAndTheWorkerGoesOn) {
    server.setReply("/big", slowReply());
    server.setReply("/ok", HttpTestReply::text(200, "fine"));
    Outcome broken;
    // The reply needs about 20 seconds to arrive, and the limit is as long, so the simulated
    // failure comes well before either could end the transfer.
    HttpClient::start(HttpClient::get(server.url("/big?a=1"), recordInto(broken), 20000));
    ASSERT_TRUE(server.waitForBodyBytes("/big", 1024, cocos2d::testing::kPatience));
    HttpWorker::getInstance()->simulateMultiFailure();
    ASSERT_TRUE(pumpUntil([&] { return broken.called; }));
    EXPECT_EQ(broken.code, HttpWorker::kMultiFailureCode);

    Outcome after;
    // No new worker is asked for: the same instance has to serve this request after its multi
    // handle failed.
    HttpClient::start(HttpClient::get(server.url("/ok?a=1"), recordInto(after), 5000));
    ASSERT_TRUE(pumpUntil([&] { return after.called; }));
    EXPECT_EQ(after.code, 0);
    EXPECT_EQ(after.text, "fine");
}

TEST_F(HttpWorkerTest, IdleWorkerPicksUpANewRequestPromptly) {
    server.setReply("/ok", HttpTestReply::text(200, "fine"));
    // An idle wait of a minute: a request that waited for its end would
    // stand out whatever the machine's speed.
    HttpWorker::getInstance()->setIdleWait(60s);
    ASSERT_TRUE(workerIdle());
    // Being idle is not yet being asleep. The request must come when the worker is already in its
    // wait, or it could be picked up without any waking.
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return HttpWorker::getInstance()->isWaiting(); }))
        << "the worker settles into its idle wait";
    Outcome outcome;
    const auto started = std::chrono::steady_clock::now();
    HttpClient::start(HttpClient::get(server.url("/ok?a=1"), recordInto(outcome), 30000));
    ASSERT_TRUE(server.waitForHits("/ok", 1, cocos2d::testing::kPatience));
    // Woken at once, not at the end of its idle wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
}

// --- Uploads and downloads -------------------------------------------------

class HttpFileTransferTest : public NetFixture {};

TEST_F(HttpFileTransferTest, UploadSendsIdentityPartsAndTheFile) {
    server.setReply("/upload", HttpTestReply::text(200, "{\"ret\":0}"));
    const std::string file = writable + "head.png";
    // The length is given so that exactly the eight bytes of the PNG signature are taken. They
    // include line ends and a byte above 127, which an upload treated as text would damage.
    const std::string content = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200000, 'p');
    nettest::writeFile(file, content);
    Outcome outcome;
    // Atomic, because progress may be reported from another thread than the one that reads the
    // value.
    std::atomic<float> lastFraction{0};
    HeadFileUpload* upload = HeadFileUpload::create(server.url("/upload?m=user&a=head"), file, recordInto(outcome));
    upload->setProgressCallback([&](int, int, float fraction) { lastFraction = fraction; });
    HttpClient::start(upload);
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, "{\"ret\":0}");
    EXPECT_FLOAT_EQ(lastFraction, 1.0f);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& body = requests[0].body;
    EXPECT_NE(requests[0].header("Content-Type").find("multipart/form-data"), std::string::npos);
    for (const char* name : {"logintoken", "deviceid", "device_uuid2"}) {
        EXPECT_NE(body.find(std::string("name=\"") + name + "\""), std::string::npos) << name;
    }
    // The part names only the last piece of the path, so the folder on the player's device is not
    // sent along.
    EXPECT_NE(body.find("name=\"image_data\"; filename=\"head.png\""), std::string::npos);
    EXPECT_NE(body.find("Content-Type: application/octet-stream"), std::string::npos);
    EXPECT_NE(body.find(content), std::string::npos);
}

TEST_F(HttpFileTransferTest, UploadOfAMissingFileFailsWithoutUploading) {
    server.setReply("/upload", HttpTestReply::text(200, "{\"ret\":0}"));
    Outcome outcome;
    HttpClient::start(HeadFileUpload::create(server.url("/upload"), writable + "none.png", recordInto(outcome)));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    EXPECT_GT(outcome.code, 0);
    // The list may be empty or hold a request without the file. Either is accepted, as long as no
    // image part was sent.
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.body.find("image_data"), std::string::npos);
    }
}

TEST_F(HttpFileTransferTest, DownloadWritesTheFileAndReportsItsPath) {
    HttpTestReply reply = HttpTestReply::generatedBody(300000);
    reply.chunked = true;
    // The 300000 bytes arrive as six chunks with no length announced ahead, so the end has to come
    // from the chunked encoding.
    reply.pieceSize = 50000;
    server.setReply("/file", reply);
    const std::string path = writable + "file.bin";
    Outcome outcome;
    HttpClient::start(HttpFileDown::create(server.url("/file"), path, recordInto(outcome)));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, path);
    EXPECT_EQ(outcome.thread, uiThread);
    const std::string content = nettest::readFile(path);
    ASSERT_EQ(content.size(), 300000u);
    // A step of 4999 does not divide the piece size of 50000, so the samples fall at shifting
    // places within the pieces. A lost or swapped piece would show up.
    for (size_t i = 0; i < content.size(); i += 4999) ASSERT_EQ(content[i], HttpTestReply::generatedByte(i));
}

TEST_F(HttpFileTransferTest, DownloadFailuresLeaveNoFile) {
    HttpTestReply cut = HttpTestReply::generatedBody(100000);
    cut.dropAfterBodyBytes = 5000;
    server.setReply("/cut", cut);
    server.setReply("/missing", HttpTestReply::text(404, "no such picture"));
    server.setReply("/file", HttpTestReply::text(200, "data"));
    // A failed download reports its own path as the text just as a successful one does, so the
    // caller can tell which one failed. The code for a missing folder is negative, apart from
    // libcurl's positive ones.
    struct Case {
        const char* name;
        std::string url;
        std::string path;
        bool requireSuccess;
        int code;
    } cases[] = {
        {"FolderMissing", server.url("/file"), writable + "no/such/folder/f.bin", false, -4},
        {"ConnectionDropped", server.url("/cut"), writable + "cut.bin", false, CURLE_PARTIAL_FILE},
        {"ErrorStatusWhenRequired", server.url("/missing"), writable + "missing.bin", true,
         CURLE_HTTP_RETURNED_ERROR},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        HttpFileDown* down = HttpFileDown::create(c.url, c.path, recordInto(outcome));
        // The 404 row fails only because of this switch; without it an error page counts as a
        // completed download.
        down->setRequireSuccessStatus(c.requireSuccess);
        HttpClient::start(down);
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; })) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.text, c.path) << c.name;
        EXPECT_FALSE(nettest::exists(c.path)) << c.name;
    }
}

// A server that stops sending holds no download for good: silence while
// connecting, while waiting for the answer or within its body ends the
// transfer with the time-out, and a slow but steady one is no silence.
TEST_F(HttpFileTransferTest, ADownloadThatReceivesNothingForTheStallLimitEndsWithTheTimeOut) {
    // The destructor runs even when an ASSERT leaves the test early, so the limit of one second
    // does not stay behind for later tests.
    struct StallLimit {
        StallLimit() { HttpSettings::setDownloadStallSeconds(1); }
        ~StallLimit() { HttpSettings::setDownloadStallSeconds(0); }
    } limit;
    HttpTestReply afterHead = HttpTestReply::generatedBody(100000);
    // Zero is a real position here: the head goes out and the silence begins before the first byte
    // of the body.
    afterHead.stallAfterBodyBytes = 0;
    server.setReply("/after-head", afterHead);
    HttpTestReply midway = HttpTestReply::generatedBody(100000);
    midway.stallAfterBodyBytes = 5000;
    server.setReply("/midway", midway);
    HttpTestReply noHead = HttpTestReply::generatedBody(100);
    // Nothing in the test opens this gate, so the request is taken and its answer never begins.
    noHead.gate = "never";
    server.setReply("/no-head", noHead);
    // Slower than the limit in all, never silent for as long.
    HttpTestReply steady = HttpTestReply::generatedBody(5 * 1024);
    steady.pieceSize = 1024;
    // Five pieces with 400 ms between them take longer than the limit of one second in all, but no
    // single gap reaches it. A limit on the total time would fail this row.
    steady.pauseMs = 400;
    server.setReply("/steady", steady);
    // https to the plain server: it waits for the end of a request head that
    // the TLS hello never brings, and answers nothing.
    const std::string silentTls = "https" + server.baseUrl().substr(4) + "/setup.exe";
    struct Case {
        const char* name;
        std::string url;
        int code;
    } cases[] = {
        {"HeadThenNothing", server.url("/after-head"), CURLE_OPERATION_TIMEDOUT},
        {"PartOfTheBodyThenNothing", server.url("/midway"), CURLE_OPERATION_TIMEDOUT},
        {"NoAnswerAtAll", server.url("/no-head"), CURLE_OPERATION_TIMEDOUT},
        {"NoTlsHandshake", silentTls, CURLE_OPERATION_TIMEDOUT},
        {"SlowButSteady", server.url("/steady"), CURLE_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writable + c.name;
        Outcome outcome;
        HttpClient::start(HttpFileDown::create(c.url, path, recordInto(outcome)));
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; }, 60s));
        EXPECT_EQ(outcome.code, c.code);
        // The file stays only for the download that succeeded; the stalled ones remove what they
        // had written.
        EXPECT_EQ(nettest::exists(path), c.code == CURLE_OK);
    }
}

// Time on the download clock: a server trickles its pieces 25 s apart (the
// clock moved on once the client has each), never silent for the stall
// limit of 30 s. A trickle too slow to finish within a day ends with its
// reason once the rate's window (10 minutes) has run; one that will finish
// within the day is kept, however slow; and a silence of the stall limit
// after the last byte ends any of them.
TEST_F(HttpFileTransferTest, ATrickleTooSlowToFinishEndsAndASteadySlowDownloadIsKept) {
    using std::chrono::seconds;
    // The pauses of 25 and 31 seconds are chosen around this limit, so a changed default has to
    // stop the test here and not confuse the rows below.
    ASSERT_EQ(HttpSettings::getDownloadStallSeconds(), 30);
    // Six bytes in 25 seconds would take about 50 days for 1 MiB and thirty bytes about 10 days,
    // both far over a day. The 2 MiB row needs 2097152 / 25, about 83900 seconds, and stays under
    // the 86400 of a day. Its 60 slow pieces cover 1500 seconds, and the 400 bytes take 800, so
    // both outlast the window of 600 seconds and are really judged.
    struct Case {
        const char* name;
        std::uint64_t size;
        std::size_t piece;
        bool announced;       // the answer names its length
        seconds apart;        // between two pieces
        std::uint64_t slowFor; // bytes trickled, the rest at once (0: all)
        std::uint64_t silentAt; // before the piece after these bytes, a silence of 31 s (0: none)
        int code;
    } cases[] = {
        {"SixBytesEvery25Seconds", 1 << 20, 6, true, seconds(25), 0, 0, HttpFileDown::kTooSlow},
        {"ThirtyBytesEvery25Seconds", 1 << 20, 30, true, seconds(25), 0, 0, HttpFileDown::kTooSlow},
        {"SixBytesEvery25SecondsOfNoAnnouncedSize", 1 << 20, 6, false, seconds(25), 0, 0, HttpFileDown::kTooSlow},
        // 25 bytes a second: the rest of two megabytes in 23 hours.
        {"TwoMegabytesAt25BytesASecond", 2 << 20, 625, true, seconds(25), 60 * 625, 0, CURLE_OK},
        {"FourHundredBytesTenEvery20Seconds", 400, 10, true, seconds(20), 0, 0, CURLE_OK},
        {"SilentAfterFivePieces", 1 << 20, 6, true, seconds(25), 0, 30, CURLE_OPERATION_TIMEDOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writable + c.name;
        HttpTestReply reply = HttpTestReply::trickle(
            c.size, c.piece, path,
            [c, path](std::uint64_t sent) {
                if (c.silentAt == 0 || sent != c.silentAt) {
                    // Only the download clock moves, so hours of trickling pass in a moment of
                    // real time.
                    HttpSettings::advanceDownloadClock(c.apart);
                    return;
                }
                // Silent until the client gives up: a piece that came at
                // once would end the silence.
                HttpSettings::advanceDownloadClock(seconds(31));
                // A download that fails removes its file, so the file's disappearance is the sign
                // that the client has given up.
                cocos2d::testing::waitFor([&] { return !nettest::exists(path); });
            },
            c.slowFor);
        // Without a length the client cannot work out the time that is left, yet the row for it
        // must still end as too slow.
        reply.sendContentLength = c.announced;
        server.setReply(std::string("/") + c.name, reply);
        Outcome outcome;
        HttpClient::start(HttpFileDown::create(server.url(std::string("/") + c.name), path, recordInto(outcome)));
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(nettest::exists(path), c.code == CURLE_OK);
        if (c.code == CURLE_OK) {
            EXPECT_EQ(std::filesystem::file_size(path), c.size);
        }
    }
}

TEST_F(HttpFileTransferTest, DownloadOfAnErrorPageWithoutStatusCheckKeepsThePage) {
    server.setReply("/err", HttpTestReply::text(500, "server error page"));
    const std::string path = writable + "err.bin";
    Outcome outcome;
    HttpClient::start(HttpFileDown::create(server.url("/err"), path, recordInto(outcome)));
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    // The status check is off unless asked for, so the 500 counts as a completed transfer and its
    // page lands in the file.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(nettest::readFile(path), "server error page");
}

TEST_F(HttpFileTransferTest, ProgressReportsEachWholePercentOnce) {
    // The request is never started, so nothing connects to this address; the progress function is
    // called by hand with the request as its client pointer.
    HttpFileDown* down = HttpFileDown::create("http://127.0.0.1:1/x", writable + "p.bin", nullptr);
    std::vector<std::tuple<int, int, float>> calls;
    down->setProgressCallback([&](int total, int now, float fraction) { calls.emplace_back(total, now, fraction); });
    HttpFileDown::onProgress(down, 0, 0, 0, 0);  // no length known yet
    // Percentages are cut, not rounded: 0, 1 and 6 of 1000 are all still 0 percent and give one
    // call, 600 and 605 are both 60, and 1000 is 100. Three calls are left of the six.
    for (curl_off_t now : {0, 1, 6, 600, 605, 1000}) HttpFileDown::onProgress(down, 1000, now, 0, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_tuple(1000, 0, 0.0f));
    // The percent only decides whether to report; the values passed on are the exact byte counts
    // and their fraction.
    EXPECT_EQ(calls[1], std::make_tuple(1000, 600, 0.6f));
    EXPECT_EQ(calls[2], std::make_tuple(1000, 1000, 1.0f));
}

TEST_F(HttpFileTransferTest, AHundredMegabyteDownloadKeepsMemoryFlat) {
    using nettest::residentKb;
    constexpr std::uint64_t kSize = 100ull << 20;
    server.setReply("/huge", HttpTestReply::generatedBody(kSize));
    const std::string path = writable + "huge.bin";
    Outcome outcome;
    long peakKb = 0;
    // Measured before the start, so that what the process already holds does not count against the
    // download.
    const long beforeKb = residentKb();
    HttpClient::start(HttpFileDown::create(server.url("/huge"), path, recordInto(outcome)));
    ASSERT_TRUE(pumpUntil(
        [&] {
            // The peak is sampled on each check while the download runs, since memory taken and
            // given back again would not show at the end.
            peakKb = std::max(peakKb, residentKb());
            return outcome.called;
        },
        60s));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(std::filesystem::file_size(path), kSize);
    // A download held in memory would grow by its whole 100 MiB; the bound
    // leaves room for the allocator's own keeping (the sanitizers hold freed
    // blocks back for a while).
    EXPECT_LT(peakKb - beforeKb, 40 * 1024) << "resident memory grew with the download";
}

// --- TLS and redirects -------------------------------------------------------

class HttpTlsTest : public NetFixture {};

TEST_F(HttpTlsTest, VerifiesPeerAndHost) {
    HttpTestServer good(HttpTestServer::Transport::Tls);
    // The certificate names only elsewhere.invalid, so its authority can be trusted and the host
    // check still has to fail.
    HttpTestServer wrongName(HttpTestServer::Transport::Tls, {"DNS:elsewhere.invalid"});
    ASSERT_TRUE(good.start());
    ASSERT_TRUE(wrongName.start());
    good.setReply("/s", HttpTestReply::text(200, "secure"));
    wrongName.setReply("/s", HttpTestReply::text(200, "secure"));

    struct Case {
        const char* name;
        std::string url;
        std::string caFile;
        int code;
    } cases[] = {
        {"TrustedCa", good.url("/s?a=1"), good.caFile(), 0},
        {"SystemStoreDoesNotKnowTheCa", good.url("/s?a=1"), "", CURLE_PEER_FAILED_VERIFICATION},
        // The test authorities share their name: OpenSSL checks the server's
        // signature against the other one's key, which curl alone would
        // report as a failed handshake (35).
        {"AnAuthorityOfTheSameNameWithAnotherKey", good.url("/s?a=1"), testserver::sharedTestTls().caFile,
         CURLE_PEER_FAILED_VERIFICATION},
        {"NameMismatch", wrongName.url("/s?a=1"), wrongName.caFile(), CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& c : cases) {
        // The CA file is a global setting, so it is set before the request starts, and the row
        // with an empty one also clears what the row before left behind.
        HttpSettings::setCaFile(c.caFile);
        Outcome outcome;
        HttpClient::start(HttpClient::get(c.url, recordInto(outcome), 5000));
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; })) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        if (c.code == 0) {
            // The text is compared only for the trusted row.
            EXPECT_EQ(outcome.text, "secure");
        }
    }
}

TEST_F(HttpTlsTest, RedirectsAreBoundedAndNeverLeaveTls) {
    HttpTestServer tls(HttpTestServer::Transport::Tls);
    ASSERT_TRUE(tls.start());
    HttpSettings::setCaFile(tls.caFile());
    server.setReply("/plain", HttpTestReply::text(200, "plain"));
    // The target is the plain http server of the fixture, which would gladly answer; only the
    // client's own rule can stop this redirect.
    tls.setReply("/down", HttpTestReply::redirect(302, server.url("/plain")));
    // /hopN redirects to /hop(N-1); /hop0 answers.
    for (int n = 0; n <= 11; ++n) {
        // The hops form a chain: /hop10 takes ten redirects to reach /hop0, and /hop11 takes
        // eleven, one more than is followed.
        server.setReply("/hop" + std::to_string(n),
                        n == 0 ? HttpTestReply::text(200, "arrived")
                               : HttpTestReply::redirect(302, "/hop" + std::to_string(n - 1)));
    }
    struct Case {
        const char* name;
        std::string url;
        int code;
        std::string text;
    } cases[] = {
        {"HttpsToHttpRefused", tls.url("/down"), CURLE_UNSUPPORTED_PROTOCOL, ""},
        {"TenHopsFollowed", server.url("/hop10"), 0, "arrived"},
        {"ElevenHopsRefused", server.url("/hop11"), CURLE_TOO_MANY_REDIRECTS, ""},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        HttpClient::start(HttpFileDown::create(c.url, writable + "r.bin", recordInto(outcome)));
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; })) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        if (c.code == 0) {
            // The rows share one target path, so the file is read only after a success, when it is
            // the one just written.
            EXPECT_EQ(nettest::readFile(writable + "r.bin"), c.text);
        }
    }
    // The error code alone could also come after the plain server had been asked. No hit shows
    // that the request never left TLS.
    EXPECT_EQ(server.hits("/plain"), 0);
}

} // namespace
