/*
 * Decodes one video on a thread of its own and hands its pictures to the UI thread through a fixed
 * set of slots. The thread opens the container, then loops over seeks and packets, and sleeps at
 * the end until a seek. A picture goes from acquireSlot through publish into queue_, where
 * peekPicture reads it and popPicture frees its slot. mutex_ guards slots, queue, status and seek
 * state; soundMutex_ guards the sound's pause flag and time. Each seek raises serial_, which marks
 * whatever was decoded for an older position as stale. The destructor sets stopping_, wakes the
 * thread and joins it.
 */
#include "ui/UIVideoStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

#include "audio/AudioOutput.h"
#include "base/CCConsole.h"
#include "platform/CCFrameWake.h"
#include "renderer/CCVideoPicture.h"

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

// Plain containers only: no playlists (which name further addresses) and no
// demuxer that reads other files.
constexpr const char* kContainers = "mov,matroska,flv,mpegts,avi";
// Decoding errors in a row that end the stream: single damaged packets are
// skipped, a stream of nothing but damage is not a video.
constexpr int kFatalDecodeRun = 30;
// The sound goes out as 16-bit interleaved, at most stereo.
constexpr int kMaxSoundChannels = 2;
// Blocks longer than this are cut in pieces; covers every decoder's frame.
constexpr int kSoundBufferSamples = 16384;
// Sound the output may hold before it throws the backlog away; we never
// queue that much (kSoundAheadMs), so it only guards a stalled device.
constexpr int kSoundLatencyBudgetMs = 3000;

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Rescales without overflowing in the middle of the calculation: 90000 ticks of 1/90000 s become
// 1000 ms.
int64_t toMs(int64_t value, AVRational timeBase) {
    return av_rescale_q(value, timeBase, AVRational{1, 1000});
}

} // namespace

// What the thread owns: the FFmpeg contexts and the buffers they fill, all
// made when the stream opens and freed when the thread ends.
class VideoStream::Decoder {
public:
    explicit Decoder(VideoStream& owner) : owner_(owner) {}
    ~Decoder();

    bool open(std::string& why);
    void play();

private:
    static int interrupted(void* opaque);
    bool openPicture(std::string& why);
    void openSound();
    // Returns true when no seek was waiting, so the caller may go on and read.
    bool handleSeek();
    // Returns false only for an error that ends the stream, with the reason in why; a clean end of
    // the file returns true and sets ended_.
    bool readOne(std::string& why);
    void drain();
    void receivePictures();
    void receiveSound();
    void picture(AVFrame* frame);
    void sound(AVFrame* frame);
    bool truncatedAtEnd() const;
    // Time from the start of the video in ms, or -1 when the frame carries none.
    int64_t ptsOf(const AVFrame* frame, const AVStream* stream) const;

    VideoStream& owner_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    std::vector<int16_t> soundBuffer_;
    int soundRate_ = 0;
    int soundChannels_ = 0;
    int64_t startMs_ = 0;         // the container's first timestamp
    int64_t frameMs_ = 33;        // a picture's usual duration
    uint64_t serial_ = 0;         // the seek the current pictures belong to
    int64_t dropBeforeMs_ = 0;    // pictures and sound before this are skipped
    bool ended_ = false;
    // Failures in a row: a picture that decodes sets it back to 0.
    int decodeFailures_ = 0;
};

// FFmpeg asks this during blocking reads and gives up on a nonzero answer, so the join in the
// destructor need not wait for a slow server.
int VideoStream::Decoder::interrupted(void* opaque) {
    return static_cast<VideoStream*>(opaque)->stopping_.load() ? 1 : 0;
}

// These calls accept null, so a decoder whose open stopped halfway can be torn down the same way.
VideoStream::Decoder::~Decoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    sws_freeContext(scaler_);
    swr_free(&resampler_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_close_input(&format_);
}

