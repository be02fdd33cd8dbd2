// Paints the demo's pictures at build time, so no picture is committed:
//   zerva-paint-demo-pictures <demo data folder> <media folder>
// Every fixture's "media"/"pictures" entry becomes <media>/pictures/<file>:
// a diagonal gradient of its colour with soft rings whose place follows from
// the file name, and its text in the interface's font across the middle (a
// list of texts: a strip of that many frames, one text each; "text_at":
// "bottom" puts each text in the lower third of its frame, where a page draws
// nothing over it, "middle" in the middle third both ways, which a
// nine-slicing page scales evenly). A "shape" makes a picture of its own:
// "ring" keeps only a ring along the edge of a square picture and leaves the
// rest clear, as a frame laid over another picture (its text, if any, stays); "face" is a player's
// default picture (head and shoulders, no text); "arena" a fighting stage
// with two fighters, "VS" between them and the text above; "save" a save's
// card, its text as the card's name. A ".png" name gives a PNG, any other a
// JPEG.
#include "2d/CCFontFreeType.h"
#include "2d/CCTextLayout.h"
#include "renderer/CCImage.h"

#include "common/WriteAtomically.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

bool parseColour(const std::string& text, Rgb& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned int value = 0;
    if (std::sscanf(text.c_str() + 1, "%6x", &value) != 1) return false;
    out = {float((value >> 16) & 255), float((value >> 8) & 255), float(value & 255)};
    return true;
}

std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

unsigned char channel(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The text in the interface's own font (the engine's FreeType text, the CJK
// font included, so Chinese words read as they do on the pages) across the
// middle of the rows from top to top + height: letters a third of that
// height (more in a small picture), made smaller until they fit 80% of the columns from left to left +
// span (the whole width when span is 0), in the light grey of the pictures'
// words unless another colour is given.
void writeLetters(std::vector<unsigned char>& rgba, int width, int bandTop, int height, const std::string& text,
                  int boxLeft = 0, int span = 0, const Rgb& colour = Rgb{250, 250, 250}) {
    if (span <= 0) span = width;
    const std::u32string letters = cocos2d::utf8ToUtf32(text);
    if (letters.find_first_not_of(U' ') == std::u32string::npos) return;
    cocos2d::TextStyle style;
    // small pictures (a faith badge) give their letters more of the height, so they stay readable
    style.fontSize = std::max(height / 3.0f, std::min(height * 0.6f, 14.0f));
    style.wrap = false;
    while (style.fontSize > 6.0f && cocos2d::measureTextWidth(letters, style.fontName, style.fontSize) > span * 0.8f) {
        style.fontSize = std::max(6.0f, style.fontSize * 0.9f);
    }
    style.textColor = cocos2d::Color4B(channel(colour.r), channel(colour.g), channel(colour.b), 255);
    const cocos2d::TextLayout layout = cocos2d::layoutText(letters, style);
    int w = 0;
    int h = 0;
    const std::vector<unsigned char> pixels = cocos2d::rasterizeText(layout, style, &w, &h);
    const int left = boxLeft + (span - w) / 2;
    const int top = bandTop + (height - h) / 2;
    const int rows = static_cast<int>(rgba.size() / 4 / static_cast<size_t>(width));
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const unsigned char* from = &pixels[(static_cast<size_t>(py) * w + px) * 4];
            const int x = left + px;
            const int y = top + py;
            if (from[3] == 0 || x < 0 || y < 0 || x >= width || y >= rows) continue;
            unsigned char* to = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const float a = from[3] / 255.0f;
            for (int c = 0; c < 3; ++c) to[c] = channel(to[c] + (from[c] - to[c]) * a);
            // On a ring's clear middle the letters stand on their own.
            to[3] = std::max(to[3], from[3]);
        }
    }
}

struct Look {
    std::vector<std::string> texts;
    bool textAtBottom = false;
    // Inside the middle third both ways: a page that nine-slices the picture
    // into a place of another size but the same shape scales only that
    // middle, so the letters keep their proportions there.
    bool textInMiddle = false;
    enum class Shape { Plain, Ring, Face, Arena, Save } shape = Shape::Plain;
};

