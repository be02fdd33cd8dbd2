#pragma once

#include "2d/CCSprite.h"
#include "tarnix/decoder/MediaTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct AVFrame;
namespace cocos2d {
class Texture2D;
}

// The picture of a streamed game: a sprite whose texture shows the newest
// decoded frame, and asks the main loop for a frame with each. Where the GL
// context draws planes, the decoder's own picture comes (Planes): the
// decoder's thread only takes over its references (under the mutex), the
// next update hands it to the texture, whose planes the renderer uploads
// once and converts on the GPU; the picture goes back to the decoder when
// the next one takes its place, and no copy of it is made on the CPU. Elsewhere (headless, or a context that
// cannot) the decoder converts to RGBA, the frame is copied into a back
// buffer and the update trades that buffer for the texture's pixels: one
// copy and one upload. Either way pictures that come between two engine
// frames overwrite each other (only the newest is shown).
class TarnixVideoPlayer : public cocos2d::Sprite, public Tarnix::I_VideoRender {
public:
    // Autoreleased; null when the size is not positive or init fails.
    static TarnixVideoPlayer* create(int width, int height);
    // A player held by a shared owner that keeps the node alive and lets it
    // go on the UI thread, whichever thread drops the owner (UI thread).
    static std::shared_ptr<Tarnix::I_VideoRender> createShared(int width, int height);

    TarnixVideoPlayer(int width, int height);
    ~TarnixVideoPlayer() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // Decoder thread. Frames of another size or kind are dropped: the player
    // of a new size comes with the resolution change.
    void render(const Tarnix::Video_DATA_OUT* frame) override;

    // The kind of picture the decoders of this player's kind should give:
    // Planes where the GL context draws them, else RGBA (the reason is
    // logged once).
    static Tarnix::OutVideoType pictureKind();

    int getStreamWidth() const { return width; }
    int getStreamHeight() const { return height; }
    // Frames copied in, and frames dropped for their size or kind.
    uint64_t getFramesRendered() const;
    uint64_t getFramesRefused() const;

private:
    void restUntilAPicture();
    void renderPixels(const Tarnix::Video_DATA_OUT* frame);
    std::size_t pictureBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

    const int width;
    const int height;
    mutable std::mutex mutex;
    std::vector<unsigned char> back; // the newest frame, width x height x 4 bytes (from the first one on)
    AVFrame* planes = nullptr;       // the newest picture as planes, when it came so
    bool newFrame = false;
    bool newPlanes = false;
    uint64_t rendered = 0;
    uint64_t refused = 0;
    cocos2d::Texture2D* texture = nullptr;
};
