#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class SpriteFrame;
}

// QR codes (ISO/IEC 18004, drawn by libqrencode) as pictures: dark modules
// on white, RGBA, square pixels per module and a quiet zone around the
// symbol. render() is pure and may run on any thread; publish() puts a
// picture into the engine's caches on the UI thread.
class QrCodeImage {
public:
    enum class Level { L, M, Q, H }; // error correction: 7, 15, 25, 30 %

    struct Options {
        int version = 0;        // 1..40 exactly this symbol size; 0: the smallest that holds the text
        Level level = Level::M;
        int modulePixels = 8;   // 1..64 pixels a module side
        int marginModules = 4;  // 0..16 modules of quiet zone on each side
    };

    struct Picture {
        int width = 0;
        int height = 0;
        int version = 0; // of the symbol drawn
        std::vector<unsigned char> rgba;
        bool empty() const { return rgba.empty(); }
    };

    static constexpr unsigned char kDark = 0;
    static constexpr unsigned char kLight = 255;

    // The symbol of the text, its encoding modes chosen by the encoder. Empty
    // for an empty text, options out of range, or a text that needs a larger
    // symbol than the fixed version allows.
    static Picture render(const std::string& text, const Options& options);
    // Side of the picture of a symbol version, in pixels.
    static int pictureSide(int version, const Options& options);

    // UI thread. Keeps the picture as the texture `key` of the texture cache
    // and as the sprite frame `key` of the sprite-frame cache, each replacing
    // what was there under that name; image views load it by that name as a
    // sheet frame. Null (and nothing replaced) for an empty picture.
    static cocos2d::SpriteFrame* publish(const Picture& picture, const std::string& key);

    // The picture as a 1-bit greyscale PNG (dark modules black, the rest
    // white); pure, any thread. Empty for an empty picture.
    static std::vector<unsigned char> toPng(const Picture& picture);
    // publish() of a PNG's bytes (UI thread); null when they do not decode.
    static cocos2d::SpriteFrame* publishPng(const std::vector<unsigned char>& png, const std::string& key);
};
