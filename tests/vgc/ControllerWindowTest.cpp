// The shipped default layout drawn in a real window (run under Xvfb with
// Mesa's software OpenGL): its painted pictures, their opacity, and a
// pressed button turning green under a finger.
#include "TempHome.h"

#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerDpad.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/VirtualGameControllerLayout.h"

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

// One colour of a captured frame, 0 to 255 a channel, without its alpha.
struct Pixel {
    int r, g, b;
};

// A flat "game picture" behind the controller.
Sprite* gameBehind() {
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // A single opaque colour, so stretching the 16 x 16 picture over the page changes nothing
        // and a bare spot anywhere reads 40, 60, 90.
        pixels[i] = 40;
        pixels[i + 1] = 60;
        pixels[i + 2] = 90;
        pixels[i + 3] = 255;
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 16, 16,
                          Size(16, 16));
    // new leaves one reference with the caller; autorelease hands it to the pool, and the sprite
    // keeps its own.
    texture->autorelease();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(1920.0f / 16, 1080.0f / 16);
    sprite->setPosition(Vec2(960, 540));
    return sprite;
}

// Builds the buttons, sticks and pads of a layout as the controller does.
void build(const VirtualGameControllerLayout& layout, Node* parent) {
    // The 70 percent of the default layout gives 178.5; a button takes it cut to 178, a stick or
    // pad as a float.
    const float opacity = layout.settings.opacityPercent / 100 * 255;
    for (const auto& item : layout.items) {
        Widget* widget = nullptr;
        if (item.type == "button") {
            auto* button = GameControllerButton::create();
            button->loadTextures(item.picture("normal"), item.picture("press"), item.picture("disable"));
            button->setObject(GameControllerDef::buttonObject(item.name));
            // Does nothing, but a button without a callback lets touches through to what lies
            // beneath, and the test presses one.
            button->setCallback([](GameControllerDef::OBJECT, GameControllerDef::EVENT, float) {});
            button->setOpacity(static_cast<uint8_t>(opacity));
            button->setContentSize(item.size);
            widget = button;
        } else if (item.type == "joystick") {
            auto* stick = GameControllerJoystick::create();
            stick->setName(item.name);
            stick->setContentSize(item.size);
            stick->setTextures(item.picture("bg"), item.picture("effect"), item.picture("normal"), item.picture("press"),
                               item.picture("disable"));
            stick->setWidgetOpacity(opacity);
            widget = stick;
        } else if (item.type == "dpad") {
            auto* pad = GameControllerDpad::create();
            pad->setContentSize(item.size);
            pad->setTextures(item.picture("bg"), item.picture("normal"), item.picture("press"),
                             item.picture("up_normal"), item.picture("up_press"), item.picture("down_normal"),
                             item.picture("down_press"), item.picture("left_normal"), item.picture("left_press"),
                             item.picture("right_normal"), item.picture("right_press"));
            pad->setWidgetOpacity(opacity);
            widget = pad;
        }
        // Types other than the three above leave widget null and are skipped.
        if (!widget) continue;
        widget->setName(item.name);
        widget->setPosition(item.position);
        // Touch mode is off in the default layout: its right-stick button waits hidden.
        widget->setVisible(item.name != "rs");
        parent->addChild(widget);
    }
}

// Captures frames and reads colours from them. frame() has to run before at(), which reads the
// last captured image.
class ControllerWindow : public ::testing::Test {
protected:
    Image* frame() {
        auto* director = Director::getInstance();
        // Gives a touch injected just before the call time to be handled and drawn before the
        // capture.
        for (int i = 0; i < 3; ++i) director->mainLoop(1.0f / 30);
        // This frees the previous image, so an earlier pointer from frame() is no longer valid; a
        // Pixel is a copy and stays good.
        image.reset(view->captureFrame());
        return image.get();
    }
    Pixel at(const Vec2& design) {
        // From the 1920 x 1080 design to the window, then to the image, whose size may differ from
        // the window's: x 960 lands on 640 of a 1280 wide frame. The point has to lie on the page,
        // since the offset is used as it is.
        const Vec2 p = view->convertToFrame(design);
        const float sx = image->getWidth() / view->getFrameSize().width;
        const float sy = image->getHeight() / view->getFrameSize().height;
        const int x = static_cast<int>(std::floor(p.x * sx)), y = static_cast<int>(std::floor(p.y * sy));
        const unsigned char* d = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return {d[0], d[1], d[2]};
    }

