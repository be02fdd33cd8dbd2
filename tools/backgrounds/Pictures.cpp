/*
 * Paints pictures into a block of bytes in memory and encodes them as image files. Shapes, text
 * and QR modules all reach the pixels through blend, while the constructor, verticalGradient and
 * clearRounded write the bytes directly. Shape edges come from a signed distance that is turned
 * into a coverage between 0 and 1. Calls take effect in the order they are made, so a gradient has
 * to come before the shapes on it, and a cleared area before the frame around it.
 */
#include "Pictures.h"

#include "2d/CCFontFreeType.h"
#include "2d/CCTextLayout.h"
#include "renderer/CCImage.h"

#include <qrencode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Signed distance from (px, py) to the rounded rectangle, negative inside.
float roundedDistance(float px, float py, float x, float y, float width, float height, float radius) {
    const float cx = x + width / 2;
    const float cy = y + height / 2;
    // Folds the point into one quadrant and measures from the centre of the corner arc, so one
    // formula serves all four corners.
    const float qx = std::fabs(px - cx) - (width / 2 - radius);
    const float qy = std::fabs(py - cy) - (height / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term counts beyond the arc centres, the second within them. For a 200 x 60 box at
    // 0, 0 with radius 30, the point (0.5, 30) gives qx 29.5 and qy 0, hence 29.5 + 0 - 30 = -0.5,
    // half a pixel inside.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Half a pixel inside or deeper is 1, on the edge 0.5, half a pixel outside or further 0.
float coverageOf(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

} // namespace

Canvas::Canvas(int w, int h, Colour fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

// Source-over for straight alpha: colours are weighted by their alphas and divided by the
// resulting one. On a clear pixel, alpha 140 at coverage 0.5 leaves the colour unchanged and
// stores alpha 70.
void Canvas::blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
    unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const float over = c.a / 255.0f * coverage;
    const float under = p[3] / 255.0f;
    const float out = over + under * (1 - over);
    // Both layers are fully transparent here, and the division below would be by zero.
    if (out <= 0) return;
    for (int i = 0; i < 3; ++i) {
        const float value = ((&c.r)[i] * over + p[i] * under * (1 - over)) / out;
        p[i] = static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    }
    p[3] = static_cast<unsigned char>(std::clamp(out * 255 + 0.5f, 0.0f, 255.0f));
}

void Canvas::roundedRect(float x, float y, float w, float h, float radius, Colour c) {
    // A radius above half the shorter side would make the arc centres cross and spoil the
    // distance.
    radius = std::min(radius, std::min(w, h) / 2);
    // The margin around the box takes in partly covered edge pixels; the clamps let shapes hang
    // over the canvas edge.
    for (int py = std::max(0, static_cast<int>(y) - 1); py < std::min(height, static_cast<int>(y + h) + 2); ++py) {
        for (int px = std::max(0, static_cast<int>(x) - 1); px < std::min(width, static_cast<int>(x + w) + 2); ++px) {
            blend(px, py, c, coverageOf(roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius)));
        }
    }
}

void Canvas::roundedFrame(float x, float y, float w, float h, float radius, float line, Colour c) {
    radius = std::min(radius, std::min(w, h) / 2);
    for (int py = std::max(0, static_cast<int>(y) - 1); py < std::min(height, static_cast<int>(y + h) + 2); ++py) {
        for (int px = std::max(0, static_cast<int>(x) - 1); px < std::min(width, static_cast<int>(x + w) + 2); ++px) {
            const float d = roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            blend(px, py, c, std::min(coverageOf(d), coverageOf(-d - line)));
        }
    }
}

void Canvas::clearRounded(float x, float y, float w, float h, float radius) {
    radius = std::min(radius, std::min(w, h) / 2);
    for (int py = std::max(0, static_cast<int>(y) - 1); py < std::min(height, static_cast<int>(y + h) + 2); ++py) {
        for (int px = std::max(0, static_cast<int>(x) - 1); px < std::min(width, static_cast<int>(x + w) + 2); ++px) {
            const float inside = coverageOf(roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius));
            unsigned char& alpha = rgba[(static_cast<size_t>(py) * width + px) * 4 + 3];
            // Scales alpha directly, since blend can never lower it; the colour bytes stay. Alpha
            // 184 at half coverage becomes 92.
            alpha = static_cast<unsigned char>(std::lround(alpha * (1 - inside)));
        }
    }
}

