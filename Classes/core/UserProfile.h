#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class EventListenerCustom;
}

// The plain keys of the store: X(kind, Name, "stored key", default, Event).
// Name is the key without its prefix; the accessors are getName/setName.
// The stored keys keep the spelling of the files already on users' disks.
#define ZERVA_PROFILE_PLAIN_KEYS(X)                                                                  \
    X(String, AccountArenaSelectServer, "UserProfile_AccountArenaSelectServer", "", true)            \
    X(String, AccountArenaUnSelectServer, "UserProfile_AccountArenaUnSelectServer", "", true)        \
    X(Int, OptionVideoQuality, "UserProfile_OptionVideoQuality", 0, true)                            \
    X(Bool, OptionAutoDropRate, "UserProfile_OptionAutoDropRate", true, true)                        \
    X(Int, OptionProtocolType, "UserProfile_OptionProtocolType", 1, true)                            \
    X(Bool, OptionDebugLogPrint, "UserProfile_OptionDebugLogPrint", false, true)                     \
    X(Bool, OptionDebugDetailLogPrint, "UserProfile_OptionDebugDetailLogPrint", false, true)         \
    X(Int, OptionDirectGSGameID, "UserProfile_OptionDirectGSGameID", 0, true)                        \
    X(String, OptionDirectGSIP, "UserProfile_OptionDirectGSIP", "", true)                            \
    X(Int, OptionDirectGSTCPPort, "UserProfile_OptionDirectGSTCPPort", 0, true)                      \
    X(Int, OptionDirectGSUDPPort, "UserProfile_OptionDirectGSUDPPort", 0, true)                      \
    X(Int, OptionDirectGSBitrate, "UserProfile_OptionDirectGSBitrate", 8000, true)                   \
    X(Int, OptionDirectGSWidth, "UserProfile_OptionDirectGSWidth", 1280, true)                       \
    X(Int, OptionDirectGSHeight, "UserProfile_OptionDirectGSHeight", 720, true)                      \
    X(Bool, OptionDirectGSEnable, "UserProfile_OptionDirectGSEnable", false, true)                   \
    X(String, OptionCurrentVirtualGameControllerConfig, "OptionCurrentVirtualGameControllerConfig", "", false) \
    X(Int, DanmuSwitch, "UserProfile_DanmuSwitch", 0, false)                                         \
    X(Int, ConnectGsTipsSwitch, "UserProfile_ConnectGsTipsSwitch", 0, false)                         \
    X(Bool, UserProfileFullScreen, "UserProfile_UserProfileFullScreen", false, false)                \
    X(Int, CustomFirstRunApp, "UserProfile_CustomFirstRunApp", -1, false)                            \
    X(Bool, CustomIsFirestShowBuyGameDialog, "UserProfile_CustomIsFirestShowBuyGameDialog", true, false) \
    X(Bool, Custom_Is_Not_Show_GameMenu_Dialog, "UserProfile_Custom_Is_Not_Show_GameMenu_Dialog", true, false) \
    X(Bool, CustomIsFirestEnterSaveDialog, "UserProfile_CustomIsFirestEnterSaveDialog", true, false) \
    X(Bool, CustomIsFirestEnterMyNinjaDialog, "UserProfile_CustomIsFirestEnterMyNinjaDialog", true, false) \
    X(Bool, CustomIsFirestEnterSelectNinjaDialog, "UserProfile_CustomIsFirestEnterSelectNinjaDialog", true, false) \
    X(Bool, CustomIsSelectedNinaj, "UserProfile_CustomIsSelectedNinaj", false, false)                \
    X(Bool, CustomIsFirestEnterNinjaStoreDialog, "UserProfile_CustomIsFirestEnterNinjaStoreDialog", true, false) \
    X(String, CustomPreVersionName, "UserPreFile_CustomPreVersionName", "", false)                   \
    X(Bool, CustomIsFirestEnterPlayVideoSceneDialog, "UserProfile_CustomIsFirestEnterPlayVideoSceneDialog", true, false) \
    X(Bool, CustomIsFirestEnterSaveMarketDialog, "UserProfile_CustomIsFirestEnterSaveMarketDialog", true, false) \
    X(Bool, ReportHardInfo, "UserProfile_ReportHardInfo", false, false)                              \
    X(Bool, CustomIsFirstEnterVirtualGameControllerCustom, "UserPreFile_CustomIsFirstEnterVirtualGameControllerCustom", true, false) \
    X(Int, CustomHackTestSpeed, "UserPreFile_CustomHackTestSpeed", -1, false)                        \
    X(Int, CustomHackTestFPS, "UserPreFile_CustomHackTestFPS", -1, false)                            \
    X(String, ClientStartTime, "UserPreFile_ClientStartTime", "", false)                             \
    X(Int, ClientStartCount, "UserPreFile_ClientStartCount", 1, false)                               \
    X(Bool, CustomDefaultOpenMic, "UserProfile_CustomDefaultOpenMic", true, true)                    \
    X(Bool, CustomDefaultOpenSpeaker, "UserProfile_CustomDefaultOpenSpeaker", true, true)            \
    X(Int, CustomGameVolume, "UserProfile_CustomGameVolume", 100, false)                             \
    X(Int, CustomVoiceVolume, "UserProfile_CustomVoiceVolume", 100, false)                           \
    X(Int, CustomDefaultReceiveMsgType, "UserProfile_CustomDefaultReceiveMsgType", 0, true)          \
    X(Bool, CustomNewMessageRBLook, "UserProfile_CustomNewMessageRBLook", false, false)              \
    X(Bool, CustomNewMessageTouchLook, "UserProfile_CustomNewMessageTouchLook", false, false)        \
    X(Bool, CustomNewMessageInGameLook, "UserProfile_CustomNewMessageInGameLook", false, false)      \
    X(Bool, CustomAccountStatusStartLook, "UserProfile_CustomAccountStatusStartLook", false, false)  \
    X(Bool, CustomAccountStatusTouchLook, "UserProfile_CustomAccountStatusTouchLook", false, false)  \
    X(String, ChatCommonSentence, "Chat_CommonSentence", "", false)                                  \
    X(String, CustomFriendPagePermission, "UserProfile_CustomFriendPagePermission", "", false)       \
    X(String, CustomFriendMsgPermission, "UserProfile_CustomFriendMsgPermission", "", false)         \
    X(Bool, CustomDevicesSupportHevc, "UserProfile_CustomDevicesSupportHevc", true, false)           \
    X(Bool, CustomRightJoystickTip, "UserProfile_CustomRightJoystickTip", false, false)              \
    X(Bool, CustomUserprofileGaming, "UserProfile_CustomUserprofileGaming", false, false)            \
    X(Bool, CustomUserprofileFighting, "UserProfile_CustomUserprofileFighting", false, false)        \
    X(Int, CustomSaveVideoTime, "UserProfile_CustomSaveVideoTime", 0, false)                         \
    X(Int, CustomHevcVideoError, "Userprofile_CustomHevcVideoError", 0, false)

