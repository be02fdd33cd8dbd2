#pragma once

// The server side of a WebSocket route of the HTTP test server, scripted the
// way the service's speed-test servers behave: the opening handshake
// (RFC 6455), "ping" answered after a delay, "send" answered with a stream
// of binary frames at a set rate for a set time or byte count; or a refused
// upgrade, a handshake that never comes, a stream that never starts, a
// connection dropped after n streamed bytes.
//
//   WebSocketScript script;
//   script.bytesPerSecond = 256 * 1024;
//   script.sendMs = 2000;
//   server.setWebSocket("/ws", script);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace testserver {

struct HttpTestRequest;

struct WebSocketScript {
    enum class Upgrade {
        Accept,  // 101 and the frames below
        Refuse,  // 403, then the close
        Silent,  // no answer at all until the client gives up
    };
    Upgrade upgrade = Upgrade::Accept;

    int pingDelayMs = 0;             // before each answer to a "ping" text
    std::string pingAnswer = "pong"; // sent as a text frame

    // What a "send" text starts: binary frames of frameBytes, paced at
    // bytesPerSecond (0: as fast as the socket takes them), until sendBytes
    // have gone or sendMs have passed (0: no such limit). Without either
    // limit nothing is sent: a silent stream.
    std::uint64_t sendBytes = 0;
    int sendMs = 0;
    std::uint64_t bytesPerSecond = 0;
    std::size_t frameBytes = 1024;
    // Breaks the TCP connection once this many stream bytes went (-1: never).
    long long dropAfterBytes = -1;
};

// What the peer uses of one accepted connection.
struct WebSocketIo {
    std::function<long(char*, std::size_t)> read;        // blocking; 0 or less at the end
    std::function<bool(const char*, std::size_t)> write;  // false once the connection broke
    std::function<bool(int ms)> readable;                 // data waits within ms
    std::function<bool(int ms)> pause;                    // false when the server stops meanwhile
    std::function<void()> drop;                           // breaks the connection at once
};

// Serves one upgrade request to its end. onText sees every text message the
// client sends, in order.
void serveWebSocket(const HttpTestRequest& request, const WebSocketScript& script, const WebSocketIo& io,
                    const std::function<void(const std::string&)>& onText);

// The Sec-WebSocket-Accept value of a Sec-WebSocket-Key.
std::string webSocketAccept(const std::string& key);

} // namespace testserver
