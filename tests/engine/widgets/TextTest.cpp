#include "2d/CCFontFreeType.h"
#include "2d/CCTextLayout.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <vector>

using namespace cocos2d;

namespace {

TextLayout layout(const std::string& text, float size, float width = 0.0f,
                  TextHAlignment h = TextHAlignment::LEFT) {
    TextStyle style;
    style.fontSize = size;
    style.dimensions = Size(width, 0.0f);
    style.hAlign = h;
    return layoutText(utf8ToUtf32(text), style);
}

// The text laid out at 36 points in each width from `from` up to its own
// width, `step` apart: every one of them breaks it into lines.
void forEachWrappingWidth(const std::string& text, float from, float step,
                          const std::function<void(float, const TextLayout&)>& check) {
    const float whole = layout(text, 36.0f).contentSize.width;
    for (float width = from; width < whole; width += step) {
        SCOPED_TRACE(width);
        const TextLayout wrapped = layout(text, 36.0f, width);
        ASSERT_GT(wrapped.lineWidths.size(), 1u);
        check(width, wrapped);
    }
}

// Lines of /proc/self/maps that map the file, and descriptors open on it.
size_t mappingsOf(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    size_t count = 0;
    for (std::string line; std::getline(maps, line);) {
        count += line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0;
    }
    return count;
}

size_t descriptorsOn(const std::string& file) {
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unread;
        count += std::filesystem::read_symlink(entry.path(), unread) == file;
    }
    return count;
}

} // namespace

// A font's file is read as glyphs are asked for, never mapped: the pages a
// mapping touches would stay counted against the program, a CJK font's
// megabytes among them. Each face's file closes with it.
TEST(TextMetrics, FontFilesAreReadWithoutAMappingAndCloseWithTheirFaces) {
    FontFreeType::purgeCache();
    std::shared_ptr<FontFreeType> font = FontFreeType::get("", 27.0f);
    ASSERT_NE(font, nullptr);
    const std::string latin = std::filesystem::canonical(font->getPrimaryFile()).string();
    font.reset();
    const std::string cjk = std::filesystem::canonical(FontFreeType::findFontFile("WenQuanYi Micro Hei", "zh-cn")).string();
    ASSERT_FALSE(cjk.empty());
    for (float size : {19.0f, 27.0f, 40.0f}) {
        std::shared_ptr<FontFreeType> sized = FontFreeType::get("", size);
        ASSERT_NE(sized, nullptr);
        EXPECT_GT(sized->getGlyph(U'A')->width, 0) << size;
        EXPECT_GT(sized->getGlyph(U'\u4E2D')->width, 0) << size << ": from the CJK font";
    }
    for (const std::string& file : {latin, cjk}) {
        EXPECT_EQ(mappingsOf(file), 0u) << file;
        EXPECT_GT(descriptorsOn(file), 0u) << file;
    }
    FontFreeType::purgeCache();
    for (const std::string& file : {latin, cjk}) {
        EXPECT_EQ(descriptorsOn(file), 0u) << file;
    }
    // Read again after the faces went, the same glyphs.
    EXPECT_GT(FontFreeType::get("", 27.0f)->getGlyph(U'\u4E2D')->width, 0);
}

// Every size of a font file draws from one face of it, each glyph at its
// own font's size: asked in turn from three sizes, a glyph is the one its
// size alone draws.
TEST(TextMetrics, EverySizeOfAFileDrawsFromOneFaceAtItsOwnSize) {
    const float sizes[] = {19.0f, 40.0f, 27.0f};
    const char32_t codes[] = {U'A', U'\u4E2D', U'g'};
    std::vector<GlyphBitmap> alone;
    for (const float size : sizes) {
        for (const char32_t code : codes) {
            FontFreeType::purgeCache();
            std::shared_ptr<FontFreeType> font = FontFreeType::get("", size);
            ASSERT_NE(font, nullptr);
            alone.push_back(*font->getGlyph(code));
        }
    }
    FontFreeType::purgeCache();
    for (size_t c = 0; c < std::size(codes); ++c) {
        for (size_t i = 0; i < std::size(sizes); ++i) {
            const GlyphBitmap inTurn = *FontFreeType::get("", sizes[i])->getGlyph(codes[c]);
            const GlyphBitmap& want = alone[i * std::size(codes) + c];
            EXPECT_EQ(inTurn.width, want.width) << sizes[i];
            EXPECT_EQ(inTurn.height, want.height) << sizes[i];
            EXPECT_EQ(inTurn.advance, want.advance) << sizes[i];
            EXPECT_EQ(inTurn.coverage, want.coverage) << sizes[i];
        }
    }
    EXPECT_GT(alone[3].height, alone[0].height * 2) << "40 against 19";
    const std::string latin = std::filesystem::canonical(FontFreeType::get("", 19.0f)->getPrimaryFile()).string();
    const std::string cjk = std::filesystem::canonical(FontFreeType::findFontFile("WenQuanYi Micro Hei", "zh-cn")).string();
    EXPECT_EQ(descriptorsOn(latin), 1u) << "one face for the three sizes";
    EXPECT_EQ(descriptorsOn(cjk), 1u);
}

