/*
 * Implements the fixture for the list tests: a page in a fixed 1920 x 1080 design area, loaded
 * strings and sprites, and synthetic keys, pad, touch and wheel. SetUp loads resources and resets
 * input before it starts the scene, the focus manager and the pad. Each input helper ends with a
 * pumped frame or is built from helpers that do, so its effect can be checked on return.
 */
#include "ListsTestSupport.h"

#include <fstream>
#include <sstream>

#include "2d/CCSpriteFrameCache.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/LanguageManager.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"

using namespace cocos2d;

namespace {

const char* const kPad = "lists pad";
constexpr int kPadId = 9;

} // namespace

void ListsTest::SetUp() {
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    std::ifstream table(ZERVA_SOURCE_DIR "/Resource/res/strings/zh-CN/strings.xml");
    std::stringstream text;
    text << table.rdbuf();
    // A failure here leaves SetUp before the page exists. The test body is then skipped, but
    // TearDown still runs, so it must not use the page.
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(text.str()));
    InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    page = ZervaVirtualScene::create();
    Director::getInstance()->runWithScene(page);
    // The queued scene becomes the running one during this frame, before the focus manager starts.
    pump.frames(1);
    FocusManager::getInstance()->start();
    Controller::triggerConnectEvent(kPad, kPadId, "lists-pad");
}

void ListsTest::TearDown() {
    FocusManager::destroyInstance();
    // Toasts are kept by a single shared manager, so it is dropped here to keep one test's toasts
    // out of the next.
    ToastManager::destroyInstance();
    Controller::removeAllControllers();
    InputInjector::getInstance()->reset();
}

void ListsTest::press(KeyCode key) {
    InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
}

void ListsTest::release(KeyCode key) {
    InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

void ListsTest::padDown(int key) {
    Controller::triggerButtonEvent(kPad, kPadId, key, true, "lists-pad");
    pump.frames(1);
}

void ListsTest::padUp(int key) {
    Controller::triggerButtonEvent(kPad, kPadId, key, false, "lists-pad");
    pump.frames(1);
}

void ListsTest::padStroke(int key) {
    padDown(key);
    padUp(key);
}

void ListsTest::padAxis(int key, float rawValue) {
    Controller::triggerAxisEvent(kPad, kPadId, key, rawValue, "lists-pad");
    pump.frames(1);
}

void ListsTest::touchDown(float x, float y) {
    // Touch id 0 is shared by touchDown, touchMove and touchUp, which makes the three calls one
    // finger's gesture.
    InputInjector::getInstance()->touchBegan(0, Vec2(x, y));
    pump.frames(1);
}

void ListsTest::touchMove(float x, float y) {
    InputInjector::getInstance()->touchMoved(0, Vec2(x, y));
    pump.frames(1);
}

void ListsTest::touchUp(float x, float y) {
    InputInjector::getInstance()->touchEnded(0, Vec2(x, y));
    pump.frames(1);
}

void ListsTest::wheel(float x, float y, float amount) {
    // The horizontal amount stays 0; only the vertical one is sent.
    InputInjector::getInstance()->mouseScrolled(Vec2(x, y), 0, amount);
    pump.frames(1);
}