bool VideoStream::Decoder::open(std::string& why) {
    const Options& options = owner_.options_;
    format_ = avformat_alloc_context();
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!format_ || !packet_ || !frame_) {
        why = "out of memory";
        return false;
    }
    // Set before the input is opened, so that connecting can be interrupted too and not only later
    // reads.
    format_->interrupt_callback.callback = &Decoder::interrupted;
    format_->interrupt_callback.opaque = &owner_;

    AVDictionary* settings = nullptr;
    std::string address;
    if (options.source == Source::LocalFile) {
        // The prefix keeps a name like "concat:a|b" or "http:x" a file name.
        address = "file:" + options.address;
        av_dict_set(&settings, "protocol_whitelist", "file", 0);
    } else {
        address = options.address;
        const bool secure = address.compare(0, 8, "https://") == 0 || address.compare(0, 8, "HTTPS://") == 0;
        av_dict_set(&settings, "protocol_whitelist", secure ? "https,tls,tcp" : "http,tcp", 0);
        av_dict_set(&settings, "tls_verify", "1", 0);
        if (!options.caFile.empty()) av_dict_set(&settings, "ca_file", options.caFile.c_str(), 0);
        // FFmpeg takes these times in microseconds. The value is widened before multiplying, as an
        // int would overflow above about 2147 seconds.
        const std::string timeout = std::to_string(static_cast<int64_t>(kNetworkTimeoutMs) * 1000);
        av_dict_set(&settings, "rw_timeout", timeout.c_str(), 0);
        av_dict_set(&settings, "timeout", timeout.c_str(), 0);
    }
    av_dict_set(&settings, "format_whitelist", kContainers, 0);

    int result = avformat_open_input(&format_, address.c_str(), nullptr, &settings);
    // The open call leaves the options it did not use in the dictionary, so it is freed on success
    // and on failure.
    av_dict_free(&settings);
    // On failure avformat_open_input has already freed the context and set format_ to null, so the
    // destructor does not close it again.
    if (result < 0) {
        why = "cannot open: " + errorText(result);
        return false;
    }
    result = avformat_find_stream_info(format_, nullptr);
    if (result < 0) {
        why = "no stream information: " + errorText(result);
        return false;
    }
    // Containers need not start at zero. With a first timestamp of 1400 ms, a picture stamped 1440
    // is reported as 40.
    startMs_ = format_->start_time != AV_NOPTS_VALUE ? toMs(format_->start_time, AVRational{1, AV_TIME_BASE}) : 0;
    if (format_->duration > 0) {
        owner_.durationMs_ = toMs(format_->duration, AVRational{1, AV_TIME_BASE});
    }
    // A picture is required and its failure ends the opening; sound is optional, so openSound
    // returns nothing.
    if (!openPicture(why)) return false;
    openSound();
    return true;
}

bool VideoStream::Decoder::openPicture(std::string& why) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec) {
        why = "no picture stream";
        return false;
    }
    videoStream_ = format_->streams[index];
    const AVCodecParameters* parameters = videoStream_->codecpar;
    // Tested before the decoder and the slots are made, since both need memory in proportion to
    // the picture.
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxPictureSide ||
        parameters->height > kMaxPictureSide) {
        why = "picture of " + std::to_string(parameters->width) + " x " + std::to_string(parameters->height) +
              " refused";
        return false;
    }
    video_ = avcodec_alloc_context3(codec);
    if (!video_ || avcodec_parameters_to_context(video_, parameters) < 0) {
        why = "no picture decoder";
        return false;
    }
    // A file is not a live stream: frame threads are welcome here.
    video_->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    video_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    const int result = avcodec_open2(video_, codec, nullptr);
    if (result < 0) {
        why = "picture decoder does not open: " + errorText(result);
        return false;
    }
    const AVRational rate = av_guess_frame_rate(format_, videoStream_, nullptr);
    // A rate of 25/1 gives 40 ms and 24000/1001 gives 42. The lower bound of 1 keeps the interval
    // positive above 1000 pictures a second; without a known rate the default stays.
    if (rate.num > 0 && rate.den > 0) frameMs_ = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
    owner_.pictureIntervalMs_ = frameMs_;

    const int width = parameters->width;
    const int height = parameters->height;
    {
        // The UI thread may already be peeking while the stream opens. After this the slots are
        // not resized, so an index or reference to one stays valid outside the lock.
        std::lock_guard<std::mutex> lock(owner_.mutex_);
        owner_.slots_.resize(kPictureSlots);
        for (Slot& slot : owner_.slots_) {
            // Planes: the decoder's pictures themselves; RGBA room only for
            // a picture of another format, when one comes.
            if (owner_.options_.planes) {
                slot.frame.reset(av_frame_alloc());
            } else {
                slot.rgba.reset(av_frame_alloc());
                if (!reuseVideoPicture(slot.rgba.get(), AV_PIX_FMT_RGBA, width, height)) {
                    why = "no room for the pictures";
                    return false;
                }
            }
        }
        owner_.queue_.reserve(kPictureSlots);
    }
    owner_.width_ = width;
    owner_.height_ = height;
    return true;
}

