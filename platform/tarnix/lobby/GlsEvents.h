#pragma once
// Event codes of I_GlsNotify::notify and the payload each one carries. The
// payload pointer is valid only during the notify call; keep a copy
// (copyGlsPayload) of anything needed later.

#include "tarnix/lobby/GlsRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarnix {

enum GlsEventCode : int {
    GlsEvent_Disconnected = 0,        // std::string: why
    GlsEvent_AllRegionStatus = 1,     // std::vector<GlsRegionStatus>
    GlsEvent_RegionDetail = 2,        // GlsRegionDetail
    GlsEvent_JoinQueue = 3,           // GlsReply: 0, -777 and -888 mean accepted
    GlsEvent_LeaveQueue = 4,          // GlsReply
    GlsEvent_GameServerAssigned = 5,  // GlsConnectGSInfo
    GlsEvent_Push = 6,                // GlsPush
    GlsEvent_Kicked = 7,              // GlsReply
    GlsEvent_QueueState = 8,          // GlsQueueState
    GlsEvent_RoomList = 9,            // GlsRoomList
    GlsEvent_JoinRoom = 10,           // GlsJoinRoomResult
    GlsEvent_RoomNameChanged = 11,    // GlsReply
    GlsEvent_RoomPasswdChanged = 12,  // GlsReply
    GlsEvent_RoomInfo = 13,           // GlsRoomInfo
    GlsEvent_RoomChat = 14,           // GlsRoomChat
    GlsEvent_ObservableGames = 15,    // GlsObservableGameList
    GlsEvent_ObserveGame = 16,        // GlsObserveGameResult
    GlsEvent_RunningGames = 17,       // GlsRunningGames
    GlsEvent_Reserved18 = 18,         // GlsReply (the program ignores 18 to 20)
    GlsEvent_Reserved19 = 19,         // GlsReply
    GlsEvent_Reserved20 = 20,         // GlsReply
    GlsEvent_ArenaHallStatus = 21,    // GlsArenaHallStatus
    GlsEvent_BattleCountdown = 22,    // GlsIntPair
    GlsEvent_BattleCountdownValue = 23,  // int
    GlsEvent_Flag = 24,               // bool
    GlsEvent_ThreeValues = 25,        // GlsIntTriple
    GlsEvent_AbandonGames = 26,       // GlsIntPair: games abandoned, watches abandoned
    GlsEvent_AccountStatusText = 27,  // std::string
    GlsEvent_Value = 28,              // int
    GlsEvent_BattleGroup = 29,        // int
    GlsEvent_TwoTexts = 30,           // GlsTextPair
    GlsEvent_AccountStatus = 31,      // GlsAccountStatusList
    GlsEvent_ScoreReport = 32,        // GlsScoreReportResult
};

template <class T>
struct GlsPayloadTag {
    using type = T;
};

// Calls f(GlsPayloadTag<T>{}) with the payload type of `code`; false for a
// code that has none (and then f is not called).
template <class F>
bool withGlsPayloadType(int code, F&& f) {
    switch (code) {
        case 0: case 27: f(GlsPayloadTag<std::string>{}); return true;
        case 1: f(GlsPayloadTag<std::vector<GlsRegionStatus>>{}); return true;
        case 2: f(GlsPayloadTag<GlsRegionDetail>{}); return true;
        case 3: case 4: case 7: case 11: case 12: case 18: case 19: case 20:
            f(GlsPayloadTag<GlsReply>{}); return true;
        case 5: f(GlsPayloadTag<GlsConnectGSInfo>{}); return true;
        case 6: f(GlsPayloadTag<GlsPush>{}); return true;
        case 8: f(GlsPayloadTag<GlsQueueState>{}); return true;
        case 9: f(GlsPayloadTag<GlsRoomList>{}); return true;
        case 10: f(GlsPayloadTag<GlsJoinRoomResult>{}); return true;
        case 13: f(GlsPayloadTag<GlsRoomInfo>{}); return true;
        case 14: f(GlsPayloadTag<GlsRoomChat>{}); return true;
        case 15: f(GlsPayloadTag<GlsObservableGameList>{}); return true;
        case 16: f(GlsPayloadTag<GlsObserveGameResult>{}); return true;
        case 17: f(GlsPayloadTag<GlsRunningGames>{}); return true;
        case 21: f(GlsPayloadTag<GlsArenaHallStatus>{}); return true;
        case 22: case 26: f(GlsPayloadTag<GlsIntPair>{}); return true;
        case 23: case 28: case 29: f(GlsPayloadTag<int>{}); return true;
        case 24: f(GlsPayloadTag<bool>{}); return true;
        case 25: f(GlsPayloadTag<GlsIntTriple>{}); return true;
        case 30: f(GlsPayloadTag<GlsTextPair>{}); return true;
        case 31: f(GlsPayloadTag<GlsAccountStatusList>{}); return true;
        case 32: f(GlsPayloadTag<GlsScoreReportResult>{}); return true;
        default: return false;
    }
}

// A heap copy of the payload of `code` (deep, with the record's own copy),
// typed by the table above; null for a null `data` or a code without payload.
// Lets a notify handler hand the event to another thread safely.
std::shared_ptr<void> copyGlsPayload(int code, const void* data);

}  // namespace Tarnix
