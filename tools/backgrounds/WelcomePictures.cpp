// The welcome scene's pictures: the emblem of the opening animation and the
// welcome pages (the home channel's JPEGs, the partner and English
// channels' WebPs). The pages' words are the program's texts, laid over the
// pictures, so nothing here is language-bound.
#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kTop{0x20, 0x23, 0x2B, 0xFF};
constexpr Colour kBottom{0x12, 0x14, 0x18, 0xFF};
constexpr Colour kGreen{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kDeepGreen{0x1E, 0x8E, 0x3E, 0xFF};
constexpr Colour kPanel{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kLine{0x4A, 0x50, 0x60, 0xFF};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kBlue{0x3D, 0x8B, 0xFF, 0xFF};

Colour withAlpha(Colour colour, unsigned char alpha) { return {colour.r, colour.g, colour.b, alpha}; }

// A filled triangle, edges smoothed by 4 x 4 samples a pixel.
void triangle(Canvas& canvas, float ax, float ay, float bx, float by, float cx, float cy, Colour colour) {
    const auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const float area = edge(ax, ay, bx, by, cx, cy);
    if (area == 0) return;
    const int left = static_cast<int>(std::floor(std::min({ax, bx, cx})));
    const int right = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    const int top = static_cast<int>(std::floor(std::min({ay, by, cy})));
    const int bottom = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = x + (sx + 0.5f) / 4;
                    const float py = y + (sy + 0.5f) / 4;
                    const float w0 = edge(bx, by, cx, cy, px, py) / area;
                    const float w1 = edge(cx, cy, ax, ay, px, py) / area;
                    const float w2 = edge(ax, ay, bx, by, px, py) / area;
                    if (w0 >= 0 && w1 >= 0 && w2 >= 0) ++inside;
                }
            }
            canvas.blend(x, y, colour, inside / 16.0f);
        }
    }
}

// A soft round glow of the colour, strongest at the centre.
void glow(Canvas& canvas, float cx, float cy, float radius, Colour colour, float strength) {
    const int x0 = std::max(0, static_cast<int>(cx - radius));
    const int x1 = std::min(canvas.width - 1, static_cast<int>(cx + radius));
    const int y0 = std::max(0, static_cast<int>(cy - radius));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(cy + radius));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x - cx, y - cy) / radius;
            if (d < 1) canvas.blend(x, y, colour, strength * (1 - d) * (1 - d));
        }
    }
}

// The play mark: a ring with a triangle pointing right inside it.
void playMark(Canvas& canvas, float cx, float cy, float radius, Colour ring, Colour mark) {
    canvas.roundedFrame(cx - radius, cy - radius, radius * 2, radius * 2, radius, radius * 0.12f, ring);
    const float s = radius * 0.48f;
    triangle(canvas, cx - s * 0.6f, cy - s, cx - s * 0.6f, cy + s, cx + s, cy, mark);
}

Canvas emblem() {
    Canvas canvas(320, 320, {0, 0, 0, 0});
    glow(canvas, 160, 160, 160, kGreen, 0.25f);
    playMark(canvas, 160, 160, 120, kGreen, kWhite);
    return canvas;
}

Canvas pageBase(int width, int height, Colour accent) {
    Canvas canvas(width, height, kBottom);
    canvas.verticalGradient(kTop, kBottom);
    glow(canvas, width * 0.5f, height * 0.05f, width * 0.45f, accent, 0.10f);
    return canvas;
}

