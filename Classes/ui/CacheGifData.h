#pragma once

#include <memory>
#include <string>
#include <vector>

#include "2d/CCSprite.h"

class Bitmap;

namespace cocos2d {
class SpriteFrame;
class Texture2D;
} // namespace cocos2d

// One playable frame of an animated sprite.
class GifSprieFrame {
public:
    GifSprieFrame(int delay, int index, cocos2d::SpriteFrame* frame);
    virtual ~GifSprieFrame();
    GifSprieFrame(const GifSprieFrame&) = delete;
    GifSprieFrame& operator=(const GifSprieFrame&) = delete;

    int getDelay() const { return delay; }
    int getIndex() const { return index; }
    cocos2d::SpriteFrame* getSpriteFrame() const { return spriteFrame; }

private:
    int delay;                         // ms, at least 50
    int index;                         // frame number in the file
    cocos2d::SpriteFrame* spriteFrame; // retained
};

// Base of the GIF sprites.
class GifBase : public cocos2d::Sprite {
public:
    virtual void advance(unsigned ms) = 0;
    virtual cocos2d::Texture2D* createFrameTexture(const Bitmap& bitmap, int index, bool reuse);
    virtual std::string frameName(int index) const = 0;
    virtual bool initWithPath(const std::string& path) = 0;
    virtual cocos2d::SpriteFrame* createFrameSpriteFrame(const Bitmap& bitmap, int index);
};

// An animated GIF as a sprite: every frame is composed once into a texture
// and a sprite frame of the engine's caches (keyed "<full path>_<index>", so
// sprites of the same file share them), then playback only switches frames.
class CacheGifData : public GifBase {
public:
    static CacheGifData* create(const std::string& path);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void advance(unsigned ms) override;
    std::string frameName(int index) const override;
    bool initWithPath(const std::string& path) override;

    bool isValid() const { return valid; }
    unsigned getDuration() const { return duration; }
    int getCurrentIndex() const { return currentIndex; }
    size_t getFrameCount() const { return frames.size(); }
    const GifSprieFrame* getFrame(size_t i) const { return frames.at(i).get(); }

protected:
    friend struct CreateNodeAccess;
    CacheGifData() = default;
    ~CacheGifData() override;

private:
    // A tick longer than a second beyond the shown frame's end is a stall.
    static constexpr unsigned kNextFrameSlackMs = 1000;
    // Has the scheduler bring a tick when the shown frame ends.
    void wakeForNextFrame();

    std::string fullPath;
    bool valid = false;
    // Milliseconds of the shown frame left on the clock.
    unsigned untilNextFrame = 0;
    float msCarry = 0;
    unsigned duration = 0;
    unsigned clock = 0;
    int currentIndex = -1;
    std::vector<std::unique_ptr<GifSprieFrame>> frames;
};
