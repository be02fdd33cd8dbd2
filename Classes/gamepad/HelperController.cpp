/*
 * Carries a phone from accepted socket to engine controller and back. create() has the shared
 * pairing admit the connection, starts the transport and sends the greeting; input then reaches
 * drain() on the UI thread, which answers requests in order and applies the joystick state last. A
 * successful login leads to becomeGamepad(), whose connect event deals the seat, and close() takes
 * everything down again. One id, the negated socket, ties together the map of open phones, the
 * phone numbers, the pairing and the engine's device.
 */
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
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "gamepad/HelperServer.h"
#include "gamepad/JoystickManager.h"
#include "net/LogMask.h"
#include "net/tcp/PhoneReplies.h"
#include "net/tcp/TcpServer.h"
#include "ui/ToastManager.h"

#include <glog/logging.h>

#include <array>
#include <map>
#include <set>
#include <vector>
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

// Admissions and the expiry sweep both read the time through here, so replacing the function moves
// both together.
std::function<HelperController::Clock::time_point()>& phoneClock() {
    static std::function<HelperController::Clock::time_point()> now = [] { return HelperController::Clock::now(); };
    return now;
}

// The scheduler target of the sweep for strangers whose time is up.
int sweepTarget;
// Together with the address of sweepTarget this key identifies the scheduled callback; the value
// of the int is never read.
constexpr const char* kSweepKey = "HelperController_sweep";

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

void scheduleSweep() {
    cocos2d::Scheduler* scheduler = director()->getScheduler();
    // create() calls this for each phone it opens, but only the first one has to start the sweep.
    if (!scheduler->isScheduled(kSweepKey, &sweepTarget)) {
        scheduler->schedule([](float) { HelperController::closeExpired(); }, &sweepTarget,
                            HelperController::kSweepSeconds, false, kSweepKey);
    }
}

// Called by close() when the last phone leaves the map; the next create() schedules the sweep
// again.
void unscheduleSweep() { director()->getScheduler()->unschedule(kSweepKey, &sweepTarget); }

// Id -12 gives "zervaHelper-12", which keeps two phones apart.
std::string fingerprintOf(int id) { return Utils::format("%s%d", HelperController::kFingerprint, id); }

// The phone's button bits in the order their events fire. The trigger bits
// drive the trigger axes at full or no pull; the 0x1000000..0x8000000 bits
// are tracked in lastButtons but fire nothing.
struct ButtonBit {
    // Mask within the state's button word and within lastButtons.
    uint32_t bit;
    // A button code or an axis code of the engine, depending on axis.
    int key;
    // Makes fire() send an axis value instead of a key press.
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

// The same top value that handleJoystick() reaches for an analog trigger of 255.
constexpr float kAxisFull = 32767.0f;

} // namespace

HelperController* HelperController::create(int socket, std::shared_ptr<PhonePairing> pairing) {
    // Socket 12 becomes id -12. The sign matters later: sendJoystickStatus() reports devices with
    // negative ids as type 3 and the others as type 1.
    const int id = -socket;
    const PhonePairing::Admission admission =
        pairing ? pairing->admit(id, TcpServer::peerAddressOf(socket), phoneClock()()) : PhonePairing::Admission();
    // The eviction is carried out before looking at whether the newcomer was admitted. close()
    // erases the map entry and may destroy the phone, so neither the iterator nor the pointer may
    // be used after it.
    if (admission.evicted != 0) {
        auto found = openPhones().find(admission.evicted);
        if (found != openPhones().end()) {
            LOG(INFO) << "HelperController[stranger " << admission.evicted << " makes room for phone " << id << "]";
            found->second->close(Farewell::Quiet);
        }
    }
    if (!admission.admitted) {
        // A host refused for its wrong proofs comes again and again.
        LOG_EVERY_N(WARNING, 100) << "HelperController[phone " << id << " refused]";
        ::close(socket);
        return nullptr;
    }
    // The reference count of 1 from new is the connection's own reference, dropped by close() or
    // by the failure path below. The pairing is moved away here, so later code reaches it through
    // the phone.
    auto* phone = new HelperController(socket, std::move(pairing));
    // A phone that fails to start is not in the map yet, so close() is not used: its admission is
    // forgotten, the socket closed and the reference dropped by hand. Setting closed makes any
    // task that was already posted do nothing when it runs.
    if (!phone->start(socket)) {
        LOG(WARNING) << "HelperController[phone " << id << " did not start]";
        phone->pairing->forget(id);
        phone->closed = true;
        ::close(socket);
        phone->release();
        return nullptr;
    }
    openPhones()[id] = phone;
    scheduleSweep();
    // The greeting: the phone is a stranger until it pairs with the nonce it
    // carries.
    phone->sendLoginResult(PhoneReplies::kNotPairedCode, -1, false);
    return phone;
}

