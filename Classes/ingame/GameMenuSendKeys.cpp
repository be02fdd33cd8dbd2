/*
 * Sends both key codes as one list in a single game command, with kKeyAlt first and kKeyTab after
 * it.
 */
#include "ingame/GameMenuSendKeys.h"

#include <vector>

GameMenuSendKeys* GameMenuSendKeys::create() { return createNode<GameMenuSendKeys>(); }

bool GameMenuSendKeys::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_send_key");
    return true;
}

bool GameMenuSendKeys::activate() {
    sendGameCommand(GameEvents::kSendKeyCode, std::vector<int>{kKeyAlt, kKeyTab});
    return true;
}
