/*
 * Encodes small GIFs in memory, checks how GIFMovieData composes them, and then how CacheGifData
 * plays one from disk. The decoding tests hand bytes from GifTestFiles::make to openFromBytes and
 * compare pixels of the composed canvas. The sprite tests share a fixture that writes a
 * three-frame file, and they move time by hand, through advance, update or the FramePump. A
 * palette index stands for a frame's colour (1 red, 2 green, 3 blue), so a single pixel tells
 * which frame was drawn there last.
 */
#include "GifTestFiles.h"
#include "TempHome.h"

#include "ui/GIFMovieData.h"
#include "ui/CacheGifData.h"

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "renderer/CCTextureCache.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using GifTestFiles::Frame;
using GifTestFiles::solid;
using Pixel = std::array<uint8_t, 4>;

// Four entries, because a GIF colour table has a power of two sizes. Index 0 doubles as the
// transparent index in the tests that need one.
const std::vector<GifTestFiles::Rgb> kTable = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
// kClear has zero colour as well as zero alpha, so a cleared pixel that kept its old colour does
// not compare equal.
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// Copies the four bytes in memory order, so the result compares as red, green, blue, alpha
// whatever the machine's byte order. There is no bounds check: x and y must lie on the canvas.
Pixel at(const Bitmap& canvas, int x, int y) {
    Pixel p;
    std::memcpy(p.data(), &canvas.pixels[static_cast<size_t>(y * canvas.width + x)], 4);
    return p;
}

// A failed assertion leaves this helper, not the test that called it. Callers mostly pass a
// temporary vector that is gone after the call, so the movie has to compose later without those
// bytes.
void open(GIFMovieData& movie, const std::vector<unsigned char>& bytes) {
    ASSERT_TRUE(movie.openFromBytes(bytes.data(), bytes.size())) << movie.lastError();
}

Frame withDelay(Frame frame, int delayCs) {
    frame.delayCs = delayCs;
    return frame;
}

TEST(GifDecoding, DelaysBelowFiftyMillisecondsPlayAsFifty) {
    Frame bare = solid(0, 0, 2, 2, 1);
    // Without a control extension the frame has no delay in the file at all, which must also come
    // out as 50 ms.
    bare.control = false;
    GIFMovieData movie;
    // Delays are in hundredths of a second: 0 and 3 (30 ms) are raised to 50, and 10 stays 100.
    // With the bare frame that makes 50 + 50 + 100 + 50 = 250 ms.
    open(movie, GifTestFiles::make(2, 2, kTable, 0,
                                   {withDelay(solid(0, 0, 2, 2, 1), 0), withDelay(solid(0, 0, 2, 2, 2), 3),
                                    withDelay(solid(0, 0, 2, 2, 3), 10), bare}));
    ASSERT_EQ(movie.getFrameCount(), 4);
    EXPECT_EQ(movie.getFrameDelay(0), 50);
    EXPECT_EQ(movie.getFrameDelay(1), 50);
    EXPECT_EQ(movie.getFrameDelay(2), 100);
    EXPECT_EQ(movie.getFrameDelay(3), 50);
    Movie::Info info;
    ASSERT_TRUE(movie.getInfo(&info));
    EXPECT_EQ(info.duration, 250u);
    EXPECT_EQ(info.width, 2);
    // Not reported as opaque, although no frame here names a transparent index.
    EXPECT_FALSE(info.opaque);
    // The frames start at 0, 50, 100 and 200 ms, so 120 and the later 150 both fall to index 2,
    // the blue one.
    EXPECT_TRUE(movie.setTime(120)); // inside the third frame
    Bitmap out;
    ASSERT_TRUE(movie.getBitmap(&out));
    EXPECT_EQ(at(out, 0, 0), kBlue);
    EXPECT_FALSE(movie.setTime(150)) << "still the frame composed last";
}

