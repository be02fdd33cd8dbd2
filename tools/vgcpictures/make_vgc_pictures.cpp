// Paints the pictures of the on-screen controller into the generated
// resource folder at build time, so no binary picture is committed:
//   make_vgc_pictures <generated-res folder>
// Every file lands under "vgc/": round buttons with their labels, the stick
// bases and sticks, the direction pad and its segments, the face-button pad
// and the editor's tools. Controls are translucent dark discs with a light
// rim; pressed pictures fill with the interface's green.
#include "2d/CCFontFreeType.h"
#include "common/WriteAtomically.h"
#include "renderer/CCImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;  // 0..255, a 0..1
};

const Rgba kFill{0x1E, 0x21, 0x29, 0.55f};
const Rgba kRim{0xFF, 0xFF, 0xFF, 0.85f};
const Rgba kText{0xFF, 0xFF, 0xFF, 0.95f};
const Rgba kPressed{0x31, 0xED, 0x4D, 0.70f};
const Rgba kDisabled{0x60, 0x64, 0x70, 0.45f};
const Rgba kFaint{0x1E, 0x21, 0x29, 0.35f};

enum class Look { Normal, Pressed, Disabled };

class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width) * height * 4, 0.0f) {}

    // Source-over blending of one colour with a coverage of 0..1.
    void blend(int x, int y, const Rgba& c, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
        float* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        const float out = a + p[3] * (1 - a);
        if (out <= 0) return;
        p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / out;
        p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / out;
        p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / out;
        p[3] = out;
    }

    // A ring (inner > 0) or a disc (inner 0) around (cx, cy), antialiased.
    void ring(float cx, float cy, float outer, float inner, const Rgba& c) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const float coverage = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) *
                                       (inner > 0 ? std::clamp(d - inner + 0.5f, 0.0f, 1.0f) : 1.0f);
                blend(x, y, c, coverage);
            }
        }
    }

    // A filled triangle, sampled four times per pixel.
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, const Rgba& c) {
        auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int inside = 0;
                for (int s = 0; s < 4; ++s) {
                    const float px = x + 0.25f + 0.5f * (s % 2), py = y + 0.25f + 0.5f * (s / 2);
                    const float e0 = edge(x0, y0, x1, y1, px, py), e1 = edge(x1, y1, x2, y2, px, py),
                                e2 = edge(x2, y2, x0, y0, px, py);
                    inside += (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
                }
                blend(x, y, c, inside / 4.0f);
            }
        }
    }

    // A rectangle with round ends (a pill), antialiased; with a rim width,
    // only its outline of that width.
    void pill(float left, float top, float right, float bottom, const Rgba& c, float rim = 0) {
        const float radius = (bottom - top) / 2;
        const float cy = (top + bottom) / 2;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float nearestX = std::clamp(px, left + radius, right - radius);
                const float d = std::hypot(px - nearestX, py - cy);
                float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                if (rim > 0) coverage *= std::clamp(d - (radius - rim) + 0.5f, 0.0f, 1.0f);
                blend(x, y, c, coverage);
            }
        }
    }

    // A text centred on (cx, cy); nothing when no font can be opened.
    void text(const std::string& label, float cx, float cy, float pixelSize, const Rgba& c) {
        const std::shared_ptr<cocos2d::FontFreeType> font = cocos2d::FontFreeType::get("", pixelSize);
        if (!font || label.empty()) return;
        const std::u32string codes = cocos2d::utf8ToUtf32(label);
        float advance = 0;
        for (char32_t code : codes) advance += font->getGlyph(code)->advance;
        float pen = cx - advance / 2;
        const float baseline = cy + (font->getAscender() + font->getDescender()) / 2;
        for (char32_t code : codes) {
            const std::shared_ptr<const cocos2d::GlyphBitmap> drawn = font->getGlyph(code);
            const cocos2d::GlyphBitmap& glyph = *drawn;
            for (int gy = 0; gy < glyph.height; ++gy) {
                for (int gx = 0; gx < glyph.width; ++gx) {
                    const float coverage = glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx] / 255.0f;
                    blend(static_cast<int>(pen) + glyph.bearingX + gx,
                          static_cast<int>(baseline) - glyph.bearingY + gy, c, coverage);
                }
            }
            pen += glyph.advance;
        }
    }

    std::vector<unsigned char> rgba() const {
        std::vector<unsigned char> out(pixels.size());
        for (size_t i = 0; i < pixels.size(); i += 4) {
            for (int k = 0; k < 3; ++k) out[i + k] = static_cast<unsigned char>(std::clamp(pixels[i + k], 0.0f, 255.0f) + 0.5f);
            out[i + 3] = static_cast<unsigned char>(std::clamp(pixels[i + 3], 0.0f, 1.0f) * 255 + 0.5f);
        }
        return out;
    }

    const int width;
    const int height;

