#include "gamepad/JoystickManager.h"

#include "api/records/calls_account.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "gamepad/HelperController.h"

#include <glog/logging.h>

#include <algorithm>

namespace {
JoystickManager* instance = nullptr;

bool isOnScreenController(cocos2d::Controller* controller) {
    return controller && controller->getDeviceName() == JoystickManager::kOnScreenControllerName;
}
} // namespace

JoystickManager* JoystickManager::getInstance() {
    if (!instance) {
        instance = new JoystickManager();
    }
    return instance;
}

void JoystickManager::destroyInstance() {
    if (!instance) {
        return;
    }
    // Without the listener the phones' disconnects neither renumber nor
    // report anything on the way out.
    if (instance->listener) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(instance->listener);
        instance->listener = nullptr;
    }
    HelperController::closeAll(HelperController::Farewell::Quiet);
    delete instance;
    instance = nullptr;
}

JoystickManager::~JoystickManager() {
    if (listener) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
}

void JoystickManager::startListening() {
    if (listener) {
        return;
    }
    listener = cocos2d::EventListenerController::create();
    listener->onConnected = [this](cocos2d::Controller* controller, cocos2d::Event* event) {
        onControllerConnected(controller, event);
    };
    listener->onDisconnected = [this](cocos2d::Controller* controller, cocos2d::Event* event) {
        onControllerDisconnected(controller, event);
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -2);
}

int JoystickManager::getControllerCount() const {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const JoystickInfo& slot) { return slot.isValid(); }));
}

JoystickInfo* JoystickManager::getJoystickInfo(int position) {
    if (position < 0 || position >= kSlotCount) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(position)];
}

JoystickInfo* JoystickManager::getJoystickInfoByController(cocos2d::Controller* controller) {
    if (!controller) {
        return nullptr;
    }
    for (JoystickInfo& slot : slots) {
        if (slot.controller == controller) {
            return &slot;
        }
    }
    return nullptr;
}

JoystickInfo* JoystickManager::getJoystickInfoByDeviceId(int deviceId) {
    for (JoystickInfo& slot : slots) {
        if (slot.deviceId == deviceId) {
            return &slot;
        }
    }
    return nullptr;
}

void JoystickManager::swapPosition(int a, int b) {
    if (a == b) {
        return;
    }
    JoystickInfo& first = slots[static_cast<size_t>(a)];
    JoystickInfo& second = slots[static_cast<size_t>(b)];
    std::swap(first, second);
    if (first.position != -1) {
        first.position = a;
    }
    if (second.position != -1) {
        second.position = b;
    }
    announce();
}

void JoystickManager::setJoystickInfos(std::vector<JoystickInfo> infos) {
    infos.resize(kSlotCount);
    std::copy(infos.begin(), infos.begin() + kSlotCount, slots.begin());
    announce();
}

void JoystickManager::onControllerConnected(cocos2d::Controller* controller, cocos2d::Event*) {
    if (!controller || isOnScreenController(controller)) {
        return;
    }
    auto free = std::find_if(slots.begin(), slots.end(), [](const JoystickInfo& slot) { return !slot.controller; });
    if (free == slots.end()) {
        LOG(INFO) << "JoystickManager[no free seat for " << controller->getDeviceId() << "]";
        return;
    }
    free->position = static_cast<int>(free - slots.begin());
    free->deviceId = controller->getDeviceId();
    free->name = controller->getDeviceName();
    free->controller = controller;
    LOG(INFO) << "JoystickManager[" << free->deviceId << " sits on seat " << free->position << "]";
    announce();
    reportJoystickInfo();
}

void JoystickManager::onControllerDisconnected(cocos2d::Controller* controller, cocos2d::Event*) {
    if (isOnScreenController(controller)) {
        return;
    }
    JoystickInfo* slot = getJoystickInfoByController(controller);
    if (!slot) {
        return;
    }
    LOG(INFO) << "JoystickManager[seat " << slot->position << " is free]";
    *slot = JoystickInfo();
    announce();
    reportJoystickInfo();
}

void JoystickManager::announce() {
    ui_thread::dispatch(kChangedEvent);
}

void JoystickManager::reportJoystickInfo() {
    const std::string token = UserProfile::getInstance()->getAccountLoginToken();
    if (MyUser::getAccountId() <= 0 || token.empty()) {
        return;
    }
    ptc::report_joystick_info::request request;
    request.set_m(ptc::report_joystick_info::kModule);
    request.set_a(ptc::report_joystick_info::kAction);
    request.set_device_uuid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(token);
    request.set_client_ver(Global::getVersionCode());
    request.set_client_name(Global::getVersionName());
    request.set_client_pid(Global::getChannelName());
    request.set_p1(UrlCodec::urlEncode(slots[0].name));
    request.set_p2(UrlCodec::urlEncode(slots[1].name));
    request.set_p3(UrlCodec::urlEncode(slots[2].name));
    request.set_p4(UrlCodec::urlEncode(slots[3].name));
    request.set_desc("");
    request.send([](int, const std::string&, ptc::report_joystick_info::response*) {}, kReportTimeoutMs);
}
