// The video player over HTTP and HTTPS against the test server on
// 127.0.0.1: byte ranges for seeking, the peer check of https, refused
// redirects, and a server that stalls or hangs up.
#include "VideoTestSupport.h"
#include "testing/Patience.h"

#include <memory>

#include "http/HttpTestServer.h"

using namespace videotest;
using testserver::HttpTestReply;
using testserver::HttpTestRequest;
using testserver::HttpTestServer;

namespace {

// Turns a picture's time into its index in digests: 3966 ms gives 3966 * 30 / 1000 = 118.98, so
// index 119.
constexpr int kRate = 30;

// Reads the clip and its digests afresh for each test. The handlers serve copies of video, so what
// arrives over the network can be compared with digests of the same file.
class VideoPlayerOverHttp : public PlayerPage {
protected:
    void SetUp() override {
        PlayerPage::SetUp();
        video = readFile(clip("video_640x360.mp4"));
        digests = frameDigests(clip("video_640x360.mp4.rgba.md5"));
        // readFile answers an unreadable file with no bytes, so without this check the server
        // would offer an empty clip and the tests would fail far from the cause.
        ASSERT_FALSE(video.empty());
    }

    // A server with the clip at /v.mp4 (byte ranges answered).
    std::unique_ptr<HttpTestServer> serve(HttpTestServer::Transport transport) {
        auto server = std::make_unique<HttpTestServer>(transport);
        // ASSERT_TRUE cannot stand here: it returns without a value, and this function returns the
        // server.
        EXPECT_TRUE(server->start());
        // The handler keeps its own copy of the bytes, so it holds no reference to the fixture.
        const std::string content = video;
        server->setHandler("/v.mp4", [content](const HttpTestRequest& request) {
            return HttpTestReply::fileBytes(request, content, "video/mp4");
        });
        return server;
    }

    // Tells a real seek from plain reading. A request without a Range header, or with "bytes=0-",
    // asks for the whole file and does not count; "bytes=500000-" would.
    bool rangeAsked(const HttpTestServer& server) const {
        for (const HttpTestRequest& request : server.requests()) {
            const std::string range = request.header("Range");
            if (!range.empty() && range != "bytes=0-") return true;
        }
        return false;
    }

    std::string video;
    std::vector<std::string> digests;
};

}  // namespace

TEST_F(VideoPlayerOverHttp, PlaysAndSeeksThroughByteRanges) {
    auto server = serve(HttpTestServer::Transport::Plain);
    player->setURL(server->url("/v.mp4"));
    player->play();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    EXPECT_EQ(player->getDurationMs(), 5000);
    player->pause();
    player->seekTo(4.0f);
    // The target, 4000 ms, is picture 120. The bound also admits picture 119, which starts at
    // 3966.67 ms, so the digest is looked up by the time shown and not by the time asked for.
    ASSERT_TRUE(pumpUntil([&] { return player->getPictureTimeMs() >= 3966; }));
    const int index = pictureIndex(player->getPictureTimeMs(), kRate);
    EXPECT_EQ(pictureDigest(player), digests[static_cast<size_t>(index)]);
    EXPECT_TRUE(rangeAsked(*server)) << "the seek reads from the middle of the file";
    player->resume();
    ASSERT_TRUE(pumpUntilEvent(Event::COMPLETED));
    EXPECT_EQ(count(Event::STOPPED), 0);
}

TEST_F(VideoPlayerOverHttp, HttpsPlaysWithTheTrustedCaOnly) {
    auto server = serve(HttpTestServer::Transport::Tls);
    // The runtime CA of the server: it plays.
    const std::string trusted = server->caFile();
    // The provider is set on the class, not on this player, so it would outlast the test;
    // PlayerPage::TearDown clears it.
    VideoPlayer::setCaFileProvider([trusted] { return trusted; });
    player->setURL(server->url("/v.mp4"));
    player->play();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING)) << eventNames(events);

    // Another CA, or the system's bundle: the peer is refused.
    testserver::TestCertificateAuthority stranger;
    ASSERT_TRUE(stranger.valid());
    for (const std::string& bundle : {stranger.caFile(), std::string()}) {
        VideoPlayer::setCaFileProvider([bundle] { return bundle; });
        // The URL and the server stay as they were when the clip played, so the CA file is what
        // differs. Clearing the record lets the exact comparison below see this round alone.
        events.clear();
        player->setURL(server->url("/v.mp4"));
        player->play();
        ASSERT_TRUE(pumpUntilEvent(Event::STOPPED)) << bundle;
        EXPECT_EQ(eventNames(events), "STOPPED") << bundle;
    }
}