// Keys that are only read here (others write them, or nothing does yet).
#define ZERVA_PROFILE_READ_ONLY_KEYS(X)                                                              \
    X(String, NetEnvISPID, "UserProfile_NetEnvISPID", "", false)                                     \
    X(String, NetEnvRegionID, "UserProfile_NetEnvRegionID", "", false)                               \
    X(Int, OptionGameVideoFPS, "UserProfile_OptionGameVideoFPS", 30, false)                          \
    X(Bool, AutoScreenOrientation, "UserProfile_AutoScreenOrientation", true, false)                 \
    X(Bool, CustomVideoAdRedPointTips, "UserProfile_CustomVideoAdRedPointTips", false, false)        \
    X(Bool, CustomH265TipsNotTips, "UserProfile_CustomH265TipsNotTips", false, false)

// Keys that are only written here.
#define ZERVA_PROFILE_WRITE_ONLY_KEYS(X)                                                             \
    X(Bool, OptionSoftGamePadSwitch, "UserProfile_OptionSoftGamePadSwitch", false, true)

// Keys whose getter or setter does more than read or write the store. The
// plain half of each is generated; the other half is written by hand.
#define ZERVA_PROFILE_OWN_GETTER_KEYS(X)                                                             \
    X(String, DeviceId, "UserPreFile_DeviceId", "", false)                                           \
    X(String, OptionWebURL, "UserProfile_OptionWebURL", "", true)                                    \
    X(Int, OptionDisplaySize, "UserProfile_OptionDisplaySize", 2, true)                              \
    X(Int, OptionDecoderType, "UserProfile_OptionDecoderType", 0, true)
#define ZERVA_PROFILE_OWN_SETTER_KEYS(X)                                                             \
    X(Int, AccountSelectServer, "UserProfile_AccountSelectServer", -1, true)                         \
    X(Int, CustomHackTestBitrate, "UserPreFile_CustomHackTestBitrate", -1, false)                    \
    X(Int, CustomVRMode, "UserPreFile_CustomVRMode", 0, true)                                        \
    X(Int, CustomVRTypeMode, "UserProfile_CustomVRTypeMode", 0, false)
// Secrets: sealed at rest (ProfileSecret), announced when set.
#define ZERVA_PROFILE_SEALED_KEYS(X)                                                                 \
    X(String, AccountLoginToken, "UserProfile_AccountLoginToken", "", true)                          \
    X(String, OptionDirectGSOPToken, "UserProfile_OptionDirectGSOPToken", "", true)

// Process-wide preference store over the engine's user defaults. Every getter
// reads the store, every setter writes it at once and hands the file's write
// to the worker (writeSoon). Setters of the keys that the interface follows
// announce the change with "UserProfile_EventCuscomName", the key constant as
// user data, after the write is asked. UI thread only.
class UserProfile {
public:
    using Bool = bool;
    using Int = int;
    using String = std::string;

