// Placeholder: the trial tip over a game played on trial time.
#include "game/GameTrialTip.h"

#include <new>

GameTrialTip* GameTrialTip::create(GameSceneParam* param) {
    auto* tip = new (std::nothrow) GameTrialTip(param);
    if (tip && tip->init()) {
        tip->autorelease();
        return tip;
    }
    delete tip;
    return nullptr;
}
