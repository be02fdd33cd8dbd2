#include "tarnix/decoder/FFMpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "tarnix/decoder/FFMpegCommon.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstring>

namespace Tarnix {

namespace {

// Whether a unit (Annex B) carries a picture's slices, not parameter sets,
// SEI or delimiters alone. One without start codes is taken for a picture's:
// nothing in it says otherwise.
bool carriesPicture(int codecId, const std::uint8_t* data, int size) {
    bool delimited = false;
    for (int i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) continue;
        delimited = true;
        const std::uint8_t header = data[i + 3];
        const bool slice = codecId == AV_CODEC_ID_HEVC ? ((header >> 1) & 0x3F) < 32
                                                      : (header & 0x1F) >= 1 && (header & 0x1F) <= 5;
        if (slice) return true;
        i += 2;
    }
    return !delimited;
}

} // namespace

int FFMpegVideoDecoder::scalerFlags() { return SWS_BILINEAR; }

FFMpegVideoDecoder::FFMpegVideoDecoder(int codecId, OutVideoType type, unsigned threads, int& error)
    : codecId_(codecId), type_(type) {
    error = openFFMpegDecoder(
        codecId,
        [threads](AVCodecContext* context) {
            context->thread_count = static_cast<int>(std::max(1u, threads));
            context->thread_type = FF_THREAD_SLICE;
            context->flags |= AV_CODEC_FLAG_LOW_DELAY;
            context->flags2 |= AV_CODEC_FLAG2_FAST;
        },
        context_, packet_, frame_);
    if (error == 0 && !(picture_ = av_frame_alloc())) error = AVERROR(ENOMEM);
}

FFMpegVideoDecoder::~FFMpegVideoDecoder() {
    avcodec_free_context(&context_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    av_frame_free(&picture_);
    sws_freeContext(scaler_);
}

void FFMpegVideoDecoder::setDeocdeErrorCallback(std::function<void(int code)> callback) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    onError_ = std::move(callback);
}

void FFMpegVideoDecoder::SetOutputSize(int width, int height) {
    outWidth_ = std::max(0, width);
    outHeight_ = std::max(0, height);
}

void FFMpegVideoDecoder::Flush() {
    if (context_) avcodec_flush_buffers(context_);
    failureRun_ = 0;
}

void FFMpegVideoDecoder::countFailure(int code) {
    // A decoder that never opened is beyond help at once.
    if (gaveUp_ || (++failureRun_ < kFatalFailureRun && context_)) return;
    gaveUp_ = true;
    LOG(ERROR) << "FFMpegVideoDecoder gives up after " << failureRun_ << " units, code " << code;
    std::function<void(int)> callback;
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        callback = onError_;
    }
    if (callback) callback(code != 0 ? code : -1);
}

bool FFMpegVideoDecoder::preparePacket(const Video_DATA_IN* in) {
    if (!packets_.fill(packet_, in->pData, in->nDataLen)) return false;
    packet_->pts = in->pts;
    packet_->dts = in->pts;
    packet_->flags = in->keyFrame ? AV_PKT_FLAG_KEY : 0;
    return true;
}

int FFMpegVideoDecoder::DecodeVideo(const Video_DATA_IN* in, Video_DATA_OUT* out) {
    if (!context_) {
        countFailure(AVERROR_DECODER_NOT_FOUND);
        return AVERROR_DECODER_NOT_FOUND;
    }
    if (!in || !in->pData || in->nDataLen <= 0 || !out) {
        countFailure(AVERROR_INVALIDDATA);
        return AVERROR_INVALIDDATA;
    }
    if (!preparePacket(in)) return AVERROR(ENOMEM);
    av_frame_unref(frame_);
    int result = avcodec_send_packet(context_, packet_);
    // The decoder still holds a finished picture and takes no unit before it
    // is taken: that picture is this call's, and the unit's own is taken by
    // the next. (Each call takes the picture its unit made, so this is a
    // guard for a decoder that makes two of one unit.)
    bool taken = false;
    if (result == AVERROR(EAGAIN)) {
        taken = avcodec_receive_frame(context_, frame_) == 0;
        result = avcodec_send_packet(context_, packet_);
    }
    av_packet_unref(packet_);
    const auto slices = [&] { return carriesPicture(codecId_, in->pData, in->nDataLen); };
    if (result == AVERROR_INVALIDDATA && !slices()) {
        // H.264's decoder takes the parameter sets of a unit without slices,
        // then says it found no picture there: nothing failed.
        result = 0;
    }
    if (result < 0) {
        countFailure(result);
        if (!taken) return result;
    }
    if (!taken) {
        result = avcodec_receive_frame(context_, frame_);
        if (result == AVERROR(EAGAIN)) {
            // The decoder asks for the next unit: after parameter sets or SEI
            // alone that is all there is to it, a wait and no failure. Slices
            // that made no picture (damaged past reading, or nothing to refer
            // to) count, so a stream of garbage still ends the decoder.
            if (slices()) countFailure(AVERROR_INVALIDDATA);
            return 1;
        }
        if (result < 0) {
            countFailure(result);
            return result;
        }
    }
    if (frame_->decode_error_flags != 0 || (frame_->flags & AV_FRAME_FLAG_CORRUPT)) {
        // Concealed picture: shown, but it counts towards giving up.
        countFailure(AVERROR_INVALIDDATA);
    } else if (result >= 0) {
        failureRun_ = 0;
    }
    return convert(out);
}

