/*
 * Starts an off-screen picture as a texture of blank pixels and gives it a GL framebuffer only
 * once begin, clear, newImage or draw needs one and a GL renderer is current. began_ records that
 * the caller is between begin and end, pushed_ that a target was really pushed, so the same calls
 * work without GL. Clearing records its colour in clearRGBA_, which fills a newly made framebuffer
 * and stands for the whole picture when there is none.
 */
#include "renderer/CCRenderTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

#include "2d/CCSprite.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCGLRenderer.h"
#include "renderer/CCImage.h"

namespace cocos2d {

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // Runs while texture_ is still held, since it also resets the texture's backend handle.
    releaseFramebuffer();
    CC_SAFE_RELEASE(sprite_);
    CC_SAFE_RELEASE(texture_);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     unsigned int depthStencilFormat) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    (void)format;
    (void)depthStencilFormat;
    // Neither format argument has an effect: pixels are RGBA8888, with 24-bit depth and 8-bit
    // stencil. The 16384 limit keeps the blank picture below within 1 GiB (16384 x 16384 x 4
    // bytes).
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !Node::init()) return false;
    width_ = width;
    height_ = height;
    std::vector<unsigned char> blank(static_cast<size_t>(width) * height * 4, 0);
    texture_ = new Texture2D();
    texture_->initWithData(blank.data(), static_cast<ssize_t>(blank.size()), Texture2D::PixelFormat::RGBA8888, width,
                           height, Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    // Balanced by the release in the destructor; create's sprite would otherwise go with the
    // autorelease pool.
    sprite_->retain();
    // The framebuffer's first row is its bottom one.
    sprite_->setFlippedY(true);
    sprite_->setAnchorPoint(Vec2::ZERO);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

bool RenderTexture::ensureFramebuffer() {
    if (framebuffer_) return true;
    if (!GLRenderer::current()) return false;
    // This can run in the middle of the renderer's drawing (draw calls it), so the framebuffer and
    // texture bindings are put back before returning.
    GLint previousFramebuffer = 0, previousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // New texture storage has undefined content, so it starts with the last colour given to
        // clear, transparent black by default.
        glClearColor(clearRGBA_[0] / 255.0f, clearRGBA_[1] / 255.0f, clearRGBA_[2] / 255.0f, clearRGBA_[3] / 255.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    if (!complete) {
        releaseFramebuffer();
        return false;
    }
    texture_->setBackendHandle(colour_, texture_->getGeneration());
    return true;
}

// Without a current context the names are only forgotten. GL ignores a name of 0, so a partly
// built set can be deleted too. Other references can keep the texture alive, so its handle is
// reset rather than left naming a deleted GL texture.
void RenderTexture::releaseFramebuffer() {
    if (!framebuffer_ && !colour_ && !depthStencil_) return;
    if (GLRenderer::current()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depthStencil_);
        glDeleteTextures(1, &colour_);
    }
    framebuffer_ = colour_ = depthStencil_ = 0;
    if (texture_) texture_->setBackendHandle(0, 0);
}

void RenderTexture::pushTarget(GLRenderer* renderer) {
    renderer->pushTarget(framebuffer_, width_, height_, Size(static_cast<float>(width_), static_cast<float>(height_)));
}

// Runs work with the picture as the target: inside begin/end it already is.
void RenderTexture::withTarget(GLRenderer* renderer, const std::function<void()>& work) {
    // Tests pushed_, not began_: if begin found no framebuffer but one exists by now, the target
    // still has to be pushed for this call.
    if (pushed_) {
        work();
        return;
    }
    pushTarget(renderer);
    work();
    renderer->popTarget();
}

void RenderTexture::begin() {
    if (began_) return;
    // Set even when no target can be pushed, so isDrawing and the guard in visit behave the same
    // without GL.
    began_ = true;
    GLRenderer* renderer = GLRenderer::current();
    if (renderer && ensureFramebuffer()) {
        pushTarget(renderer);
        pushed_ = true;
    }
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!began_) return;
    began_ = false;
    if (pushed_) {
        if (GLRenderer* renderer = GLRenderer::current()) renderer->popTarget();
        pushed_ = false;
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Clamps, then rounds: 0.5 gives 127.5 and so 128, 1.7 gives 255, and fmax turns a NaN into 0.
    // The bytes are stored before ensureFramebuffer, which may fill a new framebuffer with them.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
    clearRGBA_[0] = byte(r);
    clearRGBA_[1] = byte(g);
    clearRGBA_[2] = byte(b);
    clearRGBA_[3] = byte(a);
    GLRenderer* renderer = GLRenderer::current();
    if (!renderer || !ensureFramebuffer()) return;
    withTarget(renderer, [&] { renderer->clearTarget(Color4F(r, g, b, a), true); });
}

Image* RenderTexture::newImage(bool flipImage) {
    std::vector<unsigned char> pixels;
    GLRenderer* renderer = GLRenderer::current();
    if (renderer && ensureFramebuffer()) {
        withTarget(renderer, [&] { pixels = renderer->readPixels(0, 0, width_, height_); });
        // Reverses the row order in place from the outside in: of 5 rows, 0 and 4, then 1 and 3
        // change places, and row 2 stays.
        if (!flipImage) {
            const size_t row = static_cast<size_t>(width_) * 4;
            for (int i = 0; i < height_ / 2; ++i) {
                std::swap_ranges(pixels.begin() + i * row, pixels.begin() + (i + 1) * row,
                                 pixels.begin() + (height_ - 1 - i) * row);
            }
        }
    } else {
        pixels.resize(static_cast<size_t>(width_) * height_ * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            std::copy(clearRGBA_, clearRGBA_ + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (pixels.empty()) return nullptr;
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width_, height_, 8, false)) {
        delete image;
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA) {
    if (filename.empty()) return false;
    Image* image = newImage(true);
    if (!image) return false;
    std::string path = filename[0] == '/' ? filename : FileUtils::getInstance()->getWritablePath() + filename;
    // The two flags have opposite senses: isRGBA keeps the alpha channel, the image's isToRGB
    // drops it.
    bool ok = image->saveToFile(path, !isRGBA);
    image->release();
    return ok;
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (began_) return; // never draws itself into itself
    Node::visit(renderer, parentTransform, parentFlags);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    // Makes the framebuffer for a picture that was cleared or begun before a context was current,
    // so the sprite can show the recorded colour.
    if (renderer->isDrawing()) ensureFramebuffer();
    sprite_->visit(renderer, transform, flags);
}

} // namespace cocos2d
