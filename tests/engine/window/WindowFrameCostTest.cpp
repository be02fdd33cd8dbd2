// What a frame in the window costs beyond its picture: heap allocations of
// the engine's own, the window's clear under a picture that covers it,
// draws that would change no pixel, and the memory of pictures no page
// shows any more (run under Xvfb with Mesa's software GL).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "WindowTestSupport.h"
#include "2d/CCActionInterval.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCLayer.h"
#include "2d/CCParticleSystem.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCGLRenderer.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "ui/UIScale9Sprite.h"

extern "C" {
#include <libavutil/frame.h>
}

// Every operator new of the thread is counted while it asks for it (the
// engine's containers and callables allocate through it; the GL driver's
// own allocations are not the engine's and stay out).
namespace {
thread_local bool countingAllocations = false;
thread_local std::size_t allocationsCounted = 0;

void* allocate(std::size_t size) {
    if (countingAllocations) ++allocationsCounted;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

// The nothrow forms too (the standard library's temporary buffers use them),
// so that every block these deletes free came from the same malloc.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations) ++allocationsCounted;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace cocos2d;
using windowtest::RGBA;

namespace {

class WindowFrameCost : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        folder_ = std::filesystem::temp_directory_path() / ("engine-frame-cost-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        view_ = windowtest::openWindow();
        ASSERT_NE(view_, nullptr) << "a display exists but no GL window opens";
        renderer_ = GLRenderer::current();
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        if (image_) image_->release();
        Director::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    RGBA capture(const Vec2& at) {
        if (image_) image_->release();
        image_ = view_->captureFrame();
        return windowtest::pixelAt(image_, view_, at);
    }

    std::filesystem::path folder_;
    GLView* view_ = nullptr;
    GLRenderer* renderer_ = nullptr;
    Image* image_ = nullptr;
};

// A picture of the decoder's kind, its planes of one colour (limited range
// unless said otherwise).
AVFrame* planarPicture(int width, int height, uint8_t y, uint8_t u, uint8_t v,
                       AVColorSpace colours = AVCOL_SPC_UNSPECIFIED, AVColorRange range = AVCOL_RANGE_MPEG) {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->colorspace = colours;
    frame->color_range = range;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    const uint8_t values[3] = {y, u, v};
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? height : (height + 1) / 2;
        for (int row = 0; row < rows; ++row) {
            std::fill_n(frame->data[plane] + row * frame->linesize[plane], frame->linesize[plane], values[plane]);
        }
    }
    return frame;
}

// A texture holding such a picture.
Texture2D* pictureTexture(uint8_t y, uint8_t u, uint8_t v, AVColorSpace colours = AVCOL_SPC_UNSPECIFIED,
                          AVColorRange range = AVCOL_RANGE_MPEG) {
    auto* texture = new Texture2D();
    texture->autorelease();
    AVFrame* frame = planarPicture(64, 36, y, u, v, colours, range);
    if (!frame || !texture->takeVideoFrame(frame)) texture = nullptr;
    av_frame_free(&frame);
    return texture;
}

// Every kind of node the renderer draws from lists of its own (nine
// parts, atlas cells, mesh triangles, shapes, a sweep), a timer and an
// update whose callables are too large to be kept inside a std::function,
// running actions, and a sprite that moves every frame, so every frame is
// summed and drawn.
TEST_F(WindowFrameCost, AWarmFrameOfEveryKindOfNodeAllocatesNothingOfTheEngines) {
    Scene* scene = Scene::create();
    auto* moving = Sprite::createWithTexture(windowtest::solidTexture(100, 100, {230, 20, 20, 255}));
    scene->addChild(moving);
    const std::string panelPicture = windowtest::writePanelPicture(folder_.string());
    for (int i = 0; i < 2; ++i) {
        auto* panel = ui::Scale9Sprite::create(panelPicture, Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
        panel->setContentSize(Size(400, 120));
        panel->setPosition(Vec2(600 + 500 * i, 300));
        scene->addChild(panel);
    }
    auto* digits = LabelAtlas::create("0123", panelPicture, 10, 10, '0');
    ASSERT_NE(digits, nullptr);
    digits->setPosition(Vec2(200, 800));
    scene->addChild(digits);
    auto* shapes = DrawNode::create();
    shapes->drawDot(Vec2(100, 100), 30, Color4F(0, 1, 0, 1));
    shapes->drawCircle(Vec2(300, 100), 40, 0, 32, false, Color4F(1, 1, 0, 1));
    shapes->drawSolidRect(Vec2(400, 50), Vec2(500, 150), Color4F(0, 0, 1, 1));
    scene->addChild(shapes);
    auto* sweep = ProgressTimer::create(Sprite::createWithTexture(windowtest::solidTexture(80, 80, {20, 200, 200, 255})));
    sweep->setPercentage(60);
    sweep->setPosition(Vec2(1500, 800));
    sweep->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    scene->addChild(sweep);
    auto* sparks = ParticleExplosion::createWithTotalParticles(40);
    ASSERT_NE(sparks, nullptr);
    sparks->setTexture(windowtest::solidTexture(8, 8, {255, 255, 255, 255}));
    sparks->setDuration(-1);
    sparks->setPosition(Vec2(960, 540));
    scene->addChild(sparks);

    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    int updates = 0, fired = 0;
    std::array<char, 64> large{};
    scheduler->schedulePerFrame([large, &updates](float) { updates += large[0] + 1; }, &updates, 0, false);
    scheduler->schedule([large, &fired](float) { fired += large[0] + 1; }, &fired, 0.0f, false, "every frame");

    director->setDrawOnlyOnChange(true);
    director->runWithScene(scene);
    auto frame = [&](int i) {
        moving->setPosition(Vec2(200.0f + static_cast<float>(i % 50), 540));
        director->mainLoop(1.0f / 60);
    };
    for (int i = 0; i < 30; ++i) frame(i); // the buffers meet the scene
    const unsigned int drawnBefore = director->getTotalFrames();
    const int updatesBefore = updates, firedBefore = fired;
    allocationsCounted = 0;
    countingAllocations = true;
    for (int i = 30; i < 60; ++i) frame(i);
    countingAllocations = false;
    EXPECT_EQ(director->getTotalFrames() - drawnBefore, 30u) << "every frame changed and was drawn";
    EXPECT_EQ(updates - updatesBefore, 30);
    EXPECT_GE(fired - firedBefore, 30);
    EXPECT_EQ(allocationsCounted, 0u) << "heap allocations in 30 warm frames";
    scheduler->unscheduleAllForTarget(&updates);
    scheduler->unscheduleAllForTarget(&fired);
}

// A picture over the whole window covers every pixel: the window is not
// cleared under it. One that leaves some of the window uncovered gets the
// clear, and the window outside it shows the clear's black.
TEST_F(WindowFrameCost, AnOpaquePictureOverTheWholeWindowIsDrawnWithoutTheClearUnderIt) {
    if (!Texture2D::arePlanesDrawn()) GTEST_SKIP() << Texture2D::planesUnsupportedReason();
    Scene* scene = Scene::create();
    Texture2D* texture = pictureTexture(180, 128, 128);
    ASSERT_NE(texture, nullptr);
    auto* picture = Sprite::createWithTexture(texture);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(Vec2(960, 540));
    picture->setScale(1920.0f / 64, 1080.0f / 36);
    scene->addChild(picture);
    // An overlay over the picture still shows.
    auto* tip = Sprite::createWithTexture(windowtest::solidTexture(100, 100, {20, 200, 20, 255}));
    tip->setPosition(Vec2(300, 300));
    scene->addChild(tip);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0);
    const unsigned int clears = renderer_->getWindowClearCount();
    director->mainLoop(0);
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getWindowClearCount(), clears) << "frames under a picture over the whole window";
    const RGBA grey = capture(Vec2(1500, 800));
    EXPECT_TRUE(windowtest::near(grey, {191, 191, 191, 255}, 12)) << windowtest::show(grey);
    const RGBA green = capture(Vec2(300, 300));
    EXPECT_TRUE(windowtest::near(green, {20, 200, 20, 255}, 12)) << windowtest::show(green);

    // Half the window's width: the other half is the clear's.
    picture->setScale(960.0f / 64, 1080.0f / 36);
    picture->setPosition(Vec2(480, 540));
    const unsigned int before = renderer_->getWindowClearCount();
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getWindowClearCount(), before + 1);
    const RGBA left = capture(Vec2(480, 800));
    EXPECT_TRUE(windowtest::near(left, {191, 191, 191, 255}, 12)) << windowtest::show(left);
    const RGBA right = capture(Vec2(1500, 800));
    EXPECT_TRUE(windowtest::near(right, {0, 0, 0, 255}, 4)) << windowtest::show(right);
}

