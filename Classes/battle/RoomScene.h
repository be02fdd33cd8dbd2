// Placeholder: the list of multiplayer rooms; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

#include <vector>

class RoomScene : public cocos2d::ZervaVirtualScene {
public:
    static RoomScene* create();
    static RoomScene* create(std::vector<int> regionIds, int gameId);

private:
    static RoomScene* createPage();
};
