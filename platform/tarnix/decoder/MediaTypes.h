#pragma once
// Records and interfaces through which coded media, decoders and the
// program's outputs meet. The game-server connection owns none of the
// devices: the program hands them over with GsConnect::ResetDevices.

#include <cstdint>
#include <functional>

namespace Tarnix {

// What a video decoder hands to its render. RGBA is converted on the CPU
// (the program's fallback where no GL draws the planes); YUV420P exists so
// tests can compare pictures before colour conversion; Planes hands over the
// decoder's own picture, its planes as decoded, for the GPU to convert.
enum OutVideoType {
    OutVideoType_YUV420P = 0,
    OutVideoType_RGBA = 2,
    OutVideoType_Planes = 3,
};

// Audio decoders always hand out 16-bit interleaved PCM.
enum OutAudioType {
    OutAudioType_PCM16 = 0,
};

// One coded access unit (Annex B for H.264/H.265).
struct Video_DATA_IN {
    const std::uint8_t* pData = nullptr;
    int nDataLen = 0;
    std::int64_t pts = 0;      // passed through to the picture
    bool keyFrame = false;
};

// One decoded picture. The pixels belong to the decoder and stay valid until
// its next DecodeVideo call. Rows are `nLineSize` bytes apart, which may be
// more than the picture's width takes (FFmpeg's own alignment): a reader
// goes row by row. For RGBA, pData is the one plane (nDataLen bytes,
// nLineSize × height); for YUV420P `planes` and `lineSizes` give the Y, U
// and V planes, each its own rows. For Planes `frame` is the decoder's
// reference-counted picture (an AVFrame: YUV 4:2:0 in three planes, full or
// limited range, or NV12 in two), pData its first plane: a render may take
// it over whole (av_frame_move_ref, no copy) and hands its buffers back to
// the decoder by unreferencing it when done with it; what it leaves the
// decoder drops at the next call. A decoder asked for Planes gives RGBA
// (type says so) for a picture of another format or one it has to scale.
struct Video_DATA_OUT {
    int width = 0;
    int height = 0;
    int type = OutVideoType_RGBA;
    std::uint8_t* pData = nullptr;
    int nDataLen = 0;
    int nLineSize = 0;         // row length in bytes of the first plane
    std::uint8_t* planes[3] = {};
    int lineSizes[3] = {};
    std::int64_t pts = 0;
    bool keyFrame = false;
    void* frame = nullptr;     // Planes only: the AVFrame
};

// One ADTS frame of AAC.
struct Audio_DATA_IN {
    const std::uint8_t* pData = nullptr;
    int nDataLen = 0;
    std::int64_t pts = 0;
};

// One block of PCM for the audio output: always kAudioBlockBytes bytes.
struct Audio_DATA_OUT {
    int nSampleRate = 0;
    int nChannels = 0;
    std::uint8_t* pData = nullptr;
    int nDataLen = 0;
};

// The audio output plays blocks of exactly this size.
constexpr int kAudioBlockBytes = 4096;

class I_VideoDecoder {
public:
    virtual ~I_VideoDecoder() = default;
    // 0: a picture is in `out`; 1: no picture for this unit; below 0: the
    // unit could not be decoded.
    virtual int DecodeVideo(const Video_DATA_IN* in, Video_DATA_OUT* out) = 0;
    // Called (on the decoding thread) only when the decoder gave up: it could
    // not be opened or a long run of units produced no picture. Never for a
    // single damaged unit, which the stream heals at its next key frame.
    virtual void setDeocdeErrorCallback(std::function<void(int code)> callback) = 0;
    // Pictures are scaled to this size when the coded size differs; 0 x 0
    // keeps the coded size.
    virtual void SetOutputSize(int width, int height) = 0;
    // Drops every reference picture; the next unit must be a key frame.
    virtual void Flush() = 0;
};

class I_AudioDecoder {
public:
    virtual ~I_AudioDecoder() = default;
    // Decodes one frame into the decoder's block queue. 0 on success.
    virtual int DecodeAudio(const Audio_DATA_IN* in) = 0;
    // Takes the next whole block; false when fewer than kAudioBlockBytes
    // bytes wait. The block stays valid until the next call on the decoder.
    virtual bool ReadBlock(Audio_DATA_OUT* out) = 0;
    virtual void Flush() = 0;
};

class I_VideoRender {
public:
    virtual ~I_VideoRender() = default;
    // Hooks around a stream's run; the program's render needs neither.
    virtual void open(int /*width*/, int /*height*/) {}
    virtual void close() {}
    // Decoder thread. The frame is valid only during the call.
    virtual void render(const Video_DATA_OUT* frame) = 0;
};

class I_AudioPlayer {
public:
    virtual ~I_AudioPlayer() = default;
    virtual void PauseAudio() = 0;
    virtual void ResumeAudio() = 0;
    // Audio thread of the connection, always the same thread; one block.
    virtual void PlayAudio(const Audio_DATA_OUT* block) = 0;
};

}  // namespace Tarnix
