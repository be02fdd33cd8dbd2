#pragma once
// The voice server's frames on the framed transport (Tarnix::transport).
// Control frames carry compact JSON; audio frames are binary.
//
//   client -> server                         server -> client
//   kJoin   {"room","open_id","app_id"}      kJoinReply {"code": 0 joined, else refused; "member"}
//   kQuit   {"room"}                         kQuitReply {"code"}
//   kMic    {"on"}                           kMemberStatus {"member","status"} (1 joined, 2 left)
//   kSpeaker{"on"}
//   kAudio  one Opus packet (20 ms)          kAudio  member id (4 bytes, big-endian), one Opus packet

#include <cstddef>
#include <cstdint>
#include <string>

namespace gcloud_voice {
namespace protocol {

enum FrameType : std::uint16_t {
    kJoin = 1,
    kJoinReply = 2,
    kQuit = 3,
    kQuitReply = 4,
    kMic = 5,
    kSpeaker = 6,
    kMemberStatus = 7,
    kAudio = 8,
};

// Largest Opus packet plus the member id, with room for a control frame: a
// peer that sends more is not speaking this protocol, and its connection
// closes.
constexpr std::size_t kMaxPayload = 4096;
constexpr std::size_t kMaxOpusPacket = 1275;

// One frame from the server, checked: what it is and what it carries.
struct ServerFrame {
    enum Kind { Unknown, JoinReply, QuitReply, MemberStatus, Audio };
    Kind kind = Unknown;
    int code = -1;   // JoinReply, QuitReply: 0 done
    int member = -1; // JoinReply (our id), MemberStatus, Audio (who speaks)
    int status = 0;  // MemberStatus
    // Audio: the Opus packet, inside the payload it was read from.
    const unsigned char* packet = nullptr;
    std::size_t packetSize = 0;
};

// False for a frame of another type, malformed JSON, missing or mistyped
// members, or an audio frame without a packet or above the largest one.
bool parseServerFrame(std::uint16_t type, const std::string& payload, ServerFrame& out);

} // namespace protocol
} // namespace gcloud_voice
