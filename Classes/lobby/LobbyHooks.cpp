/*
 * Keeps one process-wide hook table, built on the first call.
 */
#include "lobby/LobbyHooks.h"

LobbyHooks& lobbyHooks() {
    static LobbyHooks hooks;
    return hooks;
}
