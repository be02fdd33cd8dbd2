#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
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
//
// The fonts asked for last stay cached (kCachedFonts of them), each with
// the glyphs it drew last (kCachedGlyphBytes of their pixels) and the
// advances it laid out (kCachedAdvances, drawing nothing): a client that
// draws text at hundreds of sizes and in thousands of characters (a label
// that shrinks tries every size below its own) holds the same memory as one
// that draws a few. What a label laid out holds its font, and what it took
// of a glyph holds that glyph, for as long as it needs them, cached or not.
class FontFreeType {
public:
    static constexpr size_t kCachedFonts = 32;
    static constexpr size_t kCachedGlyphBytes = 512 * 1024;
    static constexpr size_t kCachedAdvances = 4096;

    // Null when no font can be opened.
    static std::shared_ptr<FontFreeType> get(const std::string& fontName, float pixelSize);
    static void purgeCache();
    // How many fonts the cache holds now.
    static size_t cachedFonts();

    ~FontFreeType();

    float getAscender() const { return ascender_; }
    float getDescender() const { return descender_; }   // negative
    float getLineHeight() const { return lineHeight_; }
    float getPixelSize() const { return pixelSize_; }
    const std::string& getPrimaryFile() const { return primaryFile_; }

    // Never null: a glyph the fonts cannot draw is an empty one.
    std::shared_ptr<const GlyphBitmap> getGlyph(char32_t code);
    // The glyph's advance, as getGlyph(code)->advance, without drawing it:
    // what laying a text out asks of every character, again and again.
    float getAdvance(char32_t code);
    // How many glyphs it holds now, their pixels' bytes, and how many
    // advances of glyphs it holds without their pixels.
    size_t cachedGlyphs() const { return glyphs_.size(); }
    size_t cachedGlyphBytes() const { return glyphBytes_; }
    size_t cachedAdvances() const { return advances_.size(); }

    // Which file fontconfig gives for a family name ("" when none).
    static std::string findFontFile(const std::string& family, const std::string& language = std::string());

private:
    struct Face;
    struct SizedFace;
    FontFreeType() = default;
    bool open(const std::string& fontName, float pixelSize);
    // The face that has the character, at this font's size, and the
    // glyph's index there.
    struct Found;
    Found find(char32_t code) const;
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
    // The glyphs drawn, the one drawn or asked for last first.
    struct Cached {
        std::shared_ptr<const GlyphBitmap> glyph;
        std::list<char32_t>::iterator used;
    };
    std::unordered_map<char32_t, Cached> glyphs_;
    std::list<char32_t> glyphsByUse_;
    size_t glyphBytes_ = 0;
    std::unordered_map<char32_t, float> advances_;
};

// UTF-8 to code points; malformed bytes become U+FFFD, never dropped
// silently, so a broken server text still shows where it broke.
std::u32string utf8ToUtf32(const std::string& text);
std::string utf32ToUtf8(const std::u32string& text);

} // namespace cocos2d
