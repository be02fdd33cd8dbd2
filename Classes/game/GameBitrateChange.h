#pragma once

// A bitrate proposal for the game scene ("GAME_STANDARD_CHANGE_BITRATE" on
// "GAMESCENE_EVENTCUSCOMNAME", sent by address). The scene decides, within
// its floor and ceiling and the user's automatic-bitrate setting, whether to
// apply it, and sends an applied change back to the game as a command.
struct GameBitrateChange {
    bool announce = false; // tell the user when the step is not applied
    bool relative = false; // `value` is a step added to the current bitrate, else a bitrate
    int value = 0;         // kbit/s
};
