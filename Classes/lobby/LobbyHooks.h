// What the lobby glue opens of the start chain above it: the offer of an
// assigned game server, the queue page, the prompts before a queue join and
// the chains it starts at its events. The start chain fills them at launch
// (registerStartPages); an empty hook leaves its step out, and a join goes
// on without the checks nobody installed. UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/calls_catalogue.h"
#include "lobby/StartGameParam.h"
#include "tarnix/lobby/GlsRecords.h"

namespace cocos2d {
class Node;
}

struct LobbyHooks {
    // Offers the assigned game server over `parent` (null: the whole
    // window); false when nothing was shown.
    std::function<bool(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info)> offerGameServer;
    // Pushes the queue page.
    std::function<void()> openQueueScene;

    // A join without a chosen server: the prompt that offers the speed test.
    std::function<void(const GLS::JoinQueueParam& interrupted)> showNoServerDialog;
    // The bandwidth check of a non-arena join on its game record (null: the
    // record could not be had); false when the join ends at its prompt.
    std::function<bool(const GLS::JoinQueueParam& join, const ptc::get_gameinfo::response* record)>
        bandwidthAllowsJoin;
    // The debug start straight against the game server of the preferences.
    std::function<void(const Tarnix::GlsConnectGSInfo& server)> startDirect;
    // The arena's waiting dialog for the servers the user chose.
    std::function<void(int firstServerId, int serverCount, const std::string& shortGameName)> showArenaWait;

    // The lobby refused the last join; `games` is its running-games answer
    // asked for right after (null: none).
    std::function<void(int code, const std::string& message, const Tarnix::GlsRunningGames* games)>
        onQueueJoinRefused;
    // The account runs or watches a game it may continue here.
    std::function<void(const Tarnix::GlsRunningGames& games)> resumeRunningGame;
};

LobbyHooks& lobbyHooks();
