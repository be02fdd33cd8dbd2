#pragma once

// The pictures the background painter writes, and the few drawing tools
// they share. Each file of this folder registers its own pictures:
//
//   static const pictures::Registration kMine{"image/mine.webp", [] { return pictures::webp(paintMine()); }};
//
// The painter runs every registered picture into the generated resource
// folder at build time.

#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct Colour {
    unsigned char r, g, b, a;
};

// An RGBA picture, rows from the top, straight alpha.
struct Canvas {
    Canvas(int width, int height, Colour fill);

    // Paints over what is there, with edges smoothed over one pixel.
    void roundedRect(float x, float y, float width, float height, float radius, Colour colour);
    void circle(float cx, float cy, float radius, Colour colour);
    // A ring of the given line width inside the rounded rectangle.
    void roundedFrame(float x, float y, float width, float height, float radius, float line, Colour colour);
    // Makes the rounded rectangle see-through: what lies under the picture
    // shows there.
    void clearRounded(float x, float y, float width, float height, float radius);
    // Top-to-bottom gradient over the whole canvas.
    void verticalGradient(Colour top, Colour bottom);
    // One paragraph in the interface's own font (the engine's FreeType text,
    // CJK included), wrapped at wrapWidth when it is above 0, its box's top
    // edge at y and its left edge (or, centred, its middle; to the right, its
    // right edge) at x.
    enum class Align { Left, Centre, Right };
    void text(const std::string& utf8, float x, float y, float size, Colour colour, float wrapWidth = 0,
              Align align = Align::Left);
    void blend(int x, int y, Colour colour, float coverage);

    int width;
    int height;
    std::vector<unsigned char> rgba;
};

// A QR code of the text on a white square of that side, black modules
// centred in a quiet zone of at least two; only the white square when the
// text does not encode.
Canvas qrCode(const std::string& text, int side);

// Encoded file bytes; empty when encoding fails.
std::vector<unsigned char> webp(const Canvas& canvas);
std::vector<unsigned char> png(const Canvas& canvas);
std::vector<unsigned char> jpeg(const Canvas& canvas, int quality);

using Painter = std::function<std::vector<unsigned char>()>;

struct Picture {
    std::string path; // below the generated resource folder
    Painter paint;
};

// Every registered picture, in registration order.
std::vector<Picture>& all();

struct Registration {
    Registration(std::string path, Painter paint) { all().push_back({std::move(path), std::move(paint)}); }
};

} // namespace pictures