// A text is laid out by its glyphs' advances, read without drawing them,
// and drawn by the glyphs themselves: the two agree, for a Latin, a CJK
// (from the fallback) and a character no font has.
TEST(TextMetrics, AnAdvanceIsTheDrawnGlyphsWithoutDrawingIt) {
    for (const float size : {12.0f, 27.0f, 64.0f}) {
        for (const char32_t code : {U'A', U'g', U' ', U'\u4E2D', U'\uE000'}) {
            FontFreeType::purgeCache();
            const float advance = FontFreeType::get("", size)->getAdvance(code);
            EXPECT_EQ(advance, FontFreeType::get("", size)->getGlyph(code)->advance) << size << " " << code;
        }
    }
}

TEST(TextMetrics, SystemFontIsFoundAndHasACjkFallback) {
    std::shared_ptr<FontFreeType> font = FontFreeType::get("", 24.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->getLineHeight(), 24.0f * 0.9f);
    EXPECT_GT(font->getGlyph(U'A')->advance, 0.0f);
    const GlyphBitmap& han = *font->getGlyph(U'\u4E2D');  // 中
    EXPECT_GT(han.advance, 24.0f * 0.8f);
    EXPECT_GT(han.width, 0) << "the Chinese glyph must come from the CJK font, not an empty box";
}

TEST(TextMetrics, AFontFileThatIsNoFontOrNoPlainFileFallsBackToTheSystemFont) {
    TestFolder folder;
    folder.write("garbage.ttf", std::string("not a font at all"));
    ASSERT_EQ(::mkdir(folder.file("folder.ttf").c_str(), 0700), 0);
    // Opening a pipe waits for a writer: the start would hang on it.
    ASSERT_EQ(::mkfifo(folder.file("pipe.ttf").c_str(), 0600), 0);
    const float systemLine = FontFreeType::get("", 21.0f)->getLineHeight();
    for (const char* name : {"garbage.ttf", "folder.ttf", "pipe.ttf", "missing.ttf"}) {
        std::shared_ptr<FontFreeType> font = FontFreeType::get(folder.file(name), 21.0f);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->getLineHeight(), systemLine) << name;
        EXPECT_GT(font->getGlyph(U'A')->advance, 0.0f) << name;
    }
}

TEST(TextMetrics, SizesAreStableAndFollowTheFontSize) {
    const std::string text = "开始游戏 Start";
    TextLayout a = layout(text, 36.0f);
    TextLayout b = layout(text, 36.0f);
    TextLayout small = layout(text, 24.0f);
    EXPECT_EQ(a.contentSize, b.contentSize);
    EXPECT_GT(a.contentSize.width, small.contentSize.width);
    EXPECT_GT(a.contentSize.height, small.contentSize.height);
    EXPECT_NEAR(a.contentSize.width / small.contentSize.width, 1.5f, 0.1f);
    EXPECT_EQ(a.contentSize.width, std::ceil(a.contentSize.width)) << "content sizes are whole pixels";
    EXPECT_EQ(measureTextWidth(utf8ToUtf32(text), "", 36.0f), a.contentSize.width);
}

TEST(TextMetrics, WrapsLatinAtSpacesAndChineseAnywhere) {
    TextLayout free = layout("alpha beta gamma", 24.0f);
    ASSERT_EQ(free.lineWidths.size(), 1u);
    TextLayout wrapped = layout("alpha beta gamma", 24.0f, free.contentSize.width * 0.6f);
    ASSERT_EQ(wrapped.lineWidths.size(), 2u);
    // "alpha beta" stays together; the break falls at a space.
    EXPECT_EQ(wrapped.glyphs[wrapped.glyphs.size() - 5].code, U'g');
    EXPECT_EQ(wrapped.glyphs[wrapped.glyphs.size() - 5].line, 1);
    EXPECT_EQ(wrapped.contentSize.width, free.contentSize.width * 0.6f) << "a given width is the box width";

    TextLayout han = layout("一二三四五六七八九十", 24.0f, 24.0f * 4.5f);
    EXPECT_EQ(han.lineWidths.size(), 3u);
    for (float w : han.lineWidths) {
        EXPECT_LE(w, 24.0f * 4.5f);
    }

    TextLayout lines = layout("one\ntwo\n\nfour", 24.0f);
    EXPECT_EQ(lines.lineWidths.size(), 4u);
    EXPECT_NEAR(lines.contentSize.height, std::ceil(4 * lines.lineHeight), 1.0f);
}

