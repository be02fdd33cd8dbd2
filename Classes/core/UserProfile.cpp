#include "core/UserProfile.h"

#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/LogManager.h"
#include "core/MyUser.h"
#include "core/ProfileSecret.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"
#include "core/ZervaEventData.h"
#include "platform/System.h"
#include "ui/ToastManager.h"

#include "api/social/SelectServerReport.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "platform/CCGLView.h"
#include "vr/CCVRGenericRenderer.h"

#include <glog/logging.h>

#include <cstdio>
#include <cstring>

namespace {

UserProfile* instance = nullptr;

cocos2d::UserDefault* store() { return cocos2d::UserDefault::getInstance(); }

bool readValue(const char* key, bool def) { return store()->getBoolForKey(key, def); }
int readValue(const char* key, int def) { return store()->getIntegerForKey(key, def); }
std::string readValue(const char* key, const char* def) { return store()->getStringForKey(key, def); }

void writeValue(const char* key, bool value) { store()->setBoolForKey(key, value); }
void writeValue(const char* key, int value) { store()->setIntegerForKey(key, value); }
void writeValue(const char* key, const std::string& value) { store()->setStringForKey(key, value); }

std::string indexedKey(const char* pattern, int index) {
    char key[128];
    std::snprintf(key, sizeof(key), pattern, index);
    return key;
}

} // namespace

const char* const UserProfile::EventCuscomName = "UserProfile_EventCuscomName";
#define ZERVA_PROFILE_DEFINE(kind, name, key, def, event) const char* const UserProfile::name = key;
ZERVA_PROFILE_PLAIN_KEYS(ZERVA_PROFILE_DEFINE)
ZERVA_PROFILE_READ_ONLY_KEYS(ZERVA_PROFILE_DEFINE)
ZERVA_PROFILE_WRITE_ONLY_KEYS(ZERVA_PROFILE_DEFINE)
ZERVA_PROFILE_OWN_GETTER_KEYS(ZERVA_PROFILE_DEFINE)
ZERVA_PROFILE_OWN_SETTER_KEYS(ZERVA_PROFILE_DEFINE)
ZERVA_PROFILE_SEALED_KEYS(ZERVA_PROFILE_DEFINE)
#undef ZERVA_PROFILE_DEFINE
const char* const UserProfile::StartGameTipsSwitchPattern = "UserProfile_StartGameTipsSwitch_%d";
const char* const UserProfile::LimitStepCountPattern = "UserPreFile_LimitStepCount_%d";
const char* const UserProfile::CustomGameRoomChatNamePrefix = "UserProfile_CustomGameRoomChatName";

#define ZERVA_PROFILE_GET(kind, name, key, def, event) \
    UserProfile::kind UserProfile::get##name() { return readValue(name, def); }
#define ZERVA_PROFILE_SET(kind, name, key, def, event) \
    void UserProfile::set##name(kind value) {          \
        writeValue(name, value);                       \
        writeSoon();                                   \
        if (event) announce(name);                     \
    }
ZERVA_PROFILE_PLAIN_KEYS(ZERVA_PROFILE_GET)
ZERVA_PROFILE_PLAIN_KEYS(ZERVA_PROFILE_SET)
ZERVA_PROFILE_READ_ONLY_KEYS(ZERVA_PROFILE_GET)
ZERVA_PROFILE_WRITE_ONLY_KEYS(ZERVA_PROFILE_SET)
ZERVA_PROFILE_OWN_GETTER_KEYS(ZERVA_PROFILE_SET)
ZERVA_PROFILE_OWN_SETTER_KEYS(ZERVA_PROFILE_GET)
#undef ZERVA_PROFILE_GET
#undef ZERVA_PROFILE_SET

#define ZERVA_PROFILE_SEALED(kind, name, key, def, event)                     \
    UserProfile::kind UserProfile::get##name() { return readSealed(name); }   \
    void UserProfile::set##name(kind value) {                                 \
        writeSealed(name, value);                                             \
        if (event) announce(name);                                            \
    }
ZERVA_PROFILE_SEALED_KEYS(ZERVA_PROFILE_SEALED)
#undef ZERVA_PROFILE_SEALED

UserProfile* UserProfile::getInstance() {
    if (!instance) {
        instance = new UserProfile();
    }
    return instance;
}

void UserProfile::destroyInstance() {
    delete instance;
    instance = nullptr;
    // The exit stops the worker first: what it had still to write is
    // written now, before the process ends.
    cocos2d::UserDefault::flushAsked();
}

