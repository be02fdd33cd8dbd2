#pragma once

// How the demo's accounts look in a queue's member list, kept with the
// lobby as their records stand: the name, face, title and membership of the
// account record (which the pages change through the web API), with the
// cover, caption and state that the lobby data gives each account (or the
// data's cover for those it does not name). The lobby places a queued
// account by the membership of its look, so a purchase counts at the next
// join.

#include <json/value.h>

#include <map>
#include <string>

#include "LobbyTestServer.h"
#include "tarnix/lobby/GlsRecords.h"

namespace localservice {

class QueueLooks {
public:
    // The lobby data's "queue_looks" (the parts of a row that no account
    // record holds) and "queue_cover"; later calls add to what is known.
    void readData(const Json::Value& lobbyData);
    // Tells the lobby the look of every account of the state's records that
    // changed since it was last told. With the state locked, which guards
    // what was told too.
    void sync(const Json::Value& state, lobbytest::LobbyTestServer& lobby);

    // The row of an account record (a "user" of the accounts data).
    Tarnix::GlsQueueMember lookOf(const Json::Value& user) const;

private:
    std::map<int, Tarnix::GlsQueueMember> fromData_;
    std::string defaultCover_;
    std::map<int, Json::Value> told_;
};

}  // namespace localservice