// Each picture is drawn with its own colour conversion, and a node's colour
// and opacity still tint and fade it: pictures of three conversions, plain,
// tinted and faded, in one frame over the clear's black, each show the CPU
// conversion of its colour (times the tint, or half of it).
TEST_F(WindowFrameCost, PicturesOfEachConversionTintAndFadeShowTheirCpuConversionInOneFrame) {
    if (!Texture2D::arePlanesDrawn()) GTEST_SKIP() << Texture2D::planesUnsupportedReason();
    const struct {
        AVColorSpace colours;
        AVColorRange range;
        Color3B tint;
        uint8_t opacity;
        Vec2 at;
    } cases[] = {
        {AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, Color3B::WHITE, 255, Vec2(300, 250)},
        {AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, Color3B::WHITE, 255, Vec2(800, 250)},
        {AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, Color3B::WHITE, 255, Vec2(1300, 250)},
        {AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, Color3B::WHITE, 255, Vec2(1700, 250)},
        {AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, Color3B(255, 128, 0), 255, Vec2(300, 750)},
        {AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, Color3B::WHITE, 128, Vec2(800, 750)},
        {AVCOL_SPC_BT470BG, AVCOL_RANGE_JPEG, Color3B(64, 255, 192), 200, Vec2(1300, 750)},
    };
    Scene* scene = Scene::create();
    std::vector<Texture2D*> textures;
    for (const auto& c : cases) {
        Texture2D* texture = pictureTexture(150, 90, 170, c.colours, c.range);
        ASSERT_NE(texture, nullptr);
        textures.push_back(texture);
        auto* picture = Sprite::createWithTexture(texture);
        picture->setPosition(c.at);
        picture->setScale(5);
        picture->setColor(c.tint);
        picture->setOpacity(c.opacity);
        scene->addChild(picture);
    }
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0);
    for (size_t i = 0; i < textures.size(); ++i) {
        const auto& c = cases[i];
        const uint32_t cpu = textures[i]->getPixelRGBA(32, 18);
        const int rgb[3] = {static_cast<int>(cpu >> 24), static_cast<int>((cpu >> 16) & 0xff),
                            static_cast<int>((cpu >> 8) & 0xff)};
        const int tint[3] = {c.tint.r, c.tint.g, c.tint.b};
        int want[3];
        for (int k = 0; k < 3; ++k) want[k] = (rgb[k] * tint[k] / 255) * c.opacity / 255;
        const RGBA seen = capture(c.at);
        EXPECT_TRUE(windowtest::near(seen, {static_cast<uint8_t>(want[0]), static_cast<uint8_t>(want[1]),
                                            static_cast<uint8_t>(want[2]), 255},
                                     3))
            << "case " << i << ": " << windowtest::show(seen) << ", the CPU's " << want[0] << " " << want[1] << " "
            << want[2];
    }
}

