#include "ui/CacheGifData.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/GIFMovieData.h"

#include "2d/CCSpriteFrame.h"
#include "base/CCScheduler.h"
#include "2d/CCSpriteFrameCache.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

#include <algorithm>
#include <new>

using cocos2d::SpriteFrameCache;
using cocos2d::TextureCache;

GifSprieFrame::GifSprieFrame(int frameDelay, int frameIndex, cocos2d::SpriteFrame* frame)
    : delay(frameDelay), index(frameIndex), spriteFrame(frame) {
    if (spriteFrame) {
        spriteFrame->retain();
    }
}

GifSprieFrame::~GifSprieFrame() {
    if (spriteFrame) {
        spriteFrame->release();
    }
}

cocos2d::Texture2D* GifBase::createFrameTexture(const Bitmap& bitmap, int index, bool reuse) {
    if (!bitmap.isValid() || index < 0) {
        return nullptr;
    }
    auto* cache = TextureCache::getInstance();
    const std::string name = frameName(index);
    if (reuse) {
        if (cocos2d::Texture2D* texture = cache->getTextureForKey(name)) {
            return texture;
        }
    }
    auto* image = new (std::nothrow) cocos2d::Image();
    if (!image) {
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(bitmap.pixels.data());
    cocos2d::Texture2D* texture = nullptr;
    if (image->initWithRawData(bytes, static_cast<ssize_t>(bitmap.pixels.size() * 4), bitmap.width, bitmap.height, 8,
                               false)) {
        cache->removeTextureForKey(name);
        texture = cache->addImage(image, name);
    }
    image->release();
    return texture;
}

cocos2d::SpriteFrame* GifBase::createFrameSpriteFrame(const Bitmap& bitmap, int index) {
    auto* frames = SpriteFrameCache::getInstance();
    const std::string name = frameName(index);
    if (cocos2d::SpriteFrame* frame = frames->getSpriteFrameByName(name)) {
        return frame;
    }
    cocos2d::Texture2D* texture = createFrameTexture(bitmap, index, true);
    if (!texture) {
        return nullptr;
    }
    cocos2d::SpriteFrame* frame =
        cocos2d::SpriteFrame::createWithTexture(texture, cocos2d::Rect(cocos2d::Vec2::ZERO, texture->getContentSize()));
    if (frame) {
        frames->addSpriteFrame(frame, name);
    }
    return frame;
}

CacheGifData* CacheGifData::create(const std::string& path) {
    return createNodeWith<CacheGifData>([&](CacheGifData* node) { return node->initWithPath(path); });
}

std::string CacheGifData::frameName(int index) const { return Utils::format("%s_%d", fullPath.c_str(), index); }

bool CacheGifData::initWithPath(const std::string& path) {
    if (path.size() <= 3) {
        return false;
    }
    fullPath = cocos2d::FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return false;
    }
    auto movie = std::make_unique<GIFMovieData>();
    if (!movie->openFromPath(fullPath)) {
        return false;
    }
    for (int i = 0; i < movie->getFrameCount(); ++i) {
        if (!movie->composeFrame(i)) {
            continue;
        }
        const Bitmap& canvas = movie->getCanvas();
        bool held = false;
        for (const auto& frame : frames) {
            held = held || frame->getIndex() == i;
        }
        if (!canvas.isValid() || held) {
            continue;
        }
        if (cocos2d::SpriteFrame* spriteFrame = createFrameSpriteFrame(canvas, i)) {
            const int delay = movie->getFrameDelay(i);
            frames.push_back(std::make_unique<GifSprieFrame>(delay, i, spriteFrame));
            duration += static_cast<unsigned>(delay);
        }
    }
    if (!frames.empty()) {
        valid = initWithSpriteFrame(frames.front()->getSpriteFrame());
        if (valid) {
            currentIndex = frames.front()->getIndex();
        }
    }
    return valid;
}

CacheGifData::~CacheGifData() {
    auto* spriteFrames = SpriteFrameCache::getInstance();
    auto* textures = TextureCache::getInstance();
    for (auto& frame : frames) {
        cocos2d::SpriteFrame* spriteFrame = frame->getSpriteFrame();
        if (spriteFrame) {
            const std::string name = frameName(frame->getIndex());
            const bool cached = spriteFrames->getSpriteFrameByName(name) == spriteFrame;
            // This frame record, the cache entry and, while shown, this sprite
            // hold it; any further reference is another sprite of the file.
            const unsigned own = 1 + (cached ? 1 : 0) + (isFrameDisplayed(spriteFrame) ? 1 : 0);
            if (spriteFrame->getReferenceCount() <= own) {
                spriteFrames->removeSpriteFrameByName(name);
                textures->removeTextureForKey(name);
            }
        }
        frame.reset();
    }
}

namespace {
const char* const kNextFrameKey = "CacheGifData.nextFrame";
} // namespace

void CacheGifData::onEnter() {
    Sprite::onEnter();
    if (valid && frames.size() >= 2) {
        scheduleUpdate();
        // Between two frames of the file there is nothing to draw: the
        // update counts the time of any tick, and a timer brings the tick
        // at which the next frame is due.
        getScheduler()->setUpdateIdleTest(this, [] { return true; });
        advance(0);
        wakeForNextFrame();
    }
}

void CacheGifData::onExit() {
    Sprite::onExit();
    unscheduleUpdate();
    unschedule(kNextFrameKey);
}

void CacheGifData::update(float dt) {
    // A stall does not skip ahead; a wait for a frame's own long delay is
    // no stall.
    if (dt > 1.0f && dt * 1000 > static_cast<float>(untilNextFrame + kNextFrameSlackMs)) {
        wakeForNextFrame();
        return;
    }
    // The part of a millisecond a tick leaves goes to the next, so a rest
    // that ends on a frame's end turns that frame.
    const float ms = dt * 1000 + msCarry;
    const auto whole = static_cast<unsigned>(ms + 1e-3f);
    msCarry = std::max(0.0f, ms - static_cast<float>(whole));
    advance(whole);
}

void CacheGifData::advance(unsigned ms) {
    clock += ms;
    if (clock > duration) {
        clock -= duration;
    }
    unsigned sum = 0;
    for (const auto& frame : frames) {
        sum += static_cast<unsigned>(frame->getDelay());
        if (sum >= clock) {
            untilNextFrame = sum - clock;
            if (frame->getIndex() != currentIndex) {
                setSpriteFrame(frame->getSpriteFrame());
                currentIndex = frame->getIndex();
                wakeForNextFrame();
            }
            return;
        }
    }
}

void CacheGifData::wakeForNextFrame() {
    if (!isRunning() || !getScheduler()->isUpdateScheduled(this)) return;
    // The frame turns once the clock has passed its end by a millisecond.
    const float seconds = static_cast<float>(untilNextFrame + 1) / 1000.0f;
    // Rounding may leave the clock on the frame's very end at that tick:
    // the timer then asks again for what is left.
    scheduleOnce([this](float) { wakeForNextFrame(); }, seconds, kNextFrameKey);
}
