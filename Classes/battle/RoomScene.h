// Placeholder: the list of multiplayer rooms; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

#include <vector>

class RoomScene : public ZervaScene {
public:
    static RoomScene* create();
    static RoomScene* create(std::vector<int> regionIds, int gameId);

private:
    static RoomScene* createPage();
};
