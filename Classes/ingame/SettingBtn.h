// A choice button of the audio settings with a tick at its left. The
// buttons on screen form one radio group: a click ticks this one and
// announces "GAME_VOICE_SETTING_CLICK" with itself, which unticks the others.
#pragma once

#include "ui/UIButton.h"

class SettingBtn : public cocos2d::ui::Button {
public:
    static constexpr const char* kClickEvent = "GAME_VOICE_SETTING_CLICK";

    static SettingBtn* create();
    bool init() override;

    void setTicked(bool ticked);
    bool isTicked() const;

private:
    friend struct CreateNodeAccess;
    SettingBtn() = default;
};
