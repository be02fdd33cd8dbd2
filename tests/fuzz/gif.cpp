// Animated GIFs as they come from the network: the decoder and the composer
// of the first frames.
#include "FuzzHarness.h"

#include "ui/GIFMovieData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GIFMovieData movie;
    if (!movie.openFromBytes(data, size)) return 0;
    const int frames = movie.getFrameCount();
    for (int i = 0; i < frames && i < 4; ++i) {
        movie.composeFrame(i);
        (void)movie.getFrameDelay(i);
    }
    return 0;
}

namespace {

// A 2 x 2 GIF89a with a two-colour table, a looping extension, a graphic
// control extension and one LZW-coded frame: written out here so that no
// binary file is committed.
std::string smallGif(int width, int height) {
    std::string gif = "GIF89a";
    auto le16 = [&](int v) {
        gif.push_back(static_cast<char>(v & 0xff));
        gif.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    le16(width);
    le16(height);
    gif += std::string("\x80\x00\x00", 3);                     // global table of 2 colours
    gif += std::string("\xff\x00\x00\x00\x00\xff", 6);         // red, blue
    gif += std::string("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    gif += std::string("\x21\xf9\x04\x04\x0a\x00\x00\x00", 8); // delay 100 ms
    gif += std::string("\x2c\x00\x00\x00\x00", 5);
    le16(2);
    le16(2);
    gif += std::string("\x00\x02\x02\x44\x01\x00\x3b", 7);     // min code size 2, data, end
    return gif;
}

} // namespace

std::vector<std::string> fuzzSeeds() {
    std::string truncated = smallGif(2, 2);
    truncated.resize(truncated.size() - 4);
    return {smallGif(2, 2), smallGif(65535, 65535), smallGif(0, 0), truncated, "GIF87a"};
}
