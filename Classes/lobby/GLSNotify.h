#pragma once

#include "tarnix/lobby/GlsConnect.h"

// What the lobby library calls on its own thread. It only copies the payload
// and posts it to the UI thread, where `deliver` runs: everything the event
// decides on (the connect prompt's flag, the game state, the preferences)
// belongs to that thread.
class GLSNotify : public Tarnix::I_GlsNotify {
public:
    ~GLSNotify() override = default;
    void notify(int code, void* data) override;

    // Whether the library's code is handed on (18 to 20 and unknown codes are not).
    static bool isForwarded(int code);
    // UI thread: the notice sound of a newly assigned game server, then the
    // dispatch of "GLS_EventCuscomName".
    static void deliver(int code, void* data);
};