// Page 1: the cloud that runs the games, a play mark in it and game tiles
// floating around.
Canvas cloudPage(int width, int height, Colour accent) {
    Canvas canvas = pageBase(width, height, accent);
    const float k = width / 1920.0f;
    const float cy = 640 * k;
    glow(canvas, 960 * k, cy, 520 * k, accent, 0.18f);
    const Colour cloud = withAlpha(kPanel, 0xF0);
    canvas.circle(800 * k, cy + 20 * k, 150 * k, cloud);
    canvas.circle(960 * k, cy - 60 * k, 200 * k, cloud);
    canvas.circle(1130 * k, cy + 10 * k, 160 * k, cloud);
    canvas.roundedRect(660 * k, cy + 20 * k, 600 * k, 150 * k, 70 * k, cloud);
    playMark(canvas, 960 * k, cy + 10 * k, 110 * k, accent, kWhite);
    const struct {
        float x, y, w, h;
    } tiles[] = {{300, 520, 200, 120}, {380, 760, 160, 100}, {1420, 500, 220, 130}, {1500, 760, 150, 95}};
    for (const auto& t : tiles) {
        canvas.roundedRect(t.x * k, t.y * k, t.w * k, t.h * k, 16 * k, kPanel);
        canvas.roundedFrame(t.x * k, t.y * k, t.w * k, t.h * k, 16 * k, 3 * k, kLine);
        canvas.roundedRect((t.x + 20) * k, (t.y + t.h - 34) * k, t.w * 0.5f * k, 14 * k, 7 * k, accent);
    }
    return canvas;
}

// Page 2: what plays: a screen, a gamepad and a phone, on the left half
// (the buttons take the lower right).
Canvas devicesPage(int width, int height, Colour accent) {
    Canvas canvas = pageBase(width, height, accent);
    const float k = width / 1920.0f;
    // The screen with a picture on it.
    canvas.roundedRect(170 * k, 430 * k, 560 * k, 330 * k, 18 * k, kPanel);
    canvas.roundedFrame(170 * k, 430 * k, 560 * k, 330 * k, 18 * k, 8 * k, kLine);
    glow(canvas, 450 * k, 595 * k, 220 * k, accent, 0.30f);
    playMark(canvas, 450 * k, 595 * k, 70 * k, accent, kWhite);
    canvas.roundedRect(410 * k, 760 * k, 80 * k, 40 * k, 6 * k, kLine);
    canvas.roundedRect(330 * k, 796 * k, 240 * k, 16 * k, 8 * k, kLine);
    // The gamepad.
    canvas.roundedRect(250 * k, 860 * k, 320 * k, 150 * k, 75 * k, kPanel);
    canvas.roundedFrame(250 * k, 860 * k, 320 * k, 150 * k, 75 * k, 5 * k, kLine);
    canvas.roundedRect(300 * k, 923 * k, 70 * k, 24 * k, 6 * k, kLine);
    canvas.roundedRect(323 * k, 900 * k, 24 * k, 70 * k, 6 * k, kLine);
    canvas.circle(480 * k, 910 * k, 16 * k, accent);
    canvas.circle(515 * k, 945 * k, 16 * k, kWhite);
    // The phone.
    canvas.roundedRect(780 * k, 520 * k, 190 * k, 360 * k, 28 * k, kPanel);
    canvas.roundedFrame(780 * k, 520 * k, 190 * k, 360 * k, 28 * k, 6 * k, kLine);
    canvas.circle(875 * k, 700 * k, 48 * k, withAlpha(accent, 0xC0));
    canvas.roundedRect(845 * k, 846 * k, 60 * k, 10 * k, 5 * k, kLine);
    return canvas;
}

// Picture pages of the partner and English channels: painted at half size
// and stretched over the screen, which the smooth shapes take well.
constexpr int kWebpWidth = 960;
constexpr int kWebpHeight = 540;

const pictures::Registration kEmblem{"image/welcome_logo.png", [] { return pictures::png(emblem()); }};
const pictures::Registration kPage1{"image/welcome_page_1.jpg",
                                    [] { return pictures::jpeg(cloudPage(1920, 1080, kGreen), 90); }};
const pictures::Registration kPage2{"image/welcome_page_2.jpg",
                                    [] { return pictures::jpeg(devicesPage(1920, 1080, kGreen), 90); }};
const pictures::Registration kWebp1{"image/welcome_page_1.webp",
                                    [] { return pictures::webp(cloudPage(kWebpWidth, kWebpHeight, kBlue)); }};
const pictures::Registration kWebp2{"image/welcome_page_2.webp",
                                    [] { return pictures::webp(devicesPage(kWebpWidth, kWebpHeight, kBlue)); }};
const pictures::Registration kWebp3{"image/welcome_page_3.webp",
                                    [] { return pictures::webp(cloudPage(kWebpWidth, kWebpHeight, kDeepGreen)); }};

}  // namespace
