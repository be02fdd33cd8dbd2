// Paints the demo's pictures at build time, so no picture is committed:
//   zerva-paint-demo-pictures <demo data folder> <media folder>
// Every fixture's "media"/"pictures" entry becomes <media>/pictures/<file>:
// a diagonal gradient of its colour with soft rings whose place follows from
// the file name, and its text in block letters across the middle (a list of
// texts: a strip of that many frames, one text each; "text_at": "bottom" puts
// each text in the lower third of its frame, where a page draws nothing over
// it, "middle" in the middle third both ways, which a nine-slicing page
// scales evenly). "shape": "ring" keeps only a ring along the edge of a square picture
// and leaves the rest clear, as a frame laid over another picture. A ".png"
// name gives a PNG, any other a JPEG.
#include "renderer/CCImage.h"

#include "common/WriteAtomically.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

// 5 x 7 block letters, one row per byte (bit 4 is the left column).
const std::map<char, std::array<std::uint8_t, 7>>& font() {
    static const std::map<char, std::array<std::uint8_t, 7>> glyphs = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
        {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
    };
    return glyphs;
}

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

// The text in block letters across the middle of the rows from top to
// top + height, as wide as fits in 80% of the columns from left to left +
// span (the whole width when span is 0).
void writeLetters(std::vector<unsigned char>& rgba, int width, int bandTop, int height, const std::string& text,
                  int boxLeft = 0, int span = 0) {
    if (span <= 0) span = width;
    std::string letters;
    for (char c : text) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (font().count(upper)) letters += upper;
    }
    if (letters.empty()) return;
    const int cellsWide = static_cast<int>(letters.size()) * 6 - 1;
    const int cell = std::max(1, std::min(span * 8 / 10 / cellsWide, height / 3 / 7));
    const int left = boxLeft + (span - cellsWide * cell) / 2;
    const int top = bandTop + (height - 7 * cell) / 2;
    const int rows = static_cast<int>(rgba.size() / 4 / static_cast<size_t>(width));
    for (size_t i = 0; i < letters.size(); ++i) {
        const auto& glyph = font().at(letters[i]);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (!(glyph[row] & (0x10 >> col))) continue;
                for (int dy = 0; dy < cell; ++dy) {
                    for (int dx = 0; dx < cell; ++dx) {
                        const int x = left + (static_cast<int>(i) * 6 + col) * cell + dx;
                        const int y = top + row * cell + dy;
                        if (x < 0 || y < 0 || x >= width || y >= rows) continue;
                        unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                        p[0] = p[1] = p[2] = 250;
                    }
                }
            }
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
    bool ring = false;
};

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
    if (look.ring) keepRing(rgba, width, height);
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
            look.ring = picture.get("shape", "").asString() == "ring";
            const bool png = std::filesystem::path(name).extension() == ".png";
            if (look.ring && !png) return fail(file.string() + ": a ring keeps a clear middle, so it is a .png: " + name);
            const auto rgba = paint(width, height, colour, look, name);
            const auto bytes = png ? cocos2d::Image::encodePNG(rgba.data(), width, height, look.ring)
                                   : cocos2d::Image::encodeJPEG(rgba.data(), width, height, 88);
            if (bytes.empty() || !buildtools::writeAtomically(media / name, bytes)) return fail("cannot write " + name);
        }
    }
    return 0;
}