void VideoStream::Decoder::openSound() {
    if (!owner_.options_.sound) return;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return;
    audioStream_ = format_->streams[index];
    audio_ = avcodec_alloc_context3(codec);
    if (!audio_ || avcodec_parameters_to_context(audio_, audioStream_->codecpar) < 0 ||
        avcodec_open2(audio_, codec, nullptr) < 0 || audio_->sample_rate <= 0) {
        // The picture plays without its sound.
        avcodec_free_context(&audio_);
        audioStream_ = nullptr;
        return;
    }
    soundRate_ = audio_->sample_rate;
    // Mono stays mono, and a source of six channels is mixed down to two by the resampler.
    soundChannels_ = std::min(std::max(audio_->ch_layout.nb_channels, 1), kMaxSoundChannels);
    AVChannelLayout out{};
    av_channel_layout_default(&out, soundChannels_);
    AVChannelLayout in{};
    if (av_channel_layout_check(&audio_->ch_layout)) {
        av_channel_layout_copy(&in, &audio_->ch_layout);
    } else {
        av_channel_layout_default(&in, soundChannels_);
    }
    // Input and output have the same rate, so only sample format and channels change. The time
    // calculations in sound rely on that when they count with soundRate_ on both sides.
    const bool converts = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, soundRate_, &in,
                                              audio_->sample_fmt, soundRate_, 0, nullptr) >= 0 &&
                          swr_init(resampler_) >= 0;
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    // Before the device opens: the output sizes its ring by it.
    owner_.audio_->setMaxLatencyMs(kSoundLatencyBudgetMs);
    if (!converts || !owner_.audio_->open(soundRate_, soundChannels_)) {
        // No device (or no converter): the picture keeps its own time.
        swr_free(&resampler_);
        avcodec_free_context(&audio_);
        audioStream_ = nullptr;
        return;
    }
    soundBuffer_.assign(static_cast<size_t>(kSoundBufferSamples) * soundChannels_, 0);
    std::lock_guard<std::mutex> lock(owner_.soundMutex_);
    // A pause asked for while the file was opening was only stored in soundPaused_; the device
    // learns of it here.
    owner_.audio_->setPaused(owner_.soundPaused_);
    // Two bytes a sample: 48000 Hz in stereo makes 192000 bytes a second, the figure that turns
    // queued bytes into time.
    owner_.soundBytesPerSecond_ = soundRate_ * soundChannels_ * 2;
}

void VideoStream::Decoder::play() {
    std::string why;
    while (!owner_.stopping_) {
        // After a seek the loop starts over, so a stop or a newer seek is noticed before anything
        // is read.
        if (!handleSeek()) continue;
        if (ended_) {
            // The thread outlives the end of the file, so seeking back or replaying needs no new
            // opening. It sleeps until a seek arrives or the stream is destroyed.
            if (!owner_.waitForWork()) return;
            continue;
        }
        if (!readOne(why)) {
            // A stop interrupts reads and makes them fail as well; that is no failure to report.
            if (!owner_.stopping_) owner_.fail(why);
            return;
        }
    }
}

