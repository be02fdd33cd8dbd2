/*
 * Plays a video inside a widget: starting opens a VideoStream, and each update pulls decoded
 * pictures from it and fits the due one into the widget's rectangle. update handles a failed
 * stream, or moves positionMs_ on, presents the due picture and tests for the end; last of all it
 * delivers the queued events. The control calls change flags and queue events, so listeners run
 * from update and not from inside pause or stop. wantPlaying_, onStage_ and completed_ together
 * decide whether the sound runs. Without a stream, a seek waits in pendingStartMs_ for the next
 * opening.
 */
#include "ui/UIVideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIVideoStream.h"

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

// The static is built on the first call, so a provider can be set before a player exists and
// whatever the order in which other globals are built.
std::function<std::string()>& caFileProvider() {
    static std::function<std::string()> provider;
    return provider;
}

// Shared by all players and read when a stream opens; a change leaves a stream that is already
// open as it is.
bool& soundEnabled() {
    static bool enabled = true;
    return enabled;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Addresses go into the log without their query, which may carry a
// signature of the file host.
std::string forLog(const std::string& address) { return address.substr(0, address.find_first_of("?#")); }

} // namespace

void VideoPlayer::setCaFileProvider(std::function<std::string()> provider) {
    caFileProvider() = std::move(provider);
}

void VideoPlayer::setSoundEnabled(bool enabled) { soundEnabled() = enabled; }

bool VideoPlayer::isSoundEnabled() { return soundEnabled(); }

