#include "gamepad/HelperController.h"

#include "api/records/phone.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "gamepad/HelperServer.h"
#include "gamepad/JoystickManager.h"
#include "net/LogMask.h"
#include "net/tcp/PhoneMessage.h"
#include "net/tcp/PhoneReplies.h"
#include "ui/ToastManager.h"

#include <glog/logging.h>

#include <array>
#include <map>
#include <set>
#include <unistd.h>

namespace {

// Open connections by id (UI thread). The map holds no reference: each
// connection keeps its own until it closes, and leaves the map then.
std::map<int, HelperController*>& openPhones() {
    static std::map<int, HelperController*> phones;
    return phones;
}

// Phone numbers 1..4 for the connect and disconnect toasts: the id of the
// connection that took the number, 0 when free. A number is not a seat.
std::array<int, HelperController::kPhoneNumbers> phoneNumbers{};

std::function<HelperController::Clock::time_point()>& phoneClock() {
    static std::function<HelperController::Clock::time_point()> now = [] { return HelperController::Clock::now(); };
    return now;
}

// The scheduler target of the idle sweep.
int sweepTarget;
constexpr const char* kSweepKey = "HelperController_idle";

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

void scheduleSweep() {
    cocos2d::Scheduler* scheduler = director()->getScheduler();
    if (!scheduler->isScheduled(kSweepKey, &sweepTarget)) {
        scheduler->schedule([](float) { HelperController::closeIdle(); }, &sweepTarget,
                            HelperController::kIdleSweepSeconds, false, kSweepKey);
    }
}

void unscheduleSweep() { director()->getScheduler()->unschedule(kSweepKey, &sweepTarget); }

std::string fingerprintOf(int id) { return Utils::format("%s%d", HelperController::kFingerprint, id); }

// The phone's button bits in the order their events fire. The trigger bits
// drive the trigger axes at full or no pull; the 0x1000000..0x8000000 bits
// are tracked in lastButtons but fire nothing.
struct ButtonBit {
    uint32_t bit;
    int key;
    bool axis;
};
constexpr ButtonBit kButtonBits[] = {
    {0x1, cocos2d::Controller::BUTTON_DPAD_UP, false},
    {0x2, cocos2d::Controller::BUTTON_DPAD_DOWN, false},
    {0x4, cocos2d::Controller::BUTTON_DPAD_LEFT, false},
    {0x8, cocos2d::Controller::BUTTON_DPAD_RIGHT, false},
    {0x10, cocos2d::Controller::BUTTON_START, false},
    {0x20, cocos2d::Controller::BUTTON_SELECT, false},
    {0x40, cocos2d::Controller::BUTTON_LEFT_THUMBSTICK, false},
    {0x80, cocos2d::Controller::BUTTON_RIGHT_THUMBSTICK, false},
    {0x100, cocos2d::Controller::BUTTON_LEFT_SHOULDER, false},
    {0x200, cocos2d::Controller::BUTTON_RIGHT_SHOULDER, false},
    {0x100000, cocos2d::Controller::AXIS_LEFT_TRIGGER, true},
    {0x200000, cocos2d::Controller::AXIS_RIGHT_TRIGGER, true},
    {0x1000, cocos2d::Controller::BUTTON_A, false},
    {0x2000, cocos2d::Controller::BUTTON_B, false},
    {0x4000, cocos2d::Controller::BUTTON_X, false},
    {0x8000, cocos2d::Controller::BUTTON_Y, false},
};

constexpr float kAxisFull = 32767.0f;

} // namespace

HelperController* HelperController::create(int socket, std::shared_ptr<PhonePairing> pairing) {
    if (!pairing || !pairing->admit(-socket, phoneClock()())) {
        LOG(WARNING) << "HelperController[phone " << -socket << " refused: too many phones]";
        ::close(socket);
        return nullptr;
    }
    auto* phone = new HelperController(socket, std::move(pairing));
    if (!phone->start(socket)) {
        LOG(WARNING) << "HelperController[phone " << phone->id << " did not start]";
        phone->pairing->forget(phone->id);
        phone->closed = true;
        ::close(socket);
        phone->release();
        return nullptr;
    }
    openPhones()[phone->id] = phone;
    scheduleSweep();
    phone->post([phone] { phone->handleLogin(); });
    phone->listener = director()->getEventDispatcher()->addCustomEventListener(
        JoystickManager::kChangedEvent, [phone](cocos2d::EventCustom*) { phone->sendJoystickStatus(); });
    director()->getEventDispatcher()->setPriority(phone->listener, -1);
    return phone;
}

HelperController::HelperController(int socket, std::shared_ptr<PhonePairing> sharedPairing)
    : pairing(std::move(sharedPairing)), name(Utils::getString("helper_title")), id(-socket) {}

