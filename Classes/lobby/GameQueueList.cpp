// Placeholder: an empty panel of the queue page's strip.
#include "lobby/GameQueueList.h"

#include <new>

GameQueueList* GameQueueList::create() {
    auto* panel = new (std::nothrow) GameQueueList();
    if (panel && panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool GameQueueList::init() {
    if (!Layout::init()) return false;
    setContentSize({665, 815});
    return true;
}
