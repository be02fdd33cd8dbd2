#pragma once

#include "2d/CCSprite.h"
#include "tarnix/decoder/MediaTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace cocos2d {
class Texture2D;
}

// The picture of a streamed game: a sprite whose texture shows the newest
// decoded frame. The decoder's thread copies each frame into a back buffer
// (under the mutex) and asks the main loop for a frame; the next update on
// the UI thread trades that buffer for the texture's pixels, so a picture
// costs one copy and one upload, and pictures that come between two engine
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

    int getStreamWidth() const { return width; }
    int getStreamHeight() const { return height; }
    // Frames copied in, and frames dropped for their size or kind.
    uint64_t getFramesRendered() const;
    uint64_t getFramesRefused() const;

private:
    const int width;
    const int height;
    mutable std::mutex mutex;
    std::vector<unsigned char> back; // the newest frame, width x height x 4 bytes
    bool newFrame = false;
    uint64_t rendered = 0;
    uint64_t refused = 0;
    cocos2d::Texture2D* texture = nullptr;
};
