/*
 * Checks the generated sprite sheet against the text description of its frames, and the plist
 * reader against small input written in place. Tests of the sheet load its plist into a local
 * SpriteFrameCache, look frames up by name and follow a frame to its texture, whose pixels are
 * read as 0xRRGGBBAA. describedFrames() supplies the expected names, sizes and insets. No object
 * passes from one test to another, so their order doesn't matter.
 */
#include "TestFolder.h"

#include "2d/CCPlistReader.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace cocos2d;

namespace {

struct DescribedFrame {
    std::string name;
    int width = 0;
    int height = 0;
    // Entries 0 and 2 are taken off the width, 1 and 3 off the height; a line without an insets
    // option leaves all four at zero.
    int insets[4] = {0, 0, 0, 0};
};

// The frames the sheet's description lists, read the way the tool reads it.
std::vector<DescribedFrame> describedFrames() {
    // A file that can't be opened yields an empty list, not an error, which is why the callers
    // assert that the list isn't empty before they loop or call front().
    std::ifstream in(ZERVA_SOURCE_DIR "/Resource/spritesheet/texturepacker.txt");
    std::vector<DescribedFrame> frames;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        DescribedFrame frame;
        std::string size;
        // The order of the conditions matters: on a blank line the first read fails, so name[0]
        // isn't looked at. A line with a name but no size is skipped like a comment.
        if (!(words >> frame.name) || frame.name[0] == '#' || !(words >> size)) {
            continue;
        }
        std::sscanf(size.c_str(), "%dx%d", &frame.width, &frame.height);
        std::string option;
        while (words >> option && option[0] != '#') {
            // rfind from position 0 is a prefix test, and 7 is the length of "insets=". Options
            // with another prefix are passed over, and a word that starts with # ends the line's
            // options.
            if (option.rfind("insets=", 0) == 0) {
                std::sscanf(option.c_str() + 7, "%d,%d,%d,%d", &frame.insets[0], &frame.insets[1], &frame.insets[2],
                            &frame.insets[3]);
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

TEST(SpriteSheet, GeneratedSheetHoldsEveryDescribedFrameAtItsSize) {
    SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(ZERVA_GENERATED_RESOURCE_DIR "/image/texturepacker.plist");
    std::vector<DescribedFrame> frames = describedFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(cache.getSpriteFrameCount(), frames.size());
    for (const DescribedFrame& described : frames) {
        SpriteFrame* frame = cache.getSpriteFrameByName(described.name);
        ASSERT_NE(frame, nullptr) << described.name;
        // Original size and stored size must both match, so frames are not trimmed: a trimmed
        // frame would keep its original size but have a smaller rect.
        EXPECT_EQ(frame->getOriginalSize(), Size(described.width, described.height)) << described.name;
        EXPECT_EQ(frame->getRect().size, Size(described.width, described.height)) << described.name;
        // The insets must leave at least one column between them: at width 40, insets of 19 and 20
        // pass with one left, while 20 and 20 fail.
        EXPECT_LT(described.insets[0] + described.insets[2], described.width) << described.name;
        EXPECT_LT(described.insets[1] + described.insets[3], described.height) << described.name;
        ASSERT_NE(frame->getTexture(), nullptr);
        const Rect& r = frame->getRect();
        EXPECT_LE(r.getMaxX(), frame->getTexture()->getPixelsWide());
        EXPECT_LE(r.getMaxY(), frame->getTexture()->getPixelsHigh());
    }
    // Frames of one sheet share its texture.
    EXPECT_EQ(cache.getSpriteFrameByName(frames.front().name)->getTexture(),
              cache.getSpriteFrameByName(frames.back().name)->getTexture());
}

// The sheet lies in regions, a section of the description each: every frame
// stands inside one of them with the padding around it, and each region's
// own file holds the sheet's pixels there, so a renderer may upload only
// the regions a page draws.
TEST(SpriteSheet, EveryFrameStandsInOneRegionWhoseFileHoldsTheSheetsPixels) {
    SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(ZERVA_GENERATED_RESOURCE_DIR "/image/texturepacker.plist");
    std::vector<DescribedFrame> frames = describedFrames();
    ASSERT_FALSE(frames.empty());
    Texture2D* sheet = cache.getSpriteFrameByName(frames.front().name)->getTexture();
    const std::vector<Texture2D::Region>& regions = sheet->getRegions();
    ASSERT_GT(regions.size(), 10u);
    std::vector<int> framesIn(regions.size(), 0);
    for (const DescribedFrame& described : frames) {
        const Rect& r = cache.getSpriteFrameByName(described.name)->getRect();
        int holding = 0;
        for (size_t i = 0; i < regions.size(); ++i) {
            const Texture2D::Region& region = regions[i];
            // At least one pixel stays free on each side: in a region at x 0 with width 64, a
            // frame may span 1 to 63. A frame that touches the region's border counts as not held.
            if (r.getMinX() >= region.x + 1 && r.getMaxX() <= region.x + region.width - 1 && r.getMinY() >= region.y + 1 &&
                r.getMaxY() <= region.y + region.height - 1) {
                ++holding;
                ++framesIn[i];
            }
        }
        EXPECT_EQ(holding, 1) << described.name;
    }
    for (size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE(regions[i].file);
        EXPECT_GT(framesIn[i], 0) << "a region holds frames";
        // Called before this test has read a pixel through getPixelRGBA(). Keep this loop ahead of
        // the next one, which repeats decodeRegion() after such reads and expects the same bytes.
        const std::vector<unsigned char> own = sheet->decodeRegion(i);
        Image file;
        ASSERT_TRUE(file.initWithImageFile(regions[i].file));
        ASSERT_EQ(file.getWidth(), regions[i].width);
        ASSERT_EQ(file.getHeight(), regions[i].height);
        // std::equal below reads own.size() bytes from the file's data, so the lengths have to
        // match first.
        ASSERT_EQ(own.size(), static_cast<size_t>(file.getDataLen()));
        EXPECT_TRUE(std::equal(own.begin(), own.end(), file.getData())) << "decoded from the sheet alike";
    }
    // Read once the whole sheet is in memory, the regions come from it.
    for (size_t i = 0; i < regions.size(); i += 7) {
        Image file;
        ASSERT_TRUE(file.initWithImageFile(regions[i].file));
        // p runs on across rows without a reset, which relies on four bytes per pixel and no
        // padding between rows. Mismatches are counted, so a bad region gives one failure here,
        // not one per pixel.
        const unsigned char* p = file.getData();
        int differing = 0;
        for (int y = 0; y < regions[i].height; ++y) {
            for (int x = 0; x < regions[i].width; ++x, p += 4) {
                // Packs four bytes with red on top: 26 2A 33 FF becomes 0x262A33FF. The casts come
                // before the shifts, since a large byte shifted by 24 would not fit a signed int.
                const uint32_t rgba = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
                if (sheet->getPixelRGBA(regions[i].x + x, regions[i].y + y) != rgba) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << regions[i].file;
        const std::vector<unsigned char> copied = sheet->decodeRegion(i);
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), file.getData())) << regions[i].file;
    }
}

TEST(SpriteSheet, FrameCentreOfTheDialogBackgroundIsItsFillColour) {
    SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(ZERVA_GENERATED_RESOURCE_DIR "/image/texturepacker.plist");
    SpriteFrame* frame = cache.getSpriteFrameByName("dialog_bg.png");
    ASSERT_NE(frame, nullptr);
    const Rect& r = frame->getRect();
    uint32_t centre = frame->getTexture()->getPixelRGBA(static_cast<int>(r.getMidX()), static_cast<int>(r.getMidY()));
    EXPECT_EQ(centre, 0x262A33FFu);
    uint32_t corner = frame->getTexture()->getPixelRGBA(static_cast<int>(r.getMinX()), static_cast<int>(r.getMinY()));
    EXPECT_EQ(corner & 0xFF, 0u) << "rounded corners stay transparent";
}

TEST(SpriteSheet, FramesCarryTheirKeyCapsLettersAndIcons) {
    SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(ZERVA_GENERATED_RESOURCE_DIR "/image/texturepacker.plist");
    // Pixels of a frame's columns [from, to) near white.
    auto whiteIn = [&](const char* name, float from, float to) {
        SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (!frame) return -1;
        const Rect& r = frame->getRect();
        int white = 0;
        for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y) {
            for (int x = static_cast<int>(r.getMinX() + r.size.width * from);
                 x < static_cast<int>(r.getMinX() + r.size.width * to); ++x) {
                const uint32_t p = frame->getTexture()->getPixelRGBA(x, y);
                // Red, green and blue must each be above 224 of 255 and alpha above 192, so white
                // pixels that are mostly transparent, as on soft edges, don't count.
                if ((p >> 24) > 0xE0 && ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p & 0xFF) > 0xC0) ++white;
            }
        }
        return white;
    };
    // A gamepad hint: the white key cap on the left, the key's word after it.
    EXPECT_GT(whiteIn("jotstick_a_ok.png", 0, 0.5f), 300);
    EXPECT_GT(whiteIn("jotstick_a_ok.png", 0.5f, 1), 30);
    EXPECT_GT(whiteIn("jotstick_rt_nextpage.png", 0.5f, 1), 30);
    // The product's mark carries its name; an arrow its shape, not a block.
    EXPECT_GT(whiteIn("horizroll_arrow_left_icon.png", 0, 1), 50);
    // A solid white block of 40 by 65 would give 2600 pixels; the limit is a third of that, 866
    // after integer division.
    EXPECT_LT(whiteIn("horizroll_arrow_left_icon.png", 0, 1), 40 * 65 / 3);
    SpriteFrame* logo = cache.getSpriteFrameByName("zerva_logo.png");
    ASSERT_NE(logo, nullptr);
    const Rect& r = logo->getRect();
    int dark = 0;
    for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
        const uint32_t p = logo->getTexture()->getPixelRGBA(x, static_cast<int>(r.getMidY()));
        // Of the colours, green alone is tested for darkness. The alpha test is needed as well,
        // since a transparent pixel stored as zeros would pass as dark.
        if (((p >> 16) & 0xFF) < 0x40 && (p & 0xFF) > 0xC0) ++dark;
    }
    EXPECT_GT(dark, 10) << "the letters across the logo's middle";
}

