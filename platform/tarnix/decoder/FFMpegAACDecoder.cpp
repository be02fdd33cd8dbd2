/*
 * Decodes AAC packets into interleaved 16-bit stereo at the stream's own rate. DecodeAudio appends
 * the converted sound to pending_, and ReadBlock takes it out in blocks of a fixed size; the
 * unread bytes lie between readOffset_ and writeOffset_. These methods share the offsets without
 * locking, so calls have to come one at a time.
 */
#include "tarnix/decoder/FFMpegAACDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "tarnix/decoder/FFMpegCommon.h"


#include <algorithm>
#include <cstring>

namespace Tarnix {

namespace {
// Two bytes for each channel's sample: a frame here is one moment of sound, 4 bytes in stereo, not
// a codec frame.
constexpr std::size_t kBytesPerFrame = 2 * FFMpegAACDecoder::kOutChannels;
// Room for a few seconds of PCM; more than that waiting means nobody reads,
// and the oldest sound is the least worth keeping.
constexpr std::size_t kPendingCapacity = 48000 * kBytesPerFrame * 4;
}  // namespace

FFMpegAACDecoder::FFMpegAACDecoder(OutAudioType /*type*/, int& error)
    : pending_(kPendingCapacity), block_(kAudioBlockBytes) {
    error = openFFMpegDecoder(AV_CODEC_ID_AAC, nullptr, context_, packet_, frame_);
}

FFMpegAACDecoder::~FFMpegAACDecoder() {
    // These free functions accept null pointers, so a decoder that opened only in part can be
    // destroyed too.
    avcodec_free_context(&context_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    swr_free(&resampler_);
}

void FFMpegAACDecoder::Flush() {
    if (context_) avcodec_flush_buffers(context_);
    readOffset_ = writeOffset_ = 0;
}

bool FFMpegAACDecoder::prepareResampler() {
    // The mask is valid only in native order, since the union holds other data for a custom one; 0
    // stands in then, and the channel count still tells layouts of different size apart.
    const std::uint64_t mask =
        frame_->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame_->ch_layout.u.mask : 0;
    if (resampler_ && frame_->sample_rate == inRate_ && frame_->format == inFormat_ && mask == inLayoutMask_ &&
        frame_->ch_layout.nb_channels == inChannels_) {
        return true;
    }
    // Freed first, so that a failure below leaves resampler_ null and the next frame tries again
    // instead of passing the check above.
    swr_free(&resampler_);
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout inLayout;
    if (av_channel_layout_copy(&inLayout, &frame_->ch_layout) < 0) return false;
    // A stream that gives only a channel count gets the usual layout for it, such as stereo for 2.
    if (inLayout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&inLayout, inLayout.nb_channels);
    // The output keeps the stream's rate: the player opens the device at it.
    int result = swr_alloc_set_opts2(&resampler_, &outLayout, AV_SAMPLE_FMT_S16, frame_->sample_rate, &inLayout,
                                     static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (result < 0 || swr_init(resampler_) < 0) {
        swr_free(&resampler_);
        return false;
    }
    inRate_ = frame_->sample_rate;
    inFormat_ = frame_->format;
    inLayoutMask_ = mask;
    inChannels_ = frame_->ch_layout.nb_channels;
    if (sampleRate_ != inRate_) {
        // Blocks at the old rate would play at the wrong speed.
        readOffset_ = writeOffset_ = 0;
        sampleRate_ = inRate_;
    }
    return true;
}

// Moves the unread bytes to the front to make room behind them: offsets 3000 and 5000 become 0 and
// 2000. The two ranges may overlap, hence memmove.
void FFMpegAACDecoder::compact() {
    if (readOffset_ == 0) return;
    std::memmove(pending_.data(), pending_.data() + readOffset_, writeOffset_ - readOffset_);
    writeOffset_ -= readOffset_;
    readOffset_ = 0;
}

int FFMpegAACDecoder::DecodeAudio(const Audio_DATA_IN* in) {
    if (!context_) return AVERROR_DECODER_NOT_FOUND;
    if (!in || !in->pData || in->nDataLen <= 0) return AVERROR_INVALIDDATA;
    if (!packets_.fill(packet_, in->pData, in->nDataLen)) return AVERROR(ENOMEM);
    packet_->pts = in->pts;
    int result = avcodec_send_packet(context_, packet_);
    // The codec holds its own reference or copy by now, so the packet is released whether or not
    // it was taken.
    av_packet_unref(packet_);
    if (result < 0) return result;
    for (;;) {
        av_frame_unref(frame_);
        result = avcodec_receive_frame(context_, frame_);
        // The decoder wants another packet or has ended, so 0 can also mean that this packet gave
        // no sound yet.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
        if (result < 0) return result;
        if (!prepareResampler()) return AVERROR(EINVAL);
        // An upper bound, used to reserve room; writeOffset_ later moves only by what was
        // converted, so 1024 stereo samples add 4096 bytes.
        const int outSamples = swr_get_out_samples(resampler_, frame_->nb_samples);
        const std::size_t outBytes = static_cast<std::size_t>(std::max(0, outSamples)) * kBytesPerFrame;
        compact();
        if (writeOffset_ + outBytes > pending_.size()) {
            // Nobody is reading: keep the newest sound.
            readOffset_ = writeOffset_ = 0;
            if (outBytes > pending_.size()) return AVERROR(ENOMEM);
        }
        std::uint8_t* target = pending_.data() + writeOffset_;
        const int converted = swr_convert(resampler_, &target, outSamples,
                                          const_cast<const std::uint8_t**>(frame_->extended_data),
                                          frame_->nb_samples);
        if (converted < 0) return converted;
        writeOffset_ += static_cast<std::size_t>(converted) * kBytesPerFrame;
    }
}

bool FFMpegAACDecoder::ReadBlock(Audio_DATA_OUT* out) {
    // Less than a full block stays in pending_ until more sound is decoded.
    if (!out || writeOffset_ - readOffset_ < static_cast<std::size_t>(kAudioBlockBytes)) return false;
    std::memcpy(block_.data(), pending_.data() + readOffset_, kAudioBlockBytes);
    readOffset_ += kAudioBlockBytes;
    if (readOffset_ == writeOffset_) readOffset_ = writeOffset_ = 0;
    out->nSampleRate = sampleRate_;
    out->nChannels = kOutChannels;
    // Points into block_, which the next successful ReadBlock overwrites, so the caller must use
    // or copy the data before that.
    out->pData = block_.data();
    out->nDataLen = kAudioBlockBytes;
    return true;
}

}  // namespace Tarnix
