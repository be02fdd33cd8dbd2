#include "voice/VoiceProtocol.h"

#include "tarnix/transport/Json.h"

namespace gcloud_voice {
namespace protocol {

namespace {

int intOf(const Json::Value& message, const char* key, int otherwise) {
    const Json::Value& value = message[key];
    return value.isInt() ? value.asInt() : otherwise;
}

} // namespace

bool parseServerFrame(std::uint16_t type, const std::string& payload, ServerFrame& out) {
    out = ServerFrame();
    if (type == kAudio) {
        if (payload.size() <= 4 || payload.size() > 4 + kMaxOpusPacket) return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
        const std::uint32_t id = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                 (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
        if (id > 0x7fffffffu) return false;
        out.kind = ServerFrame::Audio;
        out.member = static_cast<int>(id);
        out.packet = bytes + 4;
        out.packetSize = payload.size() - 4;
        return true;
    }
    if (type != kJoinReply && type != kQuitReply && type != kMemberStatus) return false;
    Json::Value message;
    if (!Tarnix::transport::parseJson(payload, message) || !message.isObject()) return false;
    if (type == kMemberStatus) {
        out.member = intOf(message, "member", -1);
        out.status = intOf(message, "status", 0);
        if (out.member < 0) return false;
        out.kind = ServerFrame::MemberStatus;
        return true;
    }
    out.code = intOf(message, "code", -1);
    out.member = intOf(message, "member", 0);
    out.kind = type == kJoinReply ? ServerFrame::JoinReply : ServerFrame::QuitReply;
    return true;
}

} // namespace protocol
} // namespace gcloud_voice
