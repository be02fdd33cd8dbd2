// The local page server under a flood of connections that never finish
// their request, and with the process at its descriptor limit: it holds a
// bounded number, answers the newest past them 503, rests its listener
// while accept fails, and serves again once descriptors return; the lobby's
// connection keeps delivering its events meanwhile.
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

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline = 5s) {
    const auto end = Clock::now() + deadline;
    while (!condition()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A peer that connects and sends the start of a request, then nothing.
class Trickler {
public:
    explicit Trickler(int port) : port_(port) {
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
        const std::string start = "GET / HTTP/1.1\r\nHost: " + ourHost(port_) + "\r\n";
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

private:
    std::string readUntilClosed(std::chrono::milliseconds deadline) {
        std::string received;
        const auto end = Clock::now() + deadline;
        char buffer[1024];
        while (!closed_ && Clock::now() < end) {
            pollfd item{fd_, POLLIN, 0};
            if (::poll(&item, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            received.append(buffer, static_cast<size_t>(n));
        }
        return received;
    }

    int port_;
    int fd_ = -1;
    bool closed_ = false;
};

std::unique_ptr<HttpServerUtils> startServer(size_t maxConnections, int maxConnectionSeconds) {
    HttpServerUtils::Limits limits;
    limits.maxConnections = maxConnections;
    limits.maxConnectionSeconds = maxConnectionSeconds;
    // Our own bound acts first: the library's request timeout stays out of
    // the way of these cases.
    limits.requestTimeoutSeconds = 60;
    auto server = std::make_unique<HttpServerUtils>(limits);
    EXPECT_TRUE(server->startThread());
    return server;
}

TEST(PageServerConnections, PastTheBoundTheNewestAreAnsweredBusyAndTheOthersAreServed) {
    auto server = startServer(8, 60);
    const int port = server->port();
    const int before = openDescriptors();
    std::vector<std::unique_ptr<Trickler>> slow;
    for (int i = 0; i < 8; ++i) slow.push_back(std::make_unique<Trickler>(port));
    ASSERT_TRUE(waitUntil([&] { return server->stats().openConnections == 8; }));

    for (int i = 0; i < 12; ++i) {
        const HttpAnswer shed = httpGet(port, "/");
        EXPECT_EQ(shed.status, 503) << i;
        EXPECT_NE(shed.headers.find("Retry-After"), std::string::npos);
    }
    EXPECT_EQ(server->stats().shedConnections, 12u);
    // The ones it held were never dropped for the newcomers.
    for (auto& peer : slow) EXPECT_EQ(peer->finish(), 200);
    slow.clear();
    EXPECT_TRUE(waitUntil([&] { return server->stats().openConnections == 0; }));
    EXPECT_TRUE(waitUntil([&] { return openDescriptors() <= before; })) << openDescriptors() << " > " << before;
    EXPECT_EQ(httpGet(port, "/").body, "Hello World!");
}

TEST(PageServerConnections, ARequestThatNeverEndsIsCutAtTheEndOfTheConnectionsLifetime) {
    auto server = startServer(8, 1);
    Trickler slow(server->port());
    ASSERT_TRUE(slow.connected());
    EXPECT_TRUE(slow.endedByServer(4s));
    EXPECT_TRUE(waitUntil([&] { return server->stats().openConnections == 0; }));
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

    ASSERT_TRUE(waitUntil([&] { return server->stats().acceptFailures > 0; }));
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
    EXPECT_TRUE(waitUntil([&] { return server->stats().openConnections == 3; }, 4s));
    ::close(gate[1]);
    gate[1] = -1;
    int status = -1;
    EXPECT_EQ(::waitpid(peers, &status, 0), peers);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the peers could not connect";
    ::close(gate[0]);
    EXPECT_TRUE(waitUntil([&] { return server->stats().openConnections == 0; }));
    EXPECT_EQ(httpGet(port, "/").body, "Hello World!");

    // And the lobby can be reached anew.
    lobbytest::RecordingNotify laterNotify;
    Tarnix::GlsConnect later;
    EXPECT_EQ(later.Start(lobbytest::describe(lobby.port(), 73), &laterNotify, 3000), 0);
    later.Stop();
    connection.Stop();
}

} // namespace
