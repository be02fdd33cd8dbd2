/*
 * Holds the one set of hooks, built empty on first use.
 */
#include "battle/BattleHooks.h"

BattleHooks& battleHooks() {
    static BattleHooks hooks;
    return hooks;
}