private:
    std::vector<float> pixels;
};

const Rgba& fillOf(Look look) { return look == Look::Pressed ? kPressed : look == Look::Disabled ? kDisabled : kFill; }

// A round control with a rim and a label.
Canvas roundButton(int size, const std::string& label, Look look, float textScale = 0.38f) {
    Canvas c(size, size);
    const float r = size / 2.0f;
    c.ring(r, r, r - 1, 0, fillOf(look));
    c.ring(r, r, r - 1, r - 1 - size * 0.035f, kRim);
    c.text(label, r, r, size * textScale, kText);
    return c;
}

// The key that puts the controller away: a red plate with a white cross,
// never read as one of the gamepad's own keys beside it.
Canvas closeButton(int size, const std::string& label, Look look) {
    Canvas c(size, size);
    const float r = size / 2.0f;
    const Rgba plate = look == Look::Pressed    ? Rgba{0xFF, 0x5A, 0x4F, 0.90f}
                       : look == Look::Disabled ? kDisabled
                                                : Rgba{0xC0, 0x39, 0x2B, 0.85f};
    c.ring(r, r, r - 1, 0, plate);
    c.ring(r, r, r - 1, r - 1 - size * 0.035f, kRim);
    c.text(label, r, r, size * 0.62f, kText);
    return c;
}

Canvas pillButton(int width, int height, const std::string& label, Look look) {
    Canvas c(width, height);
    c.pill(1, 1, width - 1.0f, height - 1.0f, fillOf(look));
    c.pill(1, 1, width - 1.0f, height - 1.0f, kRim, 3);
    c.text(label, width / 2.0f, height / 2.0f, height * 0.42f, kText);
    return c;
}

// An arrow pointing up, right, down or left (0..3) in a square.
Canvas arrow(int size, int direction, Look look) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    float pts[3][2] = {{s / 2, s * 0.2f}, {s * 0.8f, s * 0.72f}, {s * 0.2f, s * 0.72f}};  // up (y grows down)
    for (auto& p : pts) {
        const float x = p[0] - s / 2, y = p[1] - s / 2;
        float rx = x, ry = y;
        for (int i = 0; i < direction; ++i) {
            const float t = rx;
            rx = -ry;
            ry = t;
        }
        p[0] = rx + s / 2;
        p[1] = ry + s / 2;
    }
    c.triangle(pts[0][0], pts[0][1], pts[1][0], pts[1][1], pts[2][0], pts[2][1],
               look == Look::Pressed ? Rgba{0x31, 0xED, 0x4D, 0.95f} : kText);
    return c;
}

bool write(const std::filesystem::path& folder, const std::string& name, const Canvas& canvas) {
    const std::vector<unsigned char> rgba = canvas.rgba();
    const std::vector<unsigned char> png = cocos2d::Image::encodePNG(rgba.data(), canvas.width, canvas.height, true);
    return !png.empty() && buildtools::writeAtomically(folder / name, png);
}

// A dashed outline of a round or pill control: where a hidden control
// would be, in the hidden-controls dialog.
Canvas dotted(int width, int height, const std::string& label, bool round) {
    Canvas c(width, height);
    const Rgba dash{0xFF, 0xFF, 0xFF, 0.8f};
    const float cx = width / 2.0f, cy = height / 2.0f;
    const float radius = height / 2.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float nearestX = round ? cx : std::clamp(px, radius, width - radius);
            const float d = std::hypot(px - nearestX, py - cy);
            const float coverage = std::clamp(radius - 1 - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - (radius - 4) + 0.5f, 0.0f, 1.0f);
            // Dashes along the outline, by the angle around the nearest centre.
            const float angle = std::atan2(py - cy, px - nearestX);
            const bool on = static_cast<int>(std::floor((angle + 3.1416f) * radius / 9)) % 2 == 0 || nearestX != cx;
            const bool straight = !round && px > radius && px < width - radius;
            if (on || (straight && static_cast<int>(px / 9) % 2 == 0)) c.blend(x, y, dash, coverage);
        }
    }
    c.text(label, cx, cy, height * 0.36f, Rgba{0xFF, 0xFF, 0xFF, 0.6f});
    return c;
}

