// Drawing in a real window (run under Xvfb with Mesa's software OpenGL).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "WindowTestSupport.h"
#include "testing/Patience.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCCustomCommand.h"
#include "renderer/CCGLRenderer.h"

#include <GL/gl.h>
#include <SDL.h>
#include "renderer/CCImage.h"
#include "renderer/CCRenderTexture.h"
#include "renderer/CCTextureCache.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using windowtest::RGBA;

namespace {

// Draws scenes in a real window, reads the picture back and compares single pixels with the
// colours expected there. In the fixture, frame() runs a scene for one loop turn and keeps the
// capture in image_, at() samples it at a design position, and release() lets it go before the
// next capture. Colours pass when red, green and blue are each within 12 of the wanted value;
// alpha is not compared. One test does without the fixture: it lets the application loop open the
// window and checks the screenshot file it leaves.
bool near(RGBA p, RGBA want, int tolerance = 12) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

::testing::AssertionResult looksLike(RGBA p, RGBA want) {
    if (near(p, want)) return ::testing::AssertionSuccess();
    // int() prints the channels as numbers; a byte streamed as it is would come out as a
    // character.
    return ::testing::AssertionFailure() << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                         << ") wanted (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                         << ")";
}

class WindowRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("engine-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        view_ = windowtest::openWindow();
        ASSERT_NE(view_, nullptr) << "a display exists but no GL window opens";
    }
    // Also runs after a skip, when folder_ is still empty. The error_code form of remove_all
    // reports a failure instead of throwing.
    void TearDown() override {
        Director::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // image_ is overwritten without being released, so the capture before it has to go through
    // release() first. The result can be null, which callers assert against before they read
    // pixels.
    Image* frame(Scene* scene) {
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0);
        image_ = view_->captureFrame();
        return image_;
    }
    RGBA at(const Vec2& p) { return windowtest::pixelAt(image_, view_, p); }
    void release() {
        if (image_) image_->release();
        image_ = nullptr;
    }

    std::filesystem::path folder_;
    GLView* view_ = nullptr;
    Image* image_ = nullptr;
};