bool VideoStream::Decoder::handleSeek() {
    int64_t target = 0;
    {
        // The request is copied under the lock and carried out after it, so the UI thread does not
        // wait for disk or network. Pictures decoded from here on carry the new serial.
        std::lock_guard<std::mutex> lock(owner_.mutex_);
        if (!owner_.seekPending_) return true;
        owner_.seekPending_ = false;
        serial_ = owner_.serial_;
        target = owner_.seekMs_;
    }
    // A target of 2000 ms in a container that starts at 1400 becomes 3400000.
    const int64_t timestamp = (target + startMs_) * 1000;  // AV_TIME_BASE is microseconds
    // The target is also the upper limit, so reading resumes at or before it, from a place where
    // decoding can start. The older call is the second try for containers that refuse the first.
    if (avformat_seek_file(format_, -1, INT64_MIN, timestamp, timestamp, 0) < 0 &&
        av_seek_frame(format_, -1, timestamp, AVSEEK_FLAG_BACKWARD) < 0 && !owner_.stopping_) {
        // Read on from here; what lies before the target is still skipped.
        cocos2d::log("VideoStream: seek to %lld ms failed", static_cast<long long>(target));
    }
    // Drops pictures held from the old position. It also ends the drained state: after the null
    // packet of drain, a decoder takes no packets until it is flushed.
    avcodec_flush_buffers(video_);
    if (audio_) {
        avcodec_flush_buffers(audio_);
        swr_init(resampler_);
        std::lock_guard<std::mutex> lock(owner_.soundMutex_);
        owner_.audio_->clear();
        // The sound clock reads as unknown until sound from the new place has been written.
        owner_.soundEndMs_ = -1;
    }
    // Decoding may resume seconds before the target; pictures and sound up to it are decoded but
    // not handed on.
    dropBeforeMs_ = target;
    ended_ = false;
    return false;  // look for another seek before reading
}

bool VideoStream::Decoder::readOne(std::string& why) {
    const int result = av_read_frame(format_, packet_);
    if (result == AVERROR(EAGAIN)) return true;
    if (result < 0) {
        if (owner_.stopping_) return true;
        if (result != AVERROR_EOF) {
            why = "read failed: " + errorText(result);
            return false;
        }
        // Checked before draining, so that a file cut short ends as a failure and not as a
        // completed video.
        if (truncatedAtEnd()) {
            why = "the file ends before its last picture";
            return false;
        }
        drain();
        return true;
    }
    AVCodecContext* decoder = nullptr;
    if (packet_->stream_index == videoStream_->index) {
        decoder = video_;
    } else if (audioStream_ && packet_->stream_index == audioStream_->index) {
        decoder = audio_;
    }
    if (decoder) {
        const int sent = avcodec_send_packet(decoder, packet_);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            if (++decodeFailures_ >= kFatalDecodeRun) {
                av_packet_unref(packet_);
                why = "the stream does not decode: " + errorText(sent);
                return false;
            }
        }
        // Taken out after each packet, since one packet may yield no picture or several: the
        // decoder holds some back for reordering and its threads.
        if (decoder == video_) {
            receivePictures();
        } else {
            receiveSound();
        }
    }
    // The packet holds a reference to its data, which must be given up before the next read fills
    // it.
    av_packet_unref(packet_);
    return true;
}

bool VideoStream::Decoder::truncatedAtEnd() const {
    // A container that indexes its samples (MP4 does) says where the last
    // one lies; a file that ends before it was cut short.
    const int64_t size = format_->pb ? avio_size(format_->pb) : -1;
    // A source that cannot tell its length is not judged.
    if (size <= 0) return false;
    for (const AVStream* stream : {videoStream_, audioStream_}) {
        if (!stream) continue;
        const int count = avformat_index_get_entries_count(stream);
        if (count <= 0) continue;
        const AVIndexEntry* last = avformat_index_get_entry(const_cast<AVStream*>(stream), count - 1);
        // A last sample at 900000 of 5000 bytes needs 905000 bytes; in a file of 902000 it is
        // missing its end.
        if (last && last->pos + last->size > size) return true;
    }
    return false;
}

