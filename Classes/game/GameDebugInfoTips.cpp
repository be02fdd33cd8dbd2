// Placeholder: the debug overlay over a running game.
#include "game/GameDebugInfoTips.h"

#include <new>

GameDebugInfoTips* GameDebugInfoTips::create(GameSceneParam* param) {
    auto* tips = new (std::nothrow) GameDebugInfoTips(param);
    if (tips && tips->init()) {
        tips->autorelease();
        return tips;
    }
    delete tips;
    return nullptr;
}
