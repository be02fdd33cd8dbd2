/*
 * A settings row that creates and shows a new audio settings dialog each time it is activated.
 */
#include "ingame/GameMenuAudioSetting.h"

#include "ingame/GameAudioSettingDialog.h"

GameMenuAudioSetting* GameMenuAudioSetting::create() { return createNode<GameMenuAudioSetting>(); }

bool GameMenuAudioSetting::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(narrowSubEntryWidth(), kHeight));
    addLabel("game_audio_setting");
    return true;
}

bool GameMenuAudioSetting::activate() {
    if (auto* dialog = GameAudioSettingDialog::create()) dialog->show();
    // The answer is true even when no dialog could be created.
    return true;
}