// The number labels read their digits from cells of one picture: each cell
// holds its own digit on a clear ground, so a label shows numbers, not a
// row of blocks.
TEST(SpriteSheet, DigitAtlasesHoldOneDigitACell) {
    const struct {
        const char* file;
        int cellWidth;
    } atlases[] = {
        {"image/signinnumber.png", 32},
        {"image/userfaithlevelnumber.png", 12},
        {"image/ninja_store_ghost_number.png", 18},
        {"image/rankpostionnumber.png", 21},
        {"image/gamecountdownnumber.png", 52},
    };
    for (const auto& atlas : atlases) {
        SCOPED_TRACE(atlas.file);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(std::string(ZERVA_GENERATED_RESOURCE_DIR "/") + atlas.file));
        ASSERT_EQ(image.getWidth(), atlas.cellWidth * 10) << "ten cells, '0' to '9'";
        auto inked = [&](int cell) {
            int count = 0;
            for (int y = 0; y < image.getHeight(); ++y) {
                for (int x = cell * atlas.cellWidth; x < (cell + 1) * atlas.cellWidth; ++x) {
                    if (image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4 + 3] > 0x80) ++count;
                }
            }
            return count;
        };
        // Both bounds scale with the cell: one of 32 by 40 has 1280 pixels and must hold more than
        // 64 and fewer than 853 inked ones. An empty cell fails the first, a filled block the
        // second.
        const int cellArea = atlas.cellWidth * image.getHeight();
        for (int cell = 0; cell < 10; ++cell) {
            EXPECT_GT(inked(cell), cellArea / 20) << "digit " << cell << " is drawn";
            EXPECT_LT(inked(cell), cellArea * 2 / 3) << "digit " << cell << " stands on a clear ground";
        }
        EXPECT_LT(inked(1), inked(8)) << "each cell its own digit";
    }
}

