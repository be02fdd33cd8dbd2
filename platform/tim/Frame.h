#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

// One frame of the messaging protocol: a 4-byte big-endian length, then
// that many bytes of one compact JSON object.
namespace tim {

constexpr uint32_t kMaxFrameSize = 1u << 20;
// Deepest nesting of a frame's JSON; no frame of ours nests more than a few
// levels, and the parser recurses once per level.
constexpr uint32_t kMaxFrameDepth = 64;

std::string encodeFrame(const Json::Value& object);

// Reads whole frames from a byte stream as it arrives.
class FrameReader {
public:
    enum class Result { Frame, NeedMore, Bad };
    void feed(const char* data, size_t size) { buffer_.append(data, size); }
    // Bad: a length above kMaxFrameSize or a body that is not a JSON object
    // (nesting deeper than kMaxFrameDepth included); the connection is then
    // closed. Never throws.
    Result next(Json::Value& out);

private:
    std::string buffer_;
};

// Blocking helpers for a connected socket; false on any failure.
bool sendAll(int fd, const std::string& bytes);

} // namespace tim
