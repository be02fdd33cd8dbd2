/*
 * Checks text labels from their measured size down to their pixels: size and wrapping, the texture
 * that carries the drawn text, the text widget built on a label, and the limits of the font cache.
 * Pixels are compared as whole RGBA buffers, so text drawn again must match byte for byte. The
 * texture's generation is the sign that a changed text was drawn into it. The cache test relies on
 * state shared by all labels and therefore empties the cache first.
 */
#include "WidgetTestSupport.h"

#include "2d/CCFontFreeType.h"
#include "2d/CCLabel.h"
#include "base/CCAutoreleasePool.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {

// `count` characters of the CJK block from `from` on, as UTF-8.
std::string hanzi(char32_t from, size_t count) {
    // The code points are gathered as UTF-32 and converted once, so the count is in characters and
    // not in bytes.
    std::u32string codes;
    for (size_t i = 0; i < count; ++i) codes += static_cast<char32_t>(from + i);
    return utf32ToUtf8(codes);
}

// Returns a copy, so the pixels can still be compared after the label has been drawn again.
std::vector<unsigned char> drawnAgain(Label* label) {
    // A colour set anew draws the text again from its layout and glyphs.
    label->setTextColor(Color4B(255, 255, 255, 255));
    return label->getRenderedPixels(nullptr, nullptr);
}

} // namespace

TEST_F(WidgetTest, LabelSizeIsExactRightAfterSetStringAndFollowsThePointSize) {
    Label* big = Label::createWithSystemFont("开始游戏 Play", "", 36);
    Label* again = Label::createWithSystemFont("开始游戏 Play", "", 36);
    Label* small = Label::createWithSystemFont("开始游戏 Play", "", 24);
    // Equal text at an equal size must measure the same, and each of the two dimensions must grow
    // with the point size.
    EXPECT_EQ(big->getContentSize(), again->getContentSize());
    EXPECT_GT(big->getContentSize().width, small->getContentSize().width);
    EXPECT_GT(big->getContentSize().height, small->getContentSize().height);

    const float before = big->getContentSize().width;
    big->setString("开始游戏 Play now");
    EXPECT_GT(big->getContentSize().width, before);
    big->setString("");
    EXPECT_EQ(big->getContentSize().width, 0.0f);
}

TEST_F(WidgetTest, LabelWrapsInItsDimensionsAndRasterisesItsPixels) {
    // Width 200 is fixed, while height 0 leaves the height to follow from the number of lines.
    Label* label = Label::createWithSystemFont("第一行的文字很长很长很长很长很长", "", 30, Size(200, 0),
                                               TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize().width, 200.0f);
    EXPECT_GT(label->getStringNumLines(), 1);
    const float twoLines = label->getContentSize().height;
    label->setLineSpacing(12);
    // Spacing goes between lines only, so n lines grow by n - 1 gaps: three lines gain 24.
    EXPECT_NEAR(label->getContentSize().height - twoLines, 12.0f * (label->getStringNumLines() - 1), 1.0f);

    int w = 0, h = 0;
    const std::vector<unsigned char>& pixels = label->getRenderedPixels(&w, &h);
    EXPECT_EQ(w, 200);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
    size_t inked = 0;
    // Starts at 3 and steps by 4 to visit just the alpha byte of each RGBA pixel; a pixel counts
    // as inked when it is not fully transparent.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        inked += pixels[i] > 0 ? 1 : 0;
    }
    EXPECT_GT(inked, 100u);

    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    const uint64_t generation = texture->getGeneration();
    label->setString("改了");
    // The texture object must stay the same when the text changes, and its generation must rise.
    ASSERT_EQ(label->getTexture(), texture);
    EXPECT_GT(texture->getGeneration(), generation) << "a renderer sees the new text as a new upload";
}

