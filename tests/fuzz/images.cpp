// Pictures as they come from the network: PNG, JPEG and WebP through the
// engine's image decoder, within its pixel budget.
#include "FuzzHarness.h"

#include "renderer/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::Image image;
    image.initWithImageData(data, static_cast<ssize_t>(size));
    return 0;
}

namespace {

std::string bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

} // namespace

std::vector<std::string> fuzzSeeds() {
    std::vector<unsigned char> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 37);
    std::string png = bytes(cocos2d::Image::encodePNG(rgba.data(), 16, 16, true));
    std::string jpeg = bytes(cocos2d::Image::encodeJPEG(rgba.data(), 16, 16, 80));
    std::vector<std::string> seeds = {png, jpeg, png.substr(0, png.size() / 2), jpeg.substr(0, 255)};
    // The same JPEG declaring 23873 x 10241 pixels, baseline and progressive.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xC0) {
            std::string huge = jpeg;
            huge[i + 5] = 0x28, huge[i + 6] = 0x01;                                   // height 10241
            huge[i + 7] = 0x5d, huge[i + 8] = 0x41;                                   // width 23873
            seeds.push_back(huge.substr(0, 255));
            huge[i + 1] = static_cast<char>(0xC2);
            seeds.push_back(huge);
            break;
        }
    }
    return seeds;
}
