// The pictures of the phone-gamepad page and the controller management
// page: their background, the explanation of playing with a phone (with and
// without the shop area), the QR code of the phone app's download page and
// the empty state of the management page.
#include "Pictures.h"

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kPanel{0x20, 0x23, 0x2B, 0xE0};
constexpr Colour kDevice{0x3A, 0x40, 0x4C, 0xFF};
constexpr Colour kScreen{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kAccent{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kShop{0xFF, 0x6A, 0x00, 0xFF};

// The address the fixed QR picture of the download dialog leads to.
constexpr const char* kDownloadPage = "https://helper.zerva.cn/download";

// The explanation picture is centred on the 1920 x 1080 page; the shop area
// the page reacts to (x 1221..1621, y 363..763 from the bottom) falls on the
// shop panel drawn here.
constexpr int kExplanationWidth = 1500;
constexpr int kExplanationHeight = 640;

Canvas background() {
    Canvas canvas(1920, 1080, kClear);
    canvas.verticalGradient({0x1B, 0x22, 0x30, 0xFF}, {0x0F, 0x12, 0x18, 0xFF});
    canvas.circle(1650, 900, 520, {0x31, 0xED, 0x4D, 0x0A});
    canvas.circle(250, 120, 380, {0x2E, 0x86, 0xC1, 0x0C});
    return canvas;
}

// A phone with a gamepad on its screen, a few steps of signal, and the
// computer it plays on; `left` shifts the group.
void phoneAndComputer(Canvas& canvas, float left) {
    canvas.roundedRect(left, 40, 960, 560, 28, kPanel);
    // The phone.
    canvas.roundedRect(left + 120, 110, 210, 400, 32, kDevice);
    canvas.roundedRect(left + 136, 150, 178, 310, 12, kScreen);
    canvas.roundedRect(left + 160, 220, 70, 22, 6, kWhite); // d-pad
    canvas.roundedRect(left + 184, 196, 22, 70, 6, kWhite);
    canvas.circle(left + 272, 330, 16, {0x23, 0xAA, 0x37, 0xFF});
    canvas.circle(left + 300, 302, 16, {0xC0, 0x39, 0x2B, 0xFF});
    canvas.circle(left + 244, 302, 16, {0x2E, 0x86, 0xC1, 0xFF});
    canvas.circle(left + 272, 274, 16, {0xD4, 0xAC, 0x0D, 0xFF});
    canvas.circle(left + 225, 487, 12, kScreen);
    // The signal between them.
    for (int i = 0; i < 4; ++i) canvas.circle(left + 395 + i * 38, 300, 9 + i * 2, kAccent);
    // The computer.
    canvas.roundedRect(left + 580, 170, 320, 220, 16, kDevice);
    canvas.roundedRect(left + 596, 186, 288, 188, 8, {0x1E, 0x8E, 0x3E, 0xFF});
    canvas.roundedRect(left + 720, 390, 40, 52, 4, kDevice);
    canvas.roundedRect(left + 660, 440, 160, 18, 9, kDevice);
}

void shopPanel(Canvas& canvas) {
    // Screen y 363..763 from the bottom is rows 97..497 of the picture.
    const float x = 1011, y = 97;
    canvas.roundedRect(x, y, 400, 400, 28, kWhite);
    canvas.roundedFrame(x + 140, y + 70, 120, 120, 60, 16, kShop);
    canvas.roundedRect(x + 90, y + 140, 220, 190, 28, kShop);
    canvas.circle(x + 200, y + 235, 26, kWhite);
}

Canvas explanation(bool withShop) {
    Canvas canvas(kExplanationWidth, kExplanationHeight, kClear);
    if (withShop) {
        phoneAndComputer(canvas, 0);
        shopPanel(canvas);
    } else {
        phoneAndComputer(canvas, (kExplanationWidth - 960) / 2.0f);
    }
    return canvas;
}

Canvas downloadCode() { return pictures::qrCode(kDownloadPage, 370); }

Canvas emptyState() {
    Canvas canvas(320, 240, kClear);
    const Colour line{0x4A, 0x50, 0x60, 0xFF};
    canvas.roundedFrame(20, 30, 280, 180, 28, 6, line);
    canvas.roundedRect(85, 85, 150, 74, 37, line);
    canvas.roundedRect(108, 116, 36, 12, 4, {0x20, 0x23, 0x2B, 0xFF});
    canvas.roundedRect(120, 104, 12, 36, 4, {0x20, 0x23, 0x2B, 0xFF});
    canvas.circle(196, 110, 9, {0x20, 0x23, 0x2B, 0xFF});
    canvas.circle(212, 128, 9, {0x20, 0x23, 0x2B, 0xFF});
    return canvas;
}

const pictures::Registration kBackground{"image/aboutus_bg.webp", [] { return pictures::webp(background()); }};
const pictures::Registration kExplanation{"image/helper_content.webp",
                                          [] { return pictures::webp(explanation(true)); }};
const pictures::Registration kExplanationWithoutShop{"image/helper_content_notaobao_code.webp",
                                                     [] { return pictures::webp(explanation(false)); }};
const pictures::Registration kDownloadCode{"image/tvhelper_qrcode_icon.png",
                                           [] { return pictures::png(downloadCode()); }};
const pictures::Registration kEmptyState{"image/list_empty_img.png", [] { return pictures::png(emptyState()); }};

} // namespace
