// The detail page's start dialogs: the gamepad shop's QR code on the
// no-gamepad page.

#include "Pictures.h"

namespace {

using pictures::Canvas;

// The page System::openShopPage opens.
constexpr const char* kShopPage = "https://shop.zerva.example/";

Canvas shopCode() { return pictures::qrCode(kShopPage, 300); }

const pictures::Registration kShopCode{"image/zerva_taobao_qrcode.png", [] { return pictures::png(shopCode()); }};

} // namespace
