// What the lobby glue opens of the start chain above it: the offer of an
// assigned game server, the queue page, the prompts before a queue join and
// the chains it starts at its events; and the chains that the pages between
// them start, a picked room's join and a running game's watch. The start
// chain fills them at launch (registerStartPages); an empty hook leaves its
// step out, and a join goes on without the checks nobody installed. UI
// thread.
#pragma once

#include <functional>
#include <optional>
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

    // A room picked on the room list or a player's profile (`hostAccountId`
    // above 0: the player's): a full room is refused, a queue or a match of
    // the account is left on the user's word, then the join chain.
    std::function<void(const Tarnix::GlsRoomRecord& room, int hostAccountId)> joinRoomChecked;
    // A running game picked on the spectate list (neither an advert nor a
    // full game) or a player's profile, with his name.
    std::function<void(const Tarnix::GlsObservableGameList::ObservableGame& game,
                       const std::optional<std::string>& playerName)>
        startWatchChain;
};

LobbyHooks& lobbyHooks();
