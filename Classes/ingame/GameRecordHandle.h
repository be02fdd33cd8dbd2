// The game's record as a dialog over the running game holds it. The room
// dialogs hang on the window's own scene, above every page, so one may
// outlive the game page that owns the record: the page goes on a login that
// expired, a ban pushed by the lobby, a failed restart or a spectator taken
// to his seat. From then on get() reads null, and a dialog handed to
// closeWhenGone() closes on the next frame, before anything it still shows
// can be pressed. The record's end tells the dialog, so a dialog waiting
// for it costs no frame.
#pragma once

#include "core/EndCallbacks.h"
#include "core/LivenessToken.h"
#include <functional>
#include <memory>

class Dialog;
class GameSceneParam;

class GameRecordHandle {
public:
    explicit GameRecordHandle(GameSceneParam* record);

    // The record while it lives; null once it has gone (or when none was given).
    GameSceneParam* get() const { return alive && *alive ? record : nullptr; }

    // Closes the dialog on the first frame after the record has gone; a
    // handle made without a record closes nothing. The dialog is the one
    // that holds this handle: its going first takes the closing along.
    void closeWhenGone(Dialog* dialog);

private:
    GameSceneParam* record;
    LivenessToken::Share alive;
    // Held for as long as the dialog: the record's end runs the first, which
    // posts the second to the next frame.
    EndCallbacks::Subscription onGone;
    std::shared_ptr<std::function<void()>> dismissal;
};