// The player comes back autoreleased, so the caller retains it or adds it to a parent to keep it.
// The destructor tests texture_, which lets a player whose init gave up early be deleted here.
VideoPlayer* VideoPlayer::create() {
    auto* player = new (std::nothrow) VideoPlayer();
    if (player && player->init()) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

VideoPlayer::VideoPlayer() = default;

// The stream goes first, which ends its thread. texture_ carries the reference it was made with
// and is released here, while picture_ is held as a protected child.
VideoPlayer::~VideoPlayer() {
    closeStream();
    if (texture_) texture_->release();
}

bool VideoPlayer::init() {
    if (!Widget::init()) return false;
    // The caller gives the rectangle; the picture is fitted into it.
    ignoreContentAdaptWithSize(false);
    texture_ = new (std::nothrow) Texture2D();
    picture_ = Sprite::create();
    if (!texture_ || !picture_) return false;
    picture_->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture_->setVisible(false);
    addProtectedChild(picture_, -1);
    events_.reserve(8);
    return true;
}

// ----- addresses -----

void VideoPlayer::setURL(const std::string& videoUrl) {
    // The old video goes without a STOPPED of its own, and nothing plays until the caller starts
    // the new address.
    closeStream();
    events_.clear();
    // Tells deliverEvents that a listener changed the address while it was walking events_, whose
    // contents were just cleared under its index.
    ++addressGeneration_;
    url_ = videoUrl;
    fileName_.clear();
    resolvedPath_.clear();
    source_ = Source::Remote;
    pendingStartMs_ = 0;
    durationMs_ = 0;
    positionMs_ = 0;
    completed_ = false;
    wantPlaying_ = false;
    pictureMs_ = -1;
    picture_->setVisible(false);
}

void VideoPlayer::setFileName(const std::string& videoPath) {
    // Borrows the full reset of setURL. It must come first, because it clears fileName_ and
    // resolvedPath_ and marks the source as remote.
    setURL(std::string());
    url_.clear();
    fileName_ = videoPath;
    resolvedPath_ = videoPath.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(videoPath);
    source_ = Source::LocalFile;
}

// A refused address or absent file leaves stream_ null and only queues STOPPED, so a later play
// tries again from the same pendingStartMs_.
void VideoPlayer::openStream(int64_t startMs) {
    VideoStream::Options options;
    if (source_ == Source::Remote) {
        if (!startsWithNoCase(url_, "http://") && !startsWithNoCase(url_, "https://")) {
            cocos2d::log("VideoPlayer: only http and https addresses play, not \"%s\"", forLog(url_).c_str());
            queueEvent(EventType::STOPPED);
            return;
        }
        options.source = VideoStream::Source::Remote;
        options.address = url_;
        if (caFileProvider()) options.caFile = caFileProvider()();
    } else if (source_ == Source::LocalFile) {
        if (resolvedPath_.empty() || !FileUtils::getInstance()->isFileExist(resolvedPath_)) {
            cocos2d::log("VideoPlayer: no file \"%s\"", fileName_.c_str());
            queueEvent(EventType::STOPPED);
            return;
        }
        options.source = VideoStream::Source::LocalFile;
        options.address = resolvedPath_;
    } else {
        return;  // nothing given to play
    }
    options.sound = soundEnabled();
    options.startMs = std::max<int64_t>(startMs, 0);
    // The decoder's planes go to the GPU where the renderer draws them.
    options.planes = Texture2D::arePlanesDrawn();
    stream_ = std::make_unique<VideoStream>(options);
    wantPlaying_ = true;
    // PLAYING is held back here; showPicture queues it once a picture of this start is really on
    // the texture.
    announcePlaying_ = true;
    startedShowing_ = false;
    shownSinceSeek_ = false;
    completed_ = false;
    positionMs_ = static_cast<double>(options.startMs);
    pendingStartMs_ = 0;
    // The new stream does not know whether the widget is on stage, so it is told at once; opened
    // off stage, its sound starts out paused.
    applySound();
}

void VideoPlayer::closeStream() {
    // Joins the decoder; its reads are interruptible, so this is quick even
    // while a server stalls.
    stream_.reset();
}

// ----- control -----

void VideoPlayer::play() {
    if (stream_) {
        if (completed_) {
            replay();
        } else if (!wantPlaying_) {
            resume();
        }
        return;
    }
    openStream(pendingStartMs_);
}

void VideoPlayer::pause() {
    // The node's own onEnter and onExit call the virtual resume and pause. The flag sends those
    // calls to the base class, so leaving the stage does not count as a pause by the caller.
    if (inNodeLifecycle_) {
        Widget::pause();
        return;
    }
    if (!stream_ || !wantPlaying_ || completed_) return;
    wantPlaying_ = false;
    applySound();
    queueEvent(EventType::PAUSED);
}

void VideoPlayer::resume() {
    if (inNodeLifecycle_) {
        Widget::resume();
        return;
    }
    if (!stream_) {
        openStream(pendingStartMs_);
        return;
    }
    if (wantPlaying_ || completed_) return;
    wantPlaying_ = true;
    applySound();
    // While the first picture is still coming, PLAYING waits for it.
    if (!announcePlaying_ || startedShowing_) {
        // Also reached when the first picture appeared during a pause: showPicture left the
        // announcement open then, and it is settled here. Otherwise showPicture would announce
        // PLAYING a second time.
        announcePlaying_ = false;
        queueEvent(EventType::PLAYING);
    }
}

void VideoPlayer::stop() {
    // Without a stream nothing is queued, so a second stop is silent, and a start chosen by seekTo
    // stays in pendingStartMs_.
    if (!stream_) return;
    closeStream();
    wantPlaying_ = false;
    completed_ = false;
    positionMs_ = 0;
    pendingStartMs_ = 0;
    queueEvent(EventType::STOPPED);
}

// The target is rounded to milliseconds and clamped: 2.5 becomes 2500, or 2000 in a video of 2000
// ms, and a negative value becomes 0. While the duration is still unknown there is no upper limit.
void VideoPlayer::seekTo(float sec) {
    int64_t ms = std::max<int64_t>(0, std::llround(static_cast<double>(sec) * 1000.0));
    if (durationMs_ > 0) ms = std::min(ms, durationMs_);
    positionMs_ = static_cast<double>(ms);
    if (!stream_) {
        pendingStartMs_ = ms;
        return;
    }
    stream_->seek(ms);
    // Holds the clock in update and lets presentPictures show the first picture from the new
    // place, even if its time lies a little after the target.
    shownSinceSeek_ = false;
    if (completed_) {
        // A finished video stands paused at the new place.
        completed_ = false;
        wantPlaying_ = false;
        applySound();
    }
}

bool VideoPlayer::isPlaying() const { return stream_ && wantPlaying_ && !completed_; }

void VideoPlayer::replay() {
    if (!stream_) {
        pendingStartMs_ = 0;
        openStream(0);
        return;
    }
    // The stream is kept open and only rewound, so a replay costs no new opening. The flags below
    // are set as for a fresh start, which makes PLAYING come again.
    stream_->seek(0);
    positionMs_ = 0;
    completed_ = false;
    wantPlaying_ = true;
    announcePlaying_ = true;
    startedShowing_ = false;
    shownSinceSeek_ = false;
    applySound();
}

void VideoPlayer::continuePlay() {
    if (!stream_) {
        play();
    } else if (completed_) {
        replay();
    } else if (!wantPlaying_) {
        resume();
    }
}

int VideoPlayer::getCurrentPositionMs() const { return static_cast<int>(positionMs_); }

int VideoPlayer::getDurationMs() const { return static_cast<int>(durationMs_); }

void VideoPlayer::setKeepAspectRatioEnabled(bool enable) {
    keepAspectRatio_ = enable;
    layoutPicture();
}

// ----- the frame -----

void VideoPlayer::onEnter() {
    inNodeLifecycle_ = true;
    Widget::onEnter();
    inNodeLifecycle_ = false;
    onStage_ = true;
    if (!getScheduler()->isUpdateScheduled(this)) scheduleUpdate();
    // The scheduler may let the loop rest while isAtRest holds.
    getScheduler()->setUpdateIdleTest(this, [this] { return isAtRest(); });
    applySound();
}

bool VideoPlayer::isAtRest() const {
    // Events leave only through update, so a waiting one needs another frame even when the stream
    // is gone.
    if (!events_.empty()) return false;
    if (!stream_) return true;
    // Paused, stopped or at its end, with the picture of where it stands
    // shown: nothing moves until the caller plays or seeks, which wakes the
    // loop by itself. Opening, failing or playing needs every frame.
    return stream_->status() == VideoStream::Status::Ready && !(wantPlaying_ && !completed_) && shownSinceSeek_;
}

void VideoPlayer::onExit() {
    inNodeLifecycle_ = true;
    Widget::onExit();
    inNodeLifecycle_ = false;
    onStage_ = false;
    applySound();
}

void VideoPlayer::applySound() {
    // Callers change the flags first and call this afterwards; sound runs only while wanted, on
    // stage and not completed.
    if (stream_) stream_->setSoundPaused(!(wantPlaying_ && onStage_ && !completed_));
}

void VideoPlayer::update(float dt) {
    if (stream_) {
        const VideoStream::Status status = stream_->status();
        if (status == VideoStream::Status::Failed) {
            const std::string address = source_ == Source::LocalFile ? resolvedPath_ : forLog(url_);
            cocos2d::log("VideoPlayer: \"%s\" stopped: %s", address.c_str(), stream_->failure().c_str());
            // The failure text is logged before this, since it lives in the stream. With the
            // stream gone, the next update cannot report the same failure again.
            closeStream();
            wantPlaying_ = false;
            completed_ = false;
            positionMs_ = 0;
            queueEvent(EventType::STOPPED);
        } else if (status == VideoStream::Status::Ready) {
            if (stream_->durationMs() > 0) durationMs_ = stream_->durationMs();
            const bool running = wantPlaying_ && !completed_;
            // Time starts with the first picture of a start or a seek.
            if (running && shownSinceSeek_) advanceClock(dt);
            presentPictures();
            if (running && finished()) {
                completed_ = true;
                if (durationMs_ > 0) positionMs_ = static_cast<double>(durationMs_);
                applySound();
                queueEvent(EventType::COMPLETED);
            }
        }
    }
    deliverEvents();
}

void VideoPlayer::advanceClock(float dt) {
    // From 1000 ms, a frame of 16 ms proposes 1016. A sound clock of 1010 replaces that; without
    // sound, and with the newest picture at 1005, the clock stops at 1005. After the end of the
    // stream it runs freely, so the last picture gets its time.
    double next = positionMs_ + static_cast<double>(dt) * 1000.0;
    const int64_t sound = stream_->soundClockMs();
    if (sound >= 0) {
        next = static_cast<double>(sound);
    } else if (!stream_->endOfStream()) {
        // Buffering: time does not run past the newest decoded picture.
        const double newest = static_cast<double>(stream_->newestPicturePtsMs());
        next = std::min(next, std::max(positionMs_, newest));
    }
    // A sound clock that falls behind leaves the position standing instead of moving it back.
    if (next > positionMs_) positionMs_ = next;
    if (durationMs_ > 0) positionMs_ = std::min(positionMs_, static_cast<double>(durationMs_));
}

void VideoPlayer::presentPictures() {
    VideoStream::Picture picture;
    // The newest picture whose time has come; the ones before it were late.
    // A picture is due half its duration early, so a display running at
    // the video's own rate shows every picture.
    const double dueBy = positionMs_ + static_cast<double>(stream_->pictureIntervalMs()) / 2;
    // At 1000 ms with pictures 40 ms apart, those up to 1020 are due. With 960, 1000 and 1040
    // queued, due becomes 1: 960 is dropped and 1000 is shown.
    size_t due = 0;
    bool any = false;
    for (size_t i = 0; stream_->peekPicture(picture, i) && static_cast<double>(picture.ptsMs) <= dueBy; ++i) {
        due = i;
        any = true;
    }
    // After a start or a seek the first picture shows at once, so a paused
    // video shows where it stands.
    if (!any && !shownSinceSeek_ && stream_->peekPicture(picture, 0)) any = true;
    if (!any) return;
    for (size_t i = 0; i < due; ++i) stream_->popPicture();
    // Peeked again because the loop above may have left a later picture in the variable, and
    // popping has moved the queue.
    if (!stream_->peekPicture(picture, 0)) return;
    showPicture(picture);
    // Only now may the slot go back to the decoder; before this its pixels are still being read.
    stream_->popPicture();
}

void VideoPlayer::showPicture(const VideoStream::Picture& shown) {
    const int width = shown.width, height = shown.height;
    const int64_t ptsMs = shown.ptsMs;
    if (shown.frame) {
        // Taken over: the renderer uploads its planes, then hands it back.
        if (!texture_->takeVideoFrame(shown.frame)) return;
    } else if (!texture_->initWithRgbaRows(shown.pixels, shown.stride, width, height)) {
        return;
    }
    // Scale and texture rectangle depend on the picture's size alone, so they are redone only when
    // it changes or the sprite has another texture.
    if (width != pictureWidth_ || height != pictureHeight_ || picture_->getTexture() != texture_) {
        pictureWidth_ = width;
        pictureHeight_ = height;
        picture_->setTexture(texture_);
        picture_->setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
        layoutPicture();
    }
    picture_->setVisible(true);
    pictureMs_ = ptsMs;
    shownSinceSeek_ = true;
    startedShowing_ = true;
    if (announcePlaying_ && wantPlaying_) {
        announcePlaying_ = false;
        queueEvent(EventType::PLAYING);
    }
}

bool VideoPlayer::finished() const {
    VideoStream::Picture waiting;
    // The decoder being done is not enough: queued pictures must have been shown and the device
    // must have played out, which soundClockMs reports as -1.
    if (!stream_->endOfStream() || stream_->peekPicture(waiting, 0) || stream_->soundClockMs() >= 0) return false;
    // Without a known duration, the time of the last picture shown stands in for the end.
    const double end = durationMs_ > 0 ? static_cast<double>(durationMs_) : static_cast<double>(pictureMs_);
    return positionMs_ >= end;
}

void VideoPlayer::onSizeChanged() {
    Widget::onSizeChanged();
    layoutPicture();
}

void VideoPlayer::layoutPicture() {
    // Sizes may change before a picture has arrived; showPicture calls this again when the first
    // one is there.
    if (!picture_ || pictureWidth_ <= 0 || pictureHeight_ <= 0) return;
    const Size& size = getContentSize();
    const float sx = size.width / static_cast<float>(pictureWidth_);
    const float sy = size.height / static_cast<float>(pictureHeight_);
    if (keepAspectRatio_) {
        // A 1920 x 1080 picture in a 400 x 300 rectangle gives 0.208 and 0.278; the smaller one
        // fits it as 400 x 225, centred.
        const float scale = std::min(sx, sy);
        picture_->setScale(scale, scale);
    } else {
        picture_->setScale(sx, sy);
    }
    picture_->setPosition(Vec2(size.width / 2, size.height / 2));
}

// ----- events -----

void VideoPlayer::queueEvent(EventType type) { events_.push_back(type); }

void VideoPlayer::deliverEvents() {
    if (events_.empty()) return;
    // A listener may drop the widget; it lives until the loop is done.
    retain();
    const uint64_t generation = addressGeneration_;
    // The size is read anew each round, since a listener that calls pause or stop appends events,
    // and these go out in the same pass. The type is copied first because an append may move the
    // vector's storage.
    for (size_t i = 0; i < events_.size();) {
        const EventType type = events_[i++];
        if (eventCallback_) eventCallback_(this, type);
        if (generation != addressGeneration_) {
            // A new address dropped the rest; what it queued waits a frame.
            release();
            return;
        }
    }
    events_.clear();
    release();
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