TEST_F(WindowRender, DemoSceneShowsSpritePanelTextAndRoundAvatar) {
    ASSERT_NE(frame(windowtest::buildDemoScene(folder_.string())), nullptr);
    EXPECT_EQ(image_->getWidth(), 1280);
    EXPECT_EQ(image_->getHeight(), 720);
    EXPECT_TRUE(looksLike(at(windowtest::kSpriteCentre), {230, 20, 20, 255}));
    EXPECT_TRUE(looksLike(at(windowtest::kPanelCentre), {0, 200, 0, 255})) << "stretched centre";
    EXPECT_TRUE(looksLike(at(windowtest::kPanelBorder), {0, 0, 128, 255})) << "edge keeps its frame";
    EXPECT_TRUE(looksLike(at(windowtest::kAvatarCentre), {20, 40, 230, 255}));
    EXPECT_TRUE(looksLike(at(windowtest::kAvatarCorner), {0, 0, 0, 255})) << "the square's corner is clipped away";
    EXPECT_TRUE(looksLike(at(Vec2(50, 50)), {0, 0, 0, 255}));
    // The Chinese text: some bright glyph pixels inside its box.
    int bright = 0;
    // Samples at steps of three units and counts the near-white ones. A count, rather than fixed
    // positions, keeps the check free of the font's exact shapes.
    for (float x = windowtest::kTextBox.getMinX(); x < windowtest::kTextBox.getMaxX(); x += 3) {
        for (float y = windowtest::kTextBox.getMinY(); y < windowtest::kTextBox.getMaxY(); y += 3) {
            RGBA p = at(Vec2(x, y));
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    }
    EXPECT_GT(bright, 50) << "no glyphs drawn";
    release();
}

TEST_F(WindowRender, OtherWindowShapesAreLetterboxed) {
    view_->setFrameSize(1280, 900);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 1920, 1080));
    ASSERT_NE(frame(scene), nullptr);
    // The X server resizes the window in its own time.
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    // The first capture can still have the old height. Each turn drops it, lets the view take in
    // the resize and captures again, until the height is 900 or patience runs out.
    while (image_->getHeight() != 900 && std::chrono::steady_clock::now() < deadline) {
        release();
        view_->pollEvents();
        image_ = view_->captureFrame();
        ASSERT_NE(image_, nullptr);
    }
    // Has to stop the test on failure: the rows read below go up to 860, past the data of a
    // picture with 720 rows.
    ASSERT_EQ(image_->getHeight(), 900);
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel, rows counted from the top: (640, 40) starts at byte (40 x 1280 +
        // 640) x 4 = 207360.
        const unsigned char* d = image_->getData() + (static_cast<size_t>(y) * image_->getWidth() + x) * 4;
        return RGBA{d[0], d[1], d[2], d[3]};
    };
    // 1280 wide shows 720 high: 90-pixel black bars above and below.
    EXPECT_TRUE(looksLike(pixel(640, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(looksLike(pixel(640, 860), {0, 0, 0, 255}));
    // The picture fills rows 90 to 809, so 100 and 800 test that the bars are no thicker than they
    // should be.
    EXPECT_TRUE(looksLike(pixel(640, 100), {255, 255, 0, 255}));
    EXPECT_TRUE(looksLike(pixel(640, 800), {255, 255, 0, 255}));
    release();
}

TEST_F(WindowRender, ClippingLayoutCutsChildrenAtItsRectangle) {
    Scene* scene = Scene::create();
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(400, 400));
    layout->setPosition(Vec2(200, 200));
    layout->setClippingEnabled(true);
    layout->addChild(LayerColor::create(Color4B(0, 255, 255, 255), 1000, 1000));
    scene->addChild(layout);
    ASSERT_NE(frame(scene), nullptr);
    EXPECT_TRUE(looksLike(at(Vec2(400, 400)), {0, 255, 255, 255}));
    // The layout covers 200 to 600 on both axes while its child would reach 1200, so this point
    // and the next are black only if the clip cuts both sideways and upwards.
    EXPECT_TRUE(looksLike(at(Vec2(700, 400)), {0, 0, 0, 255})) << "drawn outside the layout";
    EXPECT_TRUE(looksLike(at(Vec2(400, 700)), {0, 0, 0, 255}));
    release();
}

TEST_F(WindowRender, GreyProgramAndInvertedClipAndTextureUpdates) {
    Scene* scene = Scene::create();
    Texture2D* texture = windowtest::solidTexture(100, 100, {255, 0, 0, 255});
    Sprite* grey = Sprite::createWithTexture(texture);
    grey->setPosition(Vec2(200, 200));
    grey->setGLProgram(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
    scene->addChild(grey);

    // The video picture: one texture changed in place every frame.
    Texture2D* video = windowtest::solidTexture(64, 64, {0, 255, 0, 255});
    Sprite* picture = Sprite::createWithTexture(video);
    picture->setPosition(Vec2(600, 200));
    scene->addChild(picture);

    DrawNode* hole = DrawNode::create();
    // The rectangle lies around the node's origin, so in the scene the hole is 1150 to 1250 by 450
    // to 550. The white layer starts at (1200, 500): (1220, 520) lies in both, (1400, 700) in the
    // layer alone.
    hole->drawSolidRect(Vec2(-50, -50), Vec2(50, 50), Color4F(1, 1, 1, 1));
    ClippingNode* inverted = ClippingNode::create(hole);
    inverted->setInverted(true);
    inverted->setPosition(Vec2(1200, 500));
    inverted->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 300, 300));
    scene->addChild(inverted);

    ASSERT_NE(frame(scene), nullptr);
    RGBA g = at(Vec2(200, 200));
    // Only red is set, so each channel becomes 0.299 x 255, about 76.
    EXPECT_TRUE(looksLike(g, {76, 76, 76, 255})) << "grey = 0.299 red";
    EXPECT_TRUE(looksLike(at(Vec2(600, 200)), {0, 255, 0, 255}));
    EXPECT_TRUE(looksLike(at(Vec2(1220, 520)), {0, 0, 0, 255})) << "the hole of an inverted clip stays empty";
    EXPECT_TRUE(looksLike(at(Vec2(1400, 700)), {255, 255, 255, 255}));
    release();

    // Read after the first frame, when the scene's textures have been uploaded, so that the later
    // difference comes from the changed picture alone.
    const unsigned int uploads = GLRenderer::current()->getUploadCount();
    std::vector<unsigned char> blue(64 * 64 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    video->initWithData(blue.data(), static_cast<ssize_t>(blue.size()), Texture2D::PixelFormat::RGBA8888, 64, 64,
                        Size(64, 64));
    // No loop turn comes before this: the capture itself has to draw the scene afresh and notice
    // the new pixels.
    image_ = view_->captureFrame();
    ASSERT_NE(image_, nullptr);
    EXPECT_TRUE(looksLike(at(Vec2(600, 200)), {0, 0, 255, 255})) << "a changed picture is uploaded again";
    EXPECT_EQ(GLRenderer::current()->getUploadCount(), uploads + 1);
    release();
}

// Once on the GPU, a picture of a file lets its own pixels go and reads them
// from the file again; a picture made in memory keeps its pixels.
TEST_F(WindowRender, APictureOfAFileIsHeldOnceOnTheGpuAndReadsItsPixelsAgain) {
    std::vector<unsigned char> pixels(40 * 30 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // i counts bytes, so i / 4 is the pixel and its remainder by 40 the column. Columns 0 to
        // 19 become (200, 40, 10), the others (10, 40, 220).
        const size_t x = (i / 4) % 40;
        pixels[i] = x < 20 ? 200 : 10;
        pixels[i + 1] = 40;
        pixels[i + 2] = x < 20 ? 10 : 220;
        pixels[i + 3] = 255;
    }
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 40, 30, 8, false));
    const std::string path = (folder_ / "halves.png").string();
    ASSERT_TRUE(source.saveToFile(path, false));
    Texture2D* file = TextureCache::getInstance()->addImageWhenUsed(path);
    ASSERT_NE(file, nullptr);
    Texture2D* made = windowtest::solidTexture(40, 30, {0, 200, 0, 255});

    Scene* scene = Scene::create();
    Sprite* fromFile = Sprite::createWithTexture(file);
    // 40 by 30 texels grow to 400 by 300 units around (400, 400), so x runs from 200 to 600 and
    // the two colours meet at 400.
    fromFile->setScale(10);
    fromFile->setPosition(Vec2(400, 400));
    scene->addChild(fromFile);
    Sprite* fromMemory = Sprite::createWithTexture(made);
    fromMemory->setPosition(Vec2(1400, 400));
    scene->addChild(fromMemory);
    ASSERT_NE(frame(scene), nullptr);
    EXPECT_TRUE(looksLike(at(Vec2(300, 400)), {200, 40, 10, 255}));
    EXPECT_TRUE(looksLike(at(Vec2(500, 400)), {10, 40, 220, 255}));
    EXPECT_EQ(file->getHeldPixelBytes(), 0u) << "the GPU's copy is the one drawn";
    EXPECT_EQ(made->getHeldPixelBytes(), pixels.size()) << "nothing else holds a picture made in memory";
    release();

    // Read again, from the file; drawn again, from the GPU's copy, with no new upload.
    EXPECT_EQ(file->getPixelRGBA(5, 10), 0xC8280AFFu);
    // Red is in the top byte: 0A, 28, DC and FF are 10, 40, 220 and 255, the colour of the right
    // half.
    EXPECT_EQ(file->getPixelRGBA(35, 10), 0x0A28DCFFu);
    // Taken after the two pixel reads, so the comparison below covers the redraw alone.
    const unsigned int uploads = GLRenderer::current()->getUploadCount();
    fromFile->setPosition(Vec2(420, 400));
    ASSERT_NE(frame(scene), nullptr);
    EXPECT_TRUE(looksLike(at(Vec2(320, 400)), {200, 40, 10, 255}));
    EXPECT_EQ(GLRenderer::current()->getUploadCount(), uploads);
    release();
}

