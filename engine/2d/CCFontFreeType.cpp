#include "2d/CCFontFreeType.h"

#include "renderer/CCImageFiles.h"

#include <cerrno>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

namespace cocos2d {

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            created = nullptr;
        }
        return created;
    }();
    return lib;
}

// The fonts asked for last, by name and whole pixel size; the UI thread's,
// as the labels that draw with them are.
struct FontCache {
    using Key = std::pair<std::string, int>;
    // The one asked for last first.
    std::list<std::pair<Key, std::shared_ptr<FontFreeType>>> byUse;
    std::map<Key, decltype(byUse)::iterator> places;
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

// What a glyph counts against its font's share: its pixels, and the
// record and the entries that hold it, so a font of many empty glyphs
// (spaces, characters no font has) is bounded too.
size_t glyphCharge(const GlyphBitmap& glyph) { return glyph.coverage.size() + 64; }

bool looksLikeFile(const std::string& name) {
    auto endsWith = [&name](const char* suffix) {
        size_t n = std::char_traits<char>::length(suffix);
        return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
    };
    return endsWith(".ttf") || endsWith(".TTF") || endsWith(".otf") || endsWith(".ttc") ||
           name.find('/') != std::string::npos;
}

} // namespace

// A face reads its file with pread rather than through a mapping: FreeType
// maps a file it opens itself, and every page a glyph lookup touches stays
// counted against the program (a CJK font is megabytes, and each size opens
// its own face). Read this way only FreeType's own small buffers stay.
struct FontFreeType::Face {
    FT_Face face = nullptr;
    FT_StreamRec stream{};

    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
        closeFile(&stream);
    }

    bool open(const std::string& file) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
            ::close(fd);
            return false;
        }
        stream.base = nullptr;
        stream.size = static_cast<unsigned long>(st.st_size);
        stream.pos = 0;
        stream.descriptor.value = fd;
        stream.read = &readFile;
        stream.close = &closeFile;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
        if (FT_Open_Face(library(), &args, 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        return true;
    }

    // FreeType seeks with a count of 0 and wants 0 back when the offset lies
    // in the file; a read returns the bytes it got, short at the end.
    static unsigned long readFile(FT_Stream s, unsigned long offset, unsigned char* buffer,
                                  unsigned long count) {
        if (count == 0) {
            return offset > s->size ? 1 : 0;
        }
        int fd = static_cast<int>(s->descriptor.value);
        unsigned long done = 0;
        while (done < count) {
            ssize_t got = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<unsigned long>(got);
        }
        return done;
    }

    // FreeType closes the stream with the face (or when the open fails);
    // the destructor closes it otherwise, so the descriptor is closed once.
    static void closeFile(FT_Stream s) {
        if (s->descriptor.value >= 0 && s->read == &readFile) {
            ::close(static_cast<int>(s->descriptor.value));
        }
        s->descriptor.value = -1;
    }
};

// A face at one font's size. Every size of a file draws from the one face
// of it (a CJK face's tables run to a hundred kilobytes and more, and a page
// draws ten sizes); the size is an object of that face, made the face's
// own before each glyph is loaded from it.
struct FontFreeType::SizedFace {
    std::shared_ptr<Face> face;
    FT_Size size = nullptr;

    ~SizedFace() {
        // Before the face: its sizes go with it.
        if (size) {
            FT_Done_Size(size);
        }
    }

    FT_Face atSize() const {
        FT_Activate_Size(size);
        return face->face;
    }
};

std::shared_ptr<FontFreeType::Face> FontFreeType::sharedFace(const std::string& file) {
    // The fonts live on the UI thread, as their cache does.
    static std::map<std::string, std::weak_ptr<Face>> faces;
    if (file.empty()) {
        return nullptr;
    }
    auto known = faces.find(file);
    if (known != faces.end()) {
        if (std::shared_ptr<Face> face = known->second.lock()) {
            return face;
        }
    }
    // Only a plain file: FreeType's own open would wait for ever on a pipe
    // planted under a font's name.
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    auto face = std::make_shared<Face>();
    if (!face->open(file)) {
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    faces[file] = face;
    return face;
}

std::string FontFreeType::findFontFile(const std::string& family, const std::string& language) {
    static std::mutex lock;
    // What fontconfig answered, for the few names asked again and again: a
    // font is opened at each size a label draws, and two lookups cost more
    // than the rest of its opening. A few entries at most, whatever names
    // a layout brings.
    static std::map<std::pair<std::string, std::string>, std::string> found;
    constexpr size_t kNamesKept = 64;
    std::lock_guard<std::mutex> guard(lock);
    const auto known = found.find({family, language});
    if (known != found.end()) {
        return known->second;
    }
    if (!FcInit()) {
        return std::string();
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    if (!language.empty()) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language.c_str()));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (found.size() >= kNamesKept) {
        found.clear();
    }
    found.emplace(std::make_pair(family, language), file);
    return file;
}

std::shared_ptr<FontFreeType> FontFreeType::get(const std::string& fontName, float pixelSize) {
    if (pixelSize <= 0.0f || !library()) {
        return nullptr;
    }
    int size = static_cast<int>(std::lround(pixelSize));
    if (size < 1) {
        size = 1;
    }
    FontCache::Key key(fontName, size);
    FontCache& cache = fontCache();
    auto known = cache.places.find(key);
    if (known != cache.places.end()) {
        cache.byUse.splice(cache.byUse.begin(), cache.byUse, known->second);
        return known->second->second;
    }
    std::shared_ptr<FontFreeType> font(new FontFreeType());
    if (!font->open(fontName, static_cast<float>(size))) {
        // An unknown font name falls back to the system font rather than
        // leaving a button without its title.
        if (fontName.empty() || !font->open(std::string(), static_cast<float>(size))) {
            return nullptr;
        }
    }
    cache.byUse.emplace_front(key, font);
    cache.places[key] = cache.byUse.begin();
    // The one asked for least lately goes; a label that drew with it keeps
    // its share.
    while (cache.byUse.size() > kCachedFonts) {
        cache.places.erase(cache.byUse.back().first);
        cache.byUse.pop_back();
    }
    return font;
}

