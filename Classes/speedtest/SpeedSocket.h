#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

// One WebSocket client connection to a region's speed-test server, with only
// what the test needs: connect, read received payload bytes with a limit,
// ask whether the connection still holds, send a text frame, close. Every
// call returns within its own time limit. One thread uses an object.
//
// A read that times out stays under way: the bytes it brings later go to
// the next read, so a short wait never costs the connection (a cancelled
// WebSocket read would end it).
class SpeedSocket {
public:
    struct Limits {
        std::chrono::milliseconds connect{1000};    // the TCP connection
        std::chrono::milliseconds handshake{1000};  // the opening handshake after it
    };

    SpeedSocket();
    ~SpeedSocket();
    SpeedSocket(const SpeedSocket&) = delete;
    SpeedSocket& operator=(const SpeedSocket&) = delete;

    // TCP to host (a dotted IPv4 address, an IPv6 one such as the v4-mapped
    // "0:0:0:0:0:ffff:7f00:0001", or a host name) at port, then the opening
    // handshake for path. False when a step fails or overruns its limit; the
    // connection is then closed.
    bool connect(const std::string& host, const std::string& port, const std::string& path, const Limits& limits);
    // Copies up to `limit` bytes of received payload into `out`, waiting up
    // to `timeout` for some to come; the count, 0 when nothing came.
    int read(char* out, std::size_t limit, std::chrono::milliseconds timeout);
    // True from a good handshake until the connection closes or fails.
    bool isOk() const;
    // Sends one text frame; the payload bytes sent, 0 when it could not go.
    int sendText(const std::string& text, std::chrono::milliseconds timeout);
    // The closing handshake when the connection still holds (briefly), then
    // the socket. Nothing when closed.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
