// The program's window and node capture on a real GL context (run under Xvfb
// with Mesa's software OpenGL).
#include "TempHome.h"

#include "core/LanguageManager.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/SpriteBlur.h"

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace cocos2d;

namespace {

using Pixel = std::array<int, 4>;

// Repeats the colour over four bytes per pixel and uploads it, so the vector may go when the
// function returns. The texture is autoreleased: whoever wants to keep it has to retain it, as the
// sprite does.
Texture2D* solidTexture(int width, int height, Pixel c) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (int k = 0; k < 4; ++k) pixels[i + static_cast<size_t>(k)] = static_cast<unsigned char>(c[static_cast<size_t>(k)]);
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, width,
                          height, Size(static_cast<float>(width), static_cast<float>(height)));
    texture->autorelease();
    return texture;
}

// With the anchor at zero, x and y are the lower left corner in the parent's coordinates.
Sprite* solid(float x, float y, int w, int h, Pixel c) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(w, h, c));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(Vec2(x, y));
    return sprite;
}

// Expects four bytes per pixel and counts rows as they are stored, so what y = 0 means depends on
// whether the capture was flipped.
Pixel at(const Image* image, int x, int y) {
    const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(Pixel got, Pixel want) {
    // Alpha is left out of the comparison, and a channel may be off by 8: a wanted 230 accepts 222
    // to 238.
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(got[i] - want[i]) > 8) {
            return ::testing::AssertionFailure() << "pixel (" << got[0] << ", " << got[1] << ", " << got[2]
                                                 << ") wanted (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Opens a real window for each test and gives it to the director.
class ProgramWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp and passes over the test body, but TearDown still runs, with view
        // still null.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under xvfb-run)";
        FileUtils::getInstance()->addSearchPath(ZERVA_RESOURCE_DIR, false);
        // The strings have to be loaded before the window opens, because its title is one of them.
        ASSERT_TRUE(LanguageManager::getInstance()->loadLanguage("zh-CN"));
        view = GLViewImpl::createWithRect(Utils::getString("app_name"), Rect(0, 0, 1280, 720));
        ASSERT_NE(dynamic_cast<GLViewImpl*>(view), nullptr) << "a display exists but no GL window opens";
        Director::getInstance()->setOpenGLView(view);
        // 1920 x 1080 on a 1280 x 720 window is a scale of 2/3 both ways, so SHOW_ALL leaves no
        // borders.
        view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        Director::destroyInstance();
        LanguageManager::destroyInstance();
    }
    GLView* view = nullptr;
};

TEST_F(ProgramWindow, OpensAt1280x720TitledWithTheAppName) {
    // The plain cast is enough, since SetUp has already checked the view's type.
    SDL_Window* window = static_cast<GLViewImpl*>(view)->getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), Utils::getString("app_name"));
    // Without this, a lookup that just returned its key would also pass the comparison above.
    EXPECT_NE(Utils::getString("app_name"), "app_name");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

TEST_F(ProgramWindow, CapturedNodeSavesAsAPngWithItsPixels) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // One turn of the loop makes the scene the running one before the node joins it.
    Director::getInstance()->mainLoop(0);

    // A 400 x 300 node: red left half, blue right half, a green strip on top.
    Node* node = Node::create();
    node->setContentSize(Size(400, 300));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(960, 540));
    node->addChild(solid(0, 0, 200, 300, {230, 20, 20, 255}));
    node->addChild(solid(200, 0, 200, 300, {20, 40, 230, 255}));
    // Added last, so it is drawn over both halves. It covers heights 250 to 300, the node's upper
    // end, since y grows upwards here.
    node->addChild(solid(0, 250, 400, 50, {20, 200, 20, 255}));
    scene->addChild(node);

    const std::string png = (TempHome::makeFolder("capture") / "node.png").string();
    bool called = false;
    // The flag is captured by reference and checked right after the call, so the callback has to
    // run before captureNode returns. A failed assertion inside leaves the callback, not the test.
    NodeUtils::captureNode(node, false, [&](Image* image) {
        called = true;
        ASSERT_NE(image, nullptr);
        // The image comes out one pixel smaller than the content size each way.
        EXPECT_EQ(image->getWidth(), 399);
        EXPECT_EQ(image->getHeight(), 299);
        EXPECT_TRUE(image->saveToFile(png, false));
    });
    ASSERT_TRUE(called);
    EXPECT_EQ(node->getPosition(), Vec2(960, 540)) << "the node is put back";
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(png));
    ASSERT_EQ(saved.getWidth(), 399);
    EXPECT_TRUE(near(at(&saved, 10, 10), {20, 200, 20, 255})) << "top row first: the green strip";
    EXPECT_TRUE(near(at(&saved, 100, 150), {230, 20, 20, 255}));
    EXPECT_TRUE(near(at(&saved, 300, 150), {20, 40, 230, 255}));
    // Near the lower edge the blue half shows, so the strip appears at one end only.
    EXPECT_TRUE(near(at(&saved, 300, 290), {20, 40, 230, 255}));

    bool kept = false;
    // With true the rows come in the opposite order: (10, 10) is now near the node's lower edge,
    // where the red half is, and not in the strip.
    NodeUtils::captureNode(node, true, [&](Image* image) {
        kept = image != nullptr;
        if (image) {
            EXPECT_TRUE(near(at(image, 10, 10), {230, 20, 20, 255})) << "bottom row first";
        }
    });
    EXPECT_TRUE(kept);

    // The dialog shade's path: the capture blurred with the widget's radius.
    Image* blurred = nullptr;
    // The blurred image is kept beyond the callback, so the test has to release it at the end.
    NodeUtils::captureNode(node, false, [&](Image* image) { blurred = GaussianBlur::blurImage(image, SpriteBlur::kSigma); });
    ASSERT_NE(blurred, nullptr);
    // Column 199 lies where the halves meet. Unblurred, red has 20 in its blue channel and blue
    // has 20 in its red one, so more than 60 in both shows mixing.
    const Pixel seam = at(blurred, 199, 150);
    EXPECT_GT(seam[0], 60) << "red and blue mix at the seam";
    EXPECT_GT(seam[2], 60);
    // Column 60 is about 140 pixels from the seam, and row 150 about 100 below the strip.
    EXPECT_TRUE(near(at(blurred, 60, 150), {230, 20, 20, 255})) << "far from the seam, beyond the 24-pixel radius";
    blurred->release();
}

} // namespace