// The session gets the same negated socket that create() used for the admission, so pairing, map
// and engine agree on the id.
HelperController::HelperController(int socket, std::shared_ptr<PhonePairing> sharedPairing)
    : PhoneSession(std::move(sharedPairing), -socket), name(Utils::getString("helper_title")) {}

HelperController::~HelperController() {
    LOG(INFO) << "HelperController::Destructor[" << id << "]";
    // close() has stopped the transport by the time it drops the reference; this covers an object
    // that dies with its transport still running.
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

void HelperController::closeExpired() {
    std::set<PhonePairing*> pairings;
    // Phones can share one pairing, and the set makes sure each pairing is asked once per sweep.
    for (const auto& entry : openPhones()) pairings.insert(entry.second->pairing.get());
    std::vector<int> expired;
    for (PhonePairing* each : pairings) {
        for (int phoneId : each->takeExpired(phoneClock()())) expired.push_back(phoneId);
    }
    // Closing edits the map and the pairing, so it waits until all ids are collected. Each id is
    // looked up afresh because its phone may no longer be open.
    for (int phoneId : expired) {
        auto found = openPhones().find(phoneId);
        if (found == openPhones().end()) continue;
        LOG(INFO) << "HelperController[stranger " << phoneId << " did not log in or pair in time, closing]";
        found->second->close(Farewell::Quiet);
    }
}

int HelperController::openCount() { return static_cast<int>(openPhones().size()); }

void HelperController::setClock(std::function<Clock::time_point()> now) {
    // An empty function puts the real clock back.
    phoneClock() = now ? std::move(now) : [] { return Clock::now(); };
}

void HelperController::postWhileOpen(std::function<void()> task) {
    // The tasks capture a bare this, and self is what keeps it valid until they have run. Whether
    // the phone is closed is checked when the task runs, not when it is posted, since a close may
    // come in between.
    ui_thread::post([self = cocos2d::RefPtr<HelperController>(this), task = std::move(task)] {
        if (!self->closed) task();
    });
}

void HelperController::onInput() {
    postWhileOpen([this] { drain(); });
}

void HelperController::onDisconnect(int result) {
    LOG(INFO) << "HelperController[phone " << id << " ended: " << result << "]";
    // The close has to be posted: close() joins the reader, and the reader, which calls this,
    // cannot join itself.
    postWhileOpen([this] { close(Farewell::Toast); });
}

void HelperController::close(Farewell farewell) {
    if (closed) {
        return;
    }
    // Set before anything else, so that a nested call made while the steps below run returns at
    // the top.
    closed = true;
    // Joins the reader and the writer: nothing of this phone arrives after.
    stop();
    // Forgotten only after stop(), when the reader can no longer use the pairing for this id. The
    // system hands out descriptors again, so an id left behind here or in the map would be taken
    // for that of a later phone.
    pairing->forget(id);
    // The listener captures a bare this and reacts to seat changes, so it goes before the
    // disconnect event below and before the release.
    if (listener) {
        director()->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
    openPhones().erase(id);
    if (openPhones().empty()) unscheduleSweep();
    // A stranger never was a gamepad: nothing to give back, nobody to tell.
    if (gamepad) handleDisconnect(name, id, farewell);
    // Last, because it may destroy the object; handleDisconnect() above still reads name by
    // reference.
    release();
}

void HelperController::handleDisconnect(const std::string& name, int id, Farewell farewell) {
    // Frees the number the phone held: index 2 is phone 3. A quiet farewell frees it without a
    // toast, and a phone that found no free number matches nothing here. The disconnect event
    // below fires in each of these cases, since the number has no bearing on the seat.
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

void HelperController::drain() {
    const PhoneInbox::Batch batch = takeInput();
    for (const PhoneInbox::Request& request : batch.requests) {
        // Answering an earlier request may have closed this phone. The object is still alive, held
        // by the task that runs drain(), but the rest of the batch is dropped.
        if (closed) return;
        switch (request.kind) {
        case PhoneInbox::Request::Kind::Login:
            handleLogin(request.login);
            break;
        case PhoneInbox::Request::Kind::Swap:
            handleSwap(request.swap);
            break;
        case PhoneInbox::Request::Kind::Status:
            sendJoystickStatus();
            break;
        }
    }
    // Joystick state comes after the requests, so a login in the same batch already counts for it.
    // State from a phone that is still a stranger is dropped.
    if (!closed && gamepad && batch.hasJoystick) handleJoystick(batch);
}

void HelperController::handleLogin(PhonePairing::Answer answer) {
    switch (answer) {
    case PhonePairing::Answer::Paired:
        // Only the first paired answer registers with the engine. becomeGamepad() must run before
        // myPosition() is read, because its connect event deals the seat. A repeated login gets
        // code 0 and the current seat, even if that is -1.
        if (!gamepad) {
            becomeGamepad();
            // The first answer as a gamepad tells, like a greeting, whether
            // the phone found a seat.
            const int position = myPosition();
            sendLoginResult(position >= 0 ? 0 : -2, position, true);
            return;
        }
        sendLoginResult(0, myPosition(), true);
        return;
    case PhonePairing::Answer::Full:
        // The same code that a newly paired phone gets when no seat was left for it.
        sendLoginResult(-2, -1, true);
        return;
    case PhonePairing::Answer::NotPaired:
    case PhonePairing::Answer::WrongProof:
    case PhonePairing::Answer::Close:
        // All three answers get the same reply; what sets them apart is left to answeredLogin(),
        // which runs after the reply has been handed to the transport.
        sendLoginResult(PhoneReplies::kNotPairedCode, -1, true);
        answeredLogin(answer);
        return;
    }
}

void HelperController::becomeGamepad() {
    // From here on drain() passes joystick state through and close() fires the disconnect event.
    gamepad = true;
    // The code on screen is spent; the QR dialog draws the new one.
    director()->getEventDispatcher()->dispatchCustomEvent(HelperServer::kCodeChangedEvent);
    // Takes the lowest free number: with {-12, 0, -15, 0} the new phone becomes number 2. If all
    // are taken it gets no number and no toast, but still connects below.
    for (size_t i = 0; i < phoneNumbers.size(); ++i) {
        if (phoneNumbers[i] != 0) continue;
        phoneNumbers[i] = id;
        const int number = static_cast<int>(i) + 1;
        ToastManager::showText(number == 1 ? Utils::getString("helper_connect")
                                           : Utils::formatLocalized("helper_connect_no_first", number));
        break;
    }
    // Before the connect: the phone hears of its own seat like every other.
    listener = director()->getEventDispatcher()->addCustomEventListener(
        JoystickManager::kChangedEvent, [this](cocos2d::EventCustom*) { sendJoystickStatus(); });
    // Lower fixed priorities run first, and addCustomEventListener starts at 1, so the phone is
    // told before the listeners left at that default.
    director()->getEventDispatcher()->setPriority(listener, -1);
    // Synchronous: the seats have been dealt (and every phone told) when it
    // returns.
    cocos2d::Controller::triggerConnectEvent(name, id, fingerprintOf(id));
}

int HelperController::myPosition() const {
    const JoystickInfo* slot = JoystickManager::getInstance()->getJoystickInfoByDeviceId(id);
    // -1 stands both for a phone that has not paired and for a gamepad that found no seat.
    return slot ? slot->position : -1;
}

void HelperController::sendLoginResult(int code, int position, bool answersRequest) {
    PhoneReplies::ClientFacts facts;
    facts.versionCode = Global::getVersionCode();
    facts.versionName = Global::getVersionName();
    facts.channel = Global::getChannelName();
    // Account and device facts, the login token among them, are filled in only for a paired phone.
    // The greeting and the refusals leave these fields at their defaults.
    if (pairing->isPaired(id)) {
        facts.accountId = MyUser::getAccountId();
        facts.deviceUuid = UserProfile::getInstance()->getDeviceId();
        facts.newDeviceUuid = Global::getDeviceUuid2();
        facts.loginToken = UserProfile::getInstance()->getAccountLoginToken();
    }
    sendJson(PhoneReplies::loginResultText(*pairing, id, code, position, answersRequest, facts));
}

void HelperController::handleJoystick(const PhoneInbox::Batch& batch) {
    const HelperJoystickState& state = batch.joystick;
    const uint32_t buttons = static_cast<uint32_t>(state.Buttons());
    for (const ButtonBit& row : kButtonBits) {
        const bool pressed = (buttons & row.bit) != 0;
        // A net change fires one event, however often the button moved in between. lastButtons
        // starts with all bits set, so the first state fires a release for each row that is not
        // held.
        if (pressed != ((lastButtons & row.bit) != 0)) {
            fire(row.key, row.axis, pressed);
        } else if (!pressed && (batch.pressedBetween & row.bit) != 0) {
            // Pressed and let go again between two frames: still a tap.
            fire(row.key, row.axis, true);
            fire(row.key, row.axis, false);
        } else if (pressed && (batch.releasedBetween & row.bit) != 0) {
            // Held at both ends but let go in between: the release and the new press are sent, so
            // the second press is not lost.
            fire(row.key, row.axis, false);
            fire(row.key, row.axis, true);
        }
    }
    // Stored only after the loop, which compares each row with the previous state.
    lastButtons = buttons;
    // X axes reach 32768 at full tilt, Y axes 32767, as the phone app expects.
    triggerAxis(cocos2d::Controller::JOYSTICK_LEFT_X, static_cast<float>(state.ThumbLX() / 32767.0 * 32768.0));
    triggerAxis(cocos2d::Controller::JOYSTICK_LEFT_Y, static_cast<float>(state.ThumbLY() / 32767.0 * 32767.0));
    triggerAxis(cocos2d::Controller::JOYSTICK_RIGHT_X, static_cast<float>(state.ThumbRX() / 32767.0 * 32768.0));
    triggerAxis(cocos2d::Controller::JOYSTICK_RIGHT_Y, static_cast<float>(state.ThumbRY() / 32767.0 * 32767.0));
    // Dividing by 255.0 keeps the fraction: a pull of 51 gives 0.2 of 32767, about 6553. With
    // integers on both sides, any pull below 255 would give 0.
    triggerAxis(cocos2d::Controller::AXIS_LEFT_TRIGGER, static_cast<float>(state.LeftTrigger() / 255.0 * 32767.0));
    triggerAxis(cocos2d::Controller::AXIS_RIGHT_TRIGGER, static_cast<float>(state.RightTrigger() / 255.0 * 32767.0));
}

void HelperController::fire(int key, bool axis, bool pressed) {
    if (axis) {
        triggerAxis(key, pressed ? kAxisFull : 0.0f);
    } else {
        triggerKey(key, pressed);
    }
}

void HelperController::handleSwap(const HelperSwapPosition& request) {
    // The decision rests on the seat the phone holds now, -1 if it has none, not on what it last
    // heard.
    const PhoneReplies::SwapDecision decision = PhoneReplies::decideSwap(request, myPosition());
    if (decision.code == 0) {
        JoystickManager::getInstance()->swapPosition(decision.from, decision.to);
    }
    HelperSwapPositionResult result;
    result.set_Type("SwapPositionResult");
    result.set_Code(decision.code);
    result.set_Position(decision.position);
    sendJson(result.toJsonString());
    // Sent after a refusal too, so the phone can correct its view of the seats.
    sendJoystickStatus();
}

void HelperController::sendJoystickStatus() {
    JoystickManager* seats = JoystickManager::getInstance();
    HelperJoystickStatusResponse status;
    status.set_Type("ResponseJoystickStatus");
    // Differs per receiver, which is why each phone builds its own text instead of sharing one.
    status.set_MyPosition(myPosition());
    auto& entries = status.mutable_Joysticks();
    // Empty seats get an entry as well, with type 0 and "--" as placeholders, so the list has one
    // entry per seat, in seat order.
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
    // No secret reaches the log (the sealed ones are safe there anyway).
    LOG(INFO) << "HelperController::SendJson[" << id << "][" << LogMask::mask(text) << "]";
    // A phone that lets its queue fill does not read: it is closed.
    sendOrClose(text);
}

void HelperController::triggerKey(int key, bool pressed) {
    cocos2d::Controller::triggerButtonEvent(name, id, key, pressed, kFingerprint);
}

void HelperController::triggerAxis(int key, float value) {
    cocos2d::Controller::triggerAxisEvent(name, id, key, value, fingerprintOf(id));
}