// Signed distances (negative inside) of the few shapes the pictures are made of.
float discDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float boxDistance(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float hx = (right - left) / 2.0f - radius;
    const float hy = (bottom - top) / 2.0f - radius;
    const float qx = std::fabs(x - (left + right) / 2.0f) - hx;
    const float qy = std::fabs(y - (top + bottom) / 2.0f) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Lays a colour over every pixel the shape covers, its edge smoothed over one pixel.
template <typename Distance>
void fillShape(std::vector<unsigned char>& rgba, int width, int height, const Rgb& colour, float opacity,
               Distance distance) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float cover = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * opacity;
            if (cover <= 0.0f) continue;
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = channel(p[0] + (colour.r - p[0]) * cover);
            p[1] = channel(p[1] + (colour.g - p[1]) * cover);
            p[2] = channel(p[2] + (colour.b - p[2]) * cover);
        }
    }
}

// A player's picture before they chose one: a head and shoulders in a light
// tint of the ground, the hair in a shade the file name picks.
void paintFace(std::vector<unsigned char>& rgba, int width, int height, const Rgb& base, std::uint32_t h) {
    const float s = static_cast<float>(std::min(width, height));
    const float cx = width / 2.0f;
    const Rgb skin = mix(Rgb{0xF5, 0xD0, 0xB0}, Rgb{0xB8, 0x82, 0x5A}, (h & 15) / 15.0f);
    const Rgb hair = mix(Rgb{0x2B, 0x1B, 0x12}, Rgb{0x9A, 0x6A, 0x3A}, ((h >> 4) & 15) / 15.0f);
    const Rgb shirt = mix(base, Rgb{255, 255, 255}, 0.55f);
    fillShape(rgba, width, height, shirt, 1.0f,
              [&](float x, float y) { return discDistance(x, y, cx, height + s * 0.12f, s * 0.40f); });
    fillShape(rgba, width, height, skin, 1.0f,
              [&](float x, float y) { return boxDistance(x, y, cx - s * 0.08f, s * 0.52f, cx + s * 0.08f, s * 0.72f, 0); });
    fillShape(rgba, width, height, hair, 1.0f,
              [&](float x, float y) { return discDistance(x, y, cx, height * 0.38f, s * 0.22f); });
    fillShape(rgba, width, height, skin, 1.0f,
              [&](float x, float y) { return discDistance(x, y, cx, height * 0.42f, s * 0.19f); });
    for (float side : {-1.0f, 1.0f}) {
        fillShape(rgba, width, height, Rgb{0x20, 0x20, 0x28}, 1.0f,
                  [&](float x, float y) { return discDistance(x, y, cx + side * s * 0.07f, height * 0.41f, s * 0.025f); });
    }
    fillShape(rgba, width, height, Rgb{0xC0, 0x50, 0x50}, 1.0f, [&](float x, float y) {
        return boxDistance(x, y, cx - s * 0.06f, height * 0.49f, cx + s * 0.06f, height * 0.51f, s * 0.01f);
    });
}

// A fighting stage: a lit floor under two fighters who face each other, red
// on the left and blue on the right, over the ground's gradient.
void paintArena(std::vector<unsigned char>& rgba, int width, int height) {
    const float w = static_cast<float>(width);
    const float hgt = static_cast<float>(height);
    fillShape(rgba, width, height, Rgb{0xF5, 0xB0, 0x41}, 0.55f, [&](float x, float y) {
        return (std::hypot((x - w / 2) / (w * 0.46f), (y - hgt * 0.86f) / (hgt * 0.14f)) - 1.0f) * hgt * 0.14f;
    });
    const Rgb sides[2] = {{0xE7, 0x4C, 0x3C}, {0x2E, 0x86, 0xC1}};
    for (int k = 0; k < 2; ++k) {
        const float cx = w * (k == 0 ? 0.28f : 0.72f);
        const float lean = k == 0 ? 1.0f : -1.0f;
        const float u = hgt * 0.1f;
        fillShape(rgba, width, height, sides[k], 1.0f, [&](float x, float y) {
            return std::min({discDistance(x, y, cx + lean * u * 0.3f, hgt * 0.34f, u * 0.9f),
                             boxDistance(x, y, cx - u, hgt * 0.44f, cx + u, hgt * 0.70f, u * 0.4f),
                             boxDistance(x, y, cx - u * 0.9f, hgt * 0.68f, cx - u * 0.2f, hgt * 0.86f, u * 0.25f),
                             boxDistance(x, y, cx + u * 0.2f, hgt * 0.68f, cx + u * 0.9f, hgt * 0.86f, u * 0.25f),
                             boxDistance(x, y, std::min(cx, cx + lean * u * 2.6f), hgt * 0.47f,
                                         std::max(cx, cx + lean * u * 2.6f), hgt * 0.53f, u * 0.2f)});
        });
    }
}

