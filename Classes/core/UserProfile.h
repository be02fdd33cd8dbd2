#pragma once

#include <string>

namespace cocos2d {
class EventListenerCustom;
}

// Process-wide preference store over the engine's user defaults. Write-through:
// every getter reads the store, every setter writes and flushes it at once.
// Setters of the keys that the interface follows announce the change with
// "UserProfile_EventCuscomName", the key constant as user data.
class UserProfile {
public:
    static const char* const EventCuscomName;

    // Key constants; a change event carries one of these addresses.
    static const char* const AccountLoginToken;
    static const char* const DeviceId;
    static const char* const OptionWebURL;
    static const char* const OptionDebugLogPrint;
    static const char* const ClientStartTime;
    static const char* const ClientStartCount;
    static const char* const CustomHackTestSpeed;
    static const char* const CustomVRMode;
    static const char* const CustomVRTypeMode;

    static UserProfile* getInstance();
    static void destroyInstance();

    // Login token of the signed-in account; empty when none.
    std::string getAccountLoginToken();
    void setAccountLoginToken(std::string token);

    // The stored device id, or the hardware device id when none is stored.
    std::string getDeviceId();
    void setDeviceId(std::string id);

    // Web API base address; the built-in one of the channel when none is stored.
    std::string getOptionWebURL();
    void setOptionWebURL(std::string url);

    bool getOptionDebugLogPrint();
    void setOptionDebugLogPrint(bool on);

    std::string getClientStartTime();
    void setClientStartTime(std::string day);
    int getClientStartCount();
    void setClientStartCount(int count);

    int getCustomHackTestSpeed();
    void setCustomHackTestSpeed(int value);

    // 2 is VR on; the quit-VR button is shown exactly while it is 2.
    int getCustomVRMode();
    void setCustomVRMode(int mode);
    int getCustomVRTypeMode();
    void setCustomVRTypeMode(int mode);

    std::string getStringForKey(const std::string& key);
    void setStringForKey(const std::string& key, std::string value);

private:
    UserProfile();
    ~UserProfile();

    void announce(const char* key);
    void onChanged(const char* key);

    cocos2d::EventListenerCustom* listener_ = nullptr;
};