// A layer without alpha over the window would read and write every pixel
// for nothing: it is not drawn, and what lies under it shows unchanged.
TEST_F(WindowFrameCost, ALayerOfNoAlphaOverTheWindowIsNotDrawn) {
    Scene* scene = Scene::create();
    Texture2D* red = windowtest::solidTexture(200, 200, {230, 20, 20, 255});
    auto* under = Sprite::createWithTexture(red);
    under->setPosition(Vec2(960, 540));
    scene->addChild(under);
    auto* veil = LayerColor::create(Color4B(40, 40, 200, 0), 1920, 1080);
    scene->addChild(veil);
    auto* over = Sprite::createWithTexture(red);
    over->setPosition(Vec2(1500, 200));
    scene->addChild(over);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0);
    const unsigned int calls = renderer_->getDrawCallCount();
    director->mainLoop(0);
    // Both sprites in one call: nothing of the veil comes between them.
    EXPECT_EQ(renderer_->getDrawCallCount() - calls, 1u);
    for (const Vec2& at : {Vec2(960, 540), Vec2(1500, 200)}) {
        const RGBA seen = capture(at);
        EXPECT_TRUE(windowtest::near(seen, {230, 20, 20, 255}, 12)) << windowtest::show(seen);
    }
    const RGBA black = capture(Vec2(300, 900));
    EXPECT_TRUE(windowtest::near(black, {0, 0, 0, 255}, 4)) << windowtest::show(black);

    // Given some alpha, it is drawn between them and over the one under it.
    veil->setOpacity(128);
    const unsigned int before = renderer_->getDrawCallCount();
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getDrawCallCount() - before, 3u);
    const RGBA veiled = capture(Vec2(960, 540));
    EXPECT_TRUE(windowtest::near(veiled, {135, 30, 110, 255}, 14)) << windowtest::show(veiled);
    const RGBA above = capture(Vec2(1500, 200));
    EXPECT_TRUE(windowtest::near(above, {230, 20, 20, 255}, 12)) << windowtest::show(above);
}

