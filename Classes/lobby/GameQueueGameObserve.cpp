// Placeholder: an empty panel of the queue page's strip.
#include "lobby/GameQueueGameObserve.h"

#include <new>

GameQueueGameObserve* GameQueueGameObserve::create() {
    auto* panel = new (std::nothrow) GameQueueGameObserve();
    if (panel && panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool GameQueueGameObserve::init() {
    if (!Layout::init()) return false;
    setContentSize({665, 815});
    return true;
}
