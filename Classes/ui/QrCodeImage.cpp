#include "ui/QrCodeImage.h"

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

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
    return QR_ECLEVEL_M;
}

bool validOptions(const QrCodeImage::Options& options) {
    return options.version >= 0 && options.version <= kMaxVersion && options.modulePixels >= 1 &&
           options.modulePixels <= kMaxModulePixels && options.marginModules >= 0 &&
           options.marginModules <= kMaxMarginModules;
}

struct FreeSymbol {
    void operator()(QRcode* symbol) const { QRcode_free(symbol); }
};

} // namespace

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
    if (!symbol || (options.version != 0 && symbol->version != options.version)) {
        return picture;
    }
    const int modules = symbol->width;
    const int side = (modules + 2 * options.marginModules) * options.modulePixels;
    picture.width = side;
    picture.height = side;
    picture.version = symbol->version;
    picture.rgba.assign(static_cast<size_t>(side) * side * 4, kLight);
    // Bit 0 of each module byte is its colour (1: dark); the rows run from
    // the top, as the picture's do.
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!(symbol->data[y * modules + x] & 1)) continue;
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

cocos2d::SpriteFrame* QrCodeImage::publish(const Picture& picture, const std::string& key) {
    if (picture.empty() || key.empty()) {
        return nullptr;
    }
    auto* image = new cocos2d::Image();
    const bool decoded = image->initWithRawData(picture.rgba.data(), static_cast<ssize_t>(picture.rgba.size()),
                                                picture.width, picture.height);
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
    cocos2d::SpriteFrame* frame = cocos2d::SpriteFrame::createWithTexture(
        texture, cocos2d::Rect(0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)));
    if (!frame) {
        return nullptr;
    }
    cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
    frames->removeSpriteFrameByName(key);
    frames->addSpriteFrame(frame, key);
    return frame;
}
