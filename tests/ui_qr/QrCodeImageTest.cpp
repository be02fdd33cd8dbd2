// QR pictures drawn by the helper and read back with zbar.
#include "QrReader.h"

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "testing/FramePump.h"
#include "ui/QrCodeImage.h"

#include <gtest/gtest.h>

using Options = QrCodeImage::Options;
using Level = QrCodeImage::Level;

namespace {

// Version 0 leaves the choice of the symbol's version to the renderer, which reports it in the
// picture it returns.
Options options(int version, Level level, int modulePixels, int marginModules) {
    Options o;
    o.version = version;
    o.level = level;
    o.modulePixels = modulePixels;
    o.marginModules = marginModules;
    return o;
}

// The colour of a pixel: true for a dark module.
bool dark(const QrCodeImage::Picture& picture, int x, int y) {
    // Four bytes a pixel, row after row from the top. The cast makes the offset be computed in
    // size_t, and only the first of the four bytes is compared.
    const unsigned char* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return p[0] == QrCodeImage::kDark;
}

} // namespace

// A symbol of version v has 17 + 4v modules a side, and the margin is added on both sides: version
// 5 with margin 4 at 16 pixels gives (37 + 8) * 16 = 720. A side or version of 0 in a case means
// that value is not checked.
TEST(QrCodeImage, PicturesReadBackAsTheirTextAtTheSizeAsked) {
    const std::string phoneAddress = "http://helper.zerva.cn/?p=ZervaGame#10_0_0_5#6000#Windows#ABCD2345";
    const struct Case {
        std::string text;
        Options options;
        int side;
        int version;
    } cases[] = {
        {phoneAddress, options(5, Level::M, 16, 4), 720, 5},
        {"HELLO 12345", options(0, Level::L, 8, 4), (21 + 8) * 8, 1},
        {"https://wx.zerva.cn/login?state=0123456789abcdef&port=50123", options(0, Level::M, 8, 4), 0, 0},
        {"一个中文地址 #1", options(0, Level::H, 10, 2), 0, 0},
        {std::string(84, 'x'), options(5, Level::M, 4, 4), (37 + 8) * 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QrCodeImage::Picture picture = QrCodeImage::render(c.text, c.options);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(picture.width, picture.height);
        // Uses the version the picture reports, so the size is also checked where the renderer
        // chose the version.
        EXPECT_EQ(picture.width, QrCodeImage::pictureSide(picture.version, c.options));
        if (c.side) {
            EXPECT_EQ(picture.width, c.side);
        }
        if (c.version) {
            EXPECT_EQ(picture.version, c.version);
        }
        EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(picture.width) * picture.height * 4);
        // Comparing with a list of one text also demands that exactly one symbol is found, with
        // the same bytes, which matters for the Chinese text.
        EXPECT_EQ(qrtest::read(picture.rgba, picture.width, picture.height), std::vector<std::string>{c.text});
    }
}

TEST(QrCodeImage, TheQuietZoneIsLightAndModulesAreWholeSquares) {
    const Options o = options(2, Level::M, 5, 3);
    const QrCodeImage::Picture picture = QrCodeImage::render("quiet", o);
    // Version 2 has 25 modules a side, and a margin of 3 on both sides adds 6: 31 modules of 5
    // pixels make 155.
    ASSERT_EQ(picture.width, (25 + 6) * 5);
    for (int i = 0; i < picture.width; ++i) {
        // The margin is 3 modules of 5 pixels, so pixels 0 to 14 must be light; the loop walks the
        // top rows and the left columns.
        for (int edge = 0; edge < 15; ++edge) {
            ASSERT_FALSE(dark(picture, i, edge)) << i;
            ASSERT_FALSE(dark(picture, edge, i)) << i;
        }
    }
    // The finder pattern's corner module starts right inside the margin and
    // fills its whole square; the next square outwards is light.
    for (int y = 15; y < 20; ++y) {
        for (int x = 15; x < 20; ++x) EXPECT_TRUE(dark(picture, x, y));
    }
    // Byte 3 is the alpha of the first pixel.
    EXPECT_EQ(picture.rgba[3], 255) << "opaque";
}

TEST(QrCodeImage, WhatCannotBeDrawnGivesNoPicture) {
    const struct Case {
        const char* why;
        std::string text;
        Options options;
    } cases[] = {
        {"empty text", "", options(5, Level::M, 16, 4)},
        {"85 bytes do not fit version 5 at level M", std::string(85, 'x'), options(5, Level::M, 16, 4)},
        {"version above 40", "x", options(41, Level::M, 8, 4)},
        {"negative version", "x", options(-1, Level::M, 8, 4)},
        {"no pixels a module", "x", options(1, Level::M, 0, 4)},
        {"negative margin", "x", options(1, Level::M, 8, -1)},
        {"too long for any symbol", std::string(3000, 'x'), options(0, Level::H, 1, 0)},
    };
    // The case of 85 bytes is one more than the 84 which the read-back test draws at version 5 and
    // level M, so together they pin the exact limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(QrCodeImage::render(c.text, c.options).empty());
    }
}

TEST(QrCodeImage, PublishingReplacesTheTextureAndFrameOfTheKey) {
    cocos2d::testing::FramePump pump;
    const char* key = "test_qrcode";
    auto* textures = cocos2d::TextureCache::getInstance();
    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    // An empty picture, which is what render returns on failure, publishes nothing and leaves no
    // texture under the key.
    EXPECT_EQ(QrCodeImage::publish(QrCodeImage::Picture(), key), nullptr);
    EXPECT_EQ(textures->getTextureForKey(key), nullptr);

    cocos2d::SpriteFrame* first = QrCodeImage::publish(QrCodeImage::render("one", options(1, Level::M, 4, 4)), key);
    ASSERT_NE(first, nullptr);
    cocos2d::Texture2D* firstTexture = textures->getTextureForKey(key);
    ASSERT_NE(firstTexture, nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName(key), first);
    EXPECT_EQ(first->getTexture(), firstTexture);
    EXPECT_EQ(first->getRect().size.width, (21 + 8) * 4);

    // The next publish drops this frame from the cache, and the test still reads it afterwards, so
    // it needs a reference of its own.
    first->retain();
    cocos2d::SpriteFrame* second = QrCodeImage::publish(QrCodeImage::render("two", options(2, Level::M, 4, 4)), key);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName(key), second);
    // The first texture is still alive through the retained frame, so a new texture cannot have
    // the same address by chance.
    EXPECT_NE(textures->getTextureForKey(key), firstTexture);
    EXPECT_EQ(second->getRect().size.width, (25 + 8) * 4);
    EXPECT_EQ(first->getTexture()->getPixelsWide(), (21 + 8) * 4) << "the old frame keeps its own picture";
    first->release();
    // Both caches are singletons of the process; they are destroyed so that the key does not stay
    // around for later tests.
    cocos2d::SpriteFrameCache::destroyInstance();
    cocos2d::TextureCache::destroyInstance();
}
