// The local page server under a flood of connections that never finish
// their request, and with the process at its descriptor limit: it holds a
// bounded number, gives a newcomer past them the place of the one that has
// waited longest, cuts a request that does not come whole within its few
// seconds, rests its listener while accept fails, and serves again once
// descriptors return; the lobby's connection keeps delivering its events
// meanwhile.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LobbyTestSupport.h"
#include "LocalHttpClient.h"
#include "LogLines.h"
#include "net/localserver/HttpServerUtils.h"
#include "testing/Patience.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int openDescriptors() {
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder)) {
            if (entry->d_name[0] != '.') ++count;
        }
        ::closedir(folder);
    }
    return count - 1; // the listing's own
}

using cocos2d::testing::waitFor;

// A peer that connects and sends the start of a request, then nothing.
class Trickler {
public:
    // `start`: what it sends first; by default the start of a request.
    explicit Trickler(int port, std::string start = std::string()) : port_(port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        if (start.empty()) start = "GET / HTTP/1.1\r\nHost: " + ourHost(port_) + "\r\n";
        ::send(fd_, start.data(), start.size(), MSG_NOSIGNAL);
    }
    ~Trickler() {
        if (fd_ >= 0) ::close(fd_);
    }
    Trickler(const Trickler&) = delete;
    Trickler& operator=(const Trickler&) = delete;

    bool connected() const { return fd_ >= 0; }

    // Ends the request and reads the answer: its status, 0 for none.
    int finish() {
        const std::string end = "Connection: close\r\n\r\n";
        ::send(fd_, end.data(), end.size(), MSG_NOSIGNAL);
        const std::string answer = readUntilClosed(3s);
        return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(answer.c_str() + 9) : 0;
    }

    // True when the server ended the connection within the deadline.
    bool endedByServer(std::chrono::milliseconds deadline) {
        readUntilClosed(deadline);
        return closed_;
    }

