// The QR picture of a PayPal order's approval address, which the client
// draws itself (the other channels' services send a picture): level M,
// version 10 or, for a longer address, the smallest that holds it, a quiet
// zone of 4 modules and 16 pixels a module, as a PNG file. Published into the
// texture and sprite-frame caches under a name of its own per page or dialog.
#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class SpriteFrame;
}

namespace PayPalQrCode {

constexpr int kVersion = 10;
constexpr int kMarginModules = 4;
constexpr int kModulePixels = 16;

// The PNG file of the address's symbol; empty when no symbol holds it.
std::vector<unsigned char> encodePng(const std::string& address);
// "paypal_qrcode_image_name_N", N counting up in this process: two pages
// made within one second never share (and so never remove) a frame.
std::string nextFrameName();
// The PNG as the texture and the sprite frame `name` (each replacing what
// was there); null for bytes that are no picture. UI thread.
cocos2d::SpriteFrame* publish(const std::vector<unsigned char>& png, const std::string& name);
// Removes the sprite frame `name` (the texture stays cached). UI thread.
void forget(const std::string& name);

}  // namespace PayPalQrCode
