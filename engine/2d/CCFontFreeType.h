#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// One glyph as FreeType renders it: an 8-bit coverage bitmap placed by its
// bearing relative to the pen on the baseline (y upwards for bearingY).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0.0f;
    std::vector<uint8_t> coverage;
};

// A font at one pixel size. Names are font files (resolved through the file
// search) or fontconfig family names; "" is the system's sans-serif. Glyphs
// the font lacks come from a CJK fallback font, so Chinese texts render
// with any Latin face.
class FontFreeType {
public:
    // Cached for the life of the process; null when no font can be opened.
    static FontFreeType* get(const std::string& fontName, float pixelSize);
    static void purgeCache();

    ~FontFreeType();

    float getAscender() const { return ascender_; }
    float getDescender() const { return descender_; }   // negative
    float getLineHeight() const { return lineHeight_; }
    float getPixelSize() const { return pixelSize_; }
    const std::string& getPrimaryFile() const { return primaryFile_; }

    const GlyphBitmap& getGlyph(char32_t code);

    // Which file fontconfig gives for a family name ("" when none).
    static std::string findFontFile(const std::string& family, const std::string& language = std::string());

private:
    struct Face;
    struct SizedFace;
    FontFreeType() = default;
    bool open(const std::string& fontName, float pixelSize);
    // The face of a file, shared by every size drawn from it; null when it
    // is not a font.
    static std::shared_ptr<Face> sharedFace(const std::string& file);

    std::unique_ptr<SizedFace> primary_;
    std::unique_ptr<SizedFace> fallback_;
    std::string primaryFile_;
    float pixelSize_ = 0.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::unordered_map<char32_t, GlyphBitmap> glyphs_;
};

// UTF-8 to code points; malformed bytes become U+FFFD, never dropped
// silently, so a broken server text still shows where it broke.
std::u32string utf8ToUtf32(const std::string& text);
std::string utf32ToUtf8(const std::u32string& text);

} // namespace cocos2d