// A picture of a file is held once, on the GPU; the pictures of a page go
// with it (from the cache and from the GPU), those of the page under it
// stay, and a page that shows the file again reads it again.
TEST_F(WindowFrameCost, APagesPicturesGoWithItAndAFilesPixelsStayOnlyOnTheGpu) {
    const std::string common = windowtest::writePanelPicture(folder_.string());
    const std::string own = (folder_ / "own.png").string();
    std::filesystem::copy_file(common, own);
    auto* under = ZervaVirtualScene::create();
    under->addChild(Sprite::create(common));
    Director* director = Director::getInstance();
    director->runWithScene(under);
    director->mainLoop(0);
    // A page of the one picture in the window's middle, shown.
    auto pushPageShowing = [director](const std::string& file) {
        auto* page = ZervaVirtualScene::create();
        auto* sprite = Sprite::create(file);
        if (sprite) {
            sprite->setPosition(Vec2(960, 540));
            page->addChild(sprite);
        }
        director->pushScene(page);
        director->mainLoop(0);
        return sprite;
    };
    Sprite* picture = pushPageShowing(own);
    ASSERT_NE(picture, nullptr);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->getTextureForKey(own);
    ASSERT_EQ(texture, picture->getTexture());
    EXPECT_EQ(texture->getHeldPixelBytes(), 0u) << "the file's pixels, once on the GPU";
    const size_t onGpu = renderer_->getUploadedTextureCount();

    director->popScene();
    director->mainLoop(0);
    EXPECT_EQ(cache->getTextureForKey(own), nullptr) << "the page that went showed it";
    EXPECT_NE(cache->getTextureForKey(common), nullptr) << "the page under it shows it still";
    EXPECT_EQ(renderer_->getUploadedTextureCount(), onGpu - 1);

    ASSERT_NE(pushPageShowing(own), nullptr);
    const RGBA centre = capture(Vec2(960, 540));
    EXPECT_TRUE(windowtest::near(centre, {0, 200, 0, 255}, 12)) << windowtest::show(centre);
}

// A label's text, once on the GPU, is held there only; asked for again (a
// reader, a GPU copy to be made anew) it is drawn again, pixel for pixel.
TEST_F(WindowFrameCost, ALabelsPixelsStayOnlyOnTheGpuAndAreDrawnAgainAlike) {
    Scene* scene = Scene::create();
    Label* label = Label::createWithSystemFont("一页的文字 A page of text", "", 40, Size(600, 0));
    ASSERT_NE(label, nullptr);
    label->setPosition(Vec2(960, 540));
    scene->addChild(label);
    int w = 0, h = 0;
    const std::vector<unsigned char> drawn = label->getRenderedPixels(&w, &h);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0);
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(label->getHeldPixelBytes(), 0u) << "the text's pixels, once on the GPU";
    Image* first = view_->captureFrame();
    ASSERT_NE(first, nullptr);
    const std::vector<unsigned char> shown(first->getData(), first->getData() + first->getDataLen());
    first->release();

    // The GPU's copy to be made again: it is uploaded from the text drawn anew.
    texture->setBackendHandle(0, 0);
    director->mainLoop(0);
    EXPECT_EQ(label->getHeldPixelBytes(), 0u);
    Image* again = view_->captureFrame();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), again->getData(), again->getData() + again->getDataLen()))
        << "the window shows the text drawn again as it showed it first";
    again->release();
    EXPECT_EQ(label->getRenderedPixels(nullptr, nullptr), drawn);

    // A text changed since is drawn as the new text.
    label->setString("改了");
    director->mainLoop(0);
    EXPECT_EQ(label->getTexture(), texture);
    EXPECT_EQ(label->getHeldPixelBytes(), 0u);
    EXPECT_NE(label->getRenderedPixels(&w, &h), drawn);
    EXPECT_EQ(texture->getPixelsWide(), w);
}

