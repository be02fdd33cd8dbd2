// Placeholder: the user's saves of one game; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"
#include "api/records/gameinfo.h"

class SaveScene : public ZervaScene {
public:
    static SaveScene* create(int gameId, ptc::gameinfo_entity gameInfo);
    static SaveScene* create(int gameId, ptc::gameinfo_entity gameInfo, int serialId);

private:
    static SaveScene* createPage();
};
