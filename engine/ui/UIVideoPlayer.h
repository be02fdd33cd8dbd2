#pragma once

#include "ui/UIVideoStream.h"
#include "ui/UIWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

class Sprite;
class Texture2D;

namespace experimental {
namespace ui {

// A video on the widget's rectangle, decoded by FFmpeg on a thread of the
// stream's own and drawn as one texture that takes every picture: the
// decoder's own planes, converted on the GPU, where the renderer draws them
// (Texture2D::arePlanesDrawn), else RGBA pixels converted on the CPU. The sound (when a device opens) is the clock the pictures follow;
// without sound the widget keeps time with the frames, and waits while the
// decoder has no picture ready (buffering).
//
// Addresses: setURL takes http and https only (anything else, "file:" or
// "ftp:" included, ends in STOPPED), https checking the server against the
// CA bundle of setCaFileProvider; local files come only through
// setFileName. A file that does not open, breaks or ends early ends in one
// STOPPED and a log line. Pictures above 4096 x 4096 are refused.
//
// Events arrive on the UI thread in the widget's next frame update, in the
// order they happened: PLAYING when the first picture of a start shows (and
// on every resume), PAUSED, STOPPED, COMPLETED when the last picture has had
// its time. A new address drops the events of the old one that are still
// waiting.
//
// pause() and resume() pause and resume the video. The scene graph's own
// pause of a node leaving the stage (onExit) only halts the clock and the
// sound, and its onEnter lets them run again: no event, no change of state.
class VideoPlayer : public cocos2d::ui::Widget {
public:
    enum class EventType { PLAYING = 0, PAUSED = 1, STOPPED = 2, COMPLETED = 3 };
    using ccVideoPlayerCallback = std::function<void(Ref*, EventType)>;

    static VideoPlayer* create();

    // The bundle https addresses are checked against (empty: the system's).
    // Asked each time a video opens, so a later change counts.
    static void setCaFileProvider(std::function<std::string()> provider);
    // Whether videos open a sound device; off, the pictures keep their own
    // time (tests, and machines that must stay silent).
    static void setSoundEnabled(bool enabled);
    static bool isSoundEnabled();

    VideoPlayer();
    ~VideoPlayer() override;

    bool init() override;

    void setFileName(const std::string& videoPath);
    const std::string& getFileName() const { return fileName_; }
    void setURL(const std::string& videoUrl);
    const std::string& getURL() const { return url_; }

    // Starts the address from the beginning (or from a seek made before);
    // on a paused video it resumes, on a finished one it replays.
    virtual void play();
    void pause() override;
    // A video that is not loaded (stopped, failed) starts again.
    void resume() override;
    virtual void stop();
    virtual void seekTo(float sec);
    virtual bool isPlaying() const;
    // The loaded video from the beginning.
    void replay();
    // Goes on with the loaded video: resumes it when paused, replays it when
    // it finished, starts it when nothing is loaded.
    void continuePlay();

    void setKeepAspectRatioEnabled(bool enable);
    bool isKeepAspectRatioEnabled() const { return keepAspectRatio_; }

    void addEventListener(const ccVideoPlayerCallback& callback) { eventCallback_ = callback; }

    int getCurrentPositionMs() const;
    int getDurationMs() const;

    // The picture on screen: the texture, and the time of the picture it
    // holds (-1 before the first).
    Texture2D* getPictureTexture() const { return texture_; }
    int getPictureTimeMs() const { return static_cast<int>(pictureMs_); }
    Sprite* getPictureSprite() const { return picture_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    void onSizeChanged() override;

private:
    enum class Source { None, Remote, LocalFile };

    void openStream(int64_t startMs);
    void closeStream();
    void queueEvent(EventType type);
    // Its update would change nothing: a resting loop stays at rest.
    bool isAtRest() const;
    void deliverEvents();
    void advanceClock(float dt);
    void presentPictures();
    void showPicture(const VideoStream::Picture& picture);
    void layoutPicture();
    bool finished() const;
    void applySound();

    Source source_ = Source::None;
    std::string url_;
    std::string fileName_;
    std::string resolvedPath_;
    std::unique_ptr<VideoStream> stream_;

    bool keepAspectRatio_ = false;
    bool wantPlaying_ = false;     // not paused by the caller
    bool announcePlaying_ = false; // PLAYING is due with the next picture
    bool completed_ = false;
    bool onStage_ = false;         // between onEnter and onExit
    bool inNodeLifecycle_ = false; // the node's own pause/resume is running
    bool startedShowing_ = false;  // a picture of this start has shown
    bool shownSinceSeek_ = false;
    uint64_t addressGeneration_ = 0;
    double positionMs_ = 0;
    int64_t pendingStartMs_ = 0;
    int64_t durationMs_ = 0;
    int64_t pictureMs_ = -1;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;

    Texture2D* texture_ = nullptr;
    Sprite* picture_ = nullptr;
    ccVideoPlayerCallback eventCallback_;
    std::vector<EventType> events_;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
