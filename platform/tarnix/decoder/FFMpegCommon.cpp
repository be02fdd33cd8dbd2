/*
 * Opens FFmpeg decoders and keeps their buffers in use from one call to the next. Opening hands
 * over context, packet and frame together or none of them. After that, a pool supplies padded
 * packet memory, and a picture keeps its planes until its format or size changes. Failures come
 * back as a code or false.
 */
#include "tarnix/decoder/FFMpegCommon.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <glog/logging.h>

#include <cstring>
#include <mutex>

namespace Tarnix {

void quietFFMpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

int openFFMpegDecoder(int codecId, const std::function<void(AVCodecContext*)>& configure, AVCodecContext*& context,
                      AVPacket*& packet, AVFrame*& frame) {
    quietFFMpegLog();
    context = nullptr;
    packet = nullptr;
    frame = nullptr;
    const AVCodec* codec = avcodec_find_decoder(static_cast<AVCodecID>(codecId));
    if (!codec) {
        LOG(ERROR) << "FFmpeg has no decoder for codec " << codecId;
        return AVERROR_DECODER_NOT_FOUND;
    }
    AVCodecContext* opened = avcodec_alloc_context3(codec);
    AVPacket* p = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    int result = (!opened || !p || !f) ? AVERROR(ENOMEM) : 0;
    if (result == 0) {
        // Has to run before avcodec_open2, which reads settings such as the thread count.
        if (configure) configure(opened);
        result = avcodec_open2(opened, codec, nullptr);
        if (result < 0) LOG(ERROR) << "FFmpeg decoder " << codec->name << " failed to open: " << result;
    }
    // The free calls accept null, so this one path serves a failed allocation and a failed open
    // alike.
    if (result < 0) {
        avcodec_free_context(&opened);
        av_packet_free(&p);
        av_frame_free(&f);
        return result;
    }
    context = opened;
    packet = p;
    frame = f;
    return 0;
}

bool reusePicture(AVFrame* picture, int format, int width, int height) {
    // 64: the rows of AVX-512 code, more than FFmpeg's own default of 32.
    constexpr int kRowAlign = 64;
    if (picture->buf[0] && picture->format == format && picture->width == width && picture->height == height) {
        return true;
    }
    // Unref also resets format and size, so it has to come before they are set.
    av_frame_unref(picture);
    picture->format = format;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture, kRowAlign) >= 0) return true;
    av_frame_unref(picture);
    return false;
}

PacketPool::~PacketPool() {
    // The pool frees itself once the decoder released its last buffer.
    av_buffer_pool_uninit(&pool_);
}

bool PacketPool::fill(AVPacket* packet, const std::uint8_t* data, int size) {
    if (size <= 0) return false;
    const std::size_t need = static_cast<std::size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE;
    if (!pool_ || need > bufferSize_) {
        constexpr std::size_t step = 64 * 1024;
        av_buffer_pool_uninit(&pool_);
        // Rounds up to whole steps of 65,536: a need of 70,000 bytes gives 131,072, so somewhat
        // larger units later still fit.
        bufferSize_ = (need + step - 1) / step * step;
        pool_ = av_buffer_pool_init(bufferSize_, nullptr);
        if (!pool_) return false;
    }
    AVBufferRef* buffer = av_buffer_pool_get(pool_);
    if (!buffer) return false;
    std::memcpy(buffer->data, data, static_cast<std::size_t>(size));
    std::memset(buffer->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    // Resets pts, dts and flags too, so a caller sets those after fill; on the failures above the
    // packet is left untouched.
    av_packet_unref(packet);
    packet->buf = buffer;
    packet->data = buffer->data;
    packet->size = size;
    return true;
}

}  // namespace Tarnix