// A save's card: a light panel with a disk mark on its left and two lines
// of grey detail under where its name stands.
void paintSaveCard(std::vector<unsigned char>& rgba, int width, int height) {
    const float w = static_cast<float>(width);
    const float hgt = static_cast<float>(height);
    const float m = std::min(w, hgt) * 0.06f;
    fillShape(rgba, width, height, Rgb{0xEC, 0xEF, 0xF4}, 0.92f,
              [&](float x, float y) { return boxDistance(x, y, m, m, w - m, hgt - m, m * 1.5f); });
    const float side = hgt * 0.5f;
    const float left = m * 3;
    const float top = (hgt - side) / 2;
    fillShape(rgba, width, height, Rgb{0x2E, 0x86, 0xC1}, 1.0f,
              [&](float x, float y) { return boxDistance(x, y, left, top, left + side, top + side, side * 0.08f); });
    fillShape(rgba, width, height, Rgb{0xEC, 0xEF, 0xF4}, 1.0f, [&](float x, float y) {
        return std::min(boxDistance(x, y, left + side * 0.22f, top, left + side * 0.72f, top + side * 0.32f, 0),
                        boxDistance(x, y, left + side * 0.16f, top + side * 0.55f, left + side * 0.84f, top + side, 0));
    });
    for (int line = 0; line < 2; ++line) {
        const float y0 = hgt * (0.62f + line * 0.14f);
        fillShape(rgba, width, height, Rgb{0xA0, 0xA8, 0xB4}, 1.0f, [&](float x, float y) {
            return boxDistance(x, y, left + side + m * 2, y0, w - m * (line ? 8 : 4), y0 + hgt * 0.06f, hgt * 0.03f);
        });
    }
}

// Clears everything of the picture but a ring along its edge, smoothed over
// one pixel on both sides.
void keepRing(std::vector<unsigned char>& rgba, int width, int height) {
    const float cx = width / 2.0f;
    const float cy = height / 2.0f;
    const float outer = std::min(width, height) / 2.0f - 1.0f;
    const float inner = outer * 0.86f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(std::min(outer - d, d - inner) + 0.5f, 0.0f, 1.0f);
            rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = channel(cover * 255.0f);
        }
    }
}

