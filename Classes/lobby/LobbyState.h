#pragma once

#include "api/records/catalogue.h"
#include "api/records/messages.h"

// Process-wide lobby facts that pages read later. UI thread only.

// The arena game the account queues for or plays: filled from the lobby's
// queue state of an arena join, emptied when an arena server is assigned.
extern ptc::game_entity arenaGameRecord;

// The last relation change the lobby pushed (a friend followed, unfollowed
// or blacklisted the user); the friend pages read it when they open.
extern ptc::friend_relation_entity pendingRelationChange;
extern ptc::friend_relation_entity& lastRelationChange;
