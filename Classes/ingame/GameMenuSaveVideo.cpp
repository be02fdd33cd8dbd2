/*
 * Sends the save command on activation, and ties the row to a gamepad button as well.
 */
#include "ingame/GameMenuSaveVideo.h"

#include "core/Utils.h"
#include "ingame/ObserveMenu.h"

GameMenuSaveVideo* GameMenuSaveVideo::create(GameSceneParam* gameParam) {
    return createNode<GameMenuSaveVideo>(gameParam);
}

bool GameMenuSaveVideo::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_save_video");
    addRightText(Utils::getString("game_save_video_shortcut"));
    // The condition is passed as a callback, so it can be asked at the press instead of being
    // fixed here.
    addGamepadShortcut(kButtonX, [this] { return ObserveMenu::allowsShortcutOf(this); });
    return true;
}

bool GameMenuSaveVideo::activate() {
    sendSceneCommand("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO");
    return true;
}