void UserProfile::writeSoon() {
    store()->askFlush();
    WorkThread::getInstance()->post([] { cocos2d::UserDefault::flushAsked(); });
}

UserProfile::UserProfile() {
    listener_ = cocos2d::EventListenerCustom::create(EventCuscomName, [this](cocos2d::EventCustom* event) {
        onChanged(static_cast<const char*>(event->getUserData()));
    });
    // Ours as well as the dispatcher's: a director that goes before us takes
    // its dispatcher along, which lets go of the listener and marks it
    // unregistered; our reference keeps it there to be asked.
    listener_->retain();
    ui_thread::dispatcher()->addEventListenerWithFixedPriority(listener_, -1);
}

UserProfile::~UserProfile() {
    if (!listener_) {
        return;
    }
    // Only a listener still registered has a dispatcher to leave, and then
    // the director it belongs to is still there: asking for the director
    // otherwise would make a new one, at the end of the process.
    if (listener_->isRegistered()) {
        ui_thread::dispatcher()->removeEventListener(listener_);
    }
    listener_->release();
    listener_ = nullptr;
}

void UserProfile::announce(const char* key) {
    ui_thread::dispatcher()->dispatchCustomEvent(EventCuscomName, const_cast<char*>(key));
}

void UserProfile::onChanged(const char* key) {
    if (!key || std::strcmp(key, OptionDebugLogPrint) != 0) {
        return;
    }
    const bool on = getOptionDebugLogPrint();
    cocos2d::Director::getInstance()->setDisplayStats(on);
    if (on) {
        LogManager::getInstance()->start();
    } else {
        LogManager::getInstance()->close();
    }
}

// Secrets never reach the log here, not even their length.
std::string UserProfile::readSealed(const char* key) {
    const std::string stored = store()->getStringForKey(key, "");
    if (stored.empty()) {
        return stored;
    }
    std::string plain;
    if (ProfileSecret::isSealed(stored)) {
        if (ProfileSecret::open(key, stored, plain)) {
            return plain;
        }
        // Another key file or a changed value: the secret is gone, the user
        // signs in again.
        LOG(WARNING) << "Protected preference cannot be opened: " << key;
        return {};
    }
    // A plain value of an older build: seal it from now on.
    writeSealed(key, stored);
    return stored;
}

void UserProfile::writeSealed(const char* key, const std::string& value) {
    std::string sealed;
    if (!value.empty()) {
        sealed = ProfileSecret::seal(key, value);
        if (sealed.empty()) {
            LOG(ERROR) << "Protected preference not stored (no key): " << key;
        }
    }
    store()->setStringForKey(key, sealed);
    writeSoon();
}

std::string UserProfile::getDeviceId() {
    const std::string stored = store()->getStringForKey(DeviceId, "");
    return stored.empty() ? Global::getHardwareDeviceId() : stored;
}

std::string UserProfile::getOptionWebURL() {
    const std::string builtIn =
        Global::getChannelName() == "saltero" ? CoreSettings::getPartnerWebURL() : CoreSettings::getWebURL();
    return store()->getStringForKey(OptionWebURL, builtIn);
}

int UserProfile::getOptionDisplaySize() {
    const int fallback = System::getDefaultDisplaySize();
    const int stored = store()->getIntegerForKey(OptionDisplaySize, fallback);
    return stored == 4 ? fallback : stored;
}

int UserProfile::getOptionDecoderType() {
    if (getCustomVRMode() == 2) {
        return 2;
    }
    return store()->getIntegerForKey(OptionDecoderType, 0);
}

bool UserProfile::isOptionDirectGSValid() {
    return store()->getBoolForKey(OptionDirectGSEnable, false) && !getOptionDirectGSIP().empty() &&
           getOptionDirectGSBitrate() > 0 && getOptionDirectGSHeight() > 0 && getOptionDirectGSWidth() > 0 &&
           !getOptionDirectGSOPToken().empty() && getOptionDirectGSTCPPort() >= 1;
}

void UserProfile::setAccountSelectServer(int regionId, bool report) {
    // One place stores, announces and reports a choice, whichever caller makes it.
    ptc::SelectServerReport::setAccountSelectServer(
        regionId, report ? ptc::SelectServerReport::Report::Yes : ptc::SelectServerReport::Report::No);
}

