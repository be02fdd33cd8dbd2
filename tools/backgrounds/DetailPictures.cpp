// The detail page's start dialogs: the gamepad shop's QR code on the
// no-gamepad page.

#include "Pictures.h"

#include <qrencode.h>

namespace {

using pictures::Canvas;

// The page System::openShopPage opens.
constexpr const char* kShopPage = "https://shop.zerva.example/";

Canvas shopCode() {
    constexpr int kSide = 300;
    Canvas canvas(kSide, kSide, {0xFF, 0xFF, 0xFF, 0xFF});
    QRcode* symbol = QRcode_encodeString(kShopPage, 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!symbol) return canvas;
    const int modules = symbol->width;
    const int pixels = kSide / (modules + 4);
    const int offset = (kSide - modules * pixels) / 2;
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!(symbol->data[y * modules + x] & 1)) continue;
            for (int py = 0; py < pixels; ++py) {
                for (int px = 0; px < pixels; ++px) {
                    canvas.blend(offset + x * pixels + px, offset + y * pixels + py, {0, 0, 0, 0xFF}, 1);
                }
            }
        }
    }
    QRcode_free(symbol);
    return canvas;
}

const pictures::Registration kShopCode{"image/zerva_taobao_qrcode.png", [] { return pictures::png(shopCode()); }};

} // namespace
