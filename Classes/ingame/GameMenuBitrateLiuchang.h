/*
 * Binds the shared quality row to level 1, the value passed to the base constructor, and overrides
 * none of its behaviour.
 */
#pragma once

#include "ingame/GameMenuBitrateItem.h"

// The smooth quality level.
class GameMenuBitrateLiuchang : public GameMenuBitrateItem {
public:
    static GameMenuBitrateLiuchang* create(GameSceneParam* param);

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBitrateLiuchang(GameSceneParam* param) : GameMenuBitrateItem(param, 1) {}
};
