// The blurred dialog shade on a real GL context (run under Xvfb with Mesa's
// software OpenGL).
#include "TempHome.h"

#include "core/NodeUtils.h"
#include "core/WorkThread.h"
#include "ui/CocosGUI.h"
#include "ui/Dialog.h"
#include "ui/SpriteBlur.h"

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCTexture2D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace cocos2d;

namespace {

Sprite* solidScreen() {
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 64, 64,
                          Size(64, 64));
    texture->autorelease();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(1920.0f / 64, 1080.0f / 64);
    sprite->setPosition(Vec2(960, 540));
    return sprite;
}

SpriteBlur* findBlur(Node* node) {
    for (Node* child : node->getChildren()) {
        if (auto* blur = dynamic_cast<SpriteBlur*>(child)) return blur;
        if (SpriteBlur* found = findBlur(child)) return found;
    }
    return nullptr;
}

} // namespace

TEST(DialogShadeWindow, BlurredCaptureLiesUnderTheShadeOnceBlurred) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under xvfb-run)";
    GLView* view = GLViewImpl::createWithRect("shade", Rect(0, 0, 960, 540));
    ASSERT_NE(dynamic_cast<GLViewImpl*>(view), nullptr) << "a display exists but no GL window opens";
    auto* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    Scene* scene = Scene::create();
    scene->addChild(solidScreen());
    director->runWithScene(scene);
    director->mainLoop(0);
    // The launch makes the work folders; the blur hands its picture over
    // through the temporary one.
    std::filesystem::create_directories(NodeUtils::getTempPath());

    Dialog* dialog = Dialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    dialog->setShadeType(Dialog::kShadeBlur);
    dialog->show();

    SpriteBlur* blur = findBlur(dialog->getShadeLayer());
    ASSERT_NE(blur, nullptr) << "the capture of a drawn screen is blurred";
    EXPECT_EQ(blur->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(blur->getPosition(), Vec2(960, 540));
    Node* holder = blur->getParent();
    for (Node* sibling : holder->getChildren()) {
        if (sibling != blur) {
            EXPECT_GT(sibling->getLocalZOrder(), blur->getLocalZOrder()) << "the shade lies on top";
        }
    }
    // The blur is made on the worker and shown on the UI thread. The deadline
    // holds under the sanitizers too, where blurring a full screen takes a
    // good many seconds; the loop ends as soon as the picture is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (blur->getImageView()->getVirtualRendererSize().width < 1 && std::chrono::steady_clock::now() < deadline) {
        director->mainLoop(0.033f);
    }
    EXPECT_GE(blur->getImageView()->getVirtualRendererSize().width, 1) << "the blurred picture reached the view";

    dialog->dismiss();
    dialog->release();
    WorkThread::destroyInstance();
    Director::destroyInstance();
}