TEST_F(WindowRender, RenderTextureReadsBackWhatWasDrawn) {
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    LayerColor* left = LayerColor::create(Color4B(255, 0, 0, 255), 32, 32);
    LayerColor* right = LayerColor::create(Color4B(0, 0, 255, 128), 32, 16);
    right->setPosition(Vec2(32, 16));
    rt->beginWithClear(0, 1, 0, 1);
    // The layers are in no scene, so they are visited by hand, between begin and end, to land in
    // the texture. Their y grows upwards while the image's rows run from the top: the blue layer
    // at y 16 to 32 ends up in rows 0 to 15.
    left->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    right->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    rt->end();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    auto pixel = [&](int x, int y) {
        const unsigned char* d = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return RGBA{d[0], d[1], d[2], d[3]};
    };
    EXPECT_TRUE(looksLike(pixel(10, 10), {255, 0, 0, 255}));
    // Blue's alpha of 128 leaves 127/255 of the green: green 127, blue 128.
    EXPECT_TRUE(looksLike(pixel(50, 5), {0, 127, 128, 255})) << "half blue over green, top right";
    EXPECT_TRUE(looksLike(pixel(50, 25), {0, 255, 0, 255})) << "bottom right keeps the clear colour";
    // looksLike() leaves alpha out, so it is checked by itself.
    EXPECT_EQ(pixel(50, 25).a, 255);
    image->release();
    std::string path = (folder_ / "rt.png").string();
    EXPECT_TRUE(rt->saveToFile(path));
    Image reread;
    EXPECT_TRUE(reread.initWithImageFile(path));
    EXPECT_EQ(reread.getWidth(), 64);
}

} // namespace

