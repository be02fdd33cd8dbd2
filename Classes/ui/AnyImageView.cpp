/*
 * Carries a picture address to the screen in steps, each started by the one before. loadImage
 * stores the address in requestUrl; update, once the view is visible, moves it to pendingUrl and
 * posts startRequest, which listens on the image cache. The finished file's path waits in
 * localPath for a later update, which hands it to the worker through queueDecode. The result comes
 * back to the UI thread, where the picture, the animation or the default image is shown. Posted
 * decode steps carry a plain view pointer and a shared alive flag, which must be tested on the UI
 * thread before the pointer is used.
 */
#include "ui/AnyImageView.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>

#include "2d/CCSpriteFrame.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"
#include "net/HttpSettings.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "ui/CacheGifData.h"
#include "ui/FocusManager.h"

using cocos2d::Director;

namespace {

const char* const kResizeQuery = "x-oss-process=image/resize,w_%d/format,webp";
const char* const kResizeMarker = "x-oss-process=image";

// Returned by reference, so setAnimationFactory replaces the factory for all views at once. An
// empty function may be stored: presentAnimation tests for it.
AnyImageView::AnimationFactory& animationFactory() {
    static AnyImageView::AnimationFactory factory = [](const std::string& path) -> cocos2d::Node* {
        return CacheGifData::create(path);
    };
    return factory;
}

// Decoded pictures travel between threads in this holder, so a step that
// never runs (the view or the director gone) still frees its picture.
using PictureHolder = std::shared_ptr<cocos2d::Image>;

PictureHolder decodeStill(const std::string& path) {
    // Image is reference counted, so the holder releases it instead of deleting it. The deleter
    // also runs for a null pointer when the allocation failed, hence its test.
    PictureHolder picture(new (std::nothrow) cocos2d::Image(), [](cocos2d::Image* image) {
        if (image) image->release();
    });
    if (!picture || !picture->initWithImageFile(path) || !picture->getData()) return nullptr;
    return picture;
}

void removeCacheFile(const std::string& path) {
    if (!AnyImageView::isInsideCacheFolders(path)) {
        LOG(WARNING) << "Picture outside the image cache kept: " << path;
        return;
    }
    // With an error code, remove reports a failure there instead of throwing; a file that is
    // already gone is no problem.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

void AnyImageView::setAnimationFactory(AnimationFactory factory) { animationFactory() = std::move(factory); }

AnyImageView* AnyImageView::create() { return create(true); }

AnyImageView* AnyImageView::create(bool withDefaultImage) {
    return createNode<AnyImageView>(withDefaultImage);
}

AnyImageView::AnyImageView(bool withDefaultImage)
    : withDefaultImage(withDefaultImage),
      alive(std::make_shared<std::atomic<bool>>(true)),
      listenerId(NetImageCache::newListenerId()) {}

AnyImageView::~AnyImageView() {
    // The listener goes first, since its callback carries a plain pointer to this view. The flag
    // then turns away decode steps that are still queued.
    if (listening) NetImageCache::getInstance()->removeListener(pendingUrl, listenerId);
    unschedule(retryKey());
    *alive = false;
}

std::string AnyImageView::retryKey() const {
    // The prefix takes 13 characters and an int at most 11, so the key fits with its terminator.
    char key[48];
    std::snprintf(key, sizeof(key), "AnyImageView_%d", listenerId);
    return key;
}

bool AnyImageView::init() {
    if (!cocos2d::ui::ImageView::init()) return false;
    if (withDefaultImage) loadTexture(kDefaultImage);
    watchForWork();
    return true;
}

void AnyImageView::onEnter() {
    cocos2d::ui::ImageView::onEnter();
    // onExit may have put an address back into requestUrl without scheduling anything, so the
    // check is made again here.
    watchForWork();
}

void AnyImageView::onExit() {
    if (listening) {
        withdrawRequest();
        // An address asked for since then is newer and wins over the interrupted one.
        if (requestUrl.empty()) requestUrl = pendingUrl;
    }
    cocos2d::ui::ImageView::onExit();
}

bool AnyImageView::isGifAddress(const std::string& address) {
    const size_t dot = address.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = address.substr(dot);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // outside ASCII can give.
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".gif";
}

std::string AnyImageView::resizedAddress(const std::string& address, bool isGif, bool withDefaultImage, float width) {
    if (isGif || !withDefaultImage || address.find(kResizeMarker) != std::string::npos) return address;
    bool onHost = false;
    for (const std::string& host : {HttpSettings::getPictureHost(), HttpSettings::getPartnerPictureHost()}) {
        // An empty host is skipped because find would match it in every address.
        if (!host.empty() && address.find(host) != std::string::npos) onHost = true;
    }
    if (!onHost) return address;
    char query[96];
    // The width is cut to a whole number: at 320.7 an address ending in a.png gains
    // "?x-oss-process=image/resize,w_320/format,webp".
    std::snprintf(query, sizeof(query), kResizeQuery, static_cast<int>(width));
    // An address with a query of its own takes ours as one more parameter.
    return address + (address.find('?') == std::string::npos ? "?" : "&") + query;
}

bool AnyImageView::isInsideCacheFolders(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves ".." and links even if the end of the path does not exist, so "ImageCache/../a.txt"
    // is compared as the file it really names.
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    const std::string writable = cocos2d::FileUtils::getInstance()->getWritablePath();
    for (const char* folder : {NetImageCache::kCacheFolder, NetImageCache::kTempFolder}) {
        fs::path root = fs::weakly_canonical(fs::path(writable) / folder, ec);
        if (ec) continue;
        // "ImageCache/" ends in an empty element that no file path has.
        if (root.filename().empty()) root = root.parent_path();
        // Compares whole path elements, so a folder "ImageCacheOld" does not pass for
        // "ImageCache". The root must be used up with something left over, which rules out the
        // folder itself.
        auto mismatch = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (mismatch.first == root.end() && mismatch.second != file.end()) return true;
    }
    return false;
}

// Only records the request; a second call before the next visible update replaces the first. An
// empty address changes nothing, so the earlier picture stays until clearImage. The resize width
// is read now, so the view's size should be set beforehand.
void AnyImageView::loadImage(const std::string& address, LoadCallback callback, bool cache) {
    if (address.empty()) return;
    isGif = isGifAddress(address);
    requestUrl = resizedAddress(address, isGif, withDefaultImage, getContentSize().width);
    useCache = cache;
    loadCallback = std::move(callback);
    watchForWork();
}

void AnyImageView::clearImage() {
    // Must come before pendingUrl is cleared, because the listener is removed under that address.
    withdrawRequest();
    unschedule(retryKey());
    requestUrl.clear();
    pendingUrl.clear();
    localPath.clear();
    loadCallback = nullptr;
    isGif = false;
    // Steps already posted for the old picture see their flag fall.
    *alive = false;
    // Later loads get a flag of their own. Old steps share the previous one, which stays false, so
    // a load right after the clear cannot revive them.
    alive = std::make_shared<std::atomic<bool>>(true);
    if (gifSprite) {
        gifSprite->removeFromParentAndCleanup(true);
        gifSprite = nullptr;
    }
    if (withDefaultImage) {
        loadTexture(kDefaultImage);
    } else {
        loadTexture(kTransparentFrame, TextureResType::PLIST);
    }
    watchForWork();
}

bool AnyImageView::hasWork() const {
    // The last case is a GIF view whose sprite was hidden by a still picture and has to be shown
    // again.
    return !requestUrl.empty() || !localPath.empty() || (isGif && gifSprite && !gifSprite->isVisible());
}

// The update runs only while there is something to start: a list of many
// rows of pictures costs a frame nothing once they are shown.
void AnyImageView::watchForWork() {
    if (!hasWork()) {
        unscheduleUpdate();
        return;
    }
    scheduleUpdate();
    // Not shown, it waits for its page to show it and lets a resting loop rest.
    getScheduler()->setUpdateIdleTest(this, [this] { return !FocusManager::isVisibleInTree(this); });
}

void AnyImageView::update(float) {
    if (!FocusManager::isVisibleInTree(this)) return;
    if (!requestUrl.empty()) {
        // Removes the listener of the old pendingUrl, so it has to run before that address is
        // overwritten.
        withdrawRequest();
        pendingUrl = requestUrl;
        requestUrl.clear();
        // The RefPtr keeps the view alive until the posted step has run.
        ui_thread::post([self = cocos2d::RefPtr<AnyImageView>(this)] { self->startRequest(); });
    }
    if (!localPath.empty()) {
        queueDecode(localPath);
        localPath.clear();
    } else if (isGif && gifSprite) {
        loadTexture(kTransparentFrame, TextureResType::PLIST);
        gifSprite->setVisible(true);
    }
    if (!hasWork()) unscheduleUpdate();
}

void AnyImageView::withdrawRequest() {
    if (!listening) return;
    listening = false;
    NetImageCache::getInstance()->removeListener(pendingUrl, listenerId);
    if (requestHeld) {
        requestHeld = false;
        // Not release: the request's reference may be the last one, and callers such as onExit go
        // on using the view afterwards.
        autorelease();
    }
}

void AnyImageView::startRequest() {
    // clearImage ran between the post and this step.
    if (pendingUrl.empty()) return;
    // Taken off the page between the frame that asked and this step: the
    // request waits for the view's return, as onExit leaves it, and nothing
    // holds the view meanwhile.
    if (!isRunning()) {
        if (requestUrl.empty()) requestUrl = pendingUrl;
        return;
    }
    // The reference and both flags are set before load, so the callback finds them in place
    // however soon it comes.
    retain();
    requestHeld = true;
    listening = true;
    const std::string url = pendingUrl;
    NetImageCache::getInstance()->load(
        url, listenerId, [this, url](int status, const std::string& path) {
            // A result for an address that has since been replaced is dropped.
            if (url != pendingUrl) return;
            onRequestDone(status, path);
        },
        [](int, int, float) {}, useCache);
}

void AnyImageView::onRequestDone(int status, const std::string& path) {
    // Cleared first, so a withdrawRequest made from within loadCallback returns at once and the
    // reference is dropped only below.
    listening = false;
    if (status != 0) {
        unschedule(retryKey());
        // The retry passes through loadImage again. An address that already carries the resize
        // query is recognised by its marker and gets no second one. loadCallback is called for
        // each failed try, not just the last.
        scheduleOnce([this](float) { loadImage(pendingUrl, loadCallback, useCache); }, kRetrySeconds, retryKey());
    } else {
        localPath = path;
        watchForWork();
    }
    if (loadCallback) loadCallback(status, path);
    if (requestHeld) {
        requestHeld = false;
        autorelease();
    }
}

void AnyImageView::queueDecode(const std::string& path) {
    // The worker gets copies of all it needs, since it must not read the view's members. The flag
    // is shared so that it can still be read when the view is gone.
    std::shared_ptr<std::atomic<bool>> flag = alive;
    const bool gif = isGif;
    const bool hadGif = gifSprite != nullptr;
    const bool temporary = path.find("ImageCacheTemp") != std::string::npos;
    AnyImageView* view = this;
    WorkThread::getInstance()->post([flag, view, path, gif, hadGif, temporary] {
        // This test only saves work. The view can go at any moment after it, so each UI step tests
        // again.
        if (!*flag) return;
        if (temporary && gif) {
            // The animation reads its frames from the file: it goes once the
            // sprite holds them, and goes as well when the view did.
            ui_thread::post([flag, view, path] {
                if (*flag) view->presentAnimation(path);
                removeCacheFile(path);
            });
            return;
        }
        if (temporary) {
            PictureHolder picture = decodeStill(path);
            // The pixels are in memory by now, so the file is no longer needed.
            removeCacheFile(path);
            ui_thread::post([flag, view, picture] {
                if (!*flag) return;
                if (picture) {
                    view->showPicture(picture.get());
                } else {
                    view->showDefault();
                }
            });
            return;
        }
        // Decodes a kept still picture just to learn whether it can be read; the pixels are
        // dropped and showFile loads by path. A file that fails is deleted so that it is not left
        // in the cache.
        if (!hadGif && !gif && !decodeStill(path)) {
            ui_thread::post([flag, view, path] {
                if (!*flag) return;
                view->showDefault();
                removeCacheFile(path);
            });
            return;
        }
        ui_thread::post([flag, view, path, gif] {
            if (*flag) view->showFile(path, gif);
        });
    });
}

void AnyImageView::showDefault() {
    if (withDefaultImage) loadTexture(kDefaultImage);
}

void AnyImageView::showFile(const std::string& path, bool gif) {
    if (gif) {
        presentAnimation(path);
        return;
    }
    // A view of its own size shows a large picture from a copy at that size
    // (in the design's pixels, times the scale it is drawn at, if larger).
    cocos2d::Texture2D* shown = nullptr;
    if (!isIgnoreContentAdaptWithSize()) {
        const cocos2d::Mat4 toWorld = getNodeToWorldTransform();
        // The length of the matrix column is the scale, whatever the rotation. A 200 x 100 view
        // drawn at 1.5 asks for 300 x 150; drawn at 0.5 it still asks for 200 x 100.
        const float scaleX = std::max(1.0f, std::hypot(toWorld.m[0], toWorld.m[1]));
        const float scaleY = std::max(1.0f, std::hypot(toWorld.m[4], toWorld.m[5]));
        const cocos2d::Size size = getContentSize();
        shown = cocos2d::TextureCache::getInstance()->addImageShownAt(
            path, static_cast<int>(std::ceil(size.width * scaleX)), static_cast<int>(std::ceil(size.height * scaleY)));
    }
    if (shown) {
        loadTexture(shown, path);
    } else {
        loadTexture(path);
    }
    // Hidden, not removed: update can show it again for a GIF request.
    if (gifSprite) gifSprite->setVisible(false);
    watchForWork();
}

// Builds the texture straight from the decoded picture, because the temporary file has been
// deleted and cannot be loaded by path.
void AnyImageView::showPicture(cocos2d::Image* picture) {
    auto* texture = new (std::nothrow) cocos2d::Texture2D();
    if (!texture) return;
    if (texture->initWithImage(picture)) {
        if (auto* frame = cocos2d::SpriteFrame::createWithTexture(texture, cocos2d::Rect())) loadTexture(frame);
    }
    // Drops the reference from new; the sprite frame holds its own on the texture.
    texture->release();
    if (gifSprite) gifSprite->setVisible(false);
    watchForWork();
}

void AnyImageView::presentAnimation(const std::string& path) {
    if (gifSprite) {
        gifSprite->removeFromParentAndCleanup(true);
        gifSprite = nullptr;
    }
    // Clears the still picture, which would otherwise show behind the animation.
    loadTexture(kTransparentFrame, TextureResType::PLIST);
    auto* sprite = animationFactory() ? animationFactory()(path) : nullptr;
    if (!sprite) return;
    gifSprite = sprite;
    const cocos2d::Size size = getContentSize();
    sprite->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    sprite->setPosition(cocos2d::Vec2(size.width / 2, size.height / 2));
    addChild(sprite);
    const cocos2d::Size own = sprite->getContentSize();
    // Avoids a division by zero. The sprite fills the view in both directions without keeping its
    // proportions: 100 x 50 in a 200 x 200 view is scaled by 2 and 4.
    if (own.width > 0 && own.height > 0) {
        sprite->setScaleX(size.width / own.width);
        sprite->setScaleY(size.height / own.height);
    }
}
