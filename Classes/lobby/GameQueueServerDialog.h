// Placeholder: the change-server dialog of the queue page: the regions fast
// enough to play on, the current one marked, with live user counts; a chosen
// region goes to the callback. Until it is built it shows nothing.
#pragma once

#include <functional>
#include <map>

#include "ui/Dialog.h"

class GameQueueServerDialog : public Dialog {
public:
    // Region id -> whether it is the region of the current queue.
    static GameQueueServerDialog* create(std::map<int, bool> regions);
    void setCallback(std::function<void(int regionId)> callback) { chosen = std::move(callback); }
    const std::map<int, bool>& getRegions() const { return regions; }

protected:
    GameQueueServerDialog(cocos2d::Node* parent, std::map<int, bool> shown)
        : Dialog(parent), regions(std::move(shown)) {}

    std::map<int, bool> regions;
    std::function<void(int)> chosen;
};
