/*
 * Implements a fixture that gives each test its own running page and synthetic keyboard, touch and
 * game pad input. SetUp resets the state shared between tests, starts the scene and the focus
 * manager, then connects the pad that padButton later speaks for. The input helpers, apart from
 * padButton itself, pump a frame after each event, so a test can check the result at once.
 */
#include "UiTestSupport.h"

#include <chrono>
#include <thread>

#include "2d/CCSpriteFrameCache.h"
#include "core/Global.h"
#include "platform/CCFileUtils.h"
#include "ui/FocusManager.h"

using namespace cocos2d;

namespace {

const char* const kPad = "test pad";
constexpr int kPadId = 7;

} // namespace

void UiTest::SetUp() {
    FileUtils* files = FileUtils::getInstance();
    // Both paths must be in place before the relative plist name below can be resolved; the
    // generated directory is searched first.
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    InputInjector::getInstance()->reset();
    // These fields are static and outlive a test, so a turbo key left set by one test would still
    // be set in the next.
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    FocusInputState::turboActive = false;
    FocusInputState::turboTicks = 0;
    FocusInputState::turboKeyboardKey = 0;
    FocusInputState::turboControllerKey = 0;
    HiddenMenuGate::clearRecent();
    HiddenMenuGate::setMenuOpener(nullptr);
    Global::setGameState(0);
    page = ZervaVirtualScene::create();
    Director::getInstance()->runWithScene(page);
    // runWithScene only queues the scene; this frame makes it the running one before the focus
    // manager starts.
    pump.frames(1);
    FocusManager::getInstance()->start();
    Controller::triggerConnectEvent(kPad, kPadId, "ui-test-pad");
}

void UiTest::TearDown() {
    FocusManager::destroyInstance();
    Controller::removeAllControllers();
    InputInjector::getInstance()->reset();
    Global::setGameState(0);
}

ui::Widget* UiTest::addBox(float x, float y, float width, float height, Node* parent) {
    auto* box = ui::Widget::create();
    box->setFocusEnabled(true);
    // Until this is off, a widget takes its renderer's size instead of the one set below.
    box->ignoreContentAdaptWithSize(false);
    box->setAnchorPoint(Vec2::ZERO);
    box->setContentSize(Size(width, height));
    box->setPosition(Vec2(x, y));
    (parent ? parent : page)->addChild(box);
    return box;
}

void UiTest::addGrid() {
    // Y grows upwards, so grid[0][0] at (300, 800) is the top left box and grid[2][2] at (1300,
    // 200) the bottom right one.
    const float xs[3] = {300, 800, 1300};
    const float ys[3] = {800, 500, 200};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            grid[row][column] = addBox(xs[column], ys[row]);
        }
    }
}

void UiTest::press(KeyCode key) {
    InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
}

void UiTest::release(KeyCode key) {
    InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

void UiTest::stroke(KeyCode key) {
    press(key);
    release(key);
}

void UiTest::padButton(int key, bool down) { Controller::triggerButtonEvent(kPad, kPadId, key, down, "ui-test-pad"); }

void UiTest::padDown(int key) {
    padButton(key, true);
    pump.frames(1);
}

void UiTest::padUp(int key) {
    padButton(key, false);
    pump.frames(1);
}

void UiTest::padStroke(int key) {
    padDown(key);
    padUp(key);
}

void UiTest::tap(float x, float y) {
    InputInjector::getInstance()->tap(Vec2(x, y));
    pump.frames(1);
}

bool UiTest::pumpUntil(const std::function<bool()>& condition) { return pump.runUntil(condition); }
