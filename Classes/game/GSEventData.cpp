/*
 * Wraps one notification of the streaming layer as a reference-counted object that can travel
 * through an event. The notification's code alone decides which type the raw pointer is read as,
 * and the value is copied into a std::any, so the event doesn't depend on the sender's memory.
 * Readers get it back through as(), which ends in logWrongType when the types differ.
 */
#include "game/GSEventData.h"

#include "core/CreateNode.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <glog/logging.h>

#include <new>
#include <vector>

namespace {

// The cast is unchecked: the pointer has to point at a real T, which makes the table in
// copyPayload the one place that ties codes to types.
template <class T>
std::any copyOf(const void* data) {
    return std::any(*static_cast<const T*>(data));
}

} // namespace

GSEventData* GSEventData::create(int code, std::any payload) {
    return createNode<GSEventData>(code, std::move(payload));
}

bool GSEventData::isForwarded(int code) {
    // Leaves out 9, 24, 25, negative codes and everything above 28.
    return (code >= 0 && code <= 8) || (code >= 10 && code <= 23) || (code >= 26 && code <= 28);
}

std::any GSEventData::copyPayload(int code, const void* data) {
    if (!data) return {};
    using namespace Tarnix;
    switch (code) {
    case GsNotify_Kicked: return copyOf<GsKickInfo>(data);
    case GsNotify_StartStep: return copyOf<int>(data);
    case GsNotify_InsertCoin: return copyOf<GsIntsRecord<6>>(data);
    case GsNotify_Players: return copyOf<GsPlayerLists>(data);
    case GsNotify_Statistics: return copyOf<GsStreamStatistics>(data);
    case GsNotify_Rumble: return copyOf<GsIntsRecord<3>>(data);
    case 10:
    case 11:
    case 12:
    case 13: return copyOf<GsTextRecord>(data);
    case GsNotify_Byte: return copyOf<std::uint8_t>(data);
    case GsNotify_FourInts: return copyOf<GsIntsRecord<4>>(data);
    case GsNotify_KickResult: return copyOf<GsIntsRecord<2>>(data);
    case GsNotify_PositionResult: return copyOf<GsPositionResult>(data);
    case GsNotify_RoomMember: return copyOf<GsRoomMember>(data);
    case 19:
    case 20: return copyOf<GsMemberRecord>(data);
    case GsNotify_ItemResult: return copyOf<GsItemResult>(data);
    case GsNotify_VideoSaved: return copyOf<GsVideoSaved>(data);
    case GsNotify_IntList: return copyOf<GsIntList>(data);
    case GsNotify_NetworkDelay: return copyOf<int>(data);
    case GsNotify_TwoTexts: return copyOf<GsTwoTexts>(data);
    case GsNotify_Records27: return copyOf<std::vector<GsRecord27>>(data);
    case GsNotify_Resolution: return copyOf<GsIntsRecord<4>>(data);
    case GsNotify_DecodeType: return copyOf<int>(data);
    default: return {};
    }
}

void GSEventData::logWrongType(const char* wanted) const {
    // An empty std::any reports the type void, so "nothing" is logged in its place.
    LOG(WARNING) << "GSEventData " << code << " carries " << (payload_.has_value() ? payload_.type().name() : "nothing")
                 << ", not " << wanted;
}