// At rest, the GPU copies of the pictures of a page under the one shown
// go; the page shown keeps its own, and the page under it, shown again,
// has its pictures uploaded anew from their files and its text drawn again.
TEST_F(WindowFrameCost, AtRestThePicturesOfAPageUnderTheShownOneLeaveTheGpuAndComeBackWithIt) {
    const std::string common = windowtest::writePanelPicture(folder_.string());
    const std::string own = (folder_ / "own.png").string();
    std::filesystem::copy_file(common, own);
    auto* under = ZervaVirtualScene::create();
    auto* picture = Sprite::create(own);
    ASSERT_NE(picture, nullptr);
    picture->setPosition(Vec2(960, 540));
    under->addChild(picture);
    Label* text = Label::createWithSystemFont("下面的一页", "", 40);
    text->setPosition(Vec2(400, 300));
    under->addChild(text);
    // A picture whose file goes while it is shown: its GPU copy is the one left.
    const std::string gone = (folder_ / "gone.png").string();
    std::filesystem::copy_file(common, gone);
    auto* lastCopy = Sprite::create(gone);
    ASSERT_NE(lastCopy, nullptr);
    lastCopy->setPosition(Vec2(1500, 300));
    under->addChild(lastCopy);
    Director* director = Director::getInstance();
    director->runWithScene(under);
    director->mainLoop(0);
    Image* first = view_->captureFrame();
    ASSERT_NE(first, nullptr);
    const std::vector<unsigned char> shown(first->getData(), first->getData() + first->getDataLen());
    first->release();
    EXPECT_EQ(renderer_->releaseTexturesNotDrawn(), 0u) << "the page shown keeps its pictures";

    auto* over = ZervaVirtualScene::create();
    auto* cover = Sprite::create(common);
    cover->setPosition(Vec2(300, 900));
    over->addChild(cover);
    director->pushScene(over);
    director->mainLoop(0);
    std::filesystem::remove(gone);
    const size_t onGpu = renderer_->getUploadedTextureCount();
    EXPECT_EQ(renderer_->releaseTexturesNotDrawn(), 2u) << "the picture and the text of the page under it";
    EXPECT_EQ(renderer_->getUploadedTextureCount(), onGpu - 2);
    EXPECT_EQ(picture->getTexture()->getHeldPixelBytes(), 0u);
    EXPECT_EQ(text->getHeldPixelBytes(), 0u);
    const RGBA covering = capture(Vec2(300, 900));
    EXPECT_TRUE(windowtest::near(covering, {0, 200, 0, 255}, 12)) << windowtest::show(covering);

    director->popScene();
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadedTextureCount(), onGpu - 1) << "the page shown again: its two, not the cover";
    Image* again = view_->captureFrame();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), again->getData(), again->getData() + again->getDataLen()))
        << "the page looks as it did before it was covered";
    again->release();
}

// A sheet of 80 x 40 in three regions: two of 40 x 20 side by side over
// one of 80 x 20, each holding one frame in its own colour on a clear
// ground; written whole and region by region, with its plist. Returns the
// plist's path.
std::string writeRegionSheet(const std::filesystem::path& folder) {
    struct Part {
        int x, y, width, height;
        unsigned char colour[3];
    };
    const Part parts[3] = {{0, 0, 40, 20, {220, 0, 0}}, {40, 0, 40, 20, {0, 200, 0}}, {0, 20, 80, 20, {0, 0, 230}}};
    const int width = 80, height = 40;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (const Part& part : parts) {
        for (int y = part.y + 2; y < part.y + part.height - 2; ++y) {
            for (int x = part.x + 2; x < part.x + part.width - 2; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                std::copy(part.colour, part.colour + 3, p);
                p[3] = 255;
            }
        }
    }
    auto save = [](std::vector<unsigned char> rgba, int w, int h, const std::filesystem::path& path) {
        Image image;
        image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), w, h);
        image.saveToFile(path.string(), false);
    };
    save(pixels, width, height, folder / "sheet.png");
    std::string frames, regions;
    for (int i = 0; i < 3; ++i) {
        const Part& part = parts[i];
        std::vector<unsigned char> own;
        for (int y = part.y; y < part.y + part.height; ++y) {
            const auto row = pixels.begin() + (static_cast<std::ptrdiff_t>(y) * width + part.x) * 4;
            own.insert(own.end(), row, row + part.width * 4);
        }
        const std::string file = "sheet-region-" + std::to_string(i) + ".png";
        save(own, part.width, part.height, folder / file);
        const std::string size = std::to_string(part.width - 4) + "," + std::to_string(part.height - 4);
        frames += "<key>frame" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(part.x + 2) + "," + std::to_string(part.y + 2) + "},{" + size +
                  "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceColorRect</key><string>{{0,0},{" + size + "}}</string><key>sourceSize</key><string>{" +
                  size + "}</string></dict>";
        regions += "<dict><key>file</key><string>" + file + "</string><key>x</key><integer>" + std::to_string(part.x) +
                   "</integer><key>y</key><integer>" + std::to_string(part.y) + "</integer><key>width</key><integer>" +
                   std::to_string(part.width) + "</integer><key>height</key><integer>" + std::to_string(part.height) +
                   "</integer></dict>";
    }
    const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict><key>format</key>"
                              "<integer>2</integer><key>size</key><string>{80,40}</string><key>textureFileName</key>"
                              "<string>sheet.png</string><key>regions</key><array>" + regions +
                              "</array></dict></dict></plist>\n";
    const std::filesystem::path path = folder / "sheet.plist";
    std::FILE* out = std::fopen(path.string().c_str(), "w");
    if (out) {
        std::fputs(plist.c_str(), out);
        std::fclose(out);
    }
    return path.string();
}

