#pragma once

#include <string>
#include <vector>

// The events between the interface and a running game, and the payloads of
// the commands that carry one. A command is a ZervaEventData on
// kCommandEvent whose key names it; a payload goes by address
// (ZervaEventData::createWithPayload) and is valid while the event is
// dispatched.
namespace GameEvents {

// Interface to the game: the commands below.
constexpr const char* kCommandEvent = "GAMELAYER_EVENTCUSCOMNAME";
// Game to interface: the game server's notifications, a GSEventData each.
constexpr const char* kNotifyEvent = "GAMELAYER_NOTIFYCUSCOMNAME";
// Commands of the game scene.
constexpr const char* kSceneEvent = "GAMESCENE_EVENTCUSCOMNAME";
// User data: a bool, true lets mouse buttons and the wheel through.
constexpr const char* kMouseListenerEnable = "GAME_MOUSE_LISTENER_ENABLE";
// User data: a GameStartFailure.
constexpr const char* kStartFailure = "GAME_STANDARD_START_FAILURE";
// User data: an int, the stream's decode type (2 is H.265).
constexpr const char* kDecodeTypeChange = "game_decode_type_change_linister";
// User data: a std::string of the automatic bitrate's counters.
constexpr const char* kAutoBitrateDebugInfo = "GAME_AUTO_BITRATE_DEBUG_INFO";

// Command keys, with the payload each carries (none: the event's value is
// the command's number).
constexpr const char* kSwapPos = "GAME_STANDARD_SWAP_POS";                    // int seat
constexpr const char* kKickOne = "GAME_STANDARD_KICK_ONE";                    // int account id
constexpr const char* kObserveToPlayer = "GAME_STANDARD_OBVERSE_TO_PLAYER";   // int seat
constexpr const char* kInsertCoin = "GAME_STANDARD_INSERT_COIN";              // GameCoinRequest
constexpr const char* kExitGame = "GAME_STANDARD_EXIT_GAME";                  // value 0 or 1
constexpr const char* kSendNullOperator = "GAME_STANDARD_SEND_NULL_OPERATOR"; // none
constexpr const char* kRestart = "GAME_STANDARD_RESTART";                     // none
constexpr const char* kChangeBitrate = "GAME_STANDARD_CHANGE_BITRATE";        // int kbit/s
constexpr const char* kChangeSize = "GAME_STANDARD_CHANGE_SIZE";              // int UserProfile::DisplaySize
constexpr const char* kSaveShortVideo = "GAME_STANDARD_SAVE_SHORT_VIDEO";     // int seconds
constexpr const char* kQueryBusiness = "GAME_STANDARD_QUERY_GAMEBUSINESS_STATUS"; // none
constexpr const char* kUseBusiness = "GAME_STANDARD_USE_GAMEBUSINESS";        // GameBusinessUse
constexpr const char* kModifyFps = "GAME_STANDARD_MODIFY_FPS";                // int frames per second
constexpr const char* kChar = "GAME_STANDARD_CHAR";                           // std::string
constexpr const char* kMouseRelative = "GAME_STANDARD_MOUSE_RELATIVE_POS";    // GameMouseVector
constexpr const char* kMouseAbsolute = "GAME_STANDARD_MOUSE_ABSOLUTE_POS";    // GameMouseVector
constexpr const char* kGameAudio = "GAME_SCENE_GAME_AUDIO";                   // bool: on
constexpr const char* kVolumeChange = "GAME_PLAYER_VOLUME_CHANGE";            // GameVolumeLevels
constexpr const char* kPlayerStatusInfo = "GAME_PLAYER_STATUS_INFO";          // GamePlayerStatusQuery
constexpr const char* kClearKeyCode = "GAME_STAANDARD_CLEAR_KEY_CODE";        // none
constexpr const char* kSendKeyCode = "GAME_STANDARD_SEND_KEY_CODE";           // std::vector<int> engine key codes

// Scene commands the game layer sends.
constexpr const char* kSceneChangeBitrate = "GAME_STANDARD_CHANGE_BITRATE";      // GameBitrateChange
constexpr const char* kSceneCodec = "GAMESCENE_STARNARD_CHANGE_BITRATE";         // value 1 for H.265

} // namespace GameEvents

// "GAME_STANDARD_INSERT_COIN": the seat, and how many coins (below 1: the
// server's default). Senders that know only the seat send a count of 0.
struct GameCoinRequest {
    int seat = 0;
    int count = 0;
};

// "GAME_STANDARD_USE_GAMEBUSINESS".
struct GameBusinessUse {
    int itemId = 0;
    int seat = 0;
};

// "GAME_PLAYER_VOLUME_CHANGE".
struct GameVolumeLevels {
    int microphone = 0;
    int speaker = 0;
};

// "GAME_PLAYER_STATUS_INFO".
struct GamePlayerStatusQuery {
    bool allPlayers = false;
    std::vector<int> accountIds;
};

// The cursor commands: a position and the cursor's extra value.
struct GameMouseVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// "GAME_STANDARD_START_FAILURE": the connection's result.
struct GameStartFailure {
    int code = 0;
    std::string text;
};