std::vector<unsigned char> paint(int width, int height, const Rgb& base, const Look& look, const std::string& seed) {
    const std::uint32_t h = hashOf(seed);
    const Rgb dark{base.r * 0.25f, base.g * 0.25f, base.b * 0.25f};
    const Rgb light = mix(base, Rgb{255, 255, 255}, 0.35f);
    const float cx = width * (0.25f + (h & 255) / 510.0f);
    const float cy = height * (0.25f + ((h >> 8) & 255) / 510.0f);
    const float ringStep = std::max(width, height) * (0.08f + ((h >> 16) & 63) / 1260.0f);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float t = (static_cast<float>(x) / width + static_cast<float>(y) / height) * 0.5f;
            Rgb c = mix(light, dark, t);
            const float d = std::hypot(x - cx, y - cy) / ringStep;
            const float ring = 0.5f + 0.5f * std::cos(d * 6.2831853f);
            c = mix(c, base, 0.25f * ring * std::exp(-d * 0.15f));
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = channel(c.r);
            p[1] = channel(c.g);
            p[2] = channel(c.b);
            p[3] = 255;
        }
    }
    if (look.shape == Look::Shape::Ring) keepRing(rgba, width, height);
    if (look.shape == Look::Shape::Face) {
        paintFace(rgba, width, height, base, h);
        return rgba;
    }
    if (look.shape == Look::Shape::Arena) {
        // the arena's name over the fighters, their "VS" between them
        paintArena(rgba, width, height);
        writeLetters(rgba, width, height * 2 / 5, height / 4, "VS");
        for (const std::string& text : look.texts) writeLetters(rgba, width, 0, height * 9 / 25, text);
        return rgba;
    }
    if (look.shape == Look::Shape::Save) {
        // the name stands in the card's upper half, right of its disk mark
        paintSaveCard(rgba, width, height);
        for (const std::string& text : look.texts) {
            writeLetters(rgba, width, height / 8, height * 5 / 8, text, height * 2 / 3, width - height * 2 / 3,
                         Rgb{0x1E, 0x21, 0x29});
        }
        return rgba;
    }
    // A list of texts paints a strip of equal frames (the sign-in tile's
    // states one under the other), each with its own text.
    if (look.texts.empty()) return rgba;
    const int band = height / static_cast<int>(look.texts.size());
    for (size_t i = 0; i < look.texts.size(); ++i) {
        const int top = static_cast<int>(i) * band;
        if (look.textAtBottom) {
            writeLetters(rgba, width, top + band * 2 / 3, band / 3, look.texts[i]);
        } else if (look.textInMiddle) {
            // One word a line, the lines sharing the middle third; letters
            // take at most a third of the height they are given, centred.
            std::vector<std::string> words;
            std::istringstream split(look.texts[i]);
            for (std::string word; split >> word;) words.push_back(word);
            const int line = band / 3 / std::max<int>(1, static_cast<int>(words.size()));
            for (size_t w = 0; w < words.size(); ++w) {
                const int lineTop = top + band / 3 + static_cast<int>(w) * line;
                writeLetters(rgba, width, lineTop - line, line * 3, words[w], width / 3 + 2, width / 3 - 4);
            }
        } else {
            writeLetters(rgba, width, top, band, look.texts[i]);
        }
    }
    return rgba;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "zerva-paint-demo-pictures: %s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <demo data folder> <media folder>\n", argv[0]);
        return 64;
    }
    const std::filesystem::path data(argv[1]);
    const std::filesystem::path media = std::filesystem::path(argv[2]) / "pictures";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) return fail(data.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::string errors;
        if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) {
            return fail(file.string() + ": not a JSON object " + errors);
        }
        const Json::Value& mediaMember = root["media"];
        if (!mediaMember.isObject()) continue;
        for (const auto& picture : mediaMember["pictures"]) {
            const std::string name = picture.get("file", "").asString();
            const int width = picture.get("width", 0).asInt();
            const int height = picture.get("height", 0).asInt();
            Rgb colour{};
            if (name.empty() || name.find("..") != std::string::npos || name[0] == '/' || width <= 0 || height <= 0 ||
                width > 4096 || height > 4096 || !parseColour(picture.get("colour", "").asString(), colour)) {
                return fail(file.string() + ": a picture needs a relative \"file\", \"width\" and \"height\" up to "
                                            "4096 and a \"colour\" #RRGGBB: " + name);
            }
            Look look;
            const Json::Value& text = picture["text"];
            if (text.isArray()) {
                for (const auto& one : text) look.texts.push_back(one.asString());
            } else if (text.isString()) {
                look.texts.push_back(text.asString());
            }
            look.textAtBottom = picture.get("text_at", "").asString() == "bottom";
            look.textInMiddle = picture.get("text_at", "").asString() == "middle";
            const std::string shape = picture.get("shape", "").asString();
            static const std::map<std::string, Look::Shape> kShapes = {{"", Look::Shape::Plain},
                {"ring", Look::Shape::Ring}, {"face", Look::Shape::Face}, {"arena", Look::Shape::Arena},
                {"save", Look::Shape::Save}};
            const auto known = kShapes.find(shape);
            if (known == kShapes.end()) return fail(file.string() + ": unknown \"shape\" '" + shape + "': " + name);
            look.shape = known->second;
            const bool png = std::filesystem::path(name).extension() == ".png";
            const bool ring = look.shape == Look::Shape::Ring;
            if (ring && !png) return fail(file.string() + ": a ring keeps a clear middle, so it is a .png: " + name);
            const auto rgba = paint(width, height, colour, look, name);
            const auto bytes = png ? cocos2d::Image::encodePNG(rgba.data(), width, height, ring)
                                   : cocos2d::Image::encodeJPEG(rgba.data(), width, height, 88);
            if (bytes.empty() || !buildtools::writeAtomically(media / name, bytes)) return fail("cannot write " + name);
        }
    }
    return 0;
}