    static const char* const EventCuscomName;

#define ZERVA_PROFILE_CONSTANT(kind, name, key, def, event) static const char* const name;
    ZERVA_PROFILE_PLAIN_KEYS(ZERVA_PROFILE_CONSTANT)
    ZERVA_PROFILE_READ_ONLY_KEYS(ZERVA_PROFILE_CONSTANT)
    ZERVA_PROFILE_WRITE_ONLY_KEYS(ZERVA_PROFILE_CONSTANT)
    ZERVA_PROFILE_OWN_GETTER_KEYS(ZERVA_PROFILE_CONSTANT)
    ZERVA_PROFILE_OWN_SETTER_KEYS(ZERVA_PROFILE_CONSTANT)
    ZERVA_PROFILE_SEALED_KEYS(ZERVA_PROFILE_CONSTANT)
#undef ZERVA_PROFILE_CONSTANT
    static const char* const StartGameTipsSwitchPattern;   // "UserProfile_StartGameTipsSwitch_%d"
    static const char* const LimitStepCountPattern;        // "UserPreFile_LimitStepCount_%d"
    static const char* const CustomGameRoomChatNamePrefix; // "UserProfile_CustomGameRoomChatName"

    // Picture size of the stream: 1 is 480 lines, 2 is 576, 3 is 720.
    enum DisplaySize { DisplaySize480 = 1, DisplaySize576 = 2, DisplaySize720 = 3 };
    enum VideoQuality { VideoQualityDefault = 0 };
    enum SaveVideoTime { SaveVideoTimeDefault = 0 };
    enum DefaultReceiveMsgType { ReceiveMsgType0 = 0, ReceiveMsgType1 = 1, ReceiveMsgType2 = 2 };

    static UserProfile* getInstance();
    // Writes what is still asked (the worker stops before it at the exit).
    static void destroyInstance();
    // The preferences' file is written on the worker: a setter on the UI
    // thread never waits for the disk, and what is set in one moment goes in
    // one write. Every writer of the engine's user defaults asks by this.
    static void writeSoon();

#define ZERVA_PROFILE_GETTER(kind, name, key, def, event) kind get##name();
#define ZERVA_PROFILE_SETTER(kind, name, key, def, event) void set##name(kind value);
    ZERVA_PROFILE_PLAIN_KEYS(ZERVA_PROFILE_GETTER)
    ZERVA_PROFILE_PLAIN_KEYS(ZERVA_PROFILE_SETTER)
    ZERVA_PROFILE_READ_ONLY_KEYS(ZERVA_PROFILE_GETTER)
    ZERVA_PROFILE_WRITE_ONLY_KEYS(ZERVA_PROFILE_SETTER)
    ZERVA_PROFILE_OWN_GETTER_KEYS(ZERVA_PROFILE_GETTER)
    ZERVA_PROFILE_OWN_GETTER_KEYS(ZERVA_PROFILE_SETTER)
    ZERVA_PROFILE_OWN_SETTER_KEYS(ZERVA_PROFILE_GETTER)
    ZERVA_PROFILE_SEALED_KEYS(ZERVA_PROFILE_GETTER)
    ZERVA_PROFILE_SEALED_KEYS(ZERVA_PROFILE_SETTER)
#undef ZERVA_PROFILE_GETTER
#undef ZERVA_PROFILE_SETTER

    // Stores, announces, and for a region above 0 with `report` set tells
    // the web API of the choice; an error answer is shown as a toast.
    void setAccountSelectServer(int regionId, bool report);
    // Stored and written; at 1 and above the running game changes its bitrate,
    // below 1 the game scene goes back to its video quality.
    void setCustomHackTestBitrate(int value);
    // 2 is VR on; the VR renderer and the VR-mode observer (the desktop's
    // quit-VR button, set at launch) follow it.
    void setCustomVRMode(int mode);
    static void setVRModeObserver(std::function<void(int mode)> observer);
    void setCustomVRTypeMode(int mode);

    bool isOptionDirectGSValid();

    // Per signed-in account; without one the getter answers 100 and the
    // setter leaves the store alone.
    int getLimitStepCount();
    void setLimitStepCount(int count);

    bool getStartGameTipsSwitch(int gameId);
    void setStartGameTipsSwitch(int gameId, int value);

    // Indexed keys from 0 up to the first empty text.
    std::vector<std::string> getCustomGameRoomChatName();
    void setCustomGameRoomChatName(const std::vector<std::string>& phrases);

    // The stored choice on the director's view: full screen, or the window
    // of kWindowedWidth x kWindowedHeight.
    void applyFullScreen();
    void toggleFullScreen();
    static constexpr int kWindowedWidth = 1280;
    static constexpr int kWindowedHeight = 720;

    // Any key as text, default ""; the setter writes and announces nothing.
    std::string getStringForKey(const std::string& key);
    void setStringForKey(const std::string& key, std::string value);

private:
    UserProfile();
    ~UserProfile();

    void announce(const char* key);
    void onChanged(const char* key);
    std::string readSealed(const char* key);
    void writeSealed(const char* key, const std::string& value);

    cocos2d::EventListenerCustom* listener_ = nullptr;
};
