// The window layer without a display: what tests and CI runs get.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cocos2d.h"
#include "2d/CCSprite.h"
#include "platform/CCGLViewImpl.h"
#include "platform/CCMessageBox.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCImage.h"
#include "renderer/CCRenderTexture.h"

using namespace cocos2d;

namespace {

// Environment variables and the frame limit belong to the whole process, so TearDown puts both
// back, or a later test in the same program would start headless.
class HeadlessWindow : public ::testing::Test {
protected:
    void SetUp() override { setenv("ZERVA_HEADLESS", "1", 1); }
    void TearDown() override {
        unsetenv("ZERVA_HEADLESS");
        Application::setHeadlessFrameLimit(0);
        Director::destroyInstance();
    }
};

TEST_F(HeadlessWindow, FactoryGivesAHeadlessViewWhenNoWindowIsWanted) {
    EXPECT_FALSE(GLViewImpl::isWindowAvailable());
    GLView* view = GLViewImpl::createWithRect("t", Rect(0, 0, 1280, 720), 1.0f);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isWindowed());
    EXPECT_EQ(view->getFrameSize().width, 1280);
    EXPECT_EQ(view->getNativeWindowHandle(), 0u);
    // There is no picture to read back, so a caller of captureFrame has to be ready for null.
    EXPECT_EQ(view->captureFrame(), nullptr);

    // With this variable gone and a display named, only the frame limit is left to make the run
    // headless. No window is opened on that display.
    unsetenv("ZERVA_HEADLESS");
    setenv("DISPLAY", ":9999", 1);
    Application::setHeadlessFrameLimit(3);
    EXPECT_FALSE(GLViewImpl::isWindowAvailable()) << "a frame-limited run is headless";
    // An explicit wish for a window outweighs the frame limit, which is still 3 here.
    setenv("ZERVA_WINDOW", "1", 1);
    EXPECT_TRUE(GLViewImpl::isWindowAvailable());
    unsetenv("ZERVA_WINDOW");
    unsetenv("DISPLAY");
    // The limit is lifted as well, so the last answer can come only from the missing display.
    Application::setHeadlessFrameLimit(0);
    EXPECT_FALSE(GLViewImpl::isWindowAvailable()) << "no display";
}

TEST_F(HeadlessWindow, ViewServicesRecordWhatThePlatformAsks) {
    GLView* view = GLViewHeadless::createWithRect("t", Rect(0, 0, 1280, 720));
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    view->setFullscreen();
    EXPECT_TRUE(view->isFullscreen());
    view->setWindowed(1280, 720);
    EXPECT_FALSE(view->isFullscreen());
    view->setCursorGrab(true);
    EXPECT_TRUE(view->isCursorGrabbed());
    // Motion adds up until it is read: 3 - 1 = 2 across and 4 + 1 = 5 down. Reading hands over the
    // sum and starts again from zero, so no movement is counted twice.
    view->addRelativeMotion(3, 4);
    view->addRelativeMotion(-1, 1);
    int dx = 0, dy = 0;
    view->readRelativeMotion(&dx, &dy);
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, 5);
    view->readRelativeMotion(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(HeadlessWindow, MessageBoxFallsBackToStandardError) {
    testing::internal::CaptureStderr();
    // The call takes the text first and the title second, while the line on standard error puts
    // the title in front. With nobody to answer, both kinds of box return false.
    EXPECT_FALSE(cocos2d::MessageBox("已有一个Zerva正在运行中", "退出"));
    EXPECT_FALSE(cocos2d::MessageBoxConfirm("sure?", "tips"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("退出: 已有一个Zerva正在运行中"), std::string::npos);
}

TEST_F(HeadlessWindow, RenderTextureHoldsItsClearColourAndNodesKeepPrograms) {
    RenderTexture* rt = RenderTexture::create(8, 4);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    // The caller owns this image and has to release it, unlike the texture from create.
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 8);
    // The first pixel's bytes are red, then green: the clear's 1.0 becomes 255 and its 0 stays 0.
    EXPECT_EQ(image->getData()[0], 255);
    EXPECT_EQ(image->getData()[1], 0);
    image->release();
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);

    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getGLProgram(), nullptr);
    GLProgram* grey = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
    ASSERT_NE(grey, nullptr);
    sprite->setGLProgram(grey);
    EXPECT_EQ(sprite->getGLProgram(), grey);
    GLProgram* custom = GLProgram::createWithByteArrays(GLProgramCache::defaultVertexSource(), "void main(){}");
    ASSERT_NE(custom, nullptr);
    // A program set through a state is read back by the same getter as one set directly, and it
    // takes the place of the grey one.
    sprite->setGLProgramState(GLProgramState::getOrCreateWithGLProgram(custom));
    EXPECT_EQ(sprite->getGLProgram(), custom);
    // Null takes the program off again, including one that came in through a state.
    sprite->setGLProgram(nullptr);
    EXPECT_EQ(sprite->getGLProgram(), nullptr);
}

} // namespace