HelperController::~HelperController() {
    LOG(INFO) << "HelperController::Destructor[" << id << "]";
    if (isRunning()) {
        stop();
    }
    LOG(INFO) << "HelperController::Destructor[" << id << "]success";
}

void HelperController::closeAll(Farewell farewell) {
    // Closing edits the map: take the members first.
    std::vector<HelperController*> phones;
    for (const auto& entry : openPhones()) phones.push_back(entry.second);
    for (HelperController* phone : phones) phone->close(farewell);
}

void HelperController::closeIdle() {
    std::set<PhonePairing*> pairings;
    for (const auto& entry : openPhones()) pairings.insert(entry.second->pairing.get());
    std::vector<int> idle;
    for (PhonePairing* each : pairings) {
        for (int phoneId : each->takeIdle(phoneClock()())) idle.push_back(phoneId);
    }
    for (int phoneId : idle) {
        auto found = openPhones().find(phoneId);
        if (found == openPhones().end()) continue;
        LOG(INFO) << "HelperController[phone " << phoneId << " idle, closing]";
        found->second->close(Farewell::Toast);
    }
}

int HelperController::openCount() { return static_cast<int>(openPhones().size()); }

void HelperController::setClock(std::function<Clock::time_point()> now) {
    phoneClock() = now ? std::move(now) : [] { return Clock::now(); };
}

void HelperController::post(std::function<void()> task) {
    director()->getScheduler()->performFunctionInCocosThread(
        [self = cocos2d::RefPtr<HelperController>(this), task = std::move(task)] {
            if (!self->closed) task();
        });
}

void HelperController::onText(const std::string& text) {
    post([this, text] { handleMessage(text); });
}

void HelperController::onDisconnect(int result) {
    LOG(INFO) << "HelperController[phone " << id << " ended: " << result << "]";
    post([this] { close(Farewell::Toast); });
}

