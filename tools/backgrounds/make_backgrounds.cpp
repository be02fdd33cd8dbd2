// Paints the program's full-screen background pictures into the generated
// resource folder at build time, so no binary picture is committed:
//   make_backgrounds <generated-res folder>
// "image/homepage_background.jpg" is the default page background: a dark
// vertical gradient in the interface's colours with a faint green glow at the
// top, at the 1920 x 1080 design size. The pictures that the other files of
// this folder register (Pictures.h) are written beside it.
#include "Pictures.h"
#include "renderer/CCImage.h"

#include "common/WriteAtomically.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Rgb {
    float r, g, b;
};

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

unsigned char channel(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

std::vector<unsigned char> paintHomeBackground() {
    const Rgb top{0x20, 0x23, 0x2B};
    const Rgb bottom{0x12, 0x14, 0x18};
    const Rgb glow{0x31, 0xED, 0x4D};
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        const Rgb row = mix(top, bottom, static_cast<float>(y) / (kHeight - 1));
        for (int x = 0; x < kWidth; ++x) {
            // A soft ellipse of the accent colour above the top centre.
            const float dx = (x - kWidth * 0.5f) / (kWidth * 0.6f);
            const float dy = (y + kHeight * 0.15f) / (kHeight * 0.6f);
            const float glowAmount = 0.10f * std::exp(-(dx * dx + dy * dy) * 2.5f);
            const Rgb c = mix(row, glow, glowAmount);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = channel(c.r);
            p[1] = channel(c.g);
            p[2] = channel(c.b);
            p[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <generated resource folder>\n", argv[0]);
        return 64;
    }
    const std::vector<unsigned char> rgba = paintHomeBackground();
    const std::vector<unsigned char> jpeg = cocos2d::Image::encodeJPEG(rgba.data(), kWidth, kHeight, 90);
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "image" / "homepage_background.jpg";
    if (jpeg.empty() || !buildtools::writeAtomically(out, jpeg)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out.c_str());
        return 1;
    }
    for (const pictures::Picture& picture : pictures::all()) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / picture.path;
        const std::vector<unsigned char> bytes = picture.paint();
        if (bytes.empty() || !buildtools::writeAtomically(path, bytes)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
