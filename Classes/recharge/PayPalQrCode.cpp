/*
 * Turns an address into PNG bytes and those into a named sprite frame. A caller takes a name from
 * nextFrameName, passes the bytes of encodePng to publish, and calls forget with the same name
 * when done. Empty bytes or a null frame report a failure on the way.
 */
#include "recharge/PayPalQrCode.h"

#include <atomic>

#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "ui/QrCodeImage.h"

namespace PayPalQrCode {

std::vector<unsigned char> encodePng(const std::string& address) {
    QrCodeImage::Options options;
    options.version = kVersion;
    options.level = QrCodeImage::Level::M;
    options.marginModules = kMarginModules;
    options.modulePixels = kModulePixels;
    QrCodeImage::Picture picture = QrCodeImage::render(address, options);
    if (picture.empty()) {
        // Too long for version 10 at level M: the smallest symbol that holds
        // it, so a long address still gets a code the phone can read.
        options.version = 0;
        picture = QrCodeImage::render(address, options);
    }
    if (picture.empty()) return {};
    return cocos2d::Image::encodePNG(picture.rgba.data(), picture.width, picture.height, false);
}

std::string nextFrameName() {
    static std::atomic<int> counter{0};
    // Counted up before use, so the first name ends in 1 and the next in 2; dialogs open together
    // do not replace each other's frame in the cache.
    return "paypal_qrcode_image_name_" + std::to_string(++counter);
}

cocos2d::SpriteFrame* publish(const std::vector<unsigned char>& png, const std::string& name) {
    if (png.empty()) return nullptr;
    cocos2d::Image image;
    if (!image.initWithImageData(png.data(), static_cast<ssize_t>(png.size()))) return nullptr;
    QrCodeImage::Picture picture;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    // The pixels are copied out because the image and its buffer end with this function.
    picture.rgba.assign(image.getData(), image.getData() + image.getDataLen());
    return QrCodeImage::publish(picture, name);
}

void forget(const std::string& name) { cocos2d::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name); }

}  // namespace PayPalQrCode
