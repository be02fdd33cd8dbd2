#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small GIFs made at test time with giflib's encoder.
namespace GifTestFiles {

struct Rgb {
    uint8_t r, g, b;
};

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indexes; // width * height
    bool control = true;          // graphic control extension present
    int delayCs = 10;             // hundredths of a second
    int disposal = 0;
    int transparentIndex = -1;
    std::vector<Rgb> localTable; // empty: the global one
};

// A whole file; an empty globalTable means none. Table sizes are powers of 2.
std::vector<unsigned char> make(int width, int height, const std::vector<Rgb>& globalTable, int background,
                                const std::vector<Frame>& frames);
// A frame filled with one index.
Frame solid(int left, int top, int width, int height, uint8_t index);
bool write(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace GifTestFiles
