/*
 * Turns text into a QR picture and hands that picture to the engine's caches. render validates the
 * options, lets libqrencode build the module grid and enlarges it into RGBA pixels; toPng packs
 * such a picture into a 1-bit PNG held in memory. publish and publishPng each decode into a
 * cocos2d Image and share publishImage, which swaps the texture and the sprite frame under one
 * key. Failures travel as an empty picture, an empty byte vector or a null frame, and the next
 * stage accepts the empty ones and returns its own empty result.
 */
#include "ui/QrCodeImage.h"

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

#include <png.h>
#include <qrencode.h>

#include <memory>

namespace {

constexpr int kMaxVersion = 40;
constexpr int kMaxModulePixels = 64;
constexpr int kMaxMarginModules = 16;

QRecLevel levelOf(QrCodeImage::Level level) {
    switch (level) {
    case QrCodeImage::Level::L: return QR_ECLEVEL_L;
    case QrCodeImage::Level::M: return QR_ECLEVEL_M;
    case QrCodeImage::Level::Q: return QR_ECLEVEL_Q;
    case QrCodeImage::Level::H: return QR_ECLEVEL_H;
    }
    // Reached only by a value cast from outside the enumeration; it gets the same level as the
    // default options.
    return QR_ECLEVEL_M;
}

// The upper bounds also cap the memory render asks for: version 40 with 16 margin modules at 64
// pixels is (177 + 32) * 64 = 13376 pixels a side, about 716 million bytes of RGBA, and the side
// still fits an int.
bool validOptions(const QrCodeImage::Options& options) {
    return options.version >= 0 && options.version <= kMaxVersion && options.modulePixels >= 1 &&
           options.modulePixels <= kMaxModulePixels && options.marginModules >= 0 &&
           options.marginModules <= kMaxMarginModules;
}

// Lets unique_ptr free the symbol through the library's own function on each return path of
// render.
struct FreeSymbol {
    void operator()(QRcode* symbol) const { QRcode_free(symbol); }
};

} // namespace

// Version 1 with the default options gives (21 + 8) * 8 = 232. Pass the version of a real symbol:
// an option of 0 means "choose one" and has no side of its own.
int QrCodeImage::pictureSide(int version, const Options& options) {
    // A version-v symbol has 17 + 4v modules a side.
    return (17 + 4 * version + 2 * options.marginModules) * options.modulePixels;
}

QrCodeImage::Picture QrCodeImage::render(const std::string& text, const Options& options) {
    Picture picture;
    if (text.empty() || !validOptions(options)) {
        return picture;
    }
    // The version given is the smallest the encoder may use; it grows the
    // symbol when the text needs more room, which a fixed version refuses.
    std::unique_ptr<QRcode, FreeSymbol> symbol(
        QRcode_encodeString(text.c_str(), options.version, levelOf(options.level), QR_MODE_8, 1));
    // A null symbol means the encoder failed, for example on text too long for it. If version 5
    // was asked for and the text made it grow to 6, the result is refused too, so the caller gets
    // the exact size or nothing.
    if (!symbol || (options.version != 0 && symbol->version != options.version)) {
        return picture;
    }
    const int modules = symbol->width;
    const int side = (modules + 2 * options.marginModules) * options.modulePixels;
    picture.width = side;
    picture.height = side;
    picture.version = symbol->version;
    // Everything starts light and opaque, so the margin needs no drawing, and the loops below
    // write only the three colour bytes of dark modules and leave alpha at 255.
    picture.rgba.assign(static_cast<size_t>(side) * side * 4, kLight);
    // Bit 0 of each module byte is its colour (1: dark); the rows run from
    // the top, as the picture's do.
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!(symbol->data[y * modules + x] & 1)) continue;
            // With a margin of 4 and 8 pixels a module, module (0, 0) starts at pixel (32, 32) and
            // covers 8 by 8 pixels.
            const int left = (x + options.marginModules) * options.modulePixels;
            const int top = (y + options.marginModules) * options.modulePixels;
            for (int py = top; py < top + options.modulePixels; ++py) {
                unsigned char* row = &picture.rgba[(static_cast<size_t>(py) * side + left) * 4];
                for (int px = 0; px < options.modulePixels; ++px) {
                    row[px * 4 + 0] = kDark;
                    row[px * 4 + 1] = kDark;
                    row[px * 4 + 2] = kDark;
                }
            }
        }
    }
    return picture;
}

