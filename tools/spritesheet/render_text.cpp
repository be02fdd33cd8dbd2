// Renders one line of text as a coverage mask for the sprite-sheet painter,
// which writes the letters, key names and captions into its frames:
//   zerva_render_text      (requests on standard input, masks on standard output)
// A request is one line "SIZE<TAB>STYLE<TAB>TEXT": the pixel size, "bold" or
// "regular", and the text in UTF-8. The answer is "WIDTH HEIGHT\n" and then
// WIDTH x HEIGHT coverage bytes, rows from the top, cut to the ink; "0 0\n"
// when nothing shows. A character that no font holds ends the tool with an
// error naming it: a font's empty box in its place would pass for words.
// Latin letters come from DejaVu Sans (bold or book),
// everything else from the CJK font the build installs, both found through
// fontconfig like the engine finds its fonts.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string findFont(const char* pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!wanted) return std::string();
    FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    return file;
}

// Code points of UTF-8 text; a malformed byte stands for itself.
std::u32string decode(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (length == 1 || i + length > text.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        char32_t code = c & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

struct Fonts {
    ~Fonts() {
        for (FT_Face face : {latin[0], latin[1], cjk}) {
            if (face) FT_Done_Face(face);
        }
        if (library) FT_Done_FreeType(library);
    }

    FT_Library library = nullptr;
    FT_Face latin[2] = {nullptr, nullptr};  // book, bold
    FT_Face cjk = nullptr;

    FT_Face open(const std::string& file) {
        FT_Face face = nullptr;
        if (file.empty() || FT_New_Face(library, file.c_str(), 0, &face) != 0) return nullptr;
        return face;
    }
    bool load() {
        if (FT_Init_FreeType(&library) != 0 || !FcInit()) return false;
        latin[0] = open(findFont("DejaVu Sans:style=Book"));
        latin[1] = open(findFont("DejaVu Sans:style=Bold"));
        cjk = open(findFont("WenQuanYi Micro Hei:lang=zh-cn"));
        return latin[0] && latin[1] && cjk;
    }
    FT_Face faceFor(char32_t code, bool bold) const {
        FT_Face first = latin[bold ? 1 : 0];
        return FT_Get_Char_Index(first, code) != 0 ? first : cjk;
    }
};

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};

// The first character of the text that neither font holds (0 when all are held).
char32_t missingCharacter(const Fonts& fonts, const std::u32string& text) {
    for (char32_t code : text) {
        if (code <= 0x20 || code == 0x3000) continue;
        if (FT_Get_Char_Index(fonts.faceFor(code, false), code) == 0) return code;
    }
    return 0;
}

Mask render(const Fonts& fonts, const std::u32string& text, int size, bool bold) {
    // Pen on a baseline at y = size * 2 in a canvas tall enough for any glyph.
    const int canvasHeight = size * 3;
    const int baseline = size * 2;
    const int canvasWidth = size + size * 2 * static_cast<int>(text.size());
    std::vector<unsigned char> canvas(static_cast<size_t>(canvasWidth) * canvasHeight);
    int pen = size / 2;
    for (char32_t code : text) {
        FT_Face face = fonts.faceFor(code, bold);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = pen + glyph->bitmap_left + static_cast<int>(column);
                const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) continue;
                unsigned char& cell = canvas[static_cast<size_t>(y) * canvasWidth + x];
                cell = std::max(cell, bitmap.buffer[row * bitmap.pitch + column]);
            }
        }
        pen += static_cast<int>(glyph->advance.x >> 6);
    }
    // Cut to the ink.
    int left = canvasWidth, right = -1, top = canvasHeight, bottom = -1;
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            if (!canvas[static_cast<size_t>(y) * canvasWidth + x]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Mask mask;
    if (right < left) return mask;
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        const auto row = canvas.begin() + static_cast<std::ptrdiff_t>(y) * canvasWidth;
        mask.coverage.insert(mask.coverage.end(), row + left, row + right + 1);
    }
    return mask;
}

}  // namespace

int main() {
    Fonts fonts;
    if (!fonts.load()) {
        std::fprintf(stderr, "zerva_render_text: DejaVu Sans and WenQuanYi Micro Hei are needed\n");
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        const int size = first == std::string::npos ? 0 : std::atoi(line.substr(0, first).c_str());
        if (second == std::string::npos || size < 4 || size > 400) {
            std::fprintf(stderr, "zerva_render_text: bad request '%s'\n", line.c_str());
            return 1;
        }
        const bool bold = line.compare(first + 1, second - first - 1, "bold") == 0;
        const std::u32string text = decode(line.substr(second + 1));
        if (const char32_t missing = missingCharacter(fonts, text)) {
            std::fprintf(stderr, "zerva_render_text: no font holds U+%04X of '%s'\n", static_cast<unsigned>(missing),
                         line.substr(second + 1).c_str());
            return 1;
        }
        const Mask mask = render(fonts, text, size, bold);
        std::cout << mask.width << ' ' << mask.height << '\n';
        std::cout.write(reinterpret_cast<const char*>(mask.coverage.data()),
                        static_cast<std::streamsize>(mask.coverage.size()));
        std::cout.flush();
    }
    return 0;
}