void UserProfile::setCustomHackTestBitrate(int value) {
    store()->setIntegerForKey(CustomHackTestBitrate, value);
    writeSoon();
    if (value >= 1) {
        // The game layer reads the number through the address during the dispatch.
        ui_thread::dispatcher()->dispatchCustomEvent(
            "GAMELAYER_EVENTCUSCOMNAME",
            ZervaEventData::createWithPayload("GAME_STANDARD_CHANGE_BITRATE", value));
    } else {
        ui_thread::dispatcher()->dispatchCustomEvent("GAMESCENE_EVENTCUSCOMNAME",
                                                     ZervaEventData::create("GAMESCENE_STANDARD_VIDEO_QUALITY", 0));
    }
}

namespace {

std::function<void(int)>& vrModeObserver() {
    static std::function<void(int)> observer;
    return observer;
}

} // namespace

void UserProfile::setVRModeObserver(std::function<void(int mode)> observer) { vrModeObserver() = std::move(observer); }

void UserProfile::setCustomVRMode(int mode) {
    store()->setIntegerForKey(CustomVRMode, mode);
    writeSoon();
    if (vrModeObserver()) vrModeObserver()(mode);
    if (auto* view = cocos2d::Director::getInstance()->getOpenGLView()) {
        view->setVR(mode == 2 ? new cocos2d::VRGenericRenderer() : nullptr);
    }
    announce(CustomVRMode);
}

void UserProfile::setCustomVRTypeMode(int mode) {
    // The renderer draws one kind only, so the choice is only remembered.
    store()->setIntegerForKey(CustomVRTypeMode, mode);
    writeSoon();
}

int UserProfile::getLimitStepCount() {
    const int account = MyUser::getAccountId();
    if (account < 1) {
        return 100;
    }
    return store()->getIntegerForKey(indexedKey(LimitStepCountPattern, account).c_str(), 1);
}

void UserProfile::setLimitStepCount(int count) {
    const int account = MyUser::getAccountId();
    if (account < 1) {
        return;
    }
    store()->setIntegerForKey(indexedKey(LimitStepCountPattern, account).c_str(), count);
    writeSoon();
}

bool UserProfile::getStartGameTipsSwitch(int gameId) {
    return store()->getIntegerForKey(indexedKey(StartGameTipsSwitchPattern, gameId).c_str(), 1) == 1;
}

void UserProfile::setStartGameTipsSwitch(int gameId, int value) {
    store()->setIntegerForKey(indexedKey(StartGameTipsSwitchPattern, gameId).c_str(), value);
    writeSoon();
}

std::vector<std::string> UserProfile::getCustomGameRoomChatName() {
    std::vector<std::string> phrases;
    for (int i = 0;; ++i) {
        std::string phrase = store()->getStringForKey((CustomGameRoomChatNamePrefix + std::to_string(i)).c_str(), "");
        if (phrase.empty()) {
            return phrases;
        }
        phrases.push_back(std::move(phrase));
    }
}

void UserProfile::setCustomGameRoomChatName(const std::vector<std::string>& phrases) {
    for (size_t i = 0; i < phrases.size(); ++i) {
        store()->setStringForKey((CustomGameRoomChatNamePrefix + std::to_string(i)).c_str(), phrases[i]);
    }
    // A shorter list leaves no older entries behind it: the getter reads on
    // until the first missing index.
    for (size_t i = phrases.size();; ++i) {
        const std::string key = CustomGameRoomChatNamePrefix + std::to_string(i);
        if (store()->getStringForKey(key.c_str(), "").empty()) break;
        store()->deleteValueForKey(key.c_str());
    }
    writeSoon();
}

void UserProfile::applyFullScreen() {
    auto* view = cocos2d::Director::getInstance()->getOpenGLView();
    if (!view) {
        return;
    }
    // The view's own full screen: a window merely resized to the screen's
    // size keeps its place and frame, its right and bottom edges off the
    // screen.
    if (getUserProfileFullScreen()) {
        view->setFullscreen();
    } else {
        view->setWindowed(kWindowedWidth, kWindowedHeight);
    }
}

void UserProfile::toggleFullScreen() {
    store()->setBoolForKey(UserProfileFullScreen, !getUserProfileFullScreen());
    writeSoon();
}

std::string UserProfile::getStringForKey(const std::string& key) { return store()->getStringForKey(key.c_str(), ""); }

void UserProfile::setStringForKey(const std::string& key, std::string value) {
    store()->setStringForKey(key.c_str(), value);
    writeSoon();
}
