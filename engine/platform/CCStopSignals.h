#pragma once

namespace cocos2d {

// The system's requests to end the program (SIGINT, SIGTERM, and SIGHUP when
// its terminal closes) as an orderly end: each is handed to the UI thread,
// which ends the director as a closed window does, so the application loop
// returns and everything after it runs (the preferences and the database
// written, the links closed). A loop resting until its next input wakes for
// it as for any posted task.
class StopSignals {
public:
    // Once per process, before the application loop runs; later calls do
    // nothing.
    static void install();
};

} // namespace cocos2d