// Wherever the width cuts a Chinese sentence, no line begins with a closing
// mark (》, ？, ”, ，...) and none ends with an opening one (《, “...): the
// character before such a mark goes down with it.
TEST(TextMetrics, ChineseLinesNeitherBeginWithAClosingMarkNorEndWithAnOpeningOne) {
    const std::string sentence = "确定要加入房间“周末开黑”一起玩《星际突击》吗？好的，我们（一起）来吧。";
    const std::u32string closing = U"、。，：；？！）》」』】”’…";
    const std::u32string opening = U"（《「『【“‘";
    int cuts = 0;
    forEachWrappingWidth(sentence, 120.0f, 9.0f, [&](float width, const TextLayout& wrapped) {
        cuts += static_cast<int>(wrapped.lineWidths.size()) - 1;
        for (size_t i = 1; i < wrapped.glyphs.size(); ++i) {
            const PlacedGlyph& before = wrapped.glyphs[i - 1];
            const PlacedGlyph& after = wrapped.glyphs[i];
            if (after.line == before.line) continue;
            EXPECT_EQ(closing.find(after.code), std::u32string::npos) << "a line begins with a closing mark";
            EXPECT_EQ(opening.find(before.code), std::u32string::npos) << "a line ends with an opening mark";
        }
        for (float w : wrapped.lineWidths) EXPECT_LE(w, width + 0.5f) << "a line past the width";
    });
    EXPECT_GT(cuts, 20);
    // The join question's own case: the width ends the first line right
    // after 击, where 》 no longer fits; the title goes down whole with 》吗？.
    const std::string question = "确定要加入房间“周末开黑”一起玩《星际突击》吗？";
    const float upToLast = layout("确定要加入房间“周末开黑”一起玩《星际突击", 36.0f).contentSize.width;
    const TextLayout cut = layout(question, 36.0f, upToLast + 1.0f);
    ASSERT_EQ(cut.lineWidths.size(), 2u);
    std::u32string second;
    for (const PlacedGlyph& glyph : cut.glyphs) {
        if (glyph.line == 1) second += glyph.code;
    }
    EXPECT_EQ(second, U"《星际突击》吗？");
}