TEST(SpriteSheet, ReadsFormatThreeWithRotationAndAliases) {
    // spriteSize is the upright size, 10 by 20, while textureRect gives the area as it lies turned
    // in the sheet, 20 by 10. The expected rect joins the sheet position 4,6 with the upright
    // size. The alias has to lead to the same object, not to a copy.
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>star &amp; moon.png</key>
    <dict>
      <key>aliases</key><array><string>star_alias.png</string></array>
      <key>spriteOffset</key><string>{1,-2}</string>
      <key>spriteSize</key><string>{10,20}</string>
      <key>spriteSourceSize</key><string>{12,24}</string>
      <key>textureRect</key><string>{{4,6},{20,10}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key>
  <dict><key>format</key><integer>3</integer></dict>
</dict>
</plist>)";
    Texture2D* texture = new Texture2D();
    std::vector<unsigned char> pixels(32 * 32 * 4, 0);
    ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()),
                                      Texture2D::PixelFormat::RGBA8888, 32, 32, Size(32, 32)));
    SpriteFrameCache cache;
    ASSERT_TRUE(cache.addSpriteFramesWithFileContent(plist, texture));
    texture->release();
    SpriteFrame* frame = cache.getSpriteFrameByName("star & moon.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getRect(), Rect(4, 6, 10, 20));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -2));
    EXPECT_EQ(frame->getOriginalSize(), Size(12, 24));
    EXPECT_EQ(cache.getSpriteFrameByName("star_alias.png"), frame);
}