TEST(GifDecoding, TransparentFirstFrameKeepsACanvasOfItsOwn) {
    // An opaque animation with a red background first...
    GIFMovieData opaque;
    // The only frame covers just the pixel (1, 1), so (0, 0) shows the background, index 1.
    open(opaque, GifTestFiles::make(4, 4, kTable, 1, {solid(1, 1, 1, 1, 2)}));
    ASSERT_TRUE(opaque.composeFrame(0));
    EXPECT_EQ(at(opaque.getCanvas(), 0, 0), kRed);
    // ...does not lend its background to one whose first frame is transparent.
    Frame first = solid(1, 1, 2, 2, 2);
    first.transparentIndex = 0;
    // Only the top left pixel of the 2 x 2 rectangle becomes transparent. It lands on canvas pixel
    // (1, 1), while its neighbour (2, 1) stays green.
    first.indexes[0] = 0;
    GIFMovieData movie;
    // The background is index 1 again, so a canvas filled from it would show red at (0, 0).
    open(movie, GifTestFiles::make(4, 4, kTable, 1, {first}));
    ASSERT_TRUE(movie.composeFrame(0));
    EXPECT_EQ(at(movie.getCanvas(), 0, 0), kClear);
    EXPECT_EQ(at(movie.getCanvas(), 1, 1), kClear) << "transparent pixel";
    EXPECT_EQ(at(movie.getCanvas(), 2, 1), kGreen);
}

TEST(GifDecoding, DisposalTwoClearsExactlyThePreviousRectangle) {
    Frame base = solid(0, 0, 4, 4, 2);
    base.transparentIndex = 0; // a transparent look: the clearing colour is transparent
    Frame middle = solid(1, 1, 2, 2, 3);
    middle.disposal = 2;
    GIFMovieData movie;
    open(movie, GifTestFiles::make(4, 4, kTable, 1, {base, middle, solid(0, 0, 1, 1, 1)}));
    ASSERT_TRUE(movie.composeFrame(1));
    EXPECT_EQ(at(movie.getCanvas(), 1, 1), kBlue);
    // The last frame draws one corner pixel, so the change at (1, 1) can only come from disposing
    // of the middle frame first. Its rectangle spans 1 to 2 both ways: (2, 2) is its last pixel,
    // and (3, 3) and (3, 1) lie just outside.
    ASSERT_TRUE(movie.composeFrame(2));
    const Bitmap& canvas = movie.getCanvas();
    EXPECT_EQ(at(canvas, 0, 0), kRed);
    EXPECT_EQ(at(canvas, 1, 1), kClear);
    EXPECT_EQ(at(canvas, 2, 2), kClear);
    EXPECT_EQ(at(canvas, 3, 3), kGreen);
    EXPECT_EQ(at(canvas, 3, 1), kGreen);
}

TEST(GifDecoding, DisposalThreeRestoresTheCanvasAsBeforeTheFrame) {
    Frame middle = solid(1, 1, 2, 2, 3);
    middle.disposal = 3;
    GIFMovieData movie;
    open(movie, GifTestFiles::make(4, 4, kTable, 0, {solid(0, 0, 4, 4, 2), middle, solid(3, 3, 1, 1, 1)}));
    // Jumps straight to the last frame. The two before it still have to be composed on the way, or
    // there would be no green canvas to go back to once the blue rectangle is undone.
    ASSERT_TRUE(movie.composeFrame(2));
    EXPECT_EQ(at(movie.getCanvas(), 1, 1), kGreen);
    EXPECT_EQ(at(movie.getCanvas(), 3, 3), kRed);
    // Going back wraps to the first frame and composes again from it.
    ASSERT_TRUE(movie.composeFrame(1));
    EXPECT_EQ(at(movie.getCanvas(), 1, 1), kBlue);
    ASSERT_TRUE(movie.composeFrame(0));
    EXPECT_EQ(at(movie.getCanvas(), 1, 1), kGreen);
}

TEST(GifDecoding, FramesPastTheScreenAreClipped) {
    GIFMovieData movie;
    // The second frame reaches from 2 to 5 on a screen that ends at 3. Its part inside is drawn,
    // and nothing spills over to (1, 1).
    open(movie, GifTestFiles::make(4, 4, kTable, 0, {solid(0, 0, 4, 4, 2), solid(2, 2, 4, 4, 3)}));
    ASSERT_TRUE(movie.composeFrame(1));
    EXPECT_EQ(at(movie.getCanvas(), 3, 3), kBlue);
    EXPECT_EQ(at(movie.getCanvas(), 1, 1), kGreen);
    // Two frames make index 2 the first one past the end.
    EXPECT_FALSE(movie.composeFrame(2));
}

