#pragma once

#include "ingame/GameMenuBitrateItem.h"

// The high quality level, marked for SVIP members.
class GameMenuBitrateGaoqing : public GameMenuBitrateItem {
public:
    static GameMenuBitrateGaoqing* create(GameSceneParam* param);
    bool init() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBitrateGaoqing(GameSceneParam* param) : GameMenuBitrateItem(param, 3) {}
};
