#pragma once

#include <optional>

namespace cocos2d {
class EventCustom;
}

// The number of users queued in a region, as the lobby's answer to the
// question about every region's status tells it: the count shown to users
// who are neither VIP nor SVIP. Nothing when the "GLS_EventCuscomName"
// event carries another answer; 0 for a region the answer does not list.
std::optional<int> queuedInRegion(cocos2d::EventCustom* event, int regionId);