TEST(GifDecoding, HostileOrDamagedFilesAreRefused) {
    // One movie takes all the refused inputs and must still open the good file at the end, so a
    // failed open may not leave it unusable.
    GIFMovieData movie;
    // The signature is valid, so the refusal has to come from what follows it.
    const std::string garbage = "GIF89a this is not a picture";
    EXPECT_FALSE(movie.openFromBytes(reinterpret_cast<const unsigned char*>(garbage.data()), garbage.size()));
    EXPECT_FALSE(movie.openFromBytes(nullptr, 0));

    // The screen size alone is too large here; the frame itself is a single pixel.
    const auto huge = GifTestFiles::make(5000, 8, kTable, 0, {solid(0, 0, 1, 1, 1)});
    EXPECT_FALSE(movie.openFromBytes(huge.data(), huge.size())) << "logical screen over the cap";

    auto whole = GifTestFiles::make(8, 8, kTable, 0, {solid(0, 0, 8, 8, 1), solid(0, 0, 8, 8, 2)});
    // The cut falls within the second frame and leaves the first one whole. A readable beginning
    // is not enough for the file to open.
    whole.resize(whole.size() - 12);
    EXPECT_FALSE(movie.openFromBytes(whole.data(), whole.size())) << "truncated";

    std::vector<Frame> many(GIFMovieData::kMaxFrames + 1, solid(0, 0, 1, 1, 1));
    const auto tooMany = GifTestFiles::make(1, 1, kTable, 0, many);
    EXPECT_FALSE(movie.openFromBytes(tooMany.data(), tooMany.size())) << "frame count over the cap";
    // Exactly kMaxFrames frames remain, and that count is still accepted.
    many.pop_back();
    const auto enough = GifTestFiles::make(1, 1, kTable, 0, many);
    EXPECT_TRUE(movie.openFromBytes(enough.data(), enough.size())) << movie.lastError();
}

// Gives each test a file whose red, green and blue frames last 100, 50 and 100 ms. They start at
// 0, 100 and 150 ms, and the loop takes 250 ms.
class GifSprite : public ::testing::Test {
protected:
    void SetUp() override {
        path = (TempHome::makeFolder("gif") / "anim.gif").string();
        ASSERT_TRUE(GifTestFiles::write(
            path, GifTestFiles::make(4, 4, kTable, 0,
                                     {withDelay(solid(0, 0, 4, 4, 1), 10), withDelay(solid(0, 0, 4, 4, 2), 5),
                                      withDelay(solid(0, 0, 4, 4, 3), 10)})));
    }
    cocos2d::testing::FramePump pump;
    std::string path;
};

TEST_F(GifSprite, PlaysFramesWithTheirDelays) {
    CacheGifData* sprite = CacheGifData::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrameCount(), 3u);
    EXPECT_EQ(sprite->getDuration(), 250u);
    EXPECT_EQ(sprite->getCurrentIndex(), 0);
    // The advances add up to 0, 99, 101, 150, 151, 249, 269, 369 and 500 ms. Time left over after
    // a turn counts towards the next frame, and a frame is left only once its time is exceeded: at
    // 150 the second frame still stands, at 151 the third has come.
    const struct {
        unsigned advance;
        int index;
    } steps[] = {{0, 0}, {99, 0}, {2, 1}, {49, 1}, {1, 2}, {98, 2}, {20, 0}, {100, 1}, {131, 2}};
    for (const auto& s : steps) {
        sprite->advance(s.advance);
        EXPECT_EQ(sprite->getCurrentIndex(), s.index) << "after +" << s.advance;
        // The index alone could be right while an old picture stays on, so the displayed sprite
        // frame is compared too.
        EXPECT_TRUE(sprite->isFrameDisplayed(sprite->getFrame(static_cast<size_t>(s.index))->getSpriteFrame()));
    }
    sprite->update(1.5f); // a stall does not move the animation
    EXPECT_EQ(sprite->getCurrentIndex(), 2);
    // The total goes from 500 to 601 ms, past the first frame's turn from 500 to 600. One update
    // therefore moves two frames on, from 2 over 0 to 1.
    sprite->update(0.101f);
    EXPECT_EQ(sprite->getCurrentIndex(), 1);
}