namespace {

// The application loop opens its window itself and the screenshot hook
// writes the last frame, as scripts/screenshot uses them.
TEST(WindowApplication, RunOpensTheWindowAndWritesTheLastFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("engine-window-shot-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    // Both variables are set before run(), which is what opens the window and writes the picture.
    setenv("ZERVA_WINDOW", "1", 1);
    setenv("ZERVA_SCREENSHOT", shot.c_str(), 1);
    struct App : Application {
        bool applicationDidFinishLaunching() override {
            // Called from within run(), with the window already open. No fixture helper has set a
            // design size here, so the callback does it before it builds the scene.
            GLView* view = Director::getInstance()->getOpenGLView();
            windowed = view && view->isWindowed();
            view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
            Scene* scene = Scene::create();
            scene->addChild(LayerColor::create(Color4B(255, 128, 0, 255), 1920, 1080));
            Director::getInstance()->runWithScene(scene);
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        bool windowed = false;
    } app;
    // run() has to come back by itself for the test to go on; the limit of three frames serves for
    // that.
    Application::setHeadlessFrameLimit(3);
    Application::setRunWithoutSleep(true);
    EXPECT_EQ(app.run(), 0);
    // These settings belong to the process, not to app. They are put back before the ASSERT below,
    // which could leave the test early and pass them on to the next one.
    Application::setHeadlessFrameLimit(0);
    Application::setRunWithoutSleep(false);
    unsetenv("ZERVA_WINDOW");
    unsetenv("ZERVA_SCREENSHOT");
    EXPECT_TRUE(app.windowed);
    Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    EXPECT_EQ(image.getWidth(), 1280);
    EXPECT_EQ(image.getHeight(), 720);
    // Row 360, column 640 at four bytes a pixel: byte (360 x 1280 + 640) x 4 = 1845760.
    const unsigned char* centre = image.getData() + (360 * 1280 + 640) * 4;
    EXPECT_NEAR(centre[0], 255, 2);
    EXPECT_NEAR(centre[1], 128, 2);
    EXPECT_NEAR(centre[2], 0, 2);
    std::filesystem::remove(shot);
    Director::destroyInstance();
}

} // namespace

namespace {

TEST_F(WindowRender, CustomCommandsRunInSceneOrderAndWindowServicesWork) {
    struct Painter : Node {
        static Painter* create() {
            auto* p = new Painter();
            p->init();
            p->autorelease();
            return p;
        }
        void draw(Renderer* renderer, const Mat4&, uint32_t) override {
            // draw() only queues the command; func runs later, when the renderer reaches it. The
            // renderer is given a pointer, so the command is a member that outlives this call, not
            // a local.
            command.func = [this] {
                ++runs;
                // glClear obeys the scissor, so only the 40 by 40 corner turns magenta. The
                // scissor is switched off again so that later drawing is not cut to that corner.
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, 40, 40);
                glClearColor(1, 0, 1, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                glDisable(GL_SCISSOR_TEST);
            };
            renderer->addCommand(&command);
        }
        CustomCommand command;
        int runs = 0;
    };
    Scene* scene = Scene::create();
    Painter* painter = Painter::create();
    scene->addChild(painter);
    ASSERT_NE(frame(scene), nullptr);
    // At least once rather than exactly once, since the loop turn and the capture may each draw
    // the scene.
    EXPECT_GE(painter->runs, 1);
    // Window pixels (0..40, bottom-left) are design (0..60) from the bottom.
    EXPECT_TRUE(looksLike(at(Vec2(10, 10)), {255, 0, 255, 255}));
    EXPECT_TRUE(looksLike(at(Vec2(200, 200)), {0, 0, 0, 255}));
    release();

    EXPECT_TRUE(view_->setWindowIcon(windowtest::writePanelPicture(folder_.string())));
    EXPECT_FALSE(view_->setWindowIcon((folder_ / "none.png").string()));
    view_->setViewName("标题");
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<GLViewImpl*>(view_)->getWindow()), "标题");
    view_->setFullscreen();
    EXPECT_TRUE(view_->isFullscreen());
    view_->setWindowed(1280, 720);
    EXPECT_FALSE(view_->isFullscreen());
    // The window system can apply the new size late, so events are polled until the width arrives
    // or patience runs out.
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (view_->getFrameSize().width != 1280 && std::chrono::steady_clock::now() < deadline) view_->pollEvents();
    EXPECT_EQ(view_->getFrameSize().width, 1280);
}

} // namespace

