#include "renderer/CCTexture2D.h"

#include "renderer/CCImage.h"

#include <cstring>

namespace cocos2d {

namespace {

int bytesPerPixel(Texture2D::PixelFormat format) {
    switch (format) {
    case Texture2D::PixelFormat::RGBA8888:
    case Texture2D::PixelFormat::BGRA8888:
    case Texture2D::PixelFormat::AUTO:
        return 4;
    case Texture2D::PixelFormat::RGB888:
        return 3;
    case Texture2D::PixelFormat::AI88:
        return 2;
    case Texture2D::PixelFormat::A8:
    case Texture2D::PixelFormat::I8:
        return 1;
    default:
        return 0;
    }
}

} // namespace

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image* image) {
    return initWithImage(image, PixelFormat::RGBA8888);
}

bool Texture2D::initWithImage(Image* image, PixelFormat /*format*/) {
    if (!image || !image->getData()) {
        return false;
    }
    bool ok = initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                           image->getHeight(),
                           Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
    hasAlpha_ = image->hasAlpha();
    return ok;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& contentSize) {
    const int bpp = bytesPerPixel(pixelFormat);
    if (!data || bpp == 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    const size_t count = static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh);
    if (dataLen < 0 || static_cast<size_t>(dataLen) < count * static_cast<size_t>(bpp)) {
        return false;
    }
    const auto* in = static_cast<const unsigned char*>(data);
    pixels_.resize(count * 4);
    unsigned char* out = pixels_.data();
    switch (pixelFormat) {
    case PixelFormat::RGBA8888:
    case PixelFormat::AUTO:
        std::memcpy(out, in, count * 4);
        break;
    case PixelFormat::BGRA8888:
        for (size_t i = 0; i < count; ++i) {
            out[i * 4 + 0] = in[i * 4 + 2];
            out[i * 4 + 1] = in[i * 4 + 1];
            out[i * 4 + 2] = in[i * 4 + 0];
            out[i * 4 + 3] = in[i * 4 + 3];
        }
        break;
    case PixelFormat::RGB888:
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(out + i * 4, in + i * 3, 3);
            out[i * 4 + 3] = 0xFF;
        }
        break;
    case PixelFormat::AI88:
        for (size_t i = 0; i < count; ++i) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = in[i * 2];
            out[i * 4 + 3] = in[i * 2 + 1];
        }
        break;
    case PixelFormat::A8:
        for (size_t i = 0; i < count; ++i) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = 0xFF;
            out[i * 4 + 3] = in[i];
        }
        break;
    case PixelFormat::I8:
        for (size_t i = 0; i < count; ++i) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = in[i];
            out[i * 4 + 3] = 0xFF;
        }
        break;
    default:
        return false;
    }
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = contentSize;
    hasAlpha_ = pixelFormat != PixelFormat::RGB888 && pixelFormat != PixelFormat::I8;
    ++generation_;
    return true;
}

bool Texture2D::swapPixels(std::vector<unsigned char>& pixels) {
    if (pixels_.empty() || pixels.size() != pixels_.size()) {
        return false;
    }
    pixels_.swap(pixels);
    ++generation_;
    return true;
}

uint32_t Texture2D::getPixelRGBA(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_) {
        return 0;
    }
    const unsigned char* p = pixels_.data() + (static_cast<size_t>(y) * pixelsWide_ + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::string Texture2D::getDescription() const {
    return "<Texture2D | " + std::to_string(pixelsWide_) + " x " + std::to_string(pixelsHigh_) + ">";
}

} // namespace cocos2d
