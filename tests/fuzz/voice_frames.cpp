// The voice server's frames as the voice engine reads them: the framed
// transport's decoder at the engine's bound, the frame checks, and Opus's
// decoder on whatever packet an audio frame carries.
#include "FuzzHarness.h"

#include "tarnix/transport/Frame.h"
#include "voice/VoiceProtocol.h"

#include <opus.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gcloud_voice::protocol;
    Tarnix::transport::FrameDecoder decoder(kMaxPayload);
    std::vector<Tarnix::transport::Frame> frames;
    decoder.feed(reinterpret_cast<const char*>(data), size, frames);
    int error = 0;
    OpusDecoder* opus = opus_decoder_create(48000, 1, &error);
    if (!opus) return 0;
    static opus_int16 pcm[48 * 120];
    for (const Tarnix::transport::Frame& frame : frames) {
        ServerFrame parsed;
        if (!parseServerFrame(frame.type, frame.payload, parsed)) continue;
        if (parsed.kind == ServerFrame::Audio) {
            // A refused packet is an answer like any other: only a crash is a finding.
            const int samples =
                opus_decode(opus, parsed.packet, static_cast<opus_int32>(parsed.packetSize), pcm, 48 * 120, 0);
            (void)samples;
        }
    }
    opus_decoder_destroy(opus);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    using Tarnix::transport::encodeFrame;
    using namespace gcloud_voice::protocol;
    std::vector<std::string> seeds;
    seeds.push_back(encodeFrame(kJoinReply, R"({"code":0,"member":3})"));
    seeds.push_back(encodeFrame(kJoinReply, R"({"code":"no"})"));
    seeds.push_back(encodeFrame(kQuitReply, R"({"code":0})"));
    seeds.push_back(encodeFrame(kMemberStatus, R"({"member":2,"status":1})"));
    seeds.push_back(encodeFrame(kMemberStatus, R"({"member":-4,"status":99})"));
    seeds.push_back(encodeFrame(kAudio, std::string("\0\0\0\2\x78\x01\x02\x03", 8)));
    seeds.push_back(encodeFrame(kAudio, std::string("\xff\xff\xff\xff\x08", 5)));
    seeds.push_back(encodeFrame(kAudio, std::string(4 + kMaxOpusPacket + 1, '\x7f')));
    seeds.push_back(encodeFrame(kJoinReply, "{not json"));
    seeds.push_back(std::string("\x00\x00\x10\x01\x00\x08", 6));
    return seeds;
}
