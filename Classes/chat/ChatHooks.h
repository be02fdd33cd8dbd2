// What the chat starts of the start chain above it: the join of the room a
// friend's invitation names. The start chain fills it at launch
// (registerStartPages); without it a confirmed invitation goes no further.
// UI thread.
#pragma once

#include <functional>

#include "api/records/messages.h"
#include "tarnix/lobby/GlsRecords.h"

struct ChatHooks {
    // The room join's pre-start chain with the invitation's game, region and
    // password; the game scene opens at its end, then `gameOpened` runs.
    std::function<void(const Tarnix::GlsRoomRecord& room, const ptc::chat_message_entity& invite,
                       std::function<void()> gameOpened)>
        joinInvitedRoom;
};

ChatHooks& chatHooks();