    // True when a whole answer came within the deadline (the connection
    // stays open).
    bool answered(std::chrono::milliseconds deadline) {
        const auto end = Clock::now() + deadline;
        while (Clock::now() < end && !closed_) {
            received_ += readSome();
            const size_t head = received_.find("\r\n\r\n");
            if (head != std::string::npos && received_.find("Hello World!", head) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::string readUntilClosed(std::chrono::milliseconds deadline) {
        std::string received;
        const auto end = Clock::now() + deadline;
        while (!closed_ && Clock::now() < end) received += readSome();
        return received;
    }

    // What arrives within a short wait; marks the end when the server closed.
    std::string readSome() {
        pollfd item{fd_, POLLIN, 0};
        if (::poll(&item, 1, 20) <= 0) return std::string();
        char buffer[1024];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return std::string();
        }
        return std::string(buffer, static_cast<size_t>(n));
    }

    int port_;
    int fd_ = -1;
    bool closed_ = false;
    std::string received_;
};

// The clock the server's deadlines are measured by, moved by the test.
class TestClock {
public:
    ConnectionGate::Clock clock() {
        return [this] { return start_ + std::chrono::milliseconds(offsetMs_.load()); };
    }
    void advance(std::chrono::milliseconds by) { offsetMs_.fetch_add(by.count()); }

private:
    const Clock::time_point start_ = Clock::now();
    std::atomic<long long> offsetMs_{0};
};

std::unique_ptr<HttpServerUtils> startServer(size_t maxConnections, int maxConnectionSeconds,
                                             ConnectionGate::Clock clock = nullptr) {
    HttpServerUtils::Limits limits;
    limits.maxConnections = maxConnections;
    limits.maxConnectionSeconds = maxConnectionSeconds;
    limits.clock = std::move(clock);
    // Our own bounds act first: the library's request timeout stays out of
    // the way of these cases.
    limits.requestTimeoutSeconds = 60;
    auto server = std::make_unique<HttpServerUtils>(limits);
    EXPECT_TRUE(server->startThread());
    return server;
}

TEST(PageServerConnections, PeersThatNeverFinishTheirRequestLockNobodyOut) {
    // The default bound, every place taken by a peer that trickles.
    auto server = std::make_unique<HttpServerUtils>();
    ASSERT_TRUE(server->startThread());
    const int port = server->port();
    const int before = openDescriptors();
    std::vector<std::unique_ptr<Trickler>> slow;
    for (int i = 0; i < 64; ++i) slow.push_back(std::make_unique<Trickler>(port));
    ASSERT_TRUE(waitFor([&] { return server->stats().openConnections == 64; }));

    // Each newcomer takes the place of the one that has waited longest,
    // tricklers too.
    std::vector<std::unique_ptr<Trickler>> late;
    for (int i = 0; i < 12; ++i) late.push_back(std::make_unique<Trickler>(port));
    ASSERT_TRUE(waitFor([&] { return server->stats().evictedConnections == 12; }));
    for (size_t i = 0; i < 12; ++i) EXPECT_TRUE(slow[i]->endedByServer(3s)) << "the oldest went, " << i;
    const HttpAnswer served = httpGet(port, "/");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, "Hello World!");
    EXPECT_EQ(server->stats().evictedConnections, 13u);
    EXPECT_TRUE(slow[12]->endedByServer(3s));
    EXPECT_EQ(server->stats().shedConnections, 0u);
    // The others were left alone, and are served when they finish.
    for (size_t i = 13; i < slow.size(); ++i) EXPECT_EQ(slow[i]->finish(), 200) << i;
    for (auto& peer : late) EXPECT_EQ(peer->finish(), 200);
    late.clear();
    slow.clear();
    EXPECT_TRUE(waitFor([&] { return server->stats().openConnections == 0; }));
    EXPECT_TRUE(waitFor([&] { return openDescriptors() <= before; })) << openDescriptors() << " > " << before;
}

TEST(PageServerConnections, ARequestThatDoesNotComeWholeWithinItsSecondsIsCut) {
    TestClock time;
    auto server = startServer(8, 60, time.clock());
    const int port = server->port();
    // Within its five seconds a slow request is still served.
    Trickler slow(port);
    ASSERT_TRUE(waitFor([&] { return server->stats().openConnections == 1; }));
    time.advance(4s);
    EXPECT_EQ(slow.finish(), 200);

    // Past them it is cut, and so is a kept connection that sends nothing
    // more after its answer.
    Trickler stalled(port);
    const std::string kept = "GET / HTTP/1.1\r\nHost: " + ourHost(port) + "\r\n\r\n";
    Trickler idle(port, kept);
    ASSERT_TRUE(waitFor([&] { return server->stats().openConnections == 2; }));
    EXPECT_TRUE(idle.answered(cocos2d::testing::kPatience));
    time.advance(6s);
    EXPECT_TRUE(stalled.endedByServer(cocos2d::testing::kPatience));
    EXPECT_TRUE(idle.endedByServer(cocos2d::testing::kPatience));
    // The peer may see the close before the server has counted the cut.
    EXPECT_TRUE(waitFor([&] { return server->stats().timedOutConnections == 2; }))
        << server->stats().timedOutConnections;
    EXPECT_TRUE(waitFor([&] { return server->stats().openConnections == 0; }));
    EXPECT_EQ(httpGet(port, "/").body, "Hello World!");
}

TEST(PageServerConnections, ARequestThatNeverEndsIsCutAtTheEndOfTheConnectionsLifetime) {
    auto server = startServer(8, 1);
    Trickler slow(server->port());
    ASSERT_TRUE(slow.connected());
    EXPECT_TRUE(slow.endedByServer(4s));
    EXPECT_TRUE(waitFor([&] { return server->stats().openConnections == 0; }));
    EXPECT_EQ(httpGet(server->port(), "/").body, "Hello World!");
}

// Lowers the soft descriptor limit for the case and gives it back after.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(soft, saved_.rlim_max);
        ok_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

// Takes every descriptor left, then gives back `spare` of them.
std::vector<int> exhaustDescriptors(size_t spare) {
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    for (size_t i = 0; i < spare && !held.empty(); ++i) {
        ::close(held.back());
        held.pop_back();
    }
    return held;
}

void release(std::vector<int>& held) {
    for (int fd : held) ::close(fd);
    held.clear();
}

TEST(PageServerAtTheDescriptorLimit, AcceptRestsInsteadOfSpinningAndTheServerAnswersOnceDescriptorsReturn) {
    lobbytest::LobbyTestServer lobby;
    lobby.addRegion(lobbytest::region(1, "East"));
    std::string error;
    ASSERT_TRUE(lobby.start(&error)) << error;
    lobbytest::RecordingNotify notify;
    Tarnix::GlsConnect connection;
    ASSERT_EQ(connection.Start(lobbytest::describe(lobby.port(), 71), &notify, 3000), 0);

    auto server = startServer(16, 60);
    const int port = server->port();
    LogLines lines;
    DescriptorLimit limit(static_cast<rlim_t>(openDescriptors() + 64));
    ASSERT_TRUE(limit.ok());

    // Three peers connect from a process of their own while this one has
    // no descriptor left: the server finds none to accept them with. (In
    // this process the server would accept each the moment a descriptor
    // came free for its socket.) The pipe tells the peers when to go.
    int gate[2];
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    std::vector<int> held = exhaustDescriptors(0);
    ASSERT_LT(::open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
    ASSERT_EQ(errno, EMFILE);
    const pid_t peers = ::fork();
    if (peers == 0) {
        // Only system calls here: the child of a threaded process.
        ::close(gate[1]);
        for (size_t i = 0; i < 3 && i < held.size(); ++i) ::close(held[i]);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        static const char start[] = "GET / HTTP/1.1\r\n";
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) ::_exit(1);
            if (::send(fd, start, sizeof start - 1, MSG_NOSIGNAL) < 0) ::_exit(1);
        }
        char byte;
        while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ASSERT_GT(peers, 0);
    // However the case ends, the peers go with it.
    struct EndPeers {
        pid_t pid;
        int& release;
        ~EndPeers() {
            if (release >= 0) ::close(release);
            ::waitpid(pid, nullptr, 0);
        }
    } endPeers{peers, gate[1]};

    ASSERT_TRUE(waitFor([&] { return server->stats().acceptFailures > 0; }));
    std::this_thread::sleep_for(1500ms);
    // A spinning listener fails thousands of times a second; one that
    // rests, a handful (its back-off doubles from 50 ms to 2 s).
    const uint64_t failures = server->stats().acceptFailures;
    EXPECT_LE(failures, 12u);
    EXPECT_LE(lines.containing("cannot accept a connection").size(), 3u);

#ifndef ZERVA_UBSAN
    // The lobby's session needs no new descriptor to deliver its events; a
    // new session fails cleanly and says why. (UBSan checks the type of a
    // polymorphic object through a pipe, which it cannot make here, and
    // would report the live notify object; these run in the plain build.)
    ASSERT_TRUE(lobby.pushRecord(71, Tarnix::GlsEvent_Push, Tarnix::GlsPush{7, "at the limit"}));
    EXPECT_TRUE(notify.waitFor(Tarnix::GlsEvent_Push));
    lobbytest::RecordingNotify secondNotify;
    Tarnix::GlsConnect second;
    EXPECT_NE(second.Start(lobbytest::describe(lobby.port(), 72), &secondNotify, 2000), 0);
    EXPECT_TRUE(secondNotify.events().empty());
#endif

    release(held);
    // Within one back-off the server takes the waiting peers.
    EXPECT_TRUE(waitFor([&] { return server->stats().openConnections == 3; }, 4s));
    ::close(gate[1]);
    gate[1] = -1;
    int status = -1;
    EXPECT_EQ(::waitpid(peers, &status, 0), peers);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the peers could not connect";
    ::close(gate[0]);
    EXPECT_TRUE(waitFor([&] { return server->stats().openConnections == 0; }));
    EXPECT_EQ(httpGet(port, "/").body, "Hello World!");

    // And the lobby can be reached anew.
    lobbytest::RecordingNotify laterNotify;
    Tarnix::GlsConnect later;
    EXPECT_EQ(later.Start(lobbytest::describe(lobby.port(), 73), &laterNotify, 3000), 0);
    later.Stop();
    connection.Stop();
}

} // namespace
