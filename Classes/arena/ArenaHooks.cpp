/*
 * Keeps one program-wide set of hooks, built on first use.
 */
#include "arena/ArenaHooks.h"

ArenaHooks& arenaHooks() {
    static ArenaHooks hooks;
    return hooks;
}
