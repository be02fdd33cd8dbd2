/*
 * Gives window tests their common ground: a window with a fixed design resolution, a scene of
 * known shapes, and a way to read a captured frame at a design point. The scene is laid out from
 * the same constants that tests sample, so moving a shape means moving its constant too. A test
 * opens the window, shows the scene, captures a frame, then passes a constant to pixelAt() and
 * judges the colour with near(), printing it with show() on failure.
 */
#include "WindowTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "2d/CCClippingNode.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;

namespace windowtest {

const Vec2 kSpriteCentre(300, 700);
const Vec2 kPanelCentre(960, 300);
// The panel is 600 wide, so its left edge is at 960 - 300 = 660; 4 further in, 664 falls inside
// the 10-unit frame.
const Vec2 kPanelBorder(960 - 300 + 4, 300);
const Rect kTextBox(1300, 760, 440, 120);
const Vec2 kAvatarCentre(1500, 300);
// Inside the 200 x 200 square but about 127 from its centre, so beyond the clip circle's radius of
// 100.
const Vec2 kAvatarCorner(1500 + 90, 300 + 90);

Texture2D* solidTexture(int width, int height, RGBA c) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, width,
                          height, Size(static_cast<float>(width), static_cast<float>(height)));
    // Handed to the autorelease pool: a caller that keeps the texture past the pool's next
    // clearing must retain it or give it to a node that does.
    texture->autorelease();
    return texture;
}

std::string writePanelPicture(const std::string& folder) {
    const int n = 30;
    std::vector<unsigned char> pixels(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            unsigned char* p = &pixels[(y * n + x) * 4];
            p[0] = 0;
            p[1] = frame ? 0 : 200;
            p[2] = frame ? 128 : 0;
            p[3] = 255;
        }
    }
    Image image;
    image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), n, n);
    std::string path = folder + "/panel.png";
    image.saveToFile(path, false);
    return path;
}

GLView* openWindow(float width, float height) {
    GLView* view = GLViewImpl::createWindow("engine window test", Rect(0, 0, width, height), 1.0f, false, false);
    if (!view) return nullptr;
    Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    return view;
}

Scene* buildDemoScene(const std::string& folder) {
    Scene* scene = Scene::create();

    Sprite* sprite = Sprite::createWithTexture(solidTexture(200, 200, {230, 20, 20, 255}));
    sprite->setPosition(kSpriteCentre);
    scene->addChild(sprite);

    // The last rectangle is the stretching middle; the 10-unit corners keep their size when the
    // panel grows to 600 x 300.
    auto* panel = ui::Scale9Sprite::create(writePanelPicture(folder), Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    panel->setContentSize(Size(600, 300));
    panel->setPosition(kPanelCentre);
    scene->addChild(panel);

    Label* text = Label::createWithSystemFont("中文测试", "", 80);
    text->setTextColor(Color4B(255, 255, 255, 255));
    text->setAnchorPoint(Vec2(0, 0));
    text->setPosition(kTextBox.origin);
    scene->addChild(text);

    DrawNode* circle = DrawNode::create();
    circle->drawSolidCircle(Vec2::ZERO, 100, 0, 64, Color4F(1, 1, 1, 1));
    ClippingNode* avatar = ClippingNode::create(circle);
    avatar->setPosition(kAvatarCentre);
    Sprite* face = Sprite::createWithTexture(solidTexture(200, 200, {20, 40, 230, 255}));
    avatar->addChild(face);
    scene->addChild(avatar);
    return scene;
}

RGBA pixelAt(Image* frame, GLView* view, const Vec2& designPoint) {
    Vec2 p = view->convertToFrame(designPoint);
    const float sx = frame->getWidth() / view->getFrameSize().width;
    const float sy = frame->getHeight() / view->getFrameSize().height;
    // Floor, not a plain cast: -0.4 would be cut to 0 and pass the bounds check below, while floor
    // makes it -1.
    int x = static_cast<int>(std::floor(p.x * sx)), y = static_cast<int>(std::floor(p.y * sy));
    if (x < 0 || y < 0 || x >= frame->getWidth() || y >= frame->getHeight()) return {0, 0, 0, 0};
    // Four bytes a pixel and no row padding are assumed, so the frame must be an RGBA image.
    const unsigned char* d = frame->getData() + (static_cast<size_t>(y) * frame->getWidth() + x) * 4;
    return {d[0], d[1], d[2], d[3]};
}

bool near(const RGBA& seen, const RGBA& expected, int tolerance) {
    return std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
           std::abs(seen.b - expected.b) <= tolerance;
}

std::string show(const RGBA& colour) {
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ")";
}

} // namespace windowtest
