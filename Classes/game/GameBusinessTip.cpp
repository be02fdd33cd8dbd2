// Placeholder: the strip of active cheat items.
#include "game/GameBusinessTip.h"

#include <new>

GameBusinessTip* GameBusinessTip::create() {
    auto* tip = new (std::nothrow) GameBusinessTip();
    if (tip && tip->init()) {
        tip->autorelease();
        return tip;
    }
    delete tip;
    return nullptr;
}

void GameBusinessTip::setTip(const std::string& name, int itemId, int seconds) {
    if (seconds < 1) {
        items.erase(itemId);
        return;
    }
    items[itemId] = {name, seconds};
}
