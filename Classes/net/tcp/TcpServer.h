#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <thread>

// One listening IPv4 socket on the machine's own address at a port that the
// system chooses, and an accept thread that hands every accepted connection
// to the subclass. Subclasses must call stop() in their own destructor (the
// base destructor stops too, but then the subclass part is already gone).
class TcpServer {
public:
    static constexpr int kNoSocket = -1;
    // Deep enough that a real phone's handshake is taken while a host floods
    // the port: with a queue of 4 the kernel drops most of them during a
    // burst, and a dropped one is tried again only a second later, then
    // three. The accept thread empties the queue at once; what it accepts is
    // bounded by the subclass.
    static constexpr int kListenBacklog = 128;
    // An accept that keeps failing (out of descriptors, say) is retried after
    // a pause that doubles from the first to the last value.
    static constexpr int kAcceptBackoffFirstMs = 10;
    static constexpr int kAcceptBackoffLastMs = 1000;

    TcpServer();
    virtual ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Opens, binds, listens, records the address and starts the accept
    // thread. True on success and when already listening.
    virtual bool start();
    // Closes the listening socket and joins the accept thread; accepted
    // connections are not touched.
    virtual void stop();
    virtual bool isRunning() const;

    // The address to bind instead of the machine's own one; tests use the
    // loopback address. Takes effect at the next start.
    void setBindAddress(const std::string& address);
    // Bound address as dotted text and port in host order; empty and 0 while
    // not listening.
    std::string boundAddress() const;
    int boundPort() const;
    // The peer of a connected socket as dotted text; empty when it has none
    // (anymore) or is not IPv4.
    static std::string peerAddressOf(int socket);

protected:
    // Accept thread, for every accepted socket; the subclass owns it from
    // here on. An exception that escapes is logged and the loop goes on.
    virtual void onAccept(int socket) = 0;
    // One accept on the listening socket: the new socket, or -1 with errno
    // set. Tests put failures here.
    virtual int acceptConnection(int listeningSocket, sockaddr_in& peer);
    // How long the accept thread rests after a failed accept, given the
    // pause the doubling has reached; stop() ends the rest early. Tests
    // record the pauses and choose how long each lasts.
    virtual std::chrono::milliseconds acceptPause(std::chrono::milliseconds planned) { return planned; }

private:
    void acceptLoop(int socket);
    void closeListening(int socket);

    std::atomic<bool> running{false};
    std::atomic<int> listenSocket{kNoSocket};
    std::thread acceptor;
    std::atomic<std::thread::id> acceptorId{};
    mutable std::mutex lock;
    std::condition_variable wake;
    std::string bindAddress;
    std::string address;
    int port = 0;
    std::mutex lifecycle;
};
