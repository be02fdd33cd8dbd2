// The game's record as a dialog over the running game holds it. The room
// dialogs hang on the window's own scene, above every page, so one may
// outlive the game page that owns the record: the page goes on a login that
// expired, a ban pushed by the lobby, a failed restart or a spectator taken
// to his seat. From then on get() reads null, and a dialog handed to
// closeWhenGone() closes on the next frame, before anything it still shows
// can be pressed.
#pragma once

#include "core/LivenessToken.h"
#include <memory>

class Dialog;
class GameSceneParam;

class GameRecordHandle {
public:
    explicit GameRecordHandle(GameSceneParam* record);

    // The record while it lives; null once it has gone (or when none was given).
    GameSceneParam* get() const { return alive && *alive ? record : nullptr; }

    // Closes the dialog on the first frame after the record has gone; a
    // handle made without a record closes nothing.
    void closeWhenGone(Dialog* dialog) const;

private:
    GameSceneParam* record;
    LivenessToken::Share alive;
};
