// Placeholder: the panel of the players' status.
#include "game/GameUserStatus.h"

#include <new>

GameUserStatus* GameUserStatus::create(GameSceneParam* param) {
    auto* status = new (std::nothrow) GameUserStatus(param);
    if (status && status->init()) {
        status->autorelease();
        return status;
    }
    delete status;
    return nullptr;
}