// A menu icon: a round plate with a symbol or short label.
Canvas menuIcon(const std::string& label) {
    Canvas c(96, 96);
    c.ring(48, 48, 46, 0, Rgba{0x31, 0xED, 0x4D, 0.25f});
    c.ring(48, 48, 46, 42, Rgba{0x31, 0xED, 0x4D, 0.95f});
    c.text(label, 48, 48, 40, kText);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <generated resource folder>\n", argv[0]);
        return 64;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "vgc";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    auto put = [&](const std::string& name, const Canvas& canvas) { ok = write(folder, name, canvas) && ok; };

    // Buttons: every layout name of a button, with the label a player knows.
    const struct {
        const char* name;
        const char* label;
    } buttons[] = {{"a", "A"},       {"b", "B"},          {"x", "X"},          {"y", "Y"},
                   {"lb", "LB"},     {"rb", "RB"},        {"lt", "LT"},        {"rt", "RT"},
                   {"lthumb", "L3"}, {"rthumb", "R3"},    {"rs", "RS"},        {"close", "\u00D7"},
                   {"dpad_up", "\u2191"}, {"dpad_down", "\u2193"}, {"dpad_left", "\u2190"}, {"dpad_right", "\u2192"},
                   {"lx", "LX"},     {"ly", "LY"},        {"rx", "RX"},        {"ry", "RY"}};
    for (const auto& button : buttons) {
        const std::string base = std::string("button_") + button.name;
        const bool close = base == "button_close";
        for (const Look look : {Look::Normal, Look::Pressed, Look::Disabled}) {
            const char* suffix = look == Look::Normal ? "_normal.png" : look == Look::Pressed ? "_press.png" : "_disable.png";
            put(base + suffix, close ? closeButton(128, button.label, look) : roundButton(128, button.label, look));
        }
    }
    for (const char* name : {"select", "start"}) {
        const std::string label = name == std::string("select") ? "SELECT" : "START";
        put(std::string("button_") + name + "_normal.png", pillButton(160, 72, label, Look::Normal));
        put(std::string("button_") + name + "_press.png", pillButton(160, 72, label, Look::Pressed));
        put(std::string("button_") + name + "_disable.png", pillButton(160, 72, label, Look::Disabled));
    }

    // Sticks: a faint base with a rim, the effect base lit, and the sticks.
    {
        Canvas base(256, 256);
        base.ring(128, 128, 127, 0, kFaint);
        base.ring(128, 128, 127, 122, kRim);
        put("joystick_bg.png", base);
        Canvas effect(256, 256);
        effect.ring(128, 128, 127, 0, Rgba{0x31, 0xED, 0x4D, 0.25f});
        effect.ring(128, 128, 127, 120, Rgba{0x31, 0xED, 0x4D, 0.95f});
        put("joystick_bg_effect.png", effect);
    }
    put("joystick_l_normal.png", roundButton(128, "L", Look::Normal));
    put("joystick_l_normal1.png", roundButton(128, "L", Look::Disabled));
    put("joystick_r_normal.png", roundButton(128, "R", Look::Normal));
    put("joystick_r_press.png", roundButton(128, "R", Look::Pressed));
    {
        // A green inner rim: this stick goes where the finger goes.
        Canvas movable = roundButton(128, "L", Look::Normal);
        movable.ring(64, 64, 60, 54, Rgba{0x31, 0xED, 0x4D, 0.9f});
        put("joystick_l_movable.png", movable);
    }

    // Direction pad: base, a wedge indicator that points along +x, the
    // whole-pad press, and the four arrow segments.
    {
        Canvas base(240, 240);
        base.ring(120, 120, 119, 0, kFill);
        base.ring(120, 120, 119, 115, kRim);
        put("dpad_bg.png", base);
        put("abxy_bg.png", base);
        // At rest the indicator shows nothing; held, a wedge points at the finger.
        put("dpad_indicator_normal.png", Canvas(240, 240));
        Canvas indicatorPressed(240, 240);
        indicatorPressed.triangle(236, 120, 196, 90, 196, 150, Rgba{0x31, 0xED, 0x4D, 0.95f});
        put("dpad_indicator_press.png", indicatorPressed);
        Canvas full(240, 240);
        full.ring(120, 120, 119, 0, kPressed);
        put("dpad_full_press.png", full);
    }
    const char* directions[] = {"up", "right", "down", "left"};
    for (int d = 0; d < 4; ++d) {
        put(std::string("dpad_") + directions[d] + "_normal.png", arrow(80, d, Look::Normal));
        put(std::string("dpad_") + directions[d] + "_press.png", arrow(80, d, Look::Pressed));
    }
    for (const char* face : {"a", "b", "x", "y"}) {
        std::string label(1, static_cast<char>(face[0] - 'a' + 'A'));
        put(std::string("abxy_") + face + "_normal.png", roundButton(80, label, Look::Normal, 0.5f));
        put(std::string("abxy_") + face + "_press.png", roundButton(80, label, Look::Pressed, 0.5f));
    }

    // The editor's tools.
    put("edit_pencil_normal.png", roundButton(96, "编辑", Look::Normal, 0.28f));
    put("edit_pencil_press.png", roundButton(96, "编辑", Look::Pressed, 0.28f));
    put("edit_rubbish_normal.png", roundButton(112, "隐藏", Look::Normal, 0.26f));
    put("edit_rubbish_press.png", roundButton(112, "隐藏", Look::Pressed, 0.26f));

    // The edit frame: a one-pixel border stretched around the picked control
    // (its centre stretches) and corner marks that keep their size.
    {
        const Rgba line{0x31, 0xED, 0x4D, 0.95f};
        Canvas border(15, 15);
        for (int i = 0; i < 15; ++i) {
            border.blend(i, 0, line, 1);
            border.blend(i, 14, line, 1);
            border.blend(0, i, line, 1);
            border.blend(14, i, line, 1);
        }
        put("frame_line.png", border);
        Canvas corners(83, 82);
        const int arm = 26;
        const int thick = 6;
        for (int i = 0; i < arm; ++i) {
            for (int t = 0; t < thick; ++t) {
                for (int x : {i, 82 - i}) {
                    corners.blend(x, t, line, 1);
                    corners.blend(x, 81 - t, line, 1);
                }
                for (int y : {i, 81 - i}) {
                    corners.blend(t, y, line, 1);
                    corners.blend(82 - t, y, line, 1);
                }
            }
        }
        put("frame_arrow.png", corners);
    }

    // The hidden-controls dialog: dotted outlines and the controls it draws
    // that the layout names apart (the sticks and the pad as one picture).
    for (const char* name : {"lt", "rt", "lb", "rb"}) {
        std::string label(name);
        for (char& ch : label) ch = static_cast<char>(ch - 'a' + 'A');
        put(std::string("dotted_button_") + name + ".png", dotted(153, 80, label, false));
    }
    put("dotted_button_start.png", dotted(207, 85, "START", false));
    put("dotted_button_back.png", dotted(207, 85, "SELECT", false));
    for (const auto& face : {std::pair<const char*, const char*>{"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"rs", "RS"}})
        put(std::string("dotted_button_") + face.first + ".png", dotted(105, 105, face.second, true));
    put("dotted_button_joystick.png", dotted(298, 298, "", true));
    put("dotted_button_dpad.png", dotted(298, 298, "", true));
    {
        Canvas left = roundButton(298, "", Look::Normal);
        left.ring(149, 149, 64, 0, kRim);
        left.text("L", 149, 149, 60, Rgba{0x1E, 0x21, 0x29, 0.95f});
        put("button_l_joystick_normal.png", left);
        Canvas right = roundButton(298, "", Look::Normal);
        right.ring(149, 149, 64, 0, kRim);
        right.text("R", 149, 149, 60, Rgba{0x1E, 0x21, 0x29, 0.95f});
        put("button_r_joystick_normal.png", right);
        Canvas pad = roundButton(298, "", Look::Normal);
        for (int d = 0; d < 4; ++d) {
            const float angle = d * 1.5708f;
            const float ax = 149 + std::sin(angle) * 95, ay = 149 - std::cos(angle) * 95;
            const float bx = 149 + std::sin(angle + 0.35f) * 60, by = 149 - std::cos(angle + 0.35f) * 60;
            const float ex = 149 + std::sin(angle - 0.35f) * 60, ey = 149 - std::cos(angle - 0.35f) * 60;
            pad.triangle(ax, ay, bx, by, ex, ey, kText);
        }
        put("button_dpad_normal.png", pad);
    }

    // The edit tool menu's icons.
    put("game_controller_restore.png", menuIcon("复"));
    put("game_controller_sensitivity.png", menuIcon("灵"));
    put("game_controller_more.png", menuIcon("多"));
    put("game_controller_default.png", menuIcon("默"));
    put("game_controller_cancel.png", menuIcon("弃"));
    put("game_controller_save.png", menuIcon("存"));

    // The settings dialog's opacity slider: the track, its lit part and the ball.
    {
        Canvas off(30, 10);
        off.pill(0, 0, 30, 10, Rgba{0x60, 0x64, 0x70, 0.9f});
        put("game_controller_opacity_false.png", off);
        Canvas on(30, 10);
        on.pill(0, 0, 30, 10, Rgba{0x31, 0xED, 0x4D, 1.0f});
        put("game_controller_opacity_true.png", on);
        Canvas ball(44, 44);
        ball.ring(22, 22, 21, 0, Rgba{0xFF, 0xFF, 0xFF, 1.0f});
        put("control_ball_normal.png", ball);
        Canvas held(56, 56);
        held.ring(28, 28, 27, 0, Rgba{0x31, 0xED, 0x4D, 0.35f});
        held.ring(28, 28, 21, 0, Rgba{0xFF, 0xFF, 0xFF, 1.0f});
        put("game_controller_opacity_joystick.png", held);
    }

    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], folder.c_str());
        return 1;
    }
    // The build's stamp: written last, so a half-painted folder is painted again.
    std::ofstream(folder / ".painted") << "ok\n";
    return 0;
}
