// Placeholder: the user's saves of one game; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"
#include "api/records/gameinfo.h"

class SaveScene : public cocos2d::ZervaVirtualScene {
public:
    static SaveScene* create(int gameId, ptc::gameinfo_entity gameInfo);
    static SaveScene* create(int gameId, ptc::gameinfo_entity gameInfo, int serialId);

private:
    static SaveScene* createPage();
};