void VideoStream::Decoder::drain() {
    // The null packet tells the decoder that no more input comes, so it gives out the pictures it
    // was holding back.
    avcodec_send_packet(video_, nullptr);
    receivePictures();
    if (audio_) {
        avcodec_send_packet(audio_, nullptr);
        receiveSound();
    }
    ended_ = true;
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    // If a seek came during the drain, this end belongs to the old position. Setting the flag then
    // would undo the reset made by seek and let the player finish too early.
    if (owner_.serial_ == serial_ && !owner_.seekPending_) owner_.endOfStream_ = true;
}

void VideoStream::Decoder::receivePictures() {
    for (;;) {
        const int result = avcodec_receive_frame(video_, frame_);
        if (result < 0) return;  // EAGAIN, EOF or an error already counted
        decodeFailures_ = 0;
        picture(frame_);
        av_frame_unref(frame_);
    }
}

void VideoStream::Decoder::receiveSound() {
    for (;;) {
        const int result = avcodec_receive_frame(audio_, frame_);
        if (result < 0) return;
        sound(frame_);
        av_frame_unref(frame_);
    }
}

int64_t VideoStream::Decoder::ptsOf(const AVFrame* frame, const AVStream* stream) const {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    if (pts == AV_NOPTS_VALUE) return -1;
    return toMs(pts, stream->time_base) - startMs_;
}

void VideoStream::Decoder::picture(AVFrame* frame) {
    const int64_t pts = ptsOf(frame, videoStream_);
    // Pictures from before the start of the video are dropped; one without a time passes and is
    // later published at 0.
    if (pts < 0 && pts != -1) return;
    int64_t duration = frame->pkt_duration > 0 ? toMs(frame->pkt_duration, videoStream_->time_base) : frameMs_;
    if (duration <= 0) duration = frameMs_;
    // Keep the picture that covers the target (the last one covers the
    // end); the ones before it go.
    const int64_t total = owner_.durationMs_.load();
    // In a video of 10000 ms, a picture at 9960 lasting 40 counts as last and is kept even for a
    // target of 10000, so a seek to the very end still has something to show. The 2 ms allow for
    // rounding.
    const bool last = total > 0 && pts + duration >= total - 2;
    // For a target of 1000 and pictures of 40 ms, the one at 960 ends exactly there and goes; the
    // one at 980 covers the target and stays.
    if (pts >= 0 && !last && pts + duration <= dropBeforeMs_) return;
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxPictureSide ||
        frame->height > kMaxPictureSide) {
        return;
    }

    // Blocks while all slots are taken, which holds decoding to the pace at which the player takes
    // pictures.
    const int slot = owner_.acquireSlot(serial_);
    if (slot < 0) return;  // a seek or the end came first
    const int width = owner_.width_.load();
    const int height = owner_.height_.load();
    // A slot marked busy and not yet queued belongs to this thread, so it is filled without
    // holding the mutex.
    Slot& filled = owner_.slots_[static_cast<size_t>(slot)];
    const bool planesTaken = frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P ||
                             frame->format == AV_PIX_FMT_NV12;
    if (filled.frame && planesTaken && frame->width == width && frame->height == height) {
        // The decoder's picture itself: its references move, its pixels stay.
        av_frame_unref(filled.frame.get());
        av_frame_move_ref(filled.frame.get(), frame);
        filled.planar = true;
        owner_.converted_.fetch_add(1);
        owner_.publish(slot, std::max<int64_t>(pts, 0), serial_);
        return;
    }
    filled.planar = false;
    if (!filled.rgba) filled.rgba.reset(av_frame_alloc());
    // Bilinear, as the game stream's pictures are converted; a picture that
    // changed size mid-stream is scaled back to the size the slots have.
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_ || !reuseVideoPicture(filled.rgba.get(), AV_PIX_FMT_RGBA, width, height)) {
        // Without this the slot would stay busy for good, and after enough failures acquireSlot
        // would find none free.
        owner_.releaseSlot(slot);
        return;
    }
    sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, filled.rgba->data, filled.rgba->linesize);
    owner_.converted_.fetch_add(1);
    owner_.publish(slot, std::max<int64_t>(pts, 0), serial_);
}

