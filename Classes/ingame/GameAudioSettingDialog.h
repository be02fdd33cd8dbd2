// The sound of a running game and its voice chat: the game's volume bar,
// the voice row with its "close voice" check and the voice volume bar, and
// the microphone's on and off choices. Microphone and speaker choices are
// preferences that tell the game scene and the game server at once; the
// volume keys step both bars while they are held.
#pragma once

#include "ui/BigDialog.h"

class GameAudioSettingDialog : public BigDialog {
public:
    static GameAudioSettingDialog* create();
    bool init() override;
    void onExit() override;

    // The game's and the voice's levels the player left last time, set
    // again at launch.
    static void restoreSavedLevels();

    // A volume key's step: the game bar by 10, the voice bar by 25, within
    // 0 to 100; the bars' callbacks do not run.
    void stepVolumeUp();
    void stepVolumeDown();

private:
    // The dialog's stops, top to bottom.
    struct Controls {
        cocos2d::ui::Widget* gameBar;
        cocos2d::ui::Widget* voiceRow;
        cocos2d::ui::Widget* voiceBar;
        cocos2d::ui::Widget* micOn;
        cocos2d::ui::Widget* micOff;
        cocos2d::ui::Widget* sure;
    };
    static void linkControls(const Controls& controls);

    friend struct CreateNodeAccess;
    GameAudioSettingDialog() : BigDialog(nullptr) {}
    void onVolumeKey(const std::string& key, bool down);
};
