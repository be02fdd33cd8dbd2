#include "core/UserProfile.h"

#include "core/Global.h"
#include "core/LogManager.h"
#include "platform/System.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"

#include <cstring>

namespace {

UserProfile* instance = nullptr;

// The service's web API hosts: the main one, and the partner channel's.
const char kDefaultWebURL[] = "https://api.zerva.cn";
const char kPartnerWebURL[] = "https://api-saltero.zerva.cn";

cocos2d::UserDefault* store() { return cocos2d::UserDefault::getInstance(); }

} // namespace

const char* const UserProfile::EventCuscomName = "UserProfile_EventCuscomName";
const char* const UserProfile::AccountLoginToken = "UserProfile_AccountLoginToken";
const char* const UserProfile::DeviceId = "UserPreFile_DeviceId";
const char* const UserProfile::OptionWebURL = "UserProfile_OptionWebURL";
const char* const UserProfile::OptionDebugLogPrint = "UserProfile_OptionDebugLogPrint";
const char* const UserProfile::ClientStartTime = "UserPreFile_ClientStartTime";
const char* const UserProfile::ClientStartCount = "UserPreFile_ClientStartCount";
const char* const UserProfile::CustomHackTestSpeed = "UserPreFile_CustomHackTestSpeed";
const char* const UserProfile::CustomVRMode = "UserPreFile_CustomVRMode";
const char* const UserProfile::CustomVRTypeMode = "UserProfile_CustomVRTypeMode";

UserProfile* UserProfile::getInstance() {
    if (!instance) {
        instance = new UserProfile();
    }
    return instance;
}

void UserProfile::destroyInstance() {
    delete instance;
    instance = nullptr;
}

UserProfile::UserProfile() {
    listener_ = cocos2d::EventListenerCustom::create(EventCuscomName, [this](cocos2d::EventCustom* event) {
        onChanged(static_cast<const char*>(event->getUserData()));
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, -1);
}

UserProfile::~UserProfile() {
    if (listener_) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
}

void UserProfile::announce(const char* key) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EventCuscomName,
                                                                                const_cast<char*>(key));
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

// The token is a secret: it is never logged here.
std::string UserProfile::getAccountLoginToken() { return store()->getStringForKey(AccountLoginToken, ""); }

void UserProfile::setAccountLoginToken(std::string token) {
    store()->setStringForKey(AccountLoginToken, token);
    store()->flush();
    announce(AccountLoginToken);
}

std::string UserProfile::getDeviceId() {
    const std::string stored = store()->getStringForKey(DeviceId, "");
    return stored.empty() ? Global::getHardwareDeviceId() : stored;
}

void UserProfile::setDeviceId(std::string id) {
    store()->setStringForKey(DeviceId, id);
    store()->flush();
}

std::string UserProfile::getOptionWebURL() {
    const char* builtIn = Global::getChannelName() == "saltero" ? kPartnerWebURL : kDefaultWebURL;
    return store()->getStringForKey(OptionWebURL, builtIn);
}

void UserProfile::setOptionWebURL(std::string url) {
    store()->setStringForKey(OptionWebURL, url);
    store()->flush();
    announce(OptionWebURL);
}

bool UserProfile::getOptionDebugLogPrint() { return store()->getBoolForKey(OptionDebugLogPrint, false); }

void UserProfile::setOptionDebugLogPrint(bool on) {
    store()->setBoolForKey(OptionDebugLogPrint, on);
    store()->flush();
    announce(OptionDebugLogPrint);
}

std::string UserProfile::getClientStartTime() { return store()->getStringForKey(ClientStartTime, ""); }

void UserProfile::setClientStartTime(std::string day) {
    store()->setStringForKey(ClientStartTime, day);
    store()->flush();
}

int UserProfile::getClientStartCount() { return store()->getIntegerForKey(ClientStartCount, 1); }

void UserProfile::setClientStartCount(int count) {
    store()->setIntegerForKey(ClientStartCount, count);
    store()->flush();
}

int UserProfile::getCustomHackTestSpeed() { return store()->getIntegerForKey(CustomHackTestSpeed, -1); }

void UserProfile::setCustomHackTestSpeed(int value) {
    store()->setIntegerForKey(CustomHackTestSpeed, value);
    store()->flush();
}

int UserProfile::getCustomVRMode() { return store()->getIntegerForKey(CustomVRMode, 0); }

void UserProfile::setCustomVRMode(int mode) {
    store()->setIntegerForKey(CustomVRMode, mode);
    store()->flush();
    // The engine has no VR renderer yet; the button follows the mode alone.
    System::showQuitVRButton(mode == 2);
    announce(CustomVRMode);
}

int UserProfile::getCustomVRTypeMode() { return store()->getIntegerForKey(CustomVRTypeMode, 0); }

void UserProfile::setCustomVRTypeMode(int mode) {
    store()->setIntegerForKey(CustomVRTypeMode, mode);
    store()->flush();
}

std::string UserProfile::getStringForKey(const std::string& key) { return store()->getStringForKey(key.c_str(), ""); }

void UserProfile::setStringForKey(const std::string& key, std::string value) {
    store()->setStringForKey(key.c_str(), value);
    store()->flush();
}
