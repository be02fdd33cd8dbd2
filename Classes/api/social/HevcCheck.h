// Before a game starts: may the stream be H.265? The answer sets the
// process-wide permission (Global::setCanUseHevc); the continuation runs
// whatever the answer.
#pragma once

#include "api/records/calls_shop.h"

#include <functional>

namespace ptc {

class HevcCheck {
public:
    // What the check needs of the start: the game and the assigned game server.
    struct Start {
        int gameId = -1;
        int regionId = -1;
        int gameMode = -1;
        int gamePayment = -1;
        int gsId = -1;  // set in the request only when greater than 0
    };

    static constexpr int kInputDevice = 3;

    // 2 while VR mode is on, else the decoder-type preference (default 0).
    static int decoderType();
    static GetCanUseHevc::request checkRequest(const Start& start);
    // Posts the send to the UI thread and returns at once (callers run on
    // the pre-start chain's thread too).
    static void run(const Start& start, std::function<void()> then);
    // Transfer failure: not allowed; ret not 0: allowed; else can_use_hevc == 1.
    static bool allowedBy(int code, const GetCanUseHevc::response* answer);
};

}  // namespace ptc