void VideoStream::Decoder::sound(AVFrame* frame) {
    const int64_t pts = ptsOf(frame, audioStream_);
    if (pts == -1 || frame->nb_samples <= 0) return;
    int skip = 0;
    // 1024 samples at 48000 Hz last 21 ms. A block that ends at or before the seek target is
    // dropped whole.
    const int64_t end = pts + static_cast<int64_t>(frame->nb_samples) * 1000 / soundRate_;
    if (end <= dropBeforeMs_) return;
    // A block that straddles the target loses its front: starting at 990 for a target of 1000, 480
    // samples per channel are skipped at 48000 Hz.
    if (pts < dropBeforeMs_) skip = static_cast<int>((dropBeforeMs_ - pts) * soundRate_ / 1000);

    int16_t* out = soundBuffer_.data();
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(out)};
    const int got = swr_convert(resampler_, outPlanes, kSoundBufferSamples,
                                const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got <= skip) return;
    // The wait for room comes before soundMutex_ is taken; otherwise the UI thread would hang in
    // setSoundPaused or soundClockMs for as long as the queue is full.
    if (!owner_.soundHasRoom(serial_)) return;
    std::lock_guard<std::mutex> lock(owner_.soundMutex_);
    owner_.audio_->write(out + static_cast<size_t>(skip) * soundChannels_, static_cast<size_t>(got - skip));
    // The time at which the written sound ends. soundClockMs subtracts what is still queued to
    // find what is being heard.
    owner_.soundEndMs_ = pts + static_cast<int64_t>(got) * 1000 / soundRate_;
    owner_.soundSerial_ = serial_;
}

// ----- the stream -----

VideoStream::VideoStream(Options options)
    : options_(std::move(options)), audio_(std::make_unique<AudioOutput>()) {
    // A start in the middle is an ordinary seek, already waiting when the thread begins, so it is
    // handled before the first packet is read.
    if (options_.startMs > 0) {
        seekPending_ = true;
        seekMs_ = options_.startMs;
    }
    // Started in the body, when the members are built, because run uses them at once.
    thread_ = std::thread([this] { run(); });
}

VideoStream::~VideoStream() {
    stopping_ = true;
    wake();
    // The thread must be over before the output closes, since it writes sound there.
    if (thread_.joinable()) thread_.join();
    audio_->close();
}

void VideoStream::run() {
    Decoder decoder(*this);
    std::string why;
    if (!decoder.open(why)) {
        if (!stopping_) fail(why);
        return;
    }
    {
        // Ready is set only after open has filled in sizes, duration and slots, so a player that
        // sees it can rely on them.
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = Status::Ready;
    }
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        // From here on setSoundPaused may touch the device; before this it only stores the wish.
        soundOpen_ = audio_->isOpen();
    }
    decoder.play();
}

void VideoStream::fail(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = Status::Failed;
        failure_ = why;
    }
    // A paused player lets the loop rest: its failure must end the rest to
    // be reported.
    FrameWake::workPosted();
}

// stopping_ is set without the mutex. Taking it once, even with nothing to do inside, means a
// waiter has either yet to test its condition or is already asleep, so the notification cannot
// fall between the two.
void VideoStream::wake() {
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
}

bool VideoStream::waitForWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns false to end the thread, true when a seek is waiting for handleSeek.
    changed_.wait(lock, [this] { return stopping_.load() || seekPending_; });
    return !stopping_;
}

int VideoStream::acquireSlot(uint64_t serial) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Tested again after each wake-up, so a decoder waiting for room leaves with -1 as soon as
        // a seek or a stop makes its picture useless.
        if (stopping_ || seekPending_ || serial_ != serial) return -1;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].busy) {
                slots_[i].busy = true;
                return static_cast<int>(i);
            }
        }
        changed_.wait(lock);
    }
}

void VideoStream::publish(int slot, int64_t ptsMs, uint64_t serial) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& filled = slots_[static_cast<size_t>(slot)];
    // A seek may have come while the picture was being converted, after acquireSlot had agreed to
    // it.
    if (serial_ != serial || seekPending_) {
        freeSlot(filled);  // drawn for a position the player has left
        return;
    }
    filled.ptsMs = ptsMs;
    queue_.push_back(slot);
    // Taken as a maximum, because a picture without a time is published at 0 and must not pull the
    // value back.
    newestPts_ = std::max(newestPts_, ptsMs);
}

