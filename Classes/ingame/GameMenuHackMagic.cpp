/*
 * Opens the cheat dialog for the running game. The Y shortcut is registered without a condition
 * and runs the same click handler as choosing the entry.
 */
#include "ingame/GameMenuHackMagic.h"

#include "core/Utils.h"
#include "ingame/GameHackMagicDialog.h"

GameMenuHackMagic* GameMenuHackMagic::create(GameSceneParam* gameParam) {
    return createNode<GameMenuHackMagic>(gameParam);
}

bool GameMenuHackMagic::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_hack_magic");
    addRightText(Utils::getString("game_hack_magic_shortcut"));
    addGamepadShortcut(kButtonY);
    return true;
}

bool GameMenuHackMagic::activate() {
    if (auto* dialog = GameHackMagicDialog::create(gameParam)) dialog->show();
    return true;
}
