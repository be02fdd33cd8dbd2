#pragma once
// Software H.264/H.265 decoding with libavcodec, colour conversion with
// libswscale where the render wants RGBA (or the picture is of a format or
// size the planes' render does not take). Built for a live stream: slice threads only (frame threads hold
// every picture back by one frame per thread), low-delay output, one access
// unit in and at most one picture out per call, and nothing allocated per
// frame once the stream runs. Every picture the decoder gives is shown.

#include "tarnix/decoder/FFMpegCommon.h"
#include "tarnix/decoder/MediaTypes.h"

#include <cstdint>
#include <functional>
#include <mutex>

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

namespace Tarnix {

class FFMpegVideoDecoder : public I_VideoDecoder {
public:
    // Failed units in a row (refused, concealed, or slices that made no
    // picture) before the decoder gives up; a unit of parameter sets or SEI
    // alone, which makes none, is no failure.
    static constexpr int kFatalFailureRun = 15;

    ~FFMpegVideoDecoder() override;
    FFMpegVideoDecoder(const FFMpegVideoDecoder&) = delete;
    FFMpegVideoDecoder& operator=(const FFMpegVideoDecoder&) = delete;

    int DecodeVideo(const Video_DATA_IN* in, Video_DATA_OUT* out) override;
    void setDeocdeErrorCallback(std::function<void(int code)> callback) override;
    void SetOutputSize(int width, int height) override;
    void Flush() override;

    bool isOpen() const { return context_ != nullptr; }
    // Scaler flags; the reference digests of the tests are made with the same.
    static int scalerFlags();

protected:
    // `codecId` is an AVCodecID; `threads` of 0 counts as 1.
    FFMpegVideoDecoder(int codecId, OutVideoType type, unsigned threads, int& error);

private:
    bool preparePacket(const Video_DATA_IN* in);
    int convert(Video_DATA_OUT* out);
    static void describe(const AVFrame* picture, OutVideoType type, Video_DATA_OUT* out);
    // Formats whose planes a render of Planes takes as they are.
    static bool planesTaken(int format);
    void useFrameColours(int source);
    void countFailure(int code);

    int codecId_;
    OutVideoType type_;
    AVCodecContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    PacketPool packets_;
    SwsContext* scaler_ = nullptr;
    // The colours the scaler was last set to.
    SwsContext* colourScaler_ = nullptr;
    int colourSpace_ = -1;
    int colourRange_ = -1;
    bool colourApplied_ = false;  // set away from the scaler's default
    // What the scaler writes: FFmpeg's own buffers, made again only when the
    // output's size or format changes.
    AVFrame* picture_ = nullptr;
    int outWidth_ = 0;
    int outHeight_ = 0;
    int failureRun_ = 0;
    bool gaveUp_ = false;
    std::mutex callbackMutex_;
    std::function<void(int)> onError_;
};

class FFMpegH264Decoder : public FFMpegVideoDecoder {
public:
    FFMpegH264Decoder(OutVideoType type, unsigned threads, int& error);
};

class FFMpegH265Decoder : public FFMpegVideoDecoder {
public:
    FFMpegH265Decoder(OutVideoType type, unsigned threads, int& error);
};

}  // namespace Tarnix
