#pragma once

#include "base/CCRef.h"
#include "math/CCGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {

class Image;

// A picture ready for drawing. Headless it holds its RGBA8888 pixels in CPU
// memory; a renderer uploads them and re-uploads whenever getGeneration()
// moves on (the video picture is re-initialised every frame).
class Texture2D : public Ref {
public:
    enum class PixelFormat { AUTO, RGBA8888, RGB888, BGRA8888, A8, I8, AI88, DEFAULT = RGBA8888, NONE = -1 };

    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // data holds pixelsWide x pixelsHigh pixels of pixelFormat; they are
    // converted and kept as RGBA8888. False when data is shorter than that.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                      int pixelsHigh, const Size& contentSize);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    const Size& getContentSize() const { return contentSize_; }
    Size getContentSizeInPixels() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    bool hasPremultipliedAlpha() const { return false; }
    bool hasAlpha() const { return hasAlpha_; }

    const std::vector<unsigned char>& getPixels() const { return pixels_; }
    // Exchanges the pixels with a buffer of exactly the same size, without a
    // copy, and moves the generation on (the video picture hands over its
    // newest frame this way and gets the old one back to fill next). False,
    // and nothing changes, when the sizes differ or the texture is empty.
    bool swapPixels(std::vector<unsigned char>& pixels);
    // RGBA of one pixel, (0, 0) the top-left; zero outside the picture.
    uint32_t getPixelRGBA(int x, int y) const;
    uint64_t getGeneration() const { return generation_; }

    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    // Hooks a renderer uses to keep its GPU object beside this texture.
    void setBackendHandle(uintptr_t handle, uint64_t uploadedGeneration) { backend_ = handle; uploaded_ = uploadedGeneration; }
    uintptr_t getBackendHandle() const { return backend_; }
    uint64_t getUploadedGeneration() const { return uploaded_; }

    std::string getDescription() const;

private:
    std::vector<unsigned char> pixels_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    bool hasAlpha_ = true;
    bool antiAlias_ = true;
    uint64_t generation_ = 0;
    uintptr_t backend_ = 0;
    uint64_t uploaded_ = 0;
};

} // namespace cocos2d
