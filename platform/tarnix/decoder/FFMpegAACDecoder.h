#pragma once
// AAC (ADTS frames) to 16-bit interleaved stereo at the stream's own rate,
// re-cut into blocks of exactly kAudioBlockBytes for the audio output.

#include "tarnix/decoder/FFMpegCommon.h"
#include "tarnix/decoder/MediaTypes.h"

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace Tarnix {

class FFMpegAACDecoder : public I_AudioDecoder {
public:
    static constexpr int kOutChannels = 2;

    FFMpegAACDecoder(OutAudioType type, int& error);
    ~FFMpegAACDecoder() override;
    FFMpegAACDecoder(const FFMpegAACDecoder&) = delete;
    FFMpegAACDecoder& operator=(const FFMpegAACDecoder&) = delete;

    int DecodeAudio(const Audio_DATA_IN* in) override;
    bool ReadBlock(Audio_DATA_OUT* out) override;
    void Flush() override;

    int sampleRate() const { return sampleRate_; }

private:
    bool prepareResampler();
    void compact();

    AVCodecContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int sampleRate_ = 0;
    int inRate_ = 0;
    int inFormat_ = -1;
    std::uint64_t inLayoutMask_ = 0;
    int inChannels_ = 0;
    PacketPool packets_;
    std::vector<std::uint8_t> pending_;  // PCM not yet handed out
    std::size_t readOffset_ = 0;
    std::size_t writeOffset_ = 0;
    std::vector<std::uint8_t> block_;
};

}  // namespace Tarnix
