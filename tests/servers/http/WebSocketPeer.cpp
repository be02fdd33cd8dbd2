/*
 * Plays the server end of one WebSocket connection through callbacks, following a script.
 * serveWebSocket chooses between silence, a 403 and the 101 answer, and after a 101 hands the
 * connection to a Session that reads and handles one frame at a time. A stream sends its binary
 * frames from inside that handling and looks for client frames in between, so pings and closes are
 * still served while data flows. A failed read, write or pause ends the session.
 */
#include "http/WebSocketPeer.h"

#include "http/HttpTestServer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <vector>

namespace testserver {

namespace {

// RFC 6455 fixes this text; with another one clients would reject the handshake.
constexpr char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// Client frames larger than this are refused; the test client sends four bytes.
constexpr std::uint64_t kMaxClientPayload = 64 * 1024;

// The numbers are the opcodes RFC 6455 puts on the wire.
enum Opcode : unsigned char { kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };

struct Frame {
    unsigned char opcode = 0;
    std::string payload;
};

// A read may deliver less than asked for, so this loops until `size` bytes are there. False means
// the connection ended first, perhaps with part of `out` filled.
bool readExactly(const WebSocketIo& io, char* out, std::size_t size) {
    while (size > 0) {
        const long n = io.read(out, size);
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One frame from the client; its payload unmasked (clients mask every frame).
bool readFrame(const WebSocketIo& io, Frame& frame) {
    unsigned char head[2];
    if (!readExactly(io, reinterpret_cast<char*>(head), 2)) return false;
    frame.opcode = head[0] & 0x0F;
    const bool masked = (head[1] & 0x80) != 0;
    // Up to 125 these seven bits are the length itself; 126 announces two more bytes and 127
    // eight, highest first. A second byte of 0xFE followed by 0x01 0x00 is a masked frame of 256
    // bytes.
    std::uint64_t length = head[1] & 0x7F;
    if (length >= 126) {
        unsigned char extended[8];
        const std::size_t bytes = length == 126 ? 2 : 8;
        if (!readExactly(io, reinterpret_cast<char*>(extended), bytes)) return false;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i) length = (length << 8) | extended[i];
    }
    // Tested before the resize, so an announced length cannot cause a huge allocation.
    if (length > kMaxClientPayload) return false;
    unsigned char mask[4] = {0, 0, 0, 0};
    if (masked && !readExactly(io, reinterpret_cast<char*>(mask), 4)) return false;
    frame.payload.resize(static_cast<std::size_t>(length));
    if (length > 0 && !readExactly(io, &frame.payload[0], frame.payload.size())) return false;
    for (std::size_t i = 0; i < frame.payload.size(); ++i) frame.payload[i] = static_cast<char>(frame.payload[i] ^ mask[i % 4]);
    return true;
}

// A server frame: never masked, always final.
bool writeFrame(const WebSocketIo& io, unsigned char opcode, const char* data, std::size_t size) {
    std::string head;
    head.push_back(static_cast<char>(0x80 | opcode));
    // RFC 6455 demands the shortest form that fits: 125 takes one byte, 1024 becomes 126, 0x04,
    // 0x00, and 65536 becomes 127 and eight bytes.
    if (size < 126) {
        head.push_back(static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        head.push_back(static_cast<char>(126));
        head.push_back(static_cast<char>((size >> 8) & 0xFF));
        head.push_back(static_cast<char>(size & 0xFF));
    } else {
        head.push_back(static_cast<char>(127));
        for (int shift = 56; shift >= 0; shift -= 8) head.push_back(static_cast<char>((static_cast<std::uint64_t>(size) >> shift) & 0xFF));
    }
    // One write: a frame split in two would wait for the client's delayed
    // acknowledgement and add its delay to every ping.
    head.append(data, size);
    return io.write(head.data(), head.size());
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter as tolower is undefined for negative char values.
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Keeps references only, so script, io and callback must outlive it.
class Session {
public:
    Session(const WebSocketScript& script, const WebSocketIo& io, const std::function<void(const std::string&)>& onText)
        : script_(script), io_(io), onText_(onText) {}

    // Frames until the client closes or the connection ends.
    void run() {
        Frame frame;
        while (readFrame(io_, frame)) {
            if (!handle(frame)) return;
        }
    }

private:
    // False when the session is over.
    bool handle(const Frame& frame) {
        switch (frame.opcode) {
        case kText:
            // The callback runs before any answer, so a client that has its answer knows the text
            // was already reported.
            if (onText_) onText_(frame.payload);
            if (frame.payload == "ping") {
                if (!io_.pause(script_.pingDelayMs)) return false;
                return writeFrame(io_, kText, script_.pingAnswer.data(), script_.pingAnswer.size());
            }
            if (frame.payload == "send") return stream();
            return true;
        case kPing:
            return writeFrame(io_, kPong, frame.payload.data(), frame.payload.size());
        case kClose:
            // Echoes at most the two-byte status code and drops the reason text. The write's
            // result is irrelevant, as the session ends either way.
            writeFrame(io_, kClose, frame.payload.data(), std::min<std::size_t>(frame.payload.size(), 2));
            return false;
        default:
            return true;
        }
    }

    // True when a limit is reached, so the session goes on reading; false when the connection is
    // over. `sent` counts payload bytes without frame headers.
    bool stream() {
        if (script_.sendBytes == 0 && script_.sendMs <= 0) return true;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        // At least one byte, since with empty frames `sent` would never grow and a byte limit
        // never be reached.
        const std::vector<char> piece(std::max<std::size_t>(script_.frameBytes, 1), 'z');
        std::uint64_t sent = 0;
        for (;;) {
            // The limits come before the drop: with sendBytes equal to dropAfterBytes the stream
            // ends normally and the connection stays up.
            if (script_.sendBytes > 0 && sent >= script_.sendBytes) return true;
            if (script_.sendMs > 0 && Clock::now() - start >= std::chrono::milliseconds(script_.sendMs)) return true;
            if (script_.dropAfterBytes >= 0 && sent >= static_cast<std::uint64_t>(script_.dropAfterBytes)) {
                io_.drop();
                return false;
            }
            std::uint64_t size = piece.size();
            // Trims the last frame to hit the totals exactly: 2500 bytes in frames of 1024 go as
            // 1024, 1024 and 452. The subtractions cannot wrap, as the checks above leave `sent`
            // below each limit in use.
            if (script_.sendBytes > 0) size = std::min(size, script_.sendBytes - sent);
            if (script_.dropAfterBytes >= 0) size = std::min(size, static_cast<std::uint64_t>(script_.dropAfterBytes) - sent);
            // Due times count from the start of the stream, so small delays do not add up. At
            // 262144 bytes per second the first 1024 bytes are due after 3906 microseconds, a
            // pause of at most 3 ms once rounded down.
            if (script_.bytesPerSecond > 0) {
                // Each frame waits until the rate allows its last byte.
                const auto due = start + std::chrono::microseconds((sent + size) * 1000000 / script_.bytesPerSecond);
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
                if (wait.count() > 0 && !io_.pause(static_cast<int>(wait.count()))) return false;
            }
            if (!writeFrame(io_, kBinary, piece.data(), static_cast<std::size_t>(size))) return false;
            sent += size;
            // A client that closes meanwhile ends the stream.
            if (io_.readable(0)) {
                Frame frame;
                if (!readFrame(io_, frame) || !handle(frame)) return false;
            }
        }
    }

    const WebSocketScript& script_;
    const WebSocketIo& io_;
    const std::function<void(const std::string&)>& onText_;
};

} // namespace

// Base64 of the SHA-1 of key and constant: 20 digest bytes become 28 characters, well within the
// buffer.
std::string webSocketAccept(const std::string& key) {
    const std::string text = key + kGuid;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    unsigned char encoded[64] = {};
    const int size = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(size));
}

void serveWebSocket(const HttpTestRequest& request, const WebSocketScript& script, const WebSocketIo& io,
                    const std::function<void(const std::string&)>& onText) {
    if (script.upgrade == WebSocketScript::Upgrade::Silent) {
        // Holds the connection without a word until the client hangs up.
        char sink[256];
        while (io.read(sink, sizeof sink) > 0) {
        }
        return;
    }
    const std::string key = request.header("Sec-WebSocket-Key");
    const bool upgrade = equalsNoCase(request.header("Upgrade"), "websocket") && !key.empty();
    // A request without the Upgrade header or the key gets the 403 as well, even when the script
    // accepts.
    if (script.upgrade == WebSocketScript::Upgrade::Refuse || !upgrade) {
        const std::string refusal = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        io.write(refusal.data(), refusal.size());
        return;
    }
    const std::string accept = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Accept: " + webSocketAccept(key) + "\r\n\r\n";
    if (!io.write(accept.data(), accept.size())) return;
    Session(script, io, onText).run();
}

} // namespace testserver
