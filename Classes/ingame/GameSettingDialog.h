// The settings of the streamed game, opened over a running game: picture
// size, video quality, automatic bitrate, saved-video length and full
// screen. Choices stay pending until confirmed; confirm stores what changed,
// tells the game scene and the game layer, and closes.
#pragma once

#include "ui/Dialog.h"

class GameSettingDialog : public Dialog {
public:
    static GameSettingDialog* create();

    // Node names of the rows' option buttons, by row and value.
    static std::string buttonName(int row, int value);

    ~GameSettingDialog() override;
    bool init() override;

private:
    friend struct CreateNodeAccess;
    GameSettingDialog() : Dialog(nullptr) {}
};