void FontFreeType::purgeCache() {
    FontCache& cache = fontCache();
    cache.places.clear();
    cache.byUse.clear();
}

size_t FontFreeType::cachedFonts() { return fontCache().byUse.size(); }

FontFreeType::~FontFreeType() = default;

bool FontFreeType::open(const std::string& fontName, float pixelSize) {
    auto load = [pixelSize](const std::string& file) -> std::unique_ptr<SizedFace> {
        std::shared_ptr<Face> face = sharedFace(file);
        if (!face) {
            return nullptr;
        }
        std::unique_ptr<SizedFace> sized(new SizedFace());
        sized->face = std::move(face);
        if (FT_New_Size(sized->face->face, &sized->size) != 0) {
            sized->size = nullptr;
            return nullptr;
        }
        if (FT_Set_Pixel_Sizes(sized->atSize(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return nullptr;
        }
        return sized;
    };
    std::string file;
    if (looksLikeFile(fontName)) {
        file = resolveResourcePath(fontName);
    } else {
        file = findFontFile(fontName);
    }
    primary_ = load(file);
    if (!primary_) {
        return false;
    }
    primaryFile_ = file;
    std::string cjk = findFontFile("WenQuanYi Micro Hei", "zh-cn");
    if (cjk.empty() || cjk == file) {
        cjk = findFontFile(std::string(), "zh-cn");
    }
    if (!cjk.empty() && cjk != file) {
        fallback_ = load(cjk);
    }
    pixelSize_ = pixelSize;
    const FT_Size_Metrics& metrics = primary_->size->metrics;
    ascender_ = static_cast<float>(metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(metrics.descender) / 64.0f;
    lineHeight_ = static_cast<float>(metrics.height) / 64.0f;
    if (lineHeight_ <= 0.0f) {
        lineHeight_ = ascender_ - descender_;
    }
    glyphs_.clear();
    glyphsByUse_.clear();
    glyphBytes_ = 0;
    advances_.clear();
    return true;
}

struct FontFreeType::Found {
    FT_Face face = nullptr;
    FT_UInt index = 0; // 0: neither face has it, the primary's empty glyph
};

FontFreeType::Found FontFreeType::find(char32_t code) const {
    Found found;
    found.face = primary_->atSize();
    found.index = FT_Get_Char_Index(found.face, code);
    if (found.index == 0 && fallback_) {
        FT_UInt other = FT_Get_Char_Index(fallback_->face->face, code);
        if (other != 0) {
            found.face = fallback_->atSize();
            found.index = other;
        }
    }
    return found;
}

float FontFreeType::getAdvance(char32_t code) {
    const auto drawn = glyphs_.find(code);
    if (drawn != glyphs_.end()) {
        return drawn->second.glyph->advance;
    }
    const auto known = advances_.find(code);
    if (known != advances_.end()) {
        return known->second;
    }
    // Loaded as getGlyph loads it, but not drawn: the same advance.
    const Found found = find(code);
    float advance = 0.0f;
    if (FT_Load_Glyph(found.face, found.index, FT_LOAD_NO_HINTING) == 0) {
        advance = static_cast<float>(found.face->glyph->advance.x) / 64.0f;
    }
    // A few bytes each; a text of thousands of characters starts them anew.
    if (advances_.size() >= kCachedAdvances) {
        advances_.clear();
    }
    advances_.emplace(code, advance);
    return advance;
}

std::shared_ptr<const GlyphBitmap> FontFreeType::getGlyph(char32_t code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) {
        glyphsByUse_.splice(glyphsByUse_.begin(), glyphsByUse_, it->second.used);
        return it->second.glyph;
    }
    auto drawn = std::make_shared<GlyphBitmap>();
    GlyphBitmap& glyph = *drawn;
    const Found found = find(code);
    FT_Face face = found.face;
    if (FT_Load_Glyph(face, found.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
        FT_GlyphSlot slot = face->glyph;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.bearingX = slot->bitmap_left;
        glyph.bearingY = slot->bitmap_top;
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<size_t>(y) * glyph.width);
        }
    }
    glyphsByUse_.push_front(code);
    glyphs_.emplace(code, Cached{drawn, glyphsByUse_.begin()});
    glyphBytes_ += glyphCharge(glyph);
    // Those drawn least lately go past the font's share, never the one just
    // drawn, however large.
    while (glyphBytes_ > kCachedGlyphBytes && glyphsByUse_.size() > 1) {
        const auto oldest = glyphs_.find(glyphsByUse_.back());
        glyphBytes_ -= glyphCharge(*oldest->second.glyph);
        glyphs_.erase(oldest);
        glyphsByUse_.pop_back();
    }
    return drawn;
}

std::u32string utf8ToUtf32(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        int extra = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        int k = 1;
        for (; k <= extra; ++k) {
            if (i + k >= n || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (k <= extra) {
            // One replacement for the whole broken sequence.
            out += U'\uFFFD';
            i += static_cast<size_t>(k);
            continue;
        }
        out += code;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string utf32ToUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace cocos2d
