/*
 * Keeps the single GameHooks instance, built on the first gameHooks() call.
 */
#include "game/GameHooks.h"

GameHooks& gameHooks() {
    static GameHooks hooks;
    return hooks;
}
