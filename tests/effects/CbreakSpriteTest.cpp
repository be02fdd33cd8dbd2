// The breaking picture: its fragments cover the picture exactly before they
// fall, and the fall-off action lets them drop and turn, each from its own
// delay on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "effects/CbreakSprite.h"
#include "effects/CfallOffAction.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "testing/FramePump.h"

using cocos2d::Vec2;

namespace {

// Half the absolute cross product of two sides, so the order of the corners does not matter.
// Corners (0,0), (300,0) and (0,440) give 300 * 440 / 2 = 66000.
float area(const Vec2 c[3]) {
    return std::fabs((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x)) / 2;
}

class CbreakSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->runWithScene(page);
        pump.frames(1);
        cocos2d::Image image;
        // Four bytes a pixel, all 128; the tests look at geometry and not at colour.
        const std::vector<unsigned char> grey(kWidth * kHeight * 4, 128);
        ASSERT_TRUE(image.initWithRawData(grey.data(), static_cast<ssize_t>(grey.size()), kWidth, kHeight));
        // Made with new, so the fixture owns one reference. It is stored in the member before the
        // next assertion, so TearDown can release it even when that assertion stops SetUp.
        texture = new cocos2d::Texture2D();
        ASSERT_TRUE(texture->initWithImage(&image));
        sprite = ens::CbreakSprite::create();
        ASSERT_TRUE(sprite->initWithTexture(texture));
        // A fixed seed keeps the pieces the same from run to run.
        sprite->setSeed(11);
        page->addChild(sprite);
    }
    void TearDown() override {
        // Null when SetUp stopped before the texture was made.
        if (texture) texture->release();
    }

    // Width and height differ, so mixing them up would break the bounds checked below.
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 440;
    cocos2d::testing::FramePump pump;
    cocos2d::ZervaVirtualScene* page = nullptr;
    cocos2d::Texture2D* texture = nullptr;
    ens::CbreakSprite* sprite = nullptr;
};

TEST_F(CbreakSpriteTest, AWholePictureIsDrawnAsItsSpriteUntilItBreaks) {
    std::vector<cocos2d::TexturedTriangles::Vertex> vertices;
    // False tells the caller that there are no triangles of its own to draw and nothing was added.
    EXPECT_FALSE(sprite->appendTriangles(vertices));
    EXPECT_FALSE(sprite->isBroken());
}

TEST_F(CbreakSpriteTest, TheFragmentsCoverThePictureExactlyFromAnyBreakPoint) {
    // A corner, the centre, a point on the right edge and one outside the picture. There is no
    // reset between them, so each crack has to replace the pieces of the one before; added up, the
    // areas would exceed the picture.
    for (const Vec2 point : {Vec2(0, 0), Vec2(150, 220), Vec2(300, 100), Vec2(-20, 500)}) {
        sprite->doCrack(point);
        ASSERT_TRUE(sprite->isBroken());
        const auto& fragments = sprite->getFragments();
        ASSERT_GT(fragments.size(), 20u) << "break point " << point.x << "," << point.y;
        // The sum is compared with 300 * 440 = 132000, within 13.2, which leaves room for float
        // rounding over many small triangles.
        float covered = 0;
        for (const auto& f : fragments) {
            covered += area(f.corners);
            for (const Vec2& c : f.corners) {
                EXPECT_GE(c.x, -0.01f);
                EXPECT_LE(c.x, kWidth + 0.01f);
                EXPECT_GE(c.y, -0.01f);
                EXPECT_LE(c.y, kHeight + 0.01f);
            }
        }
        // Triangles of a fan over a convex picture do not overlap: their
        // areas add up to the picture's exactly when they cover it.
        EXPECT_NEAR(static_cast<float>(kWidth * kHeight), covered, kWidth * kHeight * 1e-4f)
            << "break point " << point.x << "," << point.y;
        std::vector<cocos2d::TexturedTriangles::Vertex> vertices;
        ASSERT_TRUE(sprite->appendTriangles(vertices));
        // Three vertices a fragment: corners are not shared between neighbours, so each piece can
        // move by itself.
        EXPECT_EQ(fragments.size() * 3, vertices.size());
    }
    sprite->reset();
    EXPECT_FALSE(sprite->isBroken());
    EXPECT_TRUE(sprite->getFragments().empty());
}

TEST_F(CbreakSpriteTest, FragmentsFallAndTurnEachFromItsOwnDelay) {
    sprite->doCrack(Vec2::ZERO);
    sprite->setFallDelays(0, 1.0f);
    // Both start outside the range 0 to 1, so the first fragment replaces them.
    float earliest = 10, latest = -1;
    for (const auto& f : sprite->getFragments()) {
        earliest = std::min(earliest, f.delay);
        latest = std::max(latest, f.delay);
    }
    EXPECT_GE(earliest, 0.0f);
    EXPECT_LE(latest, 1.0f);
    EXPECT_LT(earliest, latest) << "the pieces do not all go at once";

    sprite->runAction(ens::breakEffect::CfallOffAction::create(50, 10));
    // An advance of zero time lets no delay run out and no piece move.
    pump.advance(0.0);
    for (const auto& f : sprite->getFragments()) EXPECT_EQ(Vec2::ZERO, f.offset) << "nothing moved before the fall";

    // The longest delay is 1, so after 1.5 seconds even the last piece has been falling for at
    // least half a second.
    pump.advance(1.5);
    float lowest = 0;
    for (const auto& f : sprite->getFragments()) {
        EXPECT_LT(f.offset.y, 0.0f) << "every piece is falling after its delay";
        EXPECT_NE(0.0f, f.rotation);
        lowest = std::min(lowest, f.offset.y);
    }
    // Gravity 10 is 1000 pixels a second squared: half a second of fall
    // is at least 125 pixels less the upward start.
    EXPECT_LT(lowest, -100.0f);

    // Where a piece is drawn follows where it fell.
    const auto& first = sprite->getFragments().front();
    Vec2 now[3];
    // Writes the three corners, with the piece's offset and rotation applied, into the array it is
    // given.
    sprite->currentCorners(first, now);
    EXPECT_NEAR(area(first.corners), area(now), 0.5f) << "a piece turns without changing its shape";
}

}  // namespace