void Canvas::circle(float cx, float cy, float radius, Colour c) {
    // With the radius at half the side, the distance reduces to that from the centre less the
    // radius.
    roundedRect(cx - radius, cy - radius, radius * 2, radius * 2, radius, c);
}

void Canvas::verticalGradient(Colour top, Colour bottom) {
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour; a single row takes
        // the top one.
        const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0;
        const Colour row{static_cast<unsigned char>(top.r + (bottom.r - top.r) * t),
                         static_cast<unsigned char>(top.g + (bottom.g - top.g) * t),
                         static_cast<unsigned char>(top.b + (bottom.b - top.b) * t),
                         static_cast<unsigned char>(top.a + (bottom.a - top.a) * t)};
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = row.r;
            p[1] = row.g;
            p[2] = row.b;
            p[3] = row.a;
        }
    }
}

void Canvas::text(const std::string& utf8, float x, float y, float size, Colour colour, float wrapWidth, Align align) {
    cocos2d::TextStyle style;
    style.fontSize = size;
    // Drawn opaque; the colour's own alpha is applied once, in the blend below.
    style.textColor = cocos2d::Color4B(colour.r, colour.g, colour.b, 255);
    style.dimensions = cocos2d::Size(wrapWidth, 0);
    style.hAlign = align == Align::Centre  ? cocos2d::TextHAlignment::CENTER
                   : align == Align::Right ? cocos2d::TextHAlignment::RIGHT
                                           : cocos2d::TextHAlignment::LEFT;
    const cocos2d::TextLayout layout = cocos2d::layoutText(cocos2d::utf8ToUtf32(utf8), style);
    int w = 0;
    int h = 0;
    const std::vector<unsigned char> pixels = cocos2d::rasterizeText(layout, style, &w, &h);
    const int left = static_cast<int>(align == Align::Centre  ? x - w / 2.0f
                                      : align == Align::Right ? x - w
                                                              : x);
    const int top = static_cast<int>(y);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const unsigned char* p = &pixels[(static_cast<size_t>(py) * w + px) * 4];
            if (p[3] == 0) continue;
            blend(left + px, top + py, {p[0], p[1], p[2], 255}, p[3] / 255.0f * colour.a / 255.0f);
        }
    }
}

std::vector<unsigned char> webp(const Canvas& canvas) {
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(canvas.rgba.data(), canvas.width, canvas.height, canvas.width * 4, &out);
    std::vector<unsigned char> bytes;
    if (size > 0 && out) bytes.assign(out, out + size);
    // The encoder allocates the buffer, so it is released here after the copy, also when encoding
    // failed and it is null.
    WebPFree(out);
    return bytes;
}

std::vector<unsigned char> png(const Canvas& canvas) {
    return cocos2d::Image::encodePNG(canvas.rgba.data(), canvas.width, canvas.height, true);
}

std::vector<unsigned char> jpeg(const Canvas& canvas, int quality) {
    return cocos2d::Image::encodeJPEG(canvas.rgba.data(), canvas.width, canvas.height, quality);
}

std::vector<Picture>& all() {
    // A local static is built on first use, so registrations in other files can add to it during
    // static initialisation, whatever order the files are initialised in.
    static std::vector<Picture> pictures;
    return pictures;
}

Canvas qrCode(const std::string& text, int side) {
    Canvas canvas(side, side, {0xFF, 0xFF, 0xFF, 0xFF});
    QRcode* symbol = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!symbol) return canvas;
    const int modules = symbol->width;
    // Whole pixels per module keep the edges sharp, and the 4 reserves two modules of white on
    // each side. For side 300 and 29 modules: 300 / 33 = 9 pixels, offset (300 - 261) / 2 = 19. A
    // side below modules + 4 gives 0 and leaves the square white.
    const int pixels = side / (modules + 4);
    const int offset = (side - modules * pixels) / 2;
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each byte marks a black module; the other bits carry the module's
            // role in the symbol.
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

} // namespace pictures