// A sheet uploads only the regions of it its drawn frames lie in, each from
// its own file (the whole sheet is never decoded); drawn scaled, a region's
// frame shows what the same frame of the whole sheet shows, edges and all.
// At rest, a region the last frame did not draw goes and comes back alike;
// triangles across two regions draw from the whole sheet.
TEST_F(WindowFrameCost, ASheetsFramesUploadOnlyTheirRegionsAndShowWhatTheWholeSheetShows) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(writeRegionSheet(folder_));
    SpriteFrame* red = frames->getSpriteFrameByName("frame0.png");
    SpriteFrame* green = frames->getSpriteFrameByName("frame1.png");
    SpriteFrame* blue = frames->getSpriteFrameByName("frame2.png");
    ASSERT_TRUE(red && green && blue);
    Texture2D* sheet = red->getTexture();
    ASSERT_EQ(sheet->getRegions().size(), 3u);
    const size_t small = 40 * 20 * 4, wide = 80 * 20 * 4, whole = 80 * 40 * 4;

    auto* scene = ZervaVirtualScene::create();
    auto place = [scene](Sprite* sprite, const Vec2& at) {
        sprite->setScale(9.5f);
        sprite->setPosition(at);
        scene->addChild(sprite);
        return sprite;
    };
    Sprite* fromRed = place(Sprite::createWithSpriteFrame(red), Vec2(400, 300));
    Sprite* fromGreen = place(Sprite::createWithSpriteFrame(green), Vec2(400, 800));
    // The same frame of the sheet as one picture, a texture of its own.
    auto* picture = new Texture2D();
    picture->autorelease();
    Image wholeImage;
    ASSERT_TRUE(wholeImage.initWithImageFile((folder_ / "sheet.png").string()));
    ASSERT_TRUE(picture->initWithImage(&wholeImage));
    // 960 to its right: the same place within a pixel of the window.
    place(Sprite::createWithTexture(picture, red->getRect()), Vec2(1360, 300));
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), whole + 2 * small) << "the red and green regions, not the blue";
    EXPECT_EQ(sheet->getHeldPixelBytes(), 0u) << "the sheet itself is not decoded";
    Image* first = view_->captureFrame();
    ASSERT_NE(first, nullptr);
    const RGBA redCentre = windowtest::pixelAt(first, view_, Vec2(400, 300));
    EXPECT_TRUE(windowtest::near(redCentre, {220, 0, 0, 255}, 8)) << windowtest::show(redCentre);
    const RGBA greenCentre = windowtest::pixelAt(first, view_, Vec2(400, 800));
    EXPECT_TRUE(windowtest::near(greenCentre, {0, 200, 0, 255}, 8)) << windowtest::show(greenCentre);
    // Across the frame and past its edges, region and whole sheet alike.
    int differing = 0;
    for (float y = 200; y <= 400; y += 3) {
        for (float x = 180; x <= 620; x += 3) {
            const RGBA a = windowtest::pixelAt(first, view_, Vec2(x, y));
            const RGBA b = windowtest::pixelAt(first, view_, Vec2(x + 960, y));
            if (!windowtest::near(a, b, 1)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    const std::vector<unsigned char> shown(first->getData(), first->getData() + first->getDataLen());
    first->release();

    // The red frame hidden: at rest its region goes, the green one stays.
    fromRed->setVisible(false);
    director->mainLoop(0);
    EXPECT_EQ(renderer_->releaseTexturesNotDrawn(), 0u);
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), whole + small);
    fromRed->setVisible(true);
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), whole + 2 * small);
    Image* again = view_->captureFrame();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), again->getData(), again->getData() + again->getDataLen()))
        << "the region uploaded anew shows as before";
    again->release();

    // The blue region when its frame is drawn; a rectangle across the red
    // and the green region comes from the whole sheet.
    place(Sprite::createWithSpriteFrame(blue), Vec2(1200, 800));
    fromGreen->setTextureRect(Rect(30, 2, 20, 16));
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), whole + 2 * small + wide + whole);
    const RGBA blueCentre = capture(Vec2(1200, 800));
    EXPECT_TRUE(windowtest::near(blueCentre, {0, 0, 230, 255}, 8)) << windowtest::show(blueCentre);
    const RGBA leftHalf = capture(Vec2(400 - 6 * 9.5f, 800));
    const RGBA rightHalf = capture(Vec2(400 + 6 * 9.5f, 800));
    EXPECT_TRUE(windowtest::near(leftHalf, {220, 0, 0, 255}, 8)) << windowtest::show(leftHalf);
    EXPECT_TRUE(windowtest::near(rightHalf, {0, 200, 0, 255}, 8)) << windowtest::show(rightHalf);
    frames->removeSpriteFrames();
}

