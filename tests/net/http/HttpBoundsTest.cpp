// What a hostile or broken server cannot make the client do: hold a huge
// answer whole, fill the disk with a download, or carry the sign-in in the
// clear off this machine through a redirect.
#include <algorithm>
#include <string>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "NetTestSupport.h"
#include "core/UserProfile.h"
#include "net/HttpClient.h"

namespace {

using nettest::NetFixture;
using testserver::HttpTestReply;
using testserver::HttpTestServer;
using namespace std::chrono_literals;

using nettest::Outcome;
using nettest::recordInto;
using nettest::residentKb;

// An address of this machine that is not a loopback one, for a server that
// plays "elsewhere"; empty when the machine has none.
std::string nonLoopbackAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return "";
    std::string found;
    for (ifaddrs* it = list; it && found.empty(); it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || (it->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found = text;
    }
    ::freeifaddrs(list);
    return found;
}

class HttpBoundsTest : public NetFixture {};

// How much the process may grow while an answer past the bound comes in:
// the bound and the growth of its text on the way (which the sanitizers keep
// a while after it is freed), and under ThreadSanitizer the shadow it keeps
// of every byte touched. An answer held whole would show as the gigabyte.
#if defined(__SANITIZE_THREAD__)
constexpr long kAnswerGrowthKb = 4 * 48 * 1024;
#else
constexpr long kAnswerGrowthKb = 48 * 1024;
#endif

// A server that answers a call with a gigabyte: the call fails with the
// transfer error, the connection is dropped long before the end, and the
// client never holds more than the bound.
TEST_F(HttpBoundsTest, AnAnswerPastTheBoundFailsTheCallAndDropsTheConnection) {
    constexpr std::uint64_t kHuge = 1ull << 30;
    HttpTestReply unannounced = HttpTestReply::generatedBody(kHuge);
    unannounced.sendContentLength = false;
    HttpTestReply announced = HttpTestReply::generatedBody(kHuge);
    HttpTestReply chunked = HttpTestReply::generatedBody(kHuge);
    chunked.chunked = true;
    server.setReply("/unannounced", unannounced);
    server.setReply("/announced", announced);
    server.setReply("/chunked", chunked);
    server.setReply("/fine", HttpTestReply::text(200, "{\"ret\":0}"));

    const struct {
        const char* path;
        const char* kind;
        int code;
    } cases[] = {
        {"/unannounced", "get", CURLE_WRITE_ERROR},
        {"/chunked", "get", CURLE_WRITE_ERROR},
        {"/announced", "get", CURLE_FILESIZE_EXCEEDED},
        {"/unannounced", "post", CURLE_WRITE_ERROR},
        {"/unannounced", "upload", CURLE_WRITE_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.path);
        const long beforeKb = residentKb();
        long peakKb = beforeKb;
        const std::uint64_t sentBefore = server.bodyBytesSent(c.path);
        Outcome outcome;
        const std::string url = server.url(std::string(c.path) + "?m=a");
        const std::string kind = c.kind;
        if (kind == "get") HttpClient::start(HttpClient::get(url, recordInto(outcome), 20000));
        if (kind == "post") HttpClient::start(HttpClient::post(url, "a=1", recordInto(outcome), 20000));
        if (kind == "upload") HttpClient::start(HeadFileUpload::create(url, "", recordInto(outcome)));
        ASSERT_TRUE(pumpUntil(
            [&] {
                peakKb = std::max(peakKb, residentKb());
                return outcome.called;
            },
            20s));
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_TRUE(outcome.text.empty());
        // What the server got out before the client let go: the bound and
        // what the sockets buffer, nowhere near the gigabyte.
        EXPECT_LT(server.bodyBytesSent(c.path) - sentBefore, 64ull << 20);
        EXPECT_LT(peakKb - beforeKb, kAnswerGrowthKb) << "resident memory grew with the answer";
    }

    Outcome fine;
    HttpClient::start(HttpClient::get(server.url("/fine?m=a"), recordInto(fine), 5000));
    ASSERT_TRUE(pumpUntil([&] { return fine.called; }));
    EXPECT_EQ(fine.code, 0);
    EXPECT_EQ(fine.text, "{\"ret\":0}");
}

TEST_F(HttpBoundsTest, ADownloadPastItsBoundEndsAndLeavesNoFile) {
    HttpTestReply unannounced = HttpTestReply::generatedBody(4u << 20);
    unannounced.sendContentLength = false;
    server.setReply("/unannounced.bin", unannounced);
    server.setReply("/announced.bin", HttpTestReply::generatedBody(4u << 20));
    server.setReply("/within.bin", HttpTestReply::generatedBody(1u << 20));
    const struct {
        const char* path;
        int code;
    } cases[] = {
        {"/unannounced.bin", CURLE_WRITE_ERROR},
        {"/announced.bin", CURLE_FILESIZE_EXCEEDED},
        {"/within.bin", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = writable + "down.bin";
        Outcome outcome;
        HttpFileDown* down = HttpFileDown::create(server.url(c.path), path, recordInto(outcome));
        down->setMaxFileBytes(2u << 20);
        HttpClient::start(down);
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(nettest::exists(path), c.code == 0);
        if (c.code == 0) {
            EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);
        }
    }
}

// The local service's web API is plain http on this machine; a redirect
// from it to plain http elsewhere would carry the login token in the clear.
TEST_F(HttpBoundsTest, ARequestWithTheSignInFollowsNoRedirectToPlainHttpOffThisMachine) {
    const std::string address = nonLoopbackAddress();
    if (address.empty()) GTEST_SKIP() << "this machine has no address but its loopback one";
    HttpTestServer elsewhere;
    ASSERT_TRUE(elsewhere.start(address));
    HttpTestServer otherLocal;
    ASSERT_TRUE(otherLocal.start("127.0.0.2"));
    for (HttpTestServer* target : {&elsewhere, &otherLocal}) {
        target->setReply("/api.php", HttpTestReply::text(200, "{\"ret\":0}"));
        target->setReply("/upload", HttpTestReply::text(200, "{\"ret\":0}"));
        target->setReply("/picture.png", HttpTestReply::text(200, "PNG"));
    }
    UserProfile::getInstance()->setAccountLoginToken("TOKEN-IN-THE-CLEAR");
    server.setReply("/away/api.php", HttpTestReply::redirect(302, elsewhere.url("/api.php?m=a&logintoken=T")));
    server.setReply("/away/upload", HttpTestReply::redirect(307, elsewhere.url("/upload")));
    server.setReply("/away/picture.png", HttpTestReply::redirect(302, elsewhere.url("/picture.png")));
    server.setReply("/near/api.php", HttpTestReply::redirect(302, otherLocal.url("/api.php?m=a")));

    const struct {
        const char* name;
        std::string url;
        const char* kind;
        int code;
    } cases[] = {
        {"CallRedirectedElsewhere", server.url("/away/api.php?m=a"), "get", CURLE_ABORTED_BY_CALLBACK},
        {"PostRedirectedElsewhere", server.url("/away/api.php?m=a"), "post", CURLE_ABORTED_BY_CALLBACK},
        {"UploadRedirectedElsewhere", server.url("/away/upload"), "upload", CURLE_ABORTED_BY_CALLBACK},
        // The upload takes the check of every call even without a redirect.
        {"UploadStraightElsewhere", elsewhere.url("/upload"), "upload", CURLE_ABORTED_BY_CALLBACK},
        // Another address of this machine is no other machine.
        {"CallRedirectedOnThisMachine", server.url("/near/api.php?m=a"), "get", 0},
        // A picture carries nothing of the account: it may come from anywhere.
        {"PictureRedirectedElsewhere", server.url("/away/picture.png"), "download", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        const std::string kind = c.kind;
        if (kind == "get") HttpClient::start(HttpClient::get(c.url, recordInto(outcome), 5000));
        if (kind == "post") HttpClient::start(HttpClient::post(c.url, "logintoken=T", recordInto(outcome), 5000));
        if (kind == "upload") HttpClient::start(HeadFileUpload::create(c.url, "", recordInto(outcome)));
        if (kind == "download") {
            HttpClient::start(HttpFileDown::create(c.url, writable + "picture.png", recordInto(outcome)));
        }
        ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.code, c.code);
    }
    EXPECT_EQ(elsewhere.hits("/api.php"), 0);
    EXPECT_EQ(elsewhere.hits("/upload"), 0);
    EXPECT_EQ(elsewhere.hits("/picture.png"), 1);
    EXPECT_EQ(otherLocal.hits("/api.php"), 1);
    for (const auto& request : elsewhere.requests()) {
        EXPECT_EQ(request.target.find("TOKEN"), std::string::npos);
        EXPECT_EQ(request.body.find("TOKEN-IN-THE-CLEAR"), std::string::npos);
    }
}

} // namespace
