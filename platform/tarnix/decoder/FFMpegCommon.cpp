#include "tarnix/decoder/FFMpegCommon.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <glog/logging.h>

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
        if (configure) configure(opened);
        result = avcodec_open2(opened, codec, nullptr);
        if (result < 0) LOG(ERROR) << "FFmpeg decoder " << codec->name << " failed to open: " << result;
    }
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

}  // namespace Tarnix
