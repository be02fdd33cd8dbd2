#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;

namespace cocos2d {

class AudioOutput;

namespace experimental {
namespace ui {

// One opened video: a thread of its own reads the container, decodes the
// picture and the sound, puts each picture into one of a few picture slots
// allocated when the stream opens (as the decoder's own planes where the
// player draws them, taken over without a copy; else converted to RGBA), and
// queues the sound on an AudioOutput a little ahead of the player. The UI thread takes the pictures
// in order and asks for the sound clock; the thread never sees a node.
//
// Only what the caller asked for is opened: an http or https address through
// those protocols alone (a redirect elsewhere fails), https verifying the
// peer against the given CA bundle (the system's when empty), or a local
// file. Every read is interruptible, so the destructor returns within about a
// tenth of a second even while a server stalls, then joins the thread.
class VideoStream {
public:
    enum class Source { Remote, LocalFile };
    enum class Status { Opening, Ready, Failed };

    struct Options {
        Source source = Source::Remote;
        std::string address;  // an http(s) URL, or a file's full path
        std::string caFile;   // PEM bundle that https trusts; empty: the system's
        bool sound = true;    // queue the sound on an output device (when one opens)
        int64_t startMs = 0;  // where the first picture is taken
        bool planes = false;  // pictures as the decoder's planes (RGBA where one cannot be)
    };

    // Larger pictures are refused: a video of the service is never that big,
    // and the picture slots would take gigabytes.
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int kPictureSlots = 6;
    // How far the sound runs ahead of what is heard.
    static constexpr int kSoundAheadMs = 400;
    // A network read that delivers nothing for this long ends the stream.
    static constexpr int kNetworkTimeoutMs = 15000;

    explicit VideoStream(Options options);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // ----- UI thread -----
    Status status() const;
    // Why the stream failed (for the log).
    std::string failure() const;
    // Known once Ready; 0 when the container does not say.
    int64_t durationMs() const { return durationMs_.load(); }
    int width() const { return width_.load(); }
    // How long one picture stands, by the stream's rate.
    int64_t pictureIntervalMs() const { return pictureIntervalMs_.load(); }
    int height() const { return height_.load(); }

    // A queued picture, 0 the oldest; its pixels stay put until it is
    // popped or seek() drops it. False when there is no such picture.
    struct Picture {
        const uint8_t* pixels = nullptr;  // RGBA, or null for planes
        int stride = 0;                   // bytes from one RGBA row to the next
        AVFrame* frame = nullptr;         // the planes, which the caller may take over
        int width = 0;
        int height = 0;
        int64_t ptsMs = 0;
    };
    bool peekPicture(Picture& out, size_t index = 0) const;
    // Drops the oldest queued picture.
    void popPicture();
    // The newest picture decoded since the last seek, or -1.
    int64_t newestPicturePtsMs() const;
    // Everything has been decoded (queued pictures may still wait).
    bool endOfStream() const;

    // Drops what is queued; the pictures and sound that follow start at ms.
    void seek(int64_t ms);
    void setSoundPaused(bool paused);
    // Where the sound that is heard stands, while sound of the current seek
    // is queued and audible; -1 otherwise (no sound, none queued yet, or the
    // queue ran dry), when the caller keeps time itself.
    int64_t soundClockMs() const;

    // ----- tests -----
    // Pictures converted since the stream opened.
    uint64_t convertedPictures() const { return converted_.load(); }

private:
    struct FrameFree {
        void operator()(AVFrame* frame) const;
    };
    struct Slot {
        std::unique_ptr<AVFrame, FrameFree> rgba;   // the converted picture, in FFmpeg's buffers
        std::unique_ptr<AVFrame, FrameFree> frame;  // planes mode
        bool planar = false;                        // this picture is the frame's
        int64_t ptsMs = 0;
        bool busy = false;  // being filled or queued
    };
    class Decoder;

    void run();
    void fail(const std::string& why);
    bool waitForWork();
    int acquireSlot(uint64_t serial);
    void publish(int slot, int64_t ptsMs, uint64_t serial);
    void releaseSlot(int slot);
    void freeSlot(Slot& slot);  // with mutex_ held
    bool soundHasRoom(uint64_t serial);
    void wake();

    const Options options_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Status status_ = Status::Opening;
    std::string failure_;
    std::vector<Slot> slots_;
    std::vector<int> queue_;  // slot indices, oldest first (reserved once)
    int64_t newestPts_ = -1;
    bool endOfStream_ = false;
    uint64_t serial_ = 0;     // moves with every seek
    bool seekPending_ = false;
    int64_t seekMs_ = 0;

    std::atomic<bool> stopping_{false};
    std::atomic<int64_t> durationMs_{0};
    std::atomic<int64_t> pictureIntervalMs_{33};
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::atomic<uint64_t> converted_{0};

    // The sound: written by the thread, its clock read by the UI thread.
    std::unique_ptr<AudioOutput> audio_;
    mutable std::mutex soundMutex_;
    int64_t soundEndMs_ = -1;     // end of the last block queued
    uint64_t soundSerial_ = 0;    // the seek that block belongs to
    bool soundPaused_ = false;
    bool soundOpen_ = false;      // the device opened (set once, before Ready)
    int soundBytesPerSecond_ = 0;

    std::thread thread_;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
