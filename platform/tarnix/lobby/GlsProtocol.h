#pragma once
// Our lobby protocol over the framed transport. Every payload is a JSON
// object built from a record's field list.
//
//   client -> server  Hello    {"description": GlsHello}
//   server -> client  Welcome  {"result": int, "message": text}   0 = signed in
//   client -> server  Request  {"op": "JoinQueue", "seq": n, "args": {...}}
//   server -> client  Event    {"code": int, "data": payload of that code}
//   client -> server  Ping     {"seq": n}
//   server -> client  Pong     {"seq": n}   the ping's number, at once
//
// Requests get no direct answer: their replies are events (GlsEvents.h).
// The server may send events at any time after Welcome. A client pings a
// lobby that has been quiet, and after a request: a server that stopped
// reading (a frozen process, whose kernel still keeps the connection up)
// answers no ping, and the client gives the connection up.

#include "tarnix/lobby/GlsRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnix {
namespace gls {

enum FrameType : std::uint16_t {
    Frame_Hello = 0x0101,
    Frame_Welcome = 0x0102,
    Frame_Request = 0x0103,
    Frame_Event = 0x0104,
    Frame_Ping = 0x0105,
    Frame_Pong = 0x0106,
};

// What the client tells the lobby when it signs in (the connection
// description without the addresses).
struct Hello {
#define TARNIX_FIELDS(X)                                                                    \
    X(int, accountId, 0) X(std::string, nickname, {}) X(std::string, deviceId, {})            \
    X(std::string, deviceId2, {}) X(std::string, loginToken, {}) X(int, versionCode, 0)       \
    X(int, channelKind, 0) X(std::string, lobbyHost, {}) X(int, lobbyPort, 0)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct Ping {
#define TARNIX_FIELDS(X) X(int, seq, 0)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct Welcome {
#define TARNIX_FIELDS(X) X(int, result, -1) X(std::string, message, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// ---- Request arguments, one record per request, in call order -------------

struct JoinQueueArgs {
#define TARNIX_FIELDS(X)                                                                   \
    X(std::vector<int>, serverIds, {}) X(int, gameId, -1) X(int, singlePackId, 0)            \
    X(Game_Mode, gameMode, Game_Mode(2)) X(Game_Payment, gamePayment, Game_Payment(0))       \
    X(Input_Device, inputDevice, Input_Device(0)) X(int, saveId, -1) X(int, serialId, -1)   \
    X(bool, extraFlag, false) X(std::string, text1, {}) X(std::string, text2, {})            \
    X(int, fightGameId, -1) X(std::string, text3, {}) X(int, number, -1) X(int, modId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct LeaveQueueArgs {
#define TARNIX_FIELDS(X) X(std::vector<int>, regionIds, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct TellResultArgs {
#define TARNIX_FIELDS(X) \
    X(int, regionId, -1) X(int, roomId, -1) X(ConnectGSResult, result, ConnectGS_Started) X(int, code, 0)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct NoArgs {
#define TARNIX_FIELDS(X)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct AbandonGamesArgs {
#define TARNIX_FIELDS(X) X(bool, abandonGames, false) X(bool, abandonWatches, false)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct QueryAccountStatusArgs {
#define TARNIX_FIELDS(X) X(std::vector<int>, accountIds, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct RoomIdArgs {
#define TARNIX_FIELDS(X) X(int, roomId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct RequestRoomListArgs {
#define TARNIX_FIELDS(X) X(int, regionId, -1) X(int, gameId, -1) X(bool, flag, false)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct JoinRoomArgs {
#define TARNIX_FIELDS(X) X(int, roomId, -1) X(int, position, -1) X(std::string, password, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct ChangeRoomNameArgs {
#define TARNIX_FIELDS(X) X(int, roomId, -1) X(std::string, name, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct ChangeRoomPasswdArgs {
#define TARNIX_FIELDS(X) X(int, roomId, -1) X(std::string, password, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct ChatArgs {
#define TARNIX_FIELDS(X) X(int, roomId, -1) X(bool, flag, false) X(std::string, text, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct QueryObservableGameListArgs {
#define TARNIX_FIELDS(X) X(int, regionId, -1) X(int, gameId, -1) X(int, value, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct RequestObserveGameArgs {
#define TARNIX_FIELDS(X) X(int, watchId, -1) X(int, gameId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct ArenaHallArgs {
#define TARNIX_FIELDS(X) X(int, gameId, -1) X(int, roomType, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct ReportSpeedAndCPUScoreArgs {
#define TARNIX_FIELDS(X)                                                                 \
    X(int, ping, -1) X(int, kbps, -1) X(int, cpuScore, -1) X(int, screenWidth, -1)         \
    X(int, screenHeight, -1) X(int, gameId, -1) X(int, roomId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct RegionIdArgs {
#define TARNIX_FIELDS(X) X(int, regionId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Operation names as they travel in "op".
namespace op {
constexpr const char* JoinQueue = "JoinQueue";
constexpr const char* LeaveQueue = "LeaveQueue";
constexpr const char* TellResult = "TellResult";
constexpr const char* RequestRunningGame = "RequestRunningGame";
constexpr const char* NotifyRunningGame = "NotifyRunningGame";
constexpr const char* AbandonGames = "AbandonGames";
constexpr const char* QueryAccountStatus = "QueryAccountStatus";
constexpr const char* QueryRoomInfo = "QueryRoomInfo";
constexpr const char* RequestRoomList = "RequestRoomList";
constexpr const char* JoinRoom = "JoinRoom";
constexpr const char* ChangeRoomName = "ChangeRoomName";
constexpr const char* ChangeRoomPasswd = "ChangeRoomPasswd";
constexpr const char* Chat = "Chat";
constexpr const char* QueryObservableGameList = "QueryObservableGameList";
constexpr const char* RequestObserveGame = "RequestObserveGame";
constexpr const char* EnterArenaHall = "EnterArenaHall";
constexpr const char* QuitArenaHall = "QuitArenaHall";
constexpr const char* ReportSpeedAndCPUScore = "ReportSpeedAndCPUScore";
constexpr const char* RequestAllRegionStatus = "RequestAllRegionStatus";
constexpr const char* RequestRegionDetail = "RequestRegionDetail";
}  // namespace op

}  // namespace gls
}  // namespace Tarnix