namespace {

// libpng hands over its output in pieces; each is appended to the vector registered with
// png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

// libpng reports its failures by a long jump back into toPng.
void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

// Filled by a decoder, published under a key.
cocos2d::SpriteFrame* publishImage(cocos2d::Image* image, bool decoded, const std::string& key);

} // namespace

// The two vectors are constructed before setjmp, so the jump back on a failure skips no
// constructor or destructor and both are still freed normally on return.
std::vector<unsigned char> QrCodeImage::toPng(const Picture& picture) {
    std::vector<unsigned char> out;
    if (picture.empty()) {
        return out;
    }
    // One bit a pixel, rows padded to whole bytes; a module's red channel
    // says dark (0) or light.
    const size_t rowBytes = (static_cast<size_t>(picture.width) + 7) / 8;
    std::vector<unsigned char> rows(rowBytes * static_cast<size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y) {
        unsigned char* row = &rows[rowBytes * static_cast<size_t>(y)];
        for (int x = 0; x < picture.width; ++x) {
            if (picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4] != kDark) {
                // PNG puts the leftmost pixel in the highest bit, and a set bit is white. Pixel x
                // = 10 is byte 1, mask 0x80 >> 2 = 0x20.
                row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures, since info is also null when png is; the destroy call accepts a null
    // struct.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // Returns 0 when first called and non-zero when pngFailed jumps here, after which any bytes
    // already written are dropped so that no partial PNG gets out.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, &rows[rowBytes * static_cast<size_t>(y)]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

cocos2d::SpriteFrame* QrCodeImage::publishPng(const std::vector<unsigned char>& png, const std::string& key) {
    if (png.empty() || key.empty()) {
        return nullptr;
    }
    // The new image carries one reference, which publishImage gives up whether or not decoding
    // worked.
    auto* image = new cocos2d::Image();
    const bool decoded = image->initWithImageData(png.data(), static_cast<ssize_t>(png.size()));
    return publishImage(image, decoded, key);
}

cocos2d::SpriteFrame* QrCodeImage::publish(const Picture& picture, const std::string& key) {
    if (picture.empty() || key.empty()) {
        return nullptr;
    }
    auto* image = new cocos2d::Image();
    const bool decoded = image->initWithRawData(picture.rgba.data(), static_cast<ssize_t>(picture.rgba.size()),
                                                picture.width, picture.height);
    return publishImage(image, decoded, key);
}

namespace {

// Takes over the caller's reference to the image. The size is read first because the release below
// may destroy it.
cocos2d::SpriteFrame* publishImage(cocos2d::Image* image, bool decoded, const std::string& key) {
    const float width = decoded ? static_cast<float>(image->getWidth()) : 0;
    const float height = decoded ? static_cast<float>(image->getHeight()) : 0;
    cocos2d::Texture2D* texture = nullptr;
    if (decoded) {
        cocos2d::TextureCache* textures = cocos2d::TextureCache::getInstance();
        // Views that show the old picture keep their own reference to it.
        textures->removeTextureForKey(key);
        texture = textures->addImage(image, key);
    }
    image->release();
    if (!texture) {
        return nullptr;
    }
    cocos2d::SpriteFrame* frame = cocos2d::SpriteFrame::createWithTexture(texture, cocos2d::Rect(0, 0, width, height));
    if (!frame) {
        return nullptr;
    }
    cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
    // The old frame still points at the old texture, so it has to leave the cache before the new
    // one takes its name. The cache keeps the new frame alive; the caller gets a borrowed pointer.
    frames->removeSpriteFrameByName(key);
    frames->addSpriteFrame(frame, key);
    return frame;
}

} // namespace