    GLView* view = nullptr;
    std::unique_ptr<Image> image;
};

TEST_F(ControllerWindow, TheDefaultLayoutDrawsItsControlsOverTheGameAndAPressedButtonTurnsGreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under xvfb-run)";
    FileUtils::getInstance()->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    // The window comes before the scene because textures need its GL context. 1280 x 720 has the
    // design's 16:9 shape, so SHOW_ALL scales by 2/3 and leaves no bars.
    view = GLViewImpl::createWithRect("vgc", Rect(0, 0, 1280, 720));
    ASSERT_NE(dynamic_cast<GLViewImpl*>(view), nullptr) << "a display exists but no GL window opens";
    auto* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);

    auto layout = VirtualGameControllerLayout::read(CustomVirtualGameControllerManagement::getDefaultConfigText());
    ASSERT_TRUE(layout);
    Scene* scene = Scene::create();
    scene->addChild(gameBehind());
    build(*layout, scene);
    director->runWithScene(scene);

    const Node* lb = scene->getChildByName("lb");
    ASSERT_NE(lb, nullptr);
    const Vec2 lbCentre = lb->getPosition();
    const float lbRadius = lb->getContentSize().width / 2;
    ASSERT_NE(frame(), nullptr);
    // Left in the working directory for a look by eye; false keeps the alpha channel.
    image->saveToFile("vgc-default-layout.png", false);

    const Pixel empty = at(Vec2(960, 620));  // nothing of the controller there
    EXPECT_NEAR(empty.r, 40, 3);
    EXPECT_NEAR(empty.g, 60, 3);
    EXPECT_NEAR(empty.b, 90, 3);
    const Pixel rim = at(lbCentre + Vec2(lbRadius - 3, 0));
    EXPECT_GT(rim.r, empty.r + 60) << "the light rim shows through the 70 % opacity";
    // Half the radius left and down is 0.71 of the radius from the centre, so inside the rim. At
    // 70 percent opacity the game alone adds 0.3 of 90, or 27, which is why blue above 20 holds
    // even under a black body.
    const Pixel body = at(lbCentre + Vec2(-lbRadius / 2, -lbRadius / 2));
    EXPECT_LT(body.b, empty.b) << "the dark translucent body dims the game";
    EXPECT_GT(body.b, 20) << "and the game still shows through it";
    const Pixel stickRim = at(scene->getChildByName("r")->getPosition() +
                              Vec2(scene->getChildByName("r")->getContentSize().width / 2 - 4, 0));
    EXPECT_GT(stickRim.r, empty.r + 60) << "the right stick's base is drawn, not the hidden \"rs\" button";

    InputInjector::getInstance()->touchBegan(1, lbCentre + Vec2(-lbRadius / 2, -lbRadius / 2));
    ASSERT_NE(frame(), nullptr);
    const Pixel pressed = at(lbCentre + Vec2(-lbRadius / 2, -lbRadius / 2));
    // The two checks differ: green above red rules out a picture that is merely lighter, and green
    // above the body's rules out a spot that was green before the touch.
    EXPECT_GT(pressed.g, pressed.r + 40) << "the pressed picture fills green";
    EXPECT_GT(pressed.g, body.g + 40);
    InputInjector::getInstance()->touchEnded(1, lbCentre);
    ASSERT_NE(frame(), nullptr);
    EXPECT_NEAR(at(lbCentre + Vec2(-lbRadius / 2, -lbRadius / 2)).g, body.g, 3) << "and back when lifted";
    // end() just marks the director for shutdown; the next mainLoop carries it out.
    director->end();
    director->mainLoop(0);
}

} // namespace
