/*
 * Defines the shared lobby records; the reference is a second name for the pending change, not a
 * copy.
 */
#include "lobby/LobbyState.h"

ptc::game_entity arenaGameRecord;
ptc::friend_relation_entity pendingRelationChange;
ptc::friend_relation_entity& lastRelationChange = pendingRelationChange;