bool FFMpegVideoDecoder::planesTaken(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_NV12;
}

int FFMpegVideoDecoder::convert(Video_DATA_OUT* out) {
    const int width = outWidth_ > 0 && outHeight_ > 0 ? outWidth_ : frame_->width;
    const int height = outWidth_ > 0 && outHeight_ > 0 ? outHeight_ : frame_->height;
    out->pts = frame_->pts != AV_NOPTS_VALUE ? frame_->pts : frame_->best_effort_timestamp;
    out->keyFrame = frame_->key_frame != 0;
    out->frame = nullptr;
    const auto source = static_cast<AVPixelFormat>(frame_->format);
    if (type_ == OutVideoType_Planes && planesTaken(source) && width == frame_->width && height == frame_->height) {
        // The picture itself: the render takes its references, nothing is copied.
        describe(frame_, OutVideoType_Planes, out);
        out->frame = frame_;
        return 0;
    }
    const AVPixelFormat target = type_ == OutVideoType_YUV420P ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_RGBA;
    if (width <= 0 || height <= 0) return AVERROR(EINVAL);
    if (!picture_ || !reusePicture(picture_, target, width, height)) return AVERROR(ENOMEM);
    if (source == target && width == frame_->width && height == frame_->height) {
        av_image_copy(picture_->data, picture_->linesize, const_cast<const std::uint8_t**>(frame_->data),
                      frame_->linesize, target, width, height);
    } else {
        scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, source, width, height, target,
                                       scalerFlags(), nullptr, nullptr, nullptr);
        if (!scaler_) return AVERROR(EINVAL);
        if (target == AV_PIX_FMT_RGBA) useFrameColours(source);
        sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, picture_->data, picture_->linesize);
    }
    describe(picture_, target == AV_PIX_FMT_YUV420P ? OutVideoType_YUV420P : OutVideoType_RGBA, out);
    return 0;
}

void FFMpegVideoDecoder::describe(const AVFrame* picture, OutVideoType type, Video_DATA_OUT* out) {
    out->width = picture->width;
    out->height = picture->height;
    out->type = type;
    out->pData = picture->data[0];
    out->nLineSize = picture->linesize[0];
    out->nDataLen = picture->linesize[0] > 0 ? picture->linesize[0] * picture->height : 0;
    for (int i = 0; i < 3; ++i) {
        out->planes[i] = picture->data[i];
        out->lineSizes[i] = picture->linesize[i];
    }
}

// The picture's own matrix and range, as the GPU's conversion takes them (a
// picture that says nothing is BT.601 of limited range, the scaler's default).
void FFMpegVideoDecoder::useFrameColours(int source) {
    int space = SWS_CS_DEFAULT;
    if (frame_->colorspace == AVCOL_SPC_BT709) space = SWS_CS_ITU709;
    if (frame_->colorspace == AVCOL_SPC_BT2020_NCL || frame_->colorspace == AVCOL_SPC_BT2020_CL) space = SWS_CS_BT2020;
    const int fullRange = frame_->color_range == AVCOL_RANGE_JPEG || source == AV_PIX_FMT_YUVJ420P ? 1 : 0;
    // What the scaler does by itself (the full range of YUVJ it knows) is
    // left as it is.
    const bool ownDefault = space == SWS_CS_DEFAULT && (!fullRange || source == AV_PIX_FMT_YUVJ420P);
    const bool sameScaler = scaler_ == colourScaler_;
    if (sameScaler && space == colourSpace_ && fullRange == colourRange_) return;
    const bool applied = sameScaler && colourApplied_;
    colourScaler_ = scaler_;
    colourSpace_ = space;
    colourRange_ = fullRange;
    colourApplied_ = !ownDefault;
    if (ownDefault && !applied) return;
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(scaler_, &inverse, &sourceRange, &table, &targetRange, &brightness, &contrast,
                                 &saturation) >= 0) {
        sws_setColorspaceDetails(scaler_, sws_getCoefficients(space), fullRange, table, targetRange, brightness,
                                 contrast, saturation);
    }
}

FFMpegH264Decoder::FFMpegH264Decoder(OutVideoType type, unsigned threads, int& error)
    : FFMpegVideoDecoder(AV_CODEC_ID_H264, type, threads, error) {}

FFMpegH265Decoder::FFMpegH265Decoder(OutVideoType type, unsigned threads, int& error)
    : FFMpegVideoDecoder(AV_CODEC_ID_HEVC, type, threads, error) {}

}  // namespace Tarnix
