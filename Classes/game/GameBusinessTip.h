// Placeholder: the strip of active cheat items; keeps the items and their seconds left until its issue draws them.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "2d/CCNode.h"

class GameBusinessTip : public cocos2d::Node {
public:
    static GameBusinessTip* create();

    // Adds or updates an item; below 1 s it goes.
    void setTip(const std::string& name, int itemId, int seconds);
    bool hasTip(int itemId) const { return items.count(itemId) != 0; }

    // Item id to (name, seconds left).
    const std::map<int, std::pair<std::string, int>>& getItems() const { return items; }

private:
    GameBusinessTip() = default;
    std::map<int, std::pair<std::string, int>> items;
};
