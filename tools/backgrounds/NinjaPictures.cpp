// The ninja card backgrounds of the battle overlay: one colour per level
// (5 stands for every level past 4), each at full size and at the 200 and
// 172 pixel sizes of the helpers' cards.
#include "Pictures.h"

#include <string>

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kRim{0xFF, 0xFF, 0xFF, 0x60};
constexpr Colour kLevels[] = {{0x6B, 0x74, 0x80, 0xFF},
                              {0x2E, 0x8B, 0x57, 0xFF},
                              {0x2F, 0x6F, 0xB5, 0xFF},
                              {0x7D, 0x3C, 0x98, 0xFF},
                              {0xD4, 0x8A, 0x0D, 0xFF}};

Canvas card(int level, int width) {
    const int height = width * 5 / 4;
    Canvas canvas(width, height, kClear);
    const Colour fill = kLevels[level - 1];
    canvas.roundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), width / 12.0f, fill);
    canvas.roundedFrame(0, 0, static_cast<float>(width), static_cast<float>(height), width / 12.0f, 3, kRim);
    return canvas;
}

struct Registrations {
    Registrations() {
        static const struct {
            const char* suffix;
            int width;
        } kSizes[] = {{"", 240}, {"_200", 200}, {"_172", 172}};
        for (int level = 1; level <= 5; ++level) {
            for (const auto& size : kSizes) {
                const std::string path =
                    "image/ninja_background_level_" + std::to_string(level) + size.suffix + ".png";
                const int width = size.width;
                pictures::all().push_back({path, [level, width] { return pictures::png(card(level, width)); }});
            }
        }
    }
};

const Registrations kNinjaCards;

}  // namespace
