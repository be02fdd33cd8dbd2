#pragma once
// The prompts on the way to a queue join: no server chosen, the choice of
// speed test with the restart of the start on the region the user picks,
// and the bandwidth check with its low-bandwidth prompt. UI thread.

#include "api/records/calls_catalogue.h"
#include "lobby/StartGameParam.h"

class Dialog;

namespace start_prompts {

// The factor the game's minimum bandwidth takes at a display size.
float displaySizeFactor(int displaySize);
// Whether a region measured at `kbps` carries a game that needs `minKbps`
// at that display size: 0.7 of the measurement must reach the need.
bool bandwidthSuffices(int kbps, int minKbps, int displaySize);

// "Speed test first", offering the test for the interrupted start.
void showNoServerDialog(const GLS::JoinQueueParam& interrupted);
// The "gls_goto_speed_test" button: the one-key test when more than five
// regions are measured, else the question before the all-regions test. The
// region picked there starts the interrupted start again. `pressed` (the
// dialog of the button) closes.
void showSpeedTestPrompt(const GLS::JoinQueueParam& interrupted, Dialog* pressed);
// The bandwidth check of a non-arena join on its game record (null: the
// record could not be had). True: join. False: the low-bandwidth prompt is
// up and the start ends.
bool bandwidthAllowsJoin(const GLS::JoinQueueParam& join, const ptc::get_gameinfo::response* record);

}  // namespace start_prompts
