#pragma once
// Payloads of I_GsNotify::notify, by code. A payload is valid only during the
// call; receivers copy what they keep.

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnix {

enum GsNotifyCode {
    GsNotify_Kicked = 0,          // GsKickInfo
    GsNotify_Connecting = 1,      // null
    GsNotify_Connected = 2,       // null
    GsNotify_Running = 3,         // null
    GsNotify_StartStep = 4,       // int
    GsNotify_InsertCoin = 5,      // GsIntsRecord<6>
    GsNotify_Players = 6,         // GsPlayerLists
    GsNotify_Statistics = 7,      // GsStreamStatistics
    GsNotify_Rumble = 8,          // GsIntsRecord<3>: slot, left, right
    GsNotify_Text10 = 10,         // GsTextRecord (also 11, 12, 13)
    GsNotify_Toast = 13,
    GsNotify_Byte = 14,           // std::uint8_t
    GsNotify_FourInts = 15,       // GsIntsRecord<4>
    GsNotify_KickResult = 16,     // GsIntsRecord<2>
    GsNotify_PositionResult = 17, // GsPositionResult
    GsNotify_RoomMember = 18,     // GsRoomMember
    GsNotify_Member19 = 19,       // GsMemberRecord (also 20)
    GsNotify_ItemResult = 21,     // GsItemResult
    GsNotify_VideoSaved = 22,     // GsVideoSaved
    GsNotify_IntList = 23,        // GsIntList
    GsNotify_NetworkDelay = 25,   // int, round trip in milliseconds
    GsNotify_TwoTexts = 26,       // GsTwoTexts
    GsNotify_Records27 = 27,      // std::vector<GsRecord27>
    GsNotify_Resolution = 28,     // GsIntsRecord<4>: two ints, width, height
    GsNotify_DecodeType = 29,     // int: 1 H.264, 2 H.265
};

// Kick reasons the connection itself reports in GsKickInfo::reason.
enum GsKickReason {
    GsKick_RemoteSilent = -3,     // the server stopped sending
    GsKick_Disconnected = -2,     // the socket went away
    GsKick_ProtocolError = -1,
};

struct GsKickInfo {
    int reason = 0;
    int value = 0;
    std::string text;
};

template <int N>
struct GsIntsRecord {
    int values[N] = {};
};

struct GsTextRecord {
    std::string text;
};

struct GsPlayerRecord {
    int ids[3] = {};
    std::string name;
    int values[6] = {};
};

struct GsPlayerLists {
    std::vector<GsPlayerRecord> players;
    std::vector<GsPlayerRecord> spectators;
};

struct GsPositionResult {
    int values[5] = {};
    std::string text;
};

struct GsMemberRecord {
    int id = 0;
    std::string name;
    int values[6] = {};
};

struct GsRoomMember {
    int head[3] = {};
    std::string name;
    int values[6] = {};
    int change[2] = {};
    std::string otherName;
    int otherValues[6] = {};
};

struct GsItemResult {
    int values[3] = {};
    std::string text;
    int last = 0;
};

struct GsVideoSaved {
    int result = 0;
    std::string name;
    int length = 0;
    std::string url;
    int last = 0;
};

struct GsIntList {
    int values[3] = {};
    std::vector<int> list;
};

struct GsTwoTexts {
    std::string first;
    std::string second;
};

struct GsRecord27 {
    int id = 0;
    std::string text;
    int values[7] = {};
    std::uint8_t numbers[24] = {};
};

// Notification 7, once a second while the stream runs. Byte offsets are part
// of the record (the in-game debug overlay reads 16, 20, 32, 36 and 44).
struct GsStreamStatistics {
    std::uint32_t version = 1;             //  0
    std::uint32_t intervalMs = 0;          //  4 length of the measured interval
    std::uint32_t videoWidth = 0;          //  8
    std::uint32_t videoHeight = 0;         // 12
    std::uint32_t bytesSentPerSecond = 0;  // 16
    std::uint32_t bytesReceivedPerSecond = 0;  // 20
    std::uint32_t videoUnitsReceived = 0;  // 24 in the interval
    std::uint32_t audioBlocksPlayed = 0;   // 28 in the interval
    std::uint32_t roundTripMs = 0;         // 32 last ping
    std::uint32_t framesShown = 0;         // 36 in the interval
    std::uint32_t framesDecoded = 0;       // 40 in the interval
    std::uint32_t framesDropped = 0;       // 44 in the interval
    std::uint32_t keyFrameRequests = 0;    // 48 since the start
    std::uint32_t framesShownTotal = 0;    // 52
    std::uint32_t framesDroppedTotal = 0;  // 56
    std::uint32_t reserved[5] = {};        // 60..79
};
static_assert(sizeof(GsStreamStatistics) == 80, "the statistics record is 80 bytes");

}  // namespace Tarnix
