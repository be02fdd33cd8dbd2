// Coded pictures as a game server sends them: H.264 or H.265 access units
// through the stream's decoder, out as every kind of picture and at any
// size, odd and tiny ones too (the scaler writes whole blocks of pixels into
// what it is given). The first three bytes choose: the picture's kind and
// the codec, then the output's width and height (0: the coded size).
#include "FuzzHarness.h"

#include "tarnix/decoder/FFMpegCommon.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <memory>

namespace {

// Where the next access unit begins: at its delimiter (the game server puts
// one before every picture), or the end.
size_t nextUnit(const uint8_t* data, size_t size, size_t from, bool hevc) {
    for (size_t i = from + 1; i + 4 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 1 &&
            (hevc ? (data[i + 4] >> 1) == 35 : (data[i + 4] & 0x1f) == 9)) {
            return i;
        }
    }
    return size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static const Tarnix::OutVideoType kinds[] = {Tarnix::OutVideoType_RGBA, Tarnix::OutVideoType_YUV420P,
                                                 Tarnix::OutVideoType_Planes, Tarnix::OutVideoType_Planes};
    const Tarnix::OutVideoType kind = kinds[data[0] & 3];
    const bool hevc = (data[0] & 0x80) != 0;
    int error = 0;
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> decoder;
    if (hevc) {
        decoder = std::make_unique<Tarnix::FFMpegH265Decoder>(kind, 1, error);
    } else {
        decoder = std::make_unique<Tarnix::FFMpegH264Decoder>(kind, 1, error);
    }
    if (error != 0) return 0;
    decoder->SetOutputSize(data[1] % 64, data[2] % 64);
    const uint8_t* stream = data + 3;
    const size_t length = size - 3;
    // A stream is a handful of pictures here; a longer input stops after these.
    int units = 0;
    for (size_t begin = 0; begin < length && units < 16; ++units) {
        const size_t end = nextUnit(stream, length, begin, hevc);
        Tarnix::Video_DATA_IN in;
        in.pData = stream + begin;
        in.nDataLen = static_cast<int>(end - begin);
        Tarnix::Video_DATA_OUT out;
        if (decoder->DecodeVideo(&in, &out) == 0 && out.pData && out.height > 0) {
            // Read the picture as a render does: its last row to its end.
            volatile uint8_t last = out.pData[static_cast<size_t>(out.nLineSize) * (out.height - 1)];
            (void)last;
        }
        begin = end;
    }
    return 0;
}

namespace {

// A few pictures of a moving pattern, coded by libavcodec's x264 with a
// delimiter before each (empty where the library has no x264). No H.265
// seeds: x265 keeps memory it never frees, which the leak check would
// blame on the harness; the decoders share the conversion anyway.
std::string encode(int width, int height, AVPixelFormat format, int pictures) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) return {};
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::string coded;
    if (context && frame && packet) {
        context->width = width;
        context->height = height;
        context->pix_fmt = format;
        context->time_base = AVRational{1, 30};
        context->gop_size = 4;
        context->max_b_frames = 0;
        av_opt_set(context->priv_data, "preset", "ultrafast", 0);
        av_opt_set(context->priv_data, "tune", "zerolatency", 0);
        av_opt_set(context->priv_data, "x264-params", "aud=1:repeat-headers=1", 0);
        frame->format = format;
        frame->width = width;
        frame->height = height;
        if (avcodec_open2(context, codec, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0) {
            auto take = [&] {
                while (avcodec_receive_packet(context, packet) == 0) {
                    coded.append(reinterpret_cast<const char*>(packet->data), static_cast<size_t>(packet->size));
                    av_packet_unref(packet);
                }
            };
            const bool full = format == AV_PIX_FMT_YUV444P;
            for (int i = 0; i < pictures; ++i) {
                if (av_frame_make_writable(frame) < 0) break;
                for (int plane = 0; plane < 3; ++plane) {
                    const int w = plane == 0 || full ? width : (width + 1) / 2;
                    const int h = plane == 0 || full ? height : (height + 1) / 2;
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) {
                            frame->data[plane][y * frame->linesize[plane] + x] =
                                static_cast<uint8_t>(x * 29 + y * 13 + i * 7 + plane * 50);
                        }
                    }
                }
                frame->pts = i;
                if (avcodec_send_frame(context, frame) < 0) break;
                take();
            }
            avcodec_send_frame(context, nullptr);
            take();
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return coded;
}

} // namespace

std::vector<std::string> fuzzSeeds() {
    Tarnix::quietFFMpegLog();  // the encoder's statistics
    std::vector<std::string> seeds;
    const struct {
        int width, height;
        AVPixelFormat format;
    } clips[] = {{1, 1, AV_PIX_FMT_YUV444P}, {10, 6, AV_PIX_FMT_YUV444P}, {17, 9, AV_PIX_FMT_YUV444P},
                 {2, 2, AV_PIX_FMT_YUV420P}, {16, 16, AV_PIX_FMT_YUV420P}};
    for (const auto& clip : clips) {
        const std::string coded = encode(clip.width, clip.height, clip.format, 6);
        if (coded.empty()) continue;
        // Every kind of picture, at the coded size and at odd ones.
        for (const char head : {'\0', '\1', '\2'}) {
            for (const auto& size : {std::pair<char, char>{0, 0}, {1, 1}, {31, 17}, {3, 63}}) {
                seeds.push_back(std::string{head, size.first, size.second} + coded);
            }
        }
    }
    return seeds;
}
