#pragma once

#include <functional>
#include <string>

#include "2d/CCNode.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

class GLRenderer;
class Image;
class Sprite;

// An off-screen picture the program draws nodes into: begin(), visit()
// the nodes, end(); newImage() reads the pixels back. In the window it is
// an OpenGL framebuffer object with a colour texture and a depth-stencil
// buffer (clipping nodes work inside it); headless nothing is drawn and the
// picture holds only what clear() and beginWithClear() filled it with.
// Shown in the scene it draws its sprite, the picture itself.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 unsigned int depthStencilFormat = 0);

    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                unsigned int depthStencilFormat = 0);

    // Nodes visited between begin and end draw into the picture; the world's
    // (0, 0)..(width, height) covers it, so place them in those coordinates.
    virtual void begin();
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void end();
    virtual void clear(float r, float g, float b, float a);

    // The picture, top row first; the caller owns it (release or delete).
    // Null when nothing could be read.
    Image* newImage(bool flipImage = true);
    // PNG (or JPEG for ".jpg"), written in the writable folder unless the
    // name is an absolute path.
    bool saveToFile(const std::string& filename, bool isRGBA = true);

    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool isDrawing() const { return began_; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    RenderTexture();
    ~RenderTexture() override;

private:
    bool ensureFramebuffer();
    void pushTarget(GLRenderer* renderer);
    void withTarget(GLRenderer* renderer, const std::function<void()>& work);
    void releaseFramebuffer();

    int width_ = 0, height_ = 0;
    unsigned int framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
    bool began_ = false;
    bool pushed_ = false;
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    // Headless stand-in for the pixels: the last clear colour.
    unsigned char clearRGBA_[4] = {0, 0, 0, 0};
};

} // namespace cocos2d