TEST_F(GifSprite, PlaysInARunningSceneAndStopsWhenItLeaves) {
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    CacheGifData* sprite = CacheGifData::create(path);
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    pump.step(0);
    pump.step(0.12); // 120 ms: the second frame (100 ms, then 50 ms)
    EXPECT_EQ(sprite->getCurrentIndex(), 1);
    // 170 ms in all, past the second frame's end at 150.
    pump.step(0.05);
    EXPECT_EQ(sprite->getCurrentIndex(), 2);
    // Leaving the parent would otherwise drop the reference that keeps the sprite alive for the
    // check below.
    sprite->retain();
    sprite->removeFromParent();
    // The third frame had 80 ms left, so 200 ms would turn it if the sprite were still being
    // updated.
    pump.step(0.2);
    EXPECT_EQ(sprite->getCurrentIndex(), 2) << "off the scene it does not advance";
    sprite->release();
}

// Between two frames of the file the loop rests: the scheduler is due when
// the shown frame ends, and a tick then turns the frame. A still picture
// (one frame) asks for nothing.
TEST_F(GifSprite, BetweenItsFramesTheLoopRestsUntilTheNextFrameIsDue) {
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    CacheGifData* sprite = CacheGifData::create(path);
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // No time passes in these steps, so the first rest measured below is the whole of the first
    // frame.
    pump.step(0);
    pump.step(0);
    // 100 ms, 50 ms and 100 ms frames: each turn comes when its time is up,
    // through the two turns of the file and into the next round.
    const int expected[] = {1, 2, 0, 1, 2};
    double shownFor = 0;
    for (int index : expected) {
        const double due = scheduler->secondsUntilDue();
        // The lower bound sits just under the shortest delay, 50 ms, so a loop that asks for a
        // tick at every screen refresh fails here. The upper bound allows 2 ms over the longest
        // delay.
        ASSERT_GT(due, 0.04) << "resting before frame " << index;
        ASSERT_LE(due, 0.102);
        pump.step(due / 2);
        EXPECT_NE(sprite->getCurrentIndex(), index) << "halfway, the frame stands";
        // Asked again, because half of the rest has gone by.
        pump.step(scheduler->secondsUntilDue());
        EXPECT_EQ(sprite->getCurrentIndex(), index) << "the tick the rest ends on turns it";
        shownFor += due;
    }
    // The five rests belong to frames 0, 1, 2, 0 and 1, 400 ms together.
    EXPECT_NEAR(shownFor, 0.1 + 0.05 + 0.1 + 0.1 + 0.05, 0.01) << "no frame is shown for longer than its delay";

    sprite->removeFromParent();
    pump.step(0);
    EXPECT_GT(scheduler->secondsUntilDue(), 1) << "off the stage it asks for nothing";
}

TEST_F(GifSprite, TwoSpritesOfOneFileShareTexturesUntilTheLastGoes) {
    CacheGifData* first = CacheGifData::create(path);
    CacheGifData* second = CacheGifData::create(path);
    ASSERT_TRUE(first && second);
    // Taken before the pool is drained. Afterwards these references are what keeps the sprites
    // alive, so the release calls below really end them.
    first->retain();
    second->retain();
    pump.frames(1); // the autorelease pool lets go
    // Read while the first sprite exists, because the key is still needed after both have gone.
    const std::string key = first->frameName(1);
    auto* textures = cocos2d::TextureCache::getInstance();
    ASSERT_NE(textures->getTextureForKey(key), nullptr);
    EXPECT_EQ(first->getFrame(1)->getSpriteFrame(), second->getFrame(1)->getSpriteFrame());
    first->release();
    EXPECT_NE(textures->getTextureForKey(key), nullptr);
    second->release();
    EXPECT_EQ(textures->getTextureForKey(key), nullptr);
    EXPECT_EQ(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(key), nullptr);
}

TEST_F(GifSprite, MissingOrShortPathsGiveNoSprite) {
    // Three characters, fewer than ".gif" itself has. Callers must be ready for null here as well
    // as for a file that is not there.
    EXPECT_EQ(CacheGifData::create("a.g"), nullptr);
    EXPECT_EQ(CacheGifData::create((TempHome::root() / "none.gif").string()), nullptr);
}

} // namespace
