/*
 * Builds a narrow row for the settings sub-list. Activation makes a new dialog each time and
 * returns true even when none could be made.
 */
#include "ingame/GameMenuSettingAdvance.h"

#include "ingame/GameSettingDialog.h"

GameMenuSettingAdvance* GameMenuSettingAdvance::create() { return createNode<GameMenuSettingAdvance>(); }

bool GameMenuSettingAdvance::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(narrowSubEntryWidth(), kHeight));
    addLabel("game_setting_advance");
    return true;
}

bool GameMenuSettingAdvance::activate() {
    if (auto* dialog = GameSettingDialog::create()) dialog->show();
    return true;
}