void HelperController::close(Farewell farewell) {
    if (closed) {
        return;
    }
    closed = true;
    // Joins the reader and the writer: nothing of this phone arrives after.
    stop();
    pairing->forget(id);
    if (listener) {
        director()->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
    openPhones().erase(id);
    if (openPhones().empty()) unscheduleSweep();
    handleDisconnect(name, id, farewell);
    release();
}

void HelperController::handleDisconnect(const std::string& name, int id, Farewell farewell) {
    for (size_t i = 0; i < phoneNumbers.size(); ++i) {
        if (phoneNumbers[i] != id) continue;
        phoneNumbers[i] = 0;
        if (farewell == Farewell::Quiet) continue;
        const int number = static_cast<int>(i) + 1;
        ToastManager::showText(number == 1 ? Utils::getString("helper_disconnect")
                                           : Utils::formatLocalized("helper_disconnect_no_first", number));
    }
    cocos2d::Controller::triggerDisconnectEvent(name, id, fingerprintOf(id));
}

void HelperController::handleLogin() {
    for (size_t i = 0; i < phoneNumbers.size(); ++i) {
        if (phoneNumbers[i] != 0) continue;
        phoneNumbers[i] = id;
        const int number = static_cast<int>(i) + 1;
        ToastManager::showText(number == 1 ? Utils::getString("helper_connect")
                                           : Utils::formatLocalized("helper_connect_no_first", number));
        break;
    }
    // Synchronous: the seats have been dealt (and every phone told) when it
    // returns.
    cocos2d::Controller::triggerConnectEvent(name, id, fingerprintOf(id));
    const int position = myPosition();
    sendLoginResult(position >= 0 ? 0 : -2, position, false);
}

int HelperController::myPosition() const {
    const JoystickInfo* slot = JoystickManager::getInstance()->getJoystickInfoByDeviceId(id);
    return slot ? slot->position : -1;
}

void HelperController::sendLoginResult(int code, int position, bool answersRequest) {
    PhoneReplies::ClientFacts facts;
    facts.versionCode = Global::getVersionCode();
    facts.versionName = Global::getVersionName();
    facts.channel = Global::getChannelName();
    facts.accountId = MyUser::getAccountId();
    facts.deviceUuid = UserProfile::getInstance()->getDeviceId();
    facts.newDeviceUuid = Global::getDeviceUuid2();
    facts.loginToken = UserProfile::getInstance()->getAccountLoginToken();
    sendJson(PhoneReplies::loginResult(*pairing, id, code, position, answersRequest, facts).toJsonString());
}

void HelperController::handleMessage(const std::string& text) {
    PhoneMessage message;
    if (!PhoneMessages::parse(text, message)) {
        return;
    }
    const Clock::time_point now = phoneClock()();
    pairing->noteActivity(id, now);
    switch (message.type) {
    case PhoneMessageType::LoginRequest: {
        HelperLoginRequest request;
        if (!PhoneMessages::decode(message.root, request)) return;
        const std::string shownCode = pairing->currentCode();
        const auto answer =
            pairing->checkCode(id, PhoneMessages::pairingCode(message.root, PhonePairing::kRequestKey), now);
        if (answer == PhonePairing::Answer::Close) {
            LOG(WARNING) << "HelperController[phone " << id << " presented wrong codes, closing]";
            close(Farewell::Toast);
            return;
        }
        if (pairing->currentCode() != shownCode) {
            // The code on screen is spent; the QR dialog draws the new one.
            director()->getEventDispatcher()->dispatchCustomEvent(HelperServer::kCodeChangedEvent);
        }
        // Answered in a later frame, like every reply to a request.
        post([this] { sendLoginResult(0, myPosition(), true); });
        return;
    }
    case PhoneMessageType::Joystick: {
        HelperJoystickState state;
        if (PhoneMessages::decode(message.root, state)) handleJoystick(state);
        return;
    }
    case PhoneMessageType::SwapPosition: {
        HelperSwapPosition request;
        if (PhoneMessages::decode(message.root, request)) handleSwap(request);
        return;
    }
    case PhoneMessageType::RequestJoystickStatus:
        sendJoystickStatus();
        return;
    }
}

void HelperController::handleJoystick(const HelperJoystickState& state) {
    const uint32_t buttons = static_cast<uint32_t>(state.Buttons());
    for (const ButtonBit& row : kButtonBits) {
        const bool pressed = (buttons & row.bit) != 0;
        if (pressed == ((lastButtons & row.bit) != 0)) continue;
        if (row.axis) {
            triggerAxis(row.key, pressed ? kAxisFull : 0.0f);
        } else {
            triggerKey(row.key, pressed);
        }
    }
    lastButtons = buttons;
    // X axes reach 32768 at full tilt, Y axes 32767, as the phone app expects.
    triggerAxis(cocos2d::Controller::JOYSTICK_LEFT_X, static_cast<float>(state.ThumbLX() / 32767.0 * 32768.0));
    triggerAxis(cocos2d::Controller::JOYSTICK_LEFT_Y, static_cast<float>(state.ThumbLY() / 32767.0 * 32767.0));
    triggerAxis(cocos2d::Controller::JOYSTICK_RIGHT_X, static_cast<float>(state.ThumbRX() / 32767.0 * 32768.0));
    triggerAxis(cocos2d::Controller::JOYSTICK_RIGHT_Y, static_cast<float>(state.ThumbRY() / 32767.0 * 32767.0));
    triggerAxis(cocos2d::Controller::AXIS_LEFT_TRIGGER, static_cast<float>(state.LeftTrigger() / 255.0 * 32767.0));
    triggerAxis(cocos2d::Controller::AXIS_RIGHT_TRIGGER, static_cast<float>(state.RightTrigger() / 255.0 * 32767.0));
}

void HelperController::handleSwap(const HelperSwapPosition& request) {
    const PhoneReplies::SwapDecision decision = PhoneReplies::decideSwap(request, myPosition());
    if (decision.code == 0) {
        JoystickManager::getInstance()->swapPosition(decision.from, decision.to);
    }
    HelperSwapPositionResult result;
    result.set_Type("SwapPositionResult");
    result.set_Code(decision.code);
    result.set_Position(decision.position);
    sendJson(result.toJsonString());
    sendJoystickStatus();
}

void HelperController::sendJoystickStatus() {
    JoystickManager* seats = JoystickManager::getInstance();
    HelperJoystickStatusResponse status;
    status.set_Type("ResponseJoystickStatus");
    status.set_MyPosition(myPosition());
    auto& entries = status.mutable_Joysticks();
    for (int seat = 0; seat < seats->getMaxControllerCount(); ++seat) {
        const JoystickInfo* slot = seats->getJoystickInfo(seat);
        HelperJoystickStatusEntry entry;
        if (slot->isValid()) {
            entry.set_Type(slot->deviceId >= 0 ? 1 : 3);
            entry.set_Name(slot->name);
            entry.set_Fingerprint(slot->controller->getFingerprint());
        } else {
            entry.set_Type(0);
            entry.set_Name("--");
            entry.set_Fingerprint("--");
        }
        entry.set_Position(seat);
        entries.push_back(entry);
    }
    sendJson(status.toJsonString());
}

void HelperController::sendJson(const std::string& text) {
    // The login token never reaches the log.
    LOG(INFO) << "HelperController::SendJson[" << id << "][" << LogMask::mask(text) << "]";
    if (!sendText(text)) {
        LOG(WARNING) << "HelperController[phone " << id << " send queue full, message dropped]";
    }
}

void HelperController::triggerKey(int key, bool pressed) {
    cocos2d::Controller::triggerButtonEvent(name, id, key, pressed, kFingerprint);
}

void HelperController::triggerAxis(int key, float value) {
    cocos2d::Controller::triggerAxisEvent(name, id, key, value, fingerprintOf(id));
}