// A large opaque picture drawn smaller than itself is on the GPU at the
// size it is drawn, and shows the same; drawn larger again (a window made
// bigger) it is uploaded again at that size, and it stays so when drawn
// smaller again. Pictures with alpha, and small ones, keep their own size.
TEST_F(WindowFrameCost, ALargeOpaquePictureDrawnSmallerIsOnTheGpuAtTheSizeItIsDrawn) {
    // Red to the left of x = 960, blue to its right.
    auto writePicture = [this](const std::string& name, int wide, int high, bool alpha) {
        std::vector<unsigned char> pixels(static_cast<size_t>(wide) * high * 4);
        for (int y = 0; y < high; ++y) {
            for (int x = 0; x < wide; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * wide + x) * 4];
                const bool left = x < wide / 2;
                p[0] = left ? 220 : 0;
                p[1] = 0;
                p[2] = left ? 0 : 230;
                p[3] = 255;
            }
        }
        const std::string path = (folder_ / name).string();
        const std::vector<unsigned char> png = Image::encodePNG(pixels.data(), wide, high, alpha);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out) {
            std::fwrite(png.data(), 1, png.size(), out);
            std::fclose(out);
        }
        return path;
    };
    auto* scene = ZervaVirtualScene::create();
    Sprite* large = Sprite::create(writePicture("large.png", 1920, 1080, false));
    ASSERT_NE(large, nullptr);
    large->setPosition(Vec2(960, 540));
    scene->addChild(large);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0);
    // The window is 1280 x 720: two thirds of the picture's pixels each way.
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), size_t{1280} * 720 * 4);
    EXPECT_EQ(large->getTexture()->getPixelsWide(), 1920) << "the node keeps the picture's own size";
    const struct {
        float x;
        RGBA want;
    } places[] = {{200, {220, 0, 0, 255}}, {940, {220, 0, 0, 255}}, {980, {0, 0, 230, 255}}, {1700, {0, 0, 230, 255}}};
    for (const auto& place : places) {
        const RGBA seen = capture(Vec2(place.x, 540));
        EXPECT_TRUE(windowtest::near(seen, place.want, 8)) << place.x << ": " << windowtest::show(seen);
    }

    // A texel to a pixel of the window: the picture whole.
    large->setScale(1.5f);
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), size_t{1920} * 1080 * 4);
    for (const float x : {700.0f, 940.0f}) {
        const RGBA seen = capture(Vec2(x, 540));
        EXPECT_TRUE(windowtest::near(seen, {220, 0, 0, 255}, 8)) << x << ": " << windowtest::show(seen);
    }
    EXPECT_TRUE(windowtest::near(capture(Vec2(980, 540)), {0, 0, 230, 255}, 8));
    large->setScale(1.0f);
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), size_t{1920} * 1080 * 4) << "not uploaded again smaller";

    // With alpha, or small: their own size, however small they are drawn.
    large->removeFromParent();
    Sprite* withAlpha = Sprite::create(writePicture("alpha.png", 1024, 1024, true));
    Sprite* small = Sprite::create(writePicture("small.png", 500, 500, false));
    ASSERT_TRUE(withAlpha && small);
    for (Sprite* sprite : {withAlpha, small}) {
        sprite->setScale(0.5f);
        sprite->setPosition(Vec2(sprite == small ? 1400 : 500, 540));
        scene->addChild(sprite);
    }
    director->mainLoop(0);
    renderer_->releaseTexturesNotDrawn();
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), size_t{1024} * 1024 * 4 + size_t{500} * 500 * 4);
}

