#pragma once

#include <string>
#include "ingame/GameMenuItem.h"

class GameSceneParam;

// The picture quality: shows the current level and opens the list of levels.
class GameMenuBitrate : public GameMenuItem {
public:
    static GameMenuBitrate* create(GameSceneParam* param);
    bool init() override;
    bool hasSubMenu() override { return true; }
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBitrate(GameSceneParam* param) : param(param) {}
    cocos2d::ui::Text* current = nullptr;
    GameSceneParam* param;
};