// The text's pixels are held once, in its texture, and drawn afresh when
// asked for; the texture follows the text through its changes.
TEST_F(WidgetTest, ALabelsTextureHoldsItsPixelsOnce) {
    Label* label = Label::createWithSystemFont("一页的文字 A page of text", "", 30, Size(300, 0));
    int w = 0, h = 0;
    // Kept as a copy because the label draws its pixels again further down.
    const std::vector<unsigned char> drawn = label->getRenderedPixels(&w, &h);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    ASSERT_EQ(drawn.size(), bytes);
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    // One buffer of width * height * 4 bytes is all the label may hold once its texture exists; a
    // second copy would double the number.
    EXPECT_EQ(label->getHeldPixelBytes(), bytes);
    EXPECT_EQ(label->getTexture(), texture);
    EXPECT_EQ(label->getHeldPixelBytes(), bytes) << "the texture as it stands is not drawn again";
    EXPECT_EQ(label->getRenderedPixels(nullptr, nullptr), drawn);

    const uint64_t generation = texture->getGeneration();
    label->setString("短");
    ASSERT_EQ(label->getTexture(), texture);
    EXPECT_GT(texture->getGeneration(), generation);
    // Asks for the new drawing's size, since w and h still hold that of the longer text.
    label->getRenderedPixels(&w, &h);
    EXPECT_EQ(texture->getPixelsWide(), w);
    EXPECT_EQ(texture->getPixelsHigh(), h);
    label->setString("");
    // An empty text has no texture at all, so callers must expect null here.
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(WidgetTest, TextWidgetAdaptsToItsTextOrLaysItOutInItsArea) {
    auto* text = ui::Text::create("提示", "", 36);
    Label* reference = Label::createWithSystemFont("提示", "", 36);
    // In its first state the widget takes its size from the text and matches a plain label of the
    // same font size.
    EXPECT_EQ(text->getContentSize(), reference->getContentSize());
    text->setString("提示提示");
    EXPECT_GT(text->getContentSize().width, reference->getContentSize().width);

    // From here the size is the caller's: the widget and the label inside it both take 756 x 275,
    // however short the text is.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(756, 275));
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setTextVerticalAlignment(TextVAlignment::CENTER);
    EXPECT_EQ(text->getContentSize(), Size(756, 275));
    EXPECT_EQ(text->getLabel()->getContentSize(), Size(756, 275));
    EXPECT_EQ(text->getString(), "提示提示");
}

// Text drawn at hundreds of sizes and in thousands of characters (a label
// that shrinks tries every size below its own) leaves the font cache at its
// bound, fonts and glyphs; the labels drawn before, whose fonts and glyphs
// the cache let go meanwhile, draw their text again as they did.
TEST_F(WidgetTest, FontsAndGlyphsStayWithinTheirBoundWhateverSizesAndCharactersAreDrawn) {
    // Fonts left by earlier tests would otherwise count against the bound measured below.
    FontFreeType::purgeCache();
    Label* kept = Label::createWithSystemFont("留下的字 Kept 123", "", 33);
    Label* sharing = Label::createWithSystemFont("同一个字号 Same size", "", 20);
    // As children of the page these two labels outlive the pools of the loops below.
    page->addChild(kept);
    page->addChild(sharing);
    const std::vector<unsigned char> keptPixels = drawnAgain(kept);
    const std::vector<unsigned char> sharingPixels = drawnAgain(sharing);
    ASSERT_FALSE(keptPixels.empty());
    // Holding the font keeps its counters readable even after the cache has let it go.
    const std::shared_ptr<FontFreeType> sizeTwenty = sharing->getTextLayout().font;
    ASSERT_NE(sizeTwenty, nullptr);

    // Thousands of characters at the size another label draws with.
    char32_t next = 0x4E00;
    for (int round = 0; round < 10; ++round) {
        // The pool ends with each round and releases that round's label, so labels do not pile up
        // and keep their fonts in use.
        AutoreleasePool pool;
        Label* label = Label::createWithSystemFont(hanzi(next, 500), "", 20);
        next += 500;
        // Labels of one size share one font object, so the new characters crowd the glyphs of the
        // label drawn earlier.
        ASSERT_EQ(label->getTextLayout().font, sizeTwenty);
        ASSERT_FALSE(label->getRenderedPixels(nullptr, nullptr).empty());
        EXPECT_LE(sizeTwenty->cachedGlyphBytes(), FontFreeType::kCachedGlyphBytes);
        EXPECT_LE(sizeTwenty->cachedAdvances(), FontFreeType::kCachedAdvances);
    }
    // Ten rounds of 500 different characters ask for 5000 glyphs; fewer in the cache shows that
    // some were dropped.
    EXPECT_LT(sizeTwenty->cachedGlyphs(), 5000u);
    EXPECT_EQ(drawnAgain(sharing), sharingPixels) << "its glyphs, let go by its font";

    size_t mostFonts = 0;
    // Sizes 6 to 305 ask for 300 fonts. Each takes 24 fresh characters, so the run ends near
    // U+7DA8, still inside the CJK block.
    for (int size = 6; size < 306; ++size) {
        AutoreleasePool pool;
        Label* label = Label::createWithSystemFont(hanzi(next, 24) + " Size " + std::to_string(size), "", size);
        next += 24;
        ASSERT_GT(label->getContentSize().width, 0.0f) << size;
        // The highest count is kept because a breach in the middle of the loop could be gone by
        // its end.
        mostFonts = std::max(mostFonts, FontFreeType::cachedFonts());
    }
    EXPECT_LE(mostFonts, FontFreeType::kCachedFonts);
    EXPECT_LE(FontFreeType::cachedFonts(), FontFreeType::kCachedFonts);

    // Both labels must come back byte for byte, though their fonts and glyphs may have to be
    // loaded again.
    EXPECT_EQ(drawnAgain(kept), keptPixels) << "its font, let go by the cache";
    EXPECT_EQ(drawnAgain(sharing), sharingPixels) << "its font and glyphs, let go by the cache";
    EXPECT_EQ(Label::createWithSystemFont("留下的字 Kept 123", "", 33)->getRenderedPixels(nullptr, nullptr), keptPixels)
        << "the same text at the same size anew";
}