// Pixels the GPU has as they are can be its alone (a web page's picture
// at rest): a reader has them read back, the window goes on showing them,
// and the renderer keeps its copy at rest and reads them back before it
// goes. New pixels end it; a picture not on the GPU yet, or a file's
// (which lets its own go), keeps its pixels.
TEST_F(WindowFrameCost, PixelsOnTheGpuAloneAreReadBackWhenWantedAndBeforeTheGpuCopyGoes) {
    // Red to the left, blue to the right, one green pixel at (5, 3).
    const int wide = 64, high = 32;
    auto picture = [&](unsigned char red, unsigned char blue) {
        std::vector<unsigned char> pixels(static_cast<size_t>(wide) * high * 4);
        for (int y = 0; y < high; ++y) {
            for (int x = 0; x < wide; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * wide + x) * 4];
                const bool left = x < wide / 2;
                p[0] = left ? red : 0;
                p[1] = x == 5 && y == 3 ? 200 : 0;
                p[2] = left ? 0 : blue;
                p[3] = 255;
            }
        }
        return pixels;
    };
    const size_t bytes = static_cast<size_t>(wide) * high * 4;
    auto* texture = new Texture2D();
    std::vector<unsigned char> first = picture(220, 230);
    ASSERT_TRUE(texture->initWithData(first.data(), static_cast<ssize_t>(first.size()),
                                      Texture2D::PixelFormat::RGBA8888, wide, high, Size(wide, high)));
    auto* scene = ZervaVirtualScene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(8.0f);
    sprite->setPosition(Vec2(960, 540));
    scene->addChild(sprite);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    EXPECT_FALSE(renderer_->keepPixelsOnGpuAlone(texture)) << "not on the GPU yet";
    EXPECT_EQ(texture->getHeldPixelBytes(), bytes);
    director->mainLoop(0);
    ASSERT_TRUE(renderer_->keepPixelsOnGpuAlone(texture));
    EXPECT_EQ(texture->getHeldPixelBytes(), 0u);
    EXPECT_FALSE(texture->canUploadAgain());

    // Hidden at rest, it keeps its GPU copy; shown again, it is drawn from it.
    sprite->setVisible(false);
    director->mainLoop(0);
    renderer_->releaseTexturesNotDrawn();
    EXPECT_EQ(renderer_->getUploadedTextureBytes(), bytes);
    sprite->setVisible(true);
    const unsigned int uploads = renderer_->getUploadCount();
    director->mainLoop(0);
    EXPECT_EQ(renderer_->getUploadCount(), uploads) << "drawn from the GPU's copy";
    EXPECT_TRUE(windowtest::near(capture(Vec2(960 - 100, 540)), {220, 0, 0, 255}, 8));
    EXPECT_TRUE(windowtest::near(capture(Vec2(960 + 100, 540)), {0, 0, 230, 255}, 8));
    EXPECT_EQ(texture->getHeldPixelBytes(), 0u);

    // A reader: the pixels read back, row by row as they were given.
    EXPECT_EQ(texture->getPixelRGBA(5, 3), 0xDCC800FFu);
    EXPECT_EQ(texture->getPixelRGBA(wide - 1, high - 1), 0x0000E6FFu);
    EXPECT_EQ(texture->getPixels(), first);
    EXPECT_FALSE(texture->arePixelsOnGpuAlone());

    // New pixels take the place of those on the GPU alone, not by a swap.
    ASSERT_TRUE(renderer_->keepPixelsOnGpuAlone(texture));
    std::vector<unsigned char> second = picture(40, 250);
    std::vector<unsigned char> swapped = second;
    EXPECT_FALSE(texture->swapPixels(swapped)) << "nothing in memory to hand back";
    ASSERT_TRUE(texture->initWithData(second.data(), static_cast<ssize_t>(second.size()),
                                      Texture2D::PixelFormat::RGBA8888, wide, high, Size(wide, high)));
    EXPECT_FALSE(texture->arePixelsOnGpuAlone());
    EXPECT_FALSE(renderer_->keepPixelsOnGpuAlone(texture)) << "the new pixels are not on the GPU yet";
    director->mainLoop(0);
    EXPECT_TRUE(windowtest::near(capture(Vec2(960 + 100, 540)), {0, 0, 250, 255}, 8));

    // A file's picture lets its own pixels go its way.
    const std::string file = (folder_ / "still.png").string();
    {
        const std::vector<unsigned char> png = Image::encodePNG(first.data(), wide, high, false);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }
    Sprite* still = Sprite::create(file);
    ASSERT_NE(still, nullptr);
    still->setPosition(Vec2(300, 300));
    scene->addChild(still);
    director->mainLoop(0);
    EXPECT_FALSE(renderer_->keepPixelsOnGpuAlone(still->getTexture()));

    // The renderer going: the pixels come back to the texture first.
    ASSERT_TRUE(renderer_->keepPixelsOnGpuAlone(texture));
    Director::destroyInstance();
    renderer_ = nullptr;
    EXPECT_FALSE(texture->arePixelsOnGpuAlone());
    EXPECT_EQ(texture->getHeldPixelBytes(), bytes);
    EXPECT_EQ(texture->getPixels(), second);
    texture->release();
}

} // namespace
