// The arena videos the video pages open, which the arena fills at launch.
// While it is empty the row or cell that leads there does nothing.
#pragma once

#include <functional>

#include "core/HookMaker.h"

namespace cocos2d {
class ZervaVirtualScene;
}

struct VideoHooks {
    // A player's arena videos (-1: the user's own); fromShortVideos when the
    // user's short videos open them in their own place.
    std::function<cocos2d::ZervaVirtualScene*(int accountId, bool fromShortVideos)> makeMyArenaVideoScene;
};

VideoHooks& videoHooks();