void VideoStream::releaseSlot(int slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    freeSlot(slots_[static_cast<size_t>(slot)]);
}

// The caller holds mutex_. The RGBA buffer stays with the slot for the next picture; only a
// decoder's frame is given up.
void VideoStream::freeSlot(Slot& slot) {
    // A picture nobody took goes back to the decoder.
    if (slot.frame) av_frame_unref(slot.frame.get());
    slot.planar = false;
    slot.busy = false;
}

bool VideoStream::soundHasRoom(uint64_t serial) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_ || seekPending_ || serial_ != serial) return false;
        // 38400 bytes at 192000 a second are 200 ms. The lower bound of 1 avoids dividing by zero.
        const int64_t queuedMs =
            static_cast<int64_t>(audio_->queuedBytes()) * 1000 / std::max(soundBytesPerSecond_, 1);
        if (queuedMs < kSoundAheadMs) return true;
        // The device drains it; nobody signals that, so look again soon.
        changed_.wait_for(lock, std::chrono::milliseconds(10));
    }
}

VideoStream::Status VideoStream::status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

std::string VideoStream::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void VideoStream::FrameFree::operator()(AVFrame* frame) const { av_frame_free(&frame); }

// The pointers handed out stay good until popPicture or seek frees the slot. Until then it is
// busy, so the decoder does not write into it.
bool VideoStream::peekPicture(Picture& out, size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= queue_.size()) return false;
    const Slot& slot = slots_[static_cast<size_t>(queue_[index])];
    const bool converted = !slot.planar && slot.rgba;
    out.pixels = converted ? slot.rgba->data[0] : nullptr;
    out.stride = converted ? slot.rgba->linesize[0] : 0;
    out.frame = slot.planar ? slot.frame.get() : nullptr;
    out.width = width_.load();
    out.height = height_.load();
    out.ptsMs = slot.ptsMs;
    return true;
}

void VideoStream::popPicture() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        freeSlot(slots_[static_cast<size_t>(queue_.front())]);
        queue_.erase(queue_.begin());
    }
    // Wakes a decoder waiting in acquireSlot; done after unlocking, so it does not run straight
    // into the held mutex.
    changed_.notify_all();
}

int64_t VideoStream::newestPicturePtsMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return newestPts_;
}

bool VideoStream::endOfStream() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return endOfStream_;
}

void VideoStream::seek(int64_t ms) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Makes the picture being decoded at this moment stale. Of several quick seeks only the
        // last target is carried out, as each overwrites seekMs_.
        ++serial_;
        seekPending_ = true;
        seekMs_ = std::max<int64_t>(ms, 0);
        // Slots still queued are freed at once, or the decoder would find no room for the new
        // position.
        for (int slot : queue_) freeSlot(slots_[static_cast<size_t>(slot)]);
        queue_.clear();
        newestPts_ = -1;
        endOfStream_ = false;
    }
    changed_.notify_all();
}

void VideoStream::setSoundPaused(bool paused) {
    std::lock_guard<std::mutex> lock(soundMutex_);
    soundPaused_ = paused;
    if (soundOpen_) audio_->setPaused(paused);
}

int64_t VideoStream::soundClockMs() const {
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Until the decoder has taken up the seek, the device still plays sound from the old
        // place, which must not drive the clock.
        if (seekPending_) return -1;
        serial = serial_;
    }
    // The two mutexes are taken one after the other, not nested, so this cannot deadlock with the
    // decoder.
    std::lock_guard<std::mutex> lock(soundMutex_);
    if (!soundOpen_ || soundSerial_ != serial || soundEndMs_ < 0) return -1;
    const size_t queued = audio_->queuedBytes();
    // An empty queue gives no clock: the player then counts frame time, and finished may take the
    // sound as played out.
    if (queued == 0) return -1;
    // With sound written up to 5000 ms and 38400 bytes queued at 192000 a second, 4800 ms is being
    // heard.
    return soundEndMs_ - static_cast<int64_t>(queued) * 1000 / std::max(soundBytesPerSecond_, 1);
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
