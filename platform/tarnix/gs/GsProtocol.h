#pragma once
// Frames between the game-server connection and a game server, carried by the
// framed transport. Control frames are JSON objects; media frames are binary:
//
//   video: pts (8, BE) | flags (1; bit 0 key frame) | width (2, BE) | height (2, BE) | access unit
//   audio: pts (8, BE) | one ADTS frame
//
// Client to server: hello (the description), input (one event with its
// sequence number "seq" and monotonic time stamp "t" in microseconds),
// command ("op" and its arguments), ping ("t"), bye.
// Server to client: accept ("code", "desc", "decodeType", "width",
// "height"), notify ("code" and "ints"/"texts"/"lists" per code), video,
// audio, pong (the ping's "t"), kick ("reason", "value", "text").

#include <cstdint>
#include <string>

namespace Tarnix {
namespace gs {

enum MessageType : std::uint16_t {
    kHello = 0x0101,
    kInput = 0x0102,
    kCommand = 0x0103,
    kPing = 0x0104,
    kBye = 0x0105,

    kAccept = 0x0201,
    kNotify = 0x0202,
    kVideo = 0x0203,
    kAudio = 0x0204,
    kPong = 0x0205,
    kKick = 0x0206,
};

constexpr std::size_t kVideoHeaderSize = 13;
constexpr std::size_t kAudioHeaderSize = 8;

struct VideoHeader {
    std::uint64_t pts = 0;
    bool key = false;
    int width = 0;
    int height = 0;
};

inline void putU64(std::string& out, std::uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}
inline void putU16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}
inline std::uint64_t getU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}
inline unsigned getU16(const unsigned char* p) { return (static_cast<unsigned>(p[0]) << 8) | p[1]; }

inline std::string encodeVideoHeader(const VideoHeader& h) {
    std::string out;
    out.reserve(kVideoHeaderSize);
    putU64(out, h.pts);
    out.push_back(static_cast<char>(h.key ? 1 : 0));
    putU16(out, static_cast<unsigned>(h.width));
    putU16(out, static_cast<unsigned>(h.height));
    return out;
}

// False when the payload is too short to hold a header and one byte of data.
inline bool decodeVideoHeader(const std::string& payload, VideoHeader& h) {
    if (payload.size() <= kVideoHeaderSize) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
    h.pts = getU64(p);
    h.key = (p[8] & 1) != 0;
    h.width = static_cast<int>(getU16(p + 9));
    h.height = static_cast<int>(getU16(p + 11));
    return true;
}

}  // namespace gs
}  // namespace Tarnix
