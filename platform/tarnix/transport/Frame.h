#pragma once
// Wire framing shared by the lobby and game-server connections.
//
//   +----------------+-----------+-----------------------+
//   | length (4, BE) | type (2)  | payload (length - 2)  |
//   +----------------+-----------+-----------------------+
//
// The length counts the type and the payload, so it is never below 2. A
// frame longer than the connection's bound, or shorter than 2, is malformed:
// the reader stops and the connection closes (it never tries to resync, a
// peer that sends garbage once cannot be trusted to be in step again).
// Control payloads are compact JSON (see Json.h); media payloads are binary.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarnix {
namespace transport {

constexpr std::size_t kFrameHeaderSize = 6;
// Default bound for one frame's payload. Video key frames are the largest
// thing we carry; 8 MiB leaves room for 4K intra frames.
constexpr std::size_t kDefaultMaxPayload = 8u * 1024u * 1024u;

// Header plus payload, ready for the socket.
std::string encodeFrame(std::uint16_t type, const std::string& payload);
// Appends the header of a frame of `payloadSize` bytes to `out`.
void appendFrameHeader(std::string& out, std::uint16_t type, std::size_t payloadSize);
// Writes the header at the front of `frame`, whose first kFrameHeaderSize
// bytes were set aside for it, for the payload that follows them.
void setFrameHeader(std::string& frame, std::uint16_t type);

struct Frame {
    std::uint16_t type = 0;
    std::string payload;
};

// Incremental reader: feed whatever the socket delivered, take whole frames.
class FrameDecoder {
public:
    explicit FrameDecoder(std::size_t maxPayload = kDefaultMaxPayload) : maxPayload_(maxPayload) {}

    // Appends bytes and moves every complete frame to `out`. Returns false
    // (and keeps returning false) once a malformed header was seen; `error`
    // then says why. A payload is written into a buffer handed back by
    // recycle when there is one, so a running stream reads its frames
    // without allocating.
    bool feed(const char* data, std::size_t size, std::vector<Frame>& out);
    // Takes the frames' payload buffers (whatever the handlers left in them)
    // for the next frames and empties `frames`, keeping its capacity.
    void recycle(std::vector<Frame>& frames);

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    std::size_t buffered() const { return buffer_.size() - consumed_; }

private:
    std::size_t maxPayload_;
    std::string buffer_;
    std::size_t consumed_ = 0;
    // At most kSpareBuffers: enough for the frames of one read.
    static constexpr std::size_t kSpareBuffers = 32;
    std::vector<std::string> spare_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace transport
}  // namespace Tarnix