TEST_F(VideoPlayerOverHttp, ARedirectToAnotherKindOfAddressIsNotFollowed) {
    auto server = serve(HttpTestServer::Transport::Plain);
    // The file target is the real clip, so a player that followed the redirect could play it, and
    // PLAYING would spoil the expected "STOPPED".
    const std::vector<std::string> targets = {"file://" + clip("video_640x360.mp4"), "ftp://127.0.0.1/v.mp4"};
    for (const std::string& target : targets) {
        server->setReply("/moved.mp4", HttpTestReply::redirect(302, target));
        events.clear();
        player->setURL(server->url("/moved.mp4"));
        player->play();
        ASSERT_TRUE(pumpUntilEvent(Event::STOPPED)) << target;
        EXPECT_EQ(eventNames(events), "STOPPED") << target;
    }
    // Within http it is followed.
    server->setReply("/moved.mp4", HttpTestReply::redirect(302, server->url("/v.mp4")));
    events.clear();
    player->setURL(server->url("/moved.mp4"));
    player->play();
    EXPECT_TRUE(pumpUntilEvent(Event::PLAYING)) << eventNames(events);
}

TEST_F(VideoPlayerOverHttp, AServerThatHangsUpMidFileEndsInStopped) {
    auto server = serve(HttpTestServer::Transport::Plain);
    const std::string content = video;
    server->setHandler("/cut.mp4", [content](const HttpTestRequest& request) {
        HttpTestReply reply = HttpTestReply::fileBytes(request, content, "video/mp4");
        // Set on each reply of this path, so asking again meets the same limit. A clip of
        // 1,000,000 bytes gives a limit of 500,000.
        reply.dropAfterBodyBytes = static_cast<long long>(content.size() / 2);
        return reply;
    });
    player->setURL(server->url("/cut.mp4"));
    player->play();
    ASSERT_TRUE(pumpUntilEvent(Event::STOPPED)) << eventNames(events);
    // pumpUntilEvent returns at the first STOPPED; the extra frames give a second one, or a late
    // COMPLETED, the chance to show.
    pump.frames(5);
    EXPECT_EQ(count(Event::STOPPED), 1);
    EXPECT_EQ(count(Event::COMPLETED), 0);
}

TEST_F(VideoPlayerOverHttp, StopAndDestructionReturnWhileTheServerStalls) {
    auto server = serve(HttpTestServer::Transport::Plain);
    HttpTestReply stall = HttpTestReply::text(200, "never");
    stall.delayMs = 120000;
    server->setReply("/stall.mp4", stall);
    const std::string content = video;
    server->setHandler("/slow.mp4", [content](const HttpTestRequest& request) {
        // Half the file, then nothing for two minutes.
        HttpTestReply reply = HttpTestReply::fileBytes(request, content, "video/mp4");
        reply.pieceSize = content.size() / 2;
        reply.pauseMs = 120000;
        return reply;
    });

    for (const char* path : {"/stall.mp4", "/slow.mp4"}) {
        player->setURL(server->url(path));
        player->play();
        // Stopping before the request has arrived would not test the wait on the server, so the
        // hit comes first.
        ASSERT_TRUE(server->waitForHits(path, 1, cocos2d::testing::kPatience));
        pump.frames(3);
        // The clock starts after the hit, so the limit measures stop() and not the time spent
        // connecting.
        const auto before = std::chrono::steady_clock::now();
        player->stop();
        // Well inside the server's two minutes of silence.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10)) << path;
    }

    // The widget goes while its decoder waits on the server.
    player->setURL(server->url("/stall.mp4"));
    player->play();
    // The loop has already asked for this path once, so the second hit is the one that belongs to
    // this play().
    ASSERT_TRUE(server->waitForHits("/stall.mp4", 2, cocos2d::testing::kPatience));
    const auto before = std::chrono::steady_clock::now();
    player->removeFromParent();
    // The removal may leave the pointer dangling once the pool is drained, so nothing may use it
    // from here on.
    player = nullptr;
    pump.frames(2);  // the autorelease pool lets it go
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
}