namespace {

TEST_F(WindowRender, PanelsTurnGreyByStateOrByTheirPicturesProgram) {
    Scene* scene = Scene::create();
    const std::string picture = windowtest::writePanelPicture(folder_.string());
    // The inner rectangle leaves borders of 10 around a 30 by 30 picture. At 300 by 300 the middle
    // part is stretched, and that is what the panel's centre shows.
    auto* byState = ui::Scale9Sprite::create(picture, Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    byState->setContentSize(Size(300, 300));
    byState->setPosition(Vec2(300, 300));
    byState->setState(ui::Scale9Sprite::State::GRAY);
    scene->addChild(byState);
    auto* byPicture = ui::Scale9Sprite::create(picture, Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    byPicture->setContentSize(Size(300, 300));
    byPicture->setPosition(Vec2(900, 300));
    // The grey program goes on the inner sprite here while the panel's state is left alone; it
    // must lead to the same grey as the state does.
    byPicture->getSprite()->setGLProgram(
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
    scene->addChild(byPicture);
    ASSERT_NE(frame(scene), nullptr);
    // Green 200 in grey: 0.587 x 200.
    EXPECT_TRUE(looksLike(at(Vec2(300, 300)), {117, 117, 117, 255}));
    EXPECT_TRUE(looksLike(at(Vec2(900, 300)), {117, 117, 117, 255}));
    release();
}

} // namespace

namespace {

TEST_F(WindowRender, PictureStencilsCutAtTheirAlphaThresholdAndRenderTexturesShowInTheScene) {
    Scene* scene = Scene::create();
    // Left half opaque, right half see-through.
    std::vector<unsigned char> mask(100 * 100 * 4, 255);
    for (int y = 0; y < 100; ++y) {
        // Byte 3 of a pixel is its alpha. The mask starts as all 255, so columns 50 to 99 stay
        // white and lose only their opacity.
        for (int x = 50; x < 100; ++x) mask[(y * 100 + x) * 4 + 3] = 0;
    }
    auto* maskTexture = new Texture2D();
    maskTexture->initWithData(mask.data(), static_cast<ssize_t>(mask.size()), Texture2D::PixelFormat::RGBA8888, 100,
                              100, Size(100, 100));
    maskTexture->autorelease();
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(maskTexture));
    // Alpha 0 falls below 0.5 and is cut, 255 passes. The mask spans 250 to 350, so x = 270 is
    // kept and 330 is cut, although the blue child covers both.
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(300, 300));
    clip->addChild(Sprite::createWithTexture(windowtest::solidTexture(100, 100, {20, 40, 230, 255})));
    scene->addChild(clip);

    RenderTexture* rt = RenderTexture::create(90, 90);
    // Nothing is drawn between begin and end: the clear colour alone is the picture.
    rt->beginWithClear(1, 1, 0, 1);
    rt->end();
    rt->setPosition(Vec2(900, 300));
    scene->addChild(rt);

    ASSERT_NE(frame(scene), nullptr);
    EXPECT_TRUE(looksLike(at(Vec2(270, 300)), {20, 40, 230, 255}));
    EXPECT_TRUE(looksLike(at(Vec2(330, 300)), {0, 0, 0, 255})) << "see-through stencil texels cut";
    EXPECT_TRUE(looksLike(at(Vec2(945, 345)), {255, 255, 0, 255})) << "the render texture's picture";
    EXPECT_TRUE(looksLike(at(Vec2(1000, 300)), {0, 0, 0, 255}));
    release();
}

} // namespace

namespace {

TEST_F(WindowRender, StatisticsShowInTheCornerOnlyWhenAskedFor) {
    // Samples the 300 by 60 units at the lower left in steps of two, 150 x 30 = 4500 points, in
    // whatever image_ holds at the call.
    auto brightInCorner = [&] {
        int bright = 0;
        for (float x = 0; x < 300; x += 2) {
            for (float y = 0; y < 60; y += 2) {
                RGBA p = at(Vec2(x, y));
                if (p.r > 180 && p.g > 180 && p.b > 180) ++bright;
            }
        }
        return bright;
    };
    ASSERT_NE(frame(Scene::create()), nullptr);
    EXPECT_EQ(brightInCorner(), 0);
    release();
    Director::getInstance()->setDisplayStats(true);
    // Captured without another loop turn, so switching the statistics on has to show in the very
    // next drawing.
    image_ = view_->captureFrame();
    ASSERT_NE(image_, nullptr);
    EXPECT_GT(brightInCorner(), 10);
    release();
}

} // namespace
