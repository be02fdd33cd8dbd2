#include "game/TarnixVideoPlayer.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "platform/CCApplication.h"
#include "renderer/CCTexture2D.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <glog/logging.h>

#include <cstring>
#include <mutex>
#include <new>
#include <thread>

TarnixVideoPlayer* TarnixVideoPlayer::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    return createNode<TarnixVideoPlayer>(width, height);
}

std::shared_ptr<Tarnix::I_VideoRender> TarnixVideoPlayer::createShared(int width, int height) {
    TarnixVideoPlayer* player = create(width, height);
    if (!player) return nullptr;
    player->retain();
    // The engine's reference count is the UI thread's; a last owner on
    // another thread hands the release over to it.
    return std::shared_ptr<Tarnix::I_VideoRender>(
        player, [uiThread = std::this_thread::get_id()](Tarnix::I_VideoRender* render) {
            auto* node = static_cast<TarnixVideoPlayer*>(render);
            if (std::this_thread::get_id() == uiThread) {
                node->release();
            } else {
                ui_thread::post([node] { node->release(); });
            }
        });
}

Tarnix::OutVideoType TarnixVideoPlayer::pictureKind() {
    if (cocos2d::Texture2D::arePlanesDrawn()) return Tarnix::OutVideoType_Planes;
    static std::once_flag logged;
    std::call_once(logged, [] {
        LOG(WARNING) << "TarnixVideoPlayer pictures converted to RGBA on the CPU: "
                     << cocos2d::Texture2D::planesUnsupportedReason();
    });
    return Tarnix::OutVideoType_RGBA;
}

TarnixVideoPlayer::TarnixVideoPlayer(int width, int height)
    : width(width), height(height), planes(av_frame_alloc()) {}

TarnixVideoPlayer::~TarnixVideoPlayer() {
    av_frame_free(&planes);
    if (texture) texture->release();
}

bool TarnixVideoPlayer::init() {
    if (!Sprite::init()) return false;
    texture = new (std::nothrow) cocos2d::Texture2D();
    if (!texture) return false;
    // Transparent black until the first frame. The back buffer comes with
    // the first picture converted on the CPU: a stream drawn from the
    // decoder's planes never needs it.
    const cocos2d::Size size(static_cast<float>(width), static_cast<float>(height));
    const std::vector<unsigned char> black(pictureBytes(), 0);
    if (!texture->initWithData(black.data(), static_cast<ssize_t>(black.size()), cocos2d::Texture2D::PixelFormat::RGBA8888,
                               width, height, size)) {
        return false;
    }
    setTexture(texture);
    setTextureRect(cocos2d::Rect(cocos2d::Vec2::ZERO, size));
    scheduleUpdate();
    restUntilAPicture();
    return true;
}

void TarnixVideoPlayer::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
    restUntilAPicture();
}

void TarnixVideoPlayer::restUntilAPicture() {
    // A picture handed over asks for a frame, which ends a rest.
    getScheduler()->setUpdateIdleTest(this, [this] {
        std::lock_guard<std::mutex> lock(mutex);
        return !newPlanes && !newFrame;
    });
}

void TarnixVideoPlayer::update(float /*dt*/) {
    std::lock_guard<std::mutex> lock(mutex);
    if (newPlanes) {
        // The texture takes the picture over; the renderer hands it back.
        texture->takeVideoFrame(planes);
        newPlanes = false;
        return;
    }
    if (!newFrame) return;
    if (texture->isPlanar()) {
        // Back from planes to pixels: the texture takes the buffer's size again.
        texture->initWithData(back.data(), static_cast<ssize_t>(back.size()), cocos2d::Texture2D::PixelFormat::RGBA8888,
                              width, height, cocos2d::Size(static_cast<float>(width), static_cast<float>(height)));
    } else {
        // The texture gets the new frame; the back buffer the old one to fill next.
        texture->swapPixels(back);
    }
    newFrame = false;
}

void TarnixVideoPlayer::render(const Tarnix::Video_DATA_OUT* frame) {
    if (frame && frame->type == Tarnix::OutVideoType_Planes) {
        auto* picture = static_cast<AVFrame*>(frame->frame);
        std::lock_guard<std::mutex> lock(mutex);
        if (!picture || !planes || picture->width != width || picture->height != height) {
            ++refused;
            return;
        }
        // The decoder's references, not its pixels: the one it gave before
        // and nobody showed goes back first.
        av_frame_unref(planes);
        av_frame_move_ref(planes, picture);
        newPlanes = true;
        newFrame = false;
        ++rendered;
    } else {
        renderPixels(frame);
        return;
    }
    cocos2d::Application::requestFrame();
}

void TarnixVideoPlayer::renderPixels(const Tarnix::Video_DATA_OUT* frame) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (!frame || !frame->pData || frame->type != Tarnix::OutVideoType_RGBA || frame->width != width ||
        frame->height != height || frame->nLineSize < static_cast<int>(row) ||
        static_cast<std::size_t>(frame->nDataLen) <
            static_cast<std::size_t>(frame->nLineSize) * static_cast<std::size_t>(height - 1) + row) {
        std::lock_guard<std::mutex> lock(mutex);
        ++refused;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (back.size() != pictureBytes()) back.assign(pictureBytes(), 0);
        if (static_cast<std::size_t>(frame->nLineSize) == row) {
            std::memcpy(back.data(), frame->pData, back.size());
        } else {
            for (int y = 0; y < height; ++y) {
                std::memcpy(back.data() + static_cast<std::size_t>(y) * row,
                            frame->pData + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame->nLineSize), row);
            }
        }
        newFrame = true;
        newPlanes = false;
        ++rendered;
    }
    // Shown with the next draw, not at the next tick.
    cocos2d::Application::requestFrame();
}

uint64_t TarnixVideoPlayer::getFramesRendered() const {
    std::lock_guard<std::mutex> lock(mutex);
    return rendered;
}

uint64_t TarnixVideoPlayer::getFramesRefused() const {
    std::lock_guard<std::mutex> lock(mutex);
    return refused;
}