// A title in 《》 or 〈〉 names one work: wherever the width cuts the sentence,
// no line ends inside a title that fits on a line, with the marks that hold
// on to it ("“《…》”", "《…》？"); a title wider than the line breaks as any
// text does, and every line fits.
TEST(TextMetrics, ATitleThatFitsALineIsNeverBrokenInside) {
    const struct {
        const char* what;
        std::string text;
        float from;
        std::u32string whole;   // the title with its held marks, never cut
    } cases[] = {
        {"the room join question", "确定要加入房间“周末开黑”一起玩《星际突击》吗？", 160.0f, U"《星际突击》"},
        {"a long room name", "确定要加入房间“周末一起来开黑吧”一起玩《星际突击》吗？", 160.0f, U"《星际突击》"},
        {"a title in quotes ending the sentence", "他说要再玩一次“《拳皇九十七》”吧！好的，我们一起来玩。", 250.0f,
         U"“《拳皇九十七》”"},
        {"a latin title with spaces", "您的账号正在其他设备上运行《Street Fighter II》，是否继续？", 260.0f,
         U"《Street Fighter II》，"},
        {"a title inside a title", "正在玩《合集〈星际突击〉》的多人游戏", 200.0f, U"《合集〈星际突击〉》"},
        {"a single title mark", "他正在读〈星际突击〉这本书呢，你也来看看吧", 180.0f, U"〈星际突击〉"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u32string text = utf8ToUtf32(c.text);
        const size_t first = text.find(c.whole);
        ASSERT_NE(first, std::u32string::npos);
        const float titleWidth = layout(utf32ToUtf8(c.whole), 36.0f).contentSize.width;
        int movedDown = 0;
        forEachWrappingWidth(c.text, c.from, 7.0f, [&](float width, const TextLayout& wrapped) {
            for (float w : wrapped.lineWidths) EXPECT_LE(w, width + 0.5f) << "a line past the width";
            if (titleWidth > width) return;
            // The line of each character; a space that begins a line is left out.
            std::vector<int> lineOf(text.size(), -1);
            size_t g = 0;
            for (size_t k = 0; k < text.size() && g < wrapped.glyphs.size(); ++k) {
                if (wrapped.glyphs[g].code == text[k]) lineOf[k] = wrapped.glyphs[g++].line;
            }
            const int titleLine = lineOf[first];
            for (size_t k = first; k < first + c.whole.size(); ++k) {
                if (lineOf[k] < 0) continue;
                EXPECT_EQ(lineOf[k], titleLine) << "cut inside the title before " << k - first;
            }
            movedDown += titleLine > 0;
        });
        EXPECT_GT(movedDown, 0) << "no width moved the title to a later line";
    }

    // A title wider than the box is cut as plain text, each line within it.
    const TextLayout narrow = layout("一起玩《星际突击豪华典藏版本合集》吗？", 36.0f, 36.0f * 6.5f);
    EXPECT_GE(narrow.lineWidths.size(), 3u);
    for (float w : narrow.lineWidths) EXPECT_LE(w, 36.0f * 6.5f + 0.5f);
}

// Wherever the width cuts a Chinese question, its last line never holds one
// character alone ("队？"): the line before gives it one more, and every line
// still fits.
TEST(TextMetrics, AChineseParagraphsLastLineNeverHoldsOneCharacterAlone) {
    const std::string question = "您正在排队另一款游戏，是否退出当前排队并重新排队？";
    const std::u32string marks = U"、。，：；？！）》」』】”’…";
    int widowsMet = 0;
    forEachWrappingWidth(question, 150.0f, 6.0f, [&](float width, const TextLayout& wrapped) {
        const int last = static_cast<int>(wrapped.lineWidths.size()) - 1;
        std::u32string lastLine;
        for (const PlacedGlyph& glyph : wrapped.glyphs) {
            if (glyph.line == last && marks.find(glyph.code) == std::u32string::npos) lastLine += glyph.code;
        }
        EXPECT_GE(lastLine.size(), 2u) << "the last line holds one character alone";
        for (float w : wrapped.lineWidths) EXPECT_LE(w, width + 0.5f) << "a line past the width";
        // Where the plain cut would leave 队？ alone.
        const float upToLast = layout("您正在排队另一款游戏，是否退出当前排队并重新排", 36.0f).contentSize.width;
        widowsMet += width >= upToLast - 0.5f && width < upToLast + 36.0f;
    });
    EXPECT_GT(widowsMet, 0) << "the widths met the cut before the last character";
}

// Nor does the last line hold only a word's end while the line before holds
// the end of a clause: the clause goes down whole ("…继续，" / "游戏进度不会
// 丢失", never "…不会" / "丢失"), wherever the width cuts the sentence in
// two; without a clause to take, the word stays as it was.
TEST(TextMetrics, AChineseParagraphsLastWordKeepsItsClause) {
    const auto lastLineOf = [](const TextLayout& wrapped) {
        std::u32string line;
        for (const PlacedGlyph& glyph : wrapped.glyphs) {
            if (glyph.line == static_cast<int>(wrapped.lineWidths.size()) - 1) line += glyph.code;
        }
        return line;
    };
    const std::string tip = "将正在进行的游戏转移到其他设备上继续，游戏进度不会丢失";
    int clausesTaken = 0;
    forEachWrappingWidth(tip, 520.0f, 6.0f, [&](float width, const TextLayout& wrapped) {
        if (wrapped.lineWidths.size() != 2) return;
        const std::u32string last = lastLineOf(wrapped);
        EXPECT_GT(last.size(), 2u) << "the last line holds a word's end alone";
        clausesTaken += last == U"游戏进度不会丢失";
        for (float w : wrapped.lineWidths) EXPECT_LE(w, width + 0.5f) << "a line past the width";
    });
    EXPECT_GT(clausesTaken, 0);

    const struct {
        const char* what;
        std::string text;
        float size, width;
        std::u32string last;
    } cases[] = {
        {"the move-game dialog's tip", tip, 26.0f, 700.0f, U"游戏进度不会丢失"},
        {"no clause before the word", "将正在进行的游戏转移到其他设备上继续吧游戏进度不会丢失", 26.0f, 700.0f, U"丢失"},
        {"one character before the clause", "好，将正在进行的游戏转移到其他设备上继续游戏进度不会丢失", 26.0f, 700.0f, U"丢失"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout wrapped = layout(c.text, c.size, c.width);
        ASSERT_EQ(wrapped.lineWidths.size(), 2u);
        EXPECT_EQ(lastLineOf(wrapped), c.last);
    }
}

TEST(TextMetrics, AlignmentMovesLinesInsideTheBox) {
    TextLayout left = layout("ab", 24.0f, 200.0f, TextHAlignment::LEFT);
    TextLayout centre = layout("ab", 24.0f, 200.0f, TextHAlignment::CENTER);
    TextLayout right = layout("ab", 24.0f, 200.0f, TextHAlignment::RIGHT);
    const float width = left.lineWidths[0];
    EXPECT_FLOAT_EQ(left.glyphs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(centre.glyphs[0].x, (200.0f - width) / 2.0f);
    EXPECT_FLOAT_EQ(right.glyphs[0].x, 200.0f - width);

    TextStyle style;
    style.fontSize = 24.0f;
    style.dimensions = Size(200.0f, 100.0f);
    style.vAlign = TextVAlignment::BOTTOM;
    TextLayout bottom = layoutText(U"ab", style);
    style.vAlign = TextVAlignment::TOP;
    TextLayout top = layoutText(U"ab", style);
    EXPECT_NEAR(bottom.glyphs[0].baseline - top.glyphs[0].baseline, 100.0f - top.lineHeight, 0.01f);
}

TEST(TextMetrics, LineSpacingAndOutlineGrowTheBox) {
    TextStyle style;
    style.fontSize = 24.0f;
    TextLayout plain = layoutText(U"a\nb", style);
    style.lineSpacing = 10.0f;
    TextLayout spaced = layoutText(U"a\nb", style);
    EXPECT_NEAR(spaced.contentSize.height - plain.contentSize.height, 10.0f, 1.0f);
    style.lineSpacing = 0.0f;
    style.outlineSize = 3;
    TextLayout outlined = layoutText(U"a\nb", style);
    EXPECT_NEAR(outlined.contentSize.width - plain.contentSize.width, 6.0f, 1.0f);
}

TEST(TextRaster, DrawsTextColourOutlineAndShadow) {
    TextStyle style;
    style.fontSize = 40.0f;
    style.textColor = Color4B(255, 0, 0, 255);
    TextLayout plainLayout = layoutText(U"H", style);
    int w = 0, h = 0;
    std::vector<unsigned char> plain = rasterizeText(plainLayout, style, &w, &h);
    ASSERT_EQ(plain.size(), static_cast<size_t>(w) * h * 4);
    size_t red = 0, covered = 0;
    for (size_t i = 0; i < plain.size(); i += 4) {
        if (plain[i + 3] == 255) {
            ++covered;
            red += plain[i] == 255 && plain[i + 1] == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 50u);
    EXPECT_EQ(red, covered);

    style.outlineSize = 2;
    style.outlineColor = Color4B(0, 0, 255, 255);
    TextLayout outlinedLayout = layoutText(U"H", style);
    std::vector<unsigned char> outlined = rasterizeText(outlinedLayout, style, &w, &h);
    size_t blue = 0;
    for (size_t i = 0; i < outlined.size(); i += 4) {
        blue += outlined[i + 2] == 255 && outlined[i + 3] == 255 ? 1 : 0;
    }
    EXPECT_GT(blue, 20u);

    TextStyle shadowed;
    shadowed.fontSize = 40.0f;
    shadowed.dimensions = Size(60, 60);
    shadowed.shadow = true;
    shadowed.shadowColor = Color4B(0, 255, 0, 255);
    shadowed.shadowOffset = Size(4, -4);
    TextLayout shadowLayout = layoutText(U"H", shadowed);
    std::vector<unsigned char> shadow = rasterizeText(shadowLayout, shadowed, &w, &h);
    size_t green = 0;
    for (size_t i = 0; i < shadow.size(); i += 4) {
        green += shadow[i + 1] == 255 && shadow[i] == 0 && shadow[i + 3] == 255 ? 1 : 0;
    }
    EXPECT_GT(green, 10u);
}

TEST(TextMetrics, MalformedUtf8BecomesReplacementCharacters) {
    std::u32string codes = utf8ToUtf32(std::string("a\xE4\xB8") + "b\xFF");
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], U'a');
    EXPECT_EQ(codes[1], U'\uFFFD');
    EXPECT_EQ(codes[2], U'b');
    EXPECT_EQ(codes[3], U'\uFFFD');
    EXPECT_EQ(utf32ToUtf8(utf8ToUtf32("中文 ok")), "中文 ok");
}
