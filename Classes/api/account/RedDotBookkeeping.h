// What the home page does with a red-dot answer: games and save serials that
// were never marked are marked seen (0), so their dots show once; marks
// already stored stay as they are. Then the page's tab items hear about the
// answer through two events.
#pragma once

#include "api/records/calls_media.h"

namespace ptc {

class RedDotBookkeeping {
public:
    static constexpr const char* kHomePageEvent = "HOMEPAGE_REDDOT_UPDATE";
    static constexpr const char* kHomePageTabEvent = "HOMEPAGE_TAB_REDDOT_UPDATE";

    // Steps over "type1" (games) and "type3" (serials, known by game and
    // charge point, not by their id).
    static void markUnseen(const red_dot_list_entity& list);

    // The serial's stored mark; 2 when never stored.
    static int serialStatus(int gameId, int chargepointId);

    // markUnseen, then both events in order with the answer as user data
    // (dispatched at once: listeners copy what they keep).
    static void applyHomePageAnswer(get_reddot_list::response& answer);
};

}  // namespace ptc
