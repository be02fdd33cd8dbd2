/*
 * Builds a narrow row for the settings sub-list. Activation makes a new voice dialog each time and
 * returns true even when none could be made.
 */
#include "ingame/GameMenuVoiceSetting.h"

#include "ingame/GameVoiceSettingDialog.h"

GameMenuVoiceSetting* GameMenuVoiceSetting::create() { return createNode<GameMenuVoiceSetting>(); }

bool GameMenuVoiceSetting::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(narrowSubEntryWidth(), kHeight));
    addLabel("game_voice_setting_advance");
    return true;
}

bool GameMenuVoiceSetting::activate() {
    if (auto* dialog = GameVoiceSettingDialog::create()) dialog->show();
    return true;
}