TEST(SpriteSheet, MalformedOrMissingSheetsAddNothing) {
    TestFolder folder;
    folder.write("broken.plist", std::string("<plist><dict><key>frames</key><dict><key>a.png</key>"));
    SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(folder.file("broken.plist"));
    cache.addSpriteFramesWithFile(folder.file("absent.plist"));
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);

    std::string error;
    EXPECT_TRUE(parsePlistDictionary("<array></array>", &error).empty());
    EXPECT_FALSE(error.empty());
    float x, y, w, h;
    // The second pair lacks its height, so the parse has to fail as a whole.
    EXPECT_FALSE(parsePlistRect("{{1,2},{3}}", &x, &y, &w, &h));
    EXPECT_TRUE(parsePlistRect("{{1,2},{3,4.5}}", &x, &y, &w, &h));
    EXPECT_FLOAT_EQ(h, 4.5f);
}

TEST(SpriteSheet, RemovingAFrameKeepsFramesStillHeldBySprites) {
    Texture2D* texture = new Texture2D();
    std::vector<unsigned char> pixels(4 * 4 * 4, 0);
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 4, 4,
                          Size(4, 4));
    SpriteFrameCache cache;
    SpriteFrame* frame = new SpriteFrame();
    frame->initWithTexture(texture, Rect(0, 0, 4, 4), false, Vec2::ZERO, Size(4, 4));
    texture->release();
    cache.addSpriteFrame(frame, "helperqr_qrcode");
    cache.removeSpriteFrameByName("helperqr_qrcode");
    EXPECT_EQ(cache.getSpriteFrameByName("helperqr_qrcode"), nullptr);
    // The frame started with one reference from new. Any that the cache took must be given back on
    // removal, which leaves the test's own; the texture, released above, is kept alive by the
    // frame.
    EXPECT_EQ(frame->getReferenceCount(), 1u);
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 4);
    frame->release();
}
