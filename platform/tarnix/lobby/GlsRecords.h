#pragma once
// Records that the lobby connection delivers with its events and that the
// program copies and keeps. Plain value types: copies are deep, defaults are
// the ones written in each field list. Field order follows what the program
// reads; names that carry no meaning for the program are ours.

#include "tarnix/lobby/RecordFields.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Tarnix {

// 32-bit values passed through as callers give them. 5 is an arena battle,
// 3 and 4 room games, 1 and 2 ordinary games.
enum Game_Mode : std::int32_t {};
enum Game_Payment : std::int32_t {};
enum Input_Device : std::int32_t {};
// 0 the game-server connection started, 1 the user gave the server up,
// 2 the connection failed.
enum ConnectGSResult : std::int32_t {
    ConnectGS_Started = 0,
    ConnectGS_GaveUp = 1,
    ConnectGS_Failed = 2,
};

// ---- Small replies and pushes --------------------------------------------

struct GlsReply {
#define TARNIX_FIELDS(X) X(int, code, -1) X(std::string, message, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Server push; `content` is JSON text for the types the program decodes.
struct GlsPush {
#define TARNIX_FIELDS(X) X(int, type, -1) X(std::string, content, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsIntPair {
#define TARNIX_FIELDS(X) X(int, first, -1) X(int, second, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsIntTriple {
#define TARNIX_FIELDS(X) X(int, first, -1) X(int, second, -1) X(int, third, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsTextPair {
#define TARNIX_FIELDS(X) X(std::string, first, {}) X(std::string, second, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// ---- Regions --------------------------------------------------------------

// Counters 3 to 5 are user counts: 3 shown to users without membership,
// 5 shown to SVIP members, 4 added to 5 for VIP members.
struct GlsRegionStatus {
#define TARNIX_FIELDS(X)                                                               \
    X(int, regionId, -1) X(std::string, name, {}) X(int, counter1, 0) X(int, counter2, 0) \
    X(int, counter3, 0) X(int, counter4, 0) X(int, counter5, 0) X(int, counter6, 0)       \
    X(int, counter7, 0) X(int, counter8, 0) X(int, counter9, 0) X(int, counter10, 0)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// One member of a region's queue. `state` 3 or 4 means the member is in a room.
struct GlsQueueMember {
#define TARNIX_FIELDS(X)                                                              \
    X(int, position, -1) X(int, accountId, -1) X(std::string, nickname, {})             \
    X(std::string, avatar, {}) X(std::string, decoration1, {}) X(std::string, decoration2, {}) \
    X(int, vipFlag, 0) X(int, svipFlag, 0) X(std::string, caption, {})                  \
    X(std::string, picture, {}) X(int, state, 0) X(int, faithLevel, 0)                  \
    X(std::string, faithKey, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsRegionDetail {
#define TARNIX_FIELDS(X)                                                           \
    X(int, result, -1) X(std::string, message, {}) X(GlsRegionStatus, status, {})   \
    X(std::vector<GlsQueueMember>, members, {}) X(std::vector<std::string>, texts, {}) \
    X(std::vector<GlsQueueMember>, otherMembers, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// ---- Queues ---------------------------------------------------------------

// `position` is zero-based in the whole queue; the program subtracts the
// member counts above the user's own level for what it shows.
struct GlsQueueEntry {
#define TARNIX_FIELDS(X)                                                         \
    X(int, regionId, -1) X(std::string, name, {}) X(int, position, -1)             \
    X(int, total, 0) X(int, svipValue, 0) X(int, vipValue, 0) X(int, extra1, 0)    \
    X(int, extra2, 0) X(int, extra3, 0) X(std::string, extraText1, {})             \
    X(std::string, extraText2, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsMatchEntry {
#define TARNIX_FIELDS(X)                                                               \
    X(int, arenaServerId, -1) X(std::string, name, {}) X(int, value1, -1) X(int, value2, -1) \
    X(int, value3, -1) X(std::string, text, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// The join the lobby holds for the account: the queue-join arguments echoed
// back, plus the game's names.
struct GlsQueueJoinInfo {
#define TARNIX_FIELDS(X)                                                                 \
    X(std::vector<int>, regionIds, {}) X(int, gameId, -1) X(std::string, gameName, {})     \
    X(std::string, shortGameName, {}) X(Game_Mode, gameMode, Game_Mode(2))                 \
    X(Game_Payment, gamePayment, Game_Payment(0)) X(int, saveId, -1) X(int, serialId, -1)  \
    X(bool, extraFlag, false) X(int, singlePackId, -1) X(Input_Device, inputDevice, Input_Device(0)) \
    X(std::string, text1, {}) X(std::string, text2, {}) X(int, fightGameId, -1)           \
    X(std::string, text3, {}) X(int, number, -1) X(int, modId, -1) X(int, extra, 0)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};
using GlsQueueRequest = GlsQueueJoinInfo;

// Queue state (event 8) and the queue block of the running games. Readers
// take the first entry of `queues`, or of `otherQueues` when `queues` is empty.
struct GlsQueueState {
#define TARNIX_FIELDS(X)                                                         \
    X(std::vector<GlsQueueEntry>, queues, {}) X(std::vector<GlsMatchEntry>, matches, {}) \
    X(GlsQueueJoinInfo, request, {}) X(std::vector<GlsQueueEntry>, otherQueues, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};
using GlsQueueStatus = GlsQueueState;

// ---- Games, players, watching ----------------------------------------------

struct GlsGameBrief {
#define TARNIX_FIELDS(X)                                                                \
    X(int, gameId, -1) X(std::string, name, {}) X(std::string, description, {})           \
    X(std::string, picture, {}) X(std::string, picture2, {}) X(int, level, -1)            \
    X(int, vipLevel, -1) X(int, svipLevel, -1) X(int, maxPlayer, -1) X(int, category, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsPlayerEntry {
#define TARNIX_FIELDS(X)                                                                \
    X(int, position, -1) X(int, accountId, -1) X(std::string, nickname, {})               \
    X(int, level, -1) X(int, vipLevel, -1) X(int, svipLevel, -1) X(std::string, avatar, {}) \
    X(int, value, -1) X(std::string, text, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsObservableGameList {
    struct ObservableGame {
#define TARNIX_FIELDS(X)                                                                  \
    X(int, id, -1) X(GlsGameBrief, game, {}) X(int, regionId, -1) X(std::string, regionName, {}) \
    X(std::vector<GlsPlayerEntry>, players, {}) X(std::vector<GlsPlayerEntry>, otherPlayers, {}) \
    X(int, playSeconds, -1) X(int, gameMode, 1) X(int, inputDevice, 0) X(int, maxObservers, -1) \
    X(int, value2, -1) X(bool, flag, false) X(int, value3, -1) X(std::string, text, {})
        TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
    };
#define TARNIX_FIELDS(X) \
    X(int, result, -1) X(std::string, message, {}) X(std::vector<ObservableGame>, games, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsObserveGameResult {
    struct ObserveGsInfo {
#define TARNIX_FIELDS(X) \
    X(int, id, -1) X(std::string, gsAddress, {}) X(int, tcpPort, -1) X(int, udpPort, -1)
        TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
    };
#define TARNIX_FIELDS(X) X(int, result, -1) X(std::string, message, {}) X(ObserveGsInfo, gsInfo, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// The game server the lobby assigned (event 5). A `roomId` of at least 1 (or a
// non-empty address) means a server is assigned. The lobby* values are passed
// on to the game-server start unchanged.
struct GlsConnectGSInfo {
#define TARNIX_FIELDS(X)                                                                     \
    X(int, regionId, -1) X(int, lobbyValue, -1) X(std::string, lobbyText, {}) X(int, roomId, -1) \
    X(std::string, gsAddress, {}) X(int, tcpPort, -1) X(int, udpPort, -1) X(bool, flagA, false) \
    X(int, svipConfirmSeconds, -1) X(int, vipConfirmSeconds, -1) X(int, confirmSeconds, -1)    \
    X(int, gameId, -1) X(int, battleRematchValue, -1) X(int, battleValue, -1)                  \
    X(Game_Mode, gameMode, Game_Mode(1)) X(int, playKind, 0) X(int, lobbyValue6, 0)            \
    X(int, saveId, -1) X(int, lobbyValue2, -1) X(bool, flagB, false)                           \
    X(std::string, roomPassword, {}) X(std::string, roomName, {}) X(int, lobbyValue5, -1)      \
    X(std::string, lobbyText2, {}) X(int, chargepointId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Everything the account has running at the lobby (event 17). Every reader
// first requires `result` 0.
struct GlsRunningGames {
#define TARNIX_FIELDS(X)                                                                   \
    X(int, result, -1) X(std::string, message, {}) X(int, resultValue, -1)                   \
    X(GlsConnectGSInfo, playing, {}) X(GlsObservableGameList::ObservableGame, watching, {})  \
    X(GlsObserveGameResult::ObserveGsInfo, watchServer, {}) X(GlsQueueStatus, queue, {})     \
    X(int, starting, -1) X(int, stopping, -1) X(bool, moved, false) X(bool, resumable, false) \
    X(int, moveResult, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// ---- Rooms ------------------------------------------------------------------

struct GlsRoomRecord {
#define TARNIX_FIELDS(X)                                                                 \
    X(int, roomId, -1) X(GlsGameBrief, game, {}) X(int, regionId, -1)                      \
    X(std::string, regionName, {}) X(std::vector<GlsPlayerEntry>, players, {})             \
    X(std::string, roomName, {}) X(bool, hasPassword, false) X(int, playSeconds, -1)       \
    X(int, roomStatus, -1) X(bool, flag, false)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsRoomList {
#define TARNIX_FIELDS(X) \
    X(int, result, -1) X(std::string, message, {}) X(std::vector<GlsRoomRecord>, rooms, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};
using GlsRoomListResult = GlsRoomList;

// How to reach a joined room's game server; a room start needs `joinId` >= 1.
struct GlsJoinRoomRecord {
#define TARNIX_FIELDS(X)                                                                   \
    X(int, roomId, -1) X(int, position, -1) X(int, joinId, -1) X(std::string, gsAddress, {}) \
    X(int, tcpPort, -1) X(int, udpPort, -1) X(int, value, -1) X(std::string, lobbyText, {})  \
    X(int, gameId, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsJoinRoomResult {
#define TARNIX_FIELDS(X) X(int, result, -1) X(std::string, message, {}) X(GlsJoinRoomRecord, room, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsRoomInfo {
#define TARNIX_FIELDS(X)                                                                 \
    X(int, result, -1) X(std::string, message, {}) X(int, roomId, -1)                      \
    X(std::string, password, {}) X(GlsRoomRecord, room, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Room chat message (event 14).
struct GlsRoomChat {
#define TARNIX_FIELDS(X) \
    X(int, roomId, -1) X(int, accountId, -1) X(int, flag, 0) X(std::string, text, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// ---- Arena, account status, score report ----------------------------------

struct GlsArenaHallEntry {
#define TARNIX_FIELDS(X) X(int, regionId, -1) X(int, value2, -1) X(int, value3, -1) X(int, status, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsArenaHallStatus {
#define TARNIX_FIELDS(X)                                                            \
    X(int, gameId, -1) X(int, roomType, -1) X(int, playerCount, 0)                    \
    X(std::vector<GlsArenaHallEntry>, entries, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// One game the account plays or watches; `name` is what a friend list shows.
// A room game carries its room; a game others may watch carries the record
// a spectator needs (its players, its watchers and their limit).
struct GlsAccountGame {
#define TARNIX_FIELDS(X)                                                                \
    X(int, id, -1) X(std::string, text, {}) X(std::string, name, {}) X(int, gameMode, -1) \
    X(int, roomId, -1) X(GlsObservableGameList::ObservableGame, observable, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsAccountStatus {
#define TARNIX_FIELDS(X)                                                             \
    X(int, accountId, -1) X(GlsAccountGame, playing, {}) X(GlsAccountGame, watching, {}) \
    X(GlsAccountGame, queueing, {}) X(int, value, 0) X(int, online, 0)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

struct GlsAccountStatusList {
#define TARNIX_FIELDS(X) \
    X(int, result, -1) X(std::string, message, {}) X(std::vector<GlsAccountStatus>, statuses, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Stream settings the lobby advises for one codec.
struct GlsCodecAdvice {
#define TARNIX_FIELDS(X)                                                               \
    X(int, enabled, -1) X(int, width, -1) X(int, height, -1) X(int, frameRate, -1)       \
    X(int, bitrate, -1) X(int, value6, -1) X(int, value7, -1)
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Answer to the speed and CPU score report (event 32): 0 means the advice applies.
struct GlsScoreReportResult {
#define TARNIX_FIELDS(X) \
    X(int, result, -1) X(std::string, message, {}) X(GlsCodecAdvice, h264, {}) X(GlsCodecAdvice, h265, {})
    TARNIX_RECORD(TARNIX_FIELDS)
#undef TARNIX_FIELDS
};

// Stream output: the fields in their order, as name=value.
std::ostream& operator<<(std::ostream& out, const GlsConnectGSInfo& record);
std::ostream& operator<<(std::ostream& out, const GlsObserveGameResult& record);
std::ostream& operator<<(std::ostream& out, const GlsObserveGameResult::ObserveGsInfo& record);

}  // namespace Tarnix
