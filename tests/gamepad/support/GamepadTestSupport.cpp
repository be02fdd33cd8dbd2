#include "GamepadTestSupport.h"

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "api_support/ProgramStrings.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "gamepad/HelperController.h"
#include "gamepad/JoystickManager.h"
#include "platform/CCFileUtils.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"


using namespace cocos2d;

namespace gamepadtest {

std::vector<std::string> toasts(const webapi_test::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
        if (line.rfind("Toast:", 0) == 0) out.push_back(line.substr(6));
    }
    return out;
}

Node* findDialogNode(const std::function<bool(Node*)>& isWanted) {
    for (Node* root : {static_cast<Node*>(Director::getInstance()->getRunningVirtualScene()),
                       static_cast<Node*>(Director::getInstance()->getRunningScene())}) {
        if (!root) continue;
        for (Node* child : root->getChildren()) {
            if (isWanted(child)) return child;
        }
    }
    return nullptr;
}

void GamepadTest::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    MyUser::setAccountId(7);
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    ASSERT_TRUE(webapi_test::loadProgramStrings());
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    page = ZervaVirtualScene::create();
    Director::getInstance()->runWithScene(page);
    pump.frames(1);
    FocusManager::getInstance()->start();
    JoystickManager::getInstance()->startListening();
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(JoystickManager::kChangedEvent,
                                                                         [this](EventCustom*) { ++seatEvents; });
}

void GamepadTest::TearDown() {
    HelperController::closeAll(HelperController::Farewell::Quiet);
    // The closed phones' queued tasks drop their references.
    pump.frames(2);
    JoystickManager::destroyInstance();
    Controller::removeAllControllers();
    FocusManager::destroyInstance();
    ToastManager::destroyInstance();
    WorkThread::destroyInstance();
    InputInjector::getInstance()->reset();
    MyUser::setAccountId(-1);
    tearDown();
}

std::string GamepadTest::nameOf(int deviceId) { return "Pad " + std::to_string(deviceId); }

void GamepadTest::connectPad(const std::string& name, int deviceId) {
    Controller::triggerConnectEvent(name, deviceId, "fingerprint-" + std::to_string(deviceId));
}

void GamepadTest::disconnectPad(int deviceId) {
    Controller* pad = Controller::getControllerByDeviceId(deviceId);
    ASSERT_NE(pad, nullptr) << deviceId;
    Controller::triggerDisconnectEvent(pad->getDeviceName(), deviceId, pad->getFingerprint());
}

void GamepadTest::padButton(int deviceId, int key, bool pressed) {
    Controller* pad = Controller::getControllerByDeviceId(deviceId);
    ASSERT_NE(pad, nullptr) << deviceId;
    Controller::triggerButtonEvent(pad->getDeviceName(), deviceId, key, pressed, pad->getFingerprint());
}

void GamepadTest::padAxis(int deviceId, int key, float value) {
    Controller* pad = Controller::getControllerByDeviceId(deviceId);
    ASSERT_NE(pad, nullptr) << deviceId;
    Controller::triggerAxisEvent(pad->getDeviceName(), deviceId, key, value, pad->getFingerprint());
}

std::vector<int> GamepadTest::seatIds() {
    std::vector<int> ids;
    for (int seat = 0; seat < JoystickManager::kSlotCount; ++seat) {
        const JoystickInfo* slot = JoystickManager::getInstance()->getJoystickInfo(seat);
        ids.push_back(slot->controller ? slot->deviceId : -1);
    }
    return ids;
}

} // namespace gamepadtest
