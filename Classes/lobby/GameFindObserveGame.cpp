/*
 * Runs a search as a chain of lobby events: `find` sends a list query per region, onLobbyEvent
 * routes the answers, onGameList gathers candidates until the last list is in, and requestCurrent
 * asks for the picked one. A refusal leads back to pickNext; an acceptance stores the game and its
 * server. pendingQueries and requesting mark the two waiting phases and are cleared before an
 * outcome is reported, so a callback may call `find` again at once. currentCandidate and foundGame
 * outlive a search, which lets the next one go on from there.
 */
#include "lobby/GameFindObserveGame.h"

#include <glog/logging.h>
#include <json/json.h>

#include <algorithm>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/RecordJson.h"

namespace {

using Tarnix::GlsObservableGameList;
using Tarnix::GlsObserveGameResult;

// The lobby's answer as one line, the way the streaming library prints it.
std::string printed(const GlsObserveGameResult& answer) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, Tarnix::record::toJson(answer));
}

}  // namespace

GameFindObserveGame::GameFindObserveGame() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    listener = cocos2d::EventListenerCustom::create(GLS::EventCuscomName,
                                                    [this](cocos2d::EventCustom* event) { onLobbyEvent(event); });
    // A fixed-priority listener is tied to no node, so it stays registered until the destructor
    // removes it. Negative priorities run ahead of the scene graph's listeners.
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
}

GameFindObserveGame::~GameFindObserveGame() {
    // The listener's lambda holds `this`; left registered, it would call into a freed finder.
    if (listener) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

void GameFindObserveGame::find(std::vector<int> regions, int game, Callback done) {
    if (isSearching()) {
        LOG(INFO) << "GameFindObserveGame::FindObserveGame QUERYING";
        if (done) done(FindQuerying, Utils::getString("game_queue_is_querying"), foundGame, observeGsInfo);
        return;
    }
    callback = std::move(done);
    candidates.clear();
    refusedIds.clear();
    // currentCandidate keeps its value across this reset: pickNext needs it to go on past the last
    // game.
    pendingQueries = 0;
    regionIds = std::move(regions);
    gameId = game;
    GLS* lobby = GLS::getInstance();
    for (int regionId : regionIds) {
        // Counted before sending, because onLobbyEvent drops lists while the count is 0. With
        // three regions and one query not accepted, two answers are awaited.
        ++pendingQueries;
        if (!lobby || lobby->queryObservableGameList(regionId, gameId, -1) != 0) --pendingQueries;
    }
    // Also reached with an empty region list or without a lobby.
    if (pendingQueries == 0) {
        LOG(INFO) << "GameFindObserveGame::FindObserveGame GLS Failure";
        report(FindFailure, Utils::getString("gls_request_failure"));
    }
}

void GameFindObserveGame::setWatched(const GlsObservableGameList::ObservableGame& game) {
    if (isSearching() || game.id <= 0) return;
    currentCandidate = game;
    // foundGame is set too, so a round of refusals that comes back to this game stops instead of
    // asking for it.
    foundGame = game;
}

void GameFindObserveGame::onLobbyEvent(cocos2d::EventCustom* event) {
    auto* data = static_cast<GLSEventData*>(event->getUserData());
    if (!data) return;
    // Tested before data->data, so a disconnect counts even without a payload.
    if (data->code == Tarnix::GlsEvent_Disconnected) {
        // Answers of the lost connection never come: the search ends here,
        // or it would refuse every later one.
        if (!isSearching()) return;
        pendingQueries = 0;
        requesting = false;
        LOG(INFO) << "GameFindObserveGame::FindObserveGame lobby lost";
        report(FindFailure, Utils::getString("gls_request_failure"));
        return;
    }
    if (!data->data) return;
    if (data->code == Tarnix::GlsEvent_ObservableGames) {
        if (pendingQueries >= 1) onGameList(*static_cast<const GlsObservableGameList*>(data->data));
    } else if (data->code == Tarnix::GlsEvent_ObserveGame) {
        // Only an answer to our own request: another screen may watch too.
        if (requesting) onObserveResult(*static_cast<const GlsObserveGameResult*>(data->data));
    }
}

void GameFindObserveGame::onGameList(const GlsObservableGameList& list) {
    // A failed list counts as answered but adds nothing, so one bad region does not hold up the
    // rest.
    --pendingQueries;
    if (list.result == 0) {
        for (const auto& game : list.games) {
            // A game at exactly 300 seconds is left out, one at 301 is kept.
            if (game.playSeconds > kMinPlaySeconds) candidates.push_back(game);
        }
    }
    if (pendingQueries > 0) return;
    LOG(INFO) << "GameFindObserveGame Update With " << candidates.size() << " Games.";
    const Pick pick = pickNext();
    if (pick != Pick::Picked) {
        reportPick(pick);
        return;
    }
    requestCurrent();
}

void GameFindObserveGame::onObserveResult(const GlsObserveGameResult& answer) {
    requesting = false;
    if (answer.result != 0) {
        refusedIds.insert(currentCandidate.id);
        // std::includes needs two sorted ranges, which the sets give; an id listed twice counts
        // once here. With candidates 5 and 7, a refusal of 5 leads on to 7, and refusals of both
        // end the search.
        std::set<int> ids;
        for (const auto& game : candidates) ids.insert(game.id);
        if (std::includes(refusedIds.begin(), refusedIds.end(), ids.begin(), ids.end()) && !ids.empty()) {
            LOG(INFO) << "GameFindObserveGame every candidate refused: " << answer.message;
            report(FindFailure, answer.message);
            return;
        }
        const Pick pick = pickNext();
        if (pick != Pick::Picked) {
            reportPick(pick);
        } else if (currentCandidate.id == foundGame.id) {
            // The round is back at the game already found: with 5 found and 5, 7, 9 listed,
            // refusals of 7 and 9 end here.
            report(FindFailure, answer.message);
        } else {
            requestCurrent();
        }
        return;
    }
    LOG(INFO) << "GameFindObserveGame Aleady Find One Game To Observe[" << printed(answer) << "]";
    foundGame = currentCandidate;
    observeGsInfo = answer.gsInfo;
    report(FindOk, "");
}

// Finds its place by id, since the list is rebuilt for each search. In 5, 7, 9 the game after 7 is
// 9 and after 9 it is 5; a current game no longer listed leads to the first.
GameFindObserveGame::Pick GameFindObserveGame::pickNext() {
    if (candidates.empty()) return Pick::NoGames;
    if (currentCandidate.id == -1) {
        currentCandidate = candidates.front();
        return Pick::Picked;
    }
    if (candidates.size() == 1) {
        if (candidates.front().id == currentCandidate.id) return Pick::NoMoreGames;
        currentCandidate = candidates.front();
        return Pick::Picked;
    }
    auto at = std::find_if(candidates.begin(), candidates.end(),
                           [&](const GlsObservableGameList::ObservableGame& g) { return g.id == currentCandidate.id; });
    if (at == candidates.end() || at + 1 == candidates.end()) {
        currentCandidate = candidates.front();
    } else {
        currentCandidate = *(at + 1);
    }
    return Pick::Picked;
}

void GameFindObserveGame::requestCurrent() {
    GLS* lobby = GLS::getInstance();
    if (lobby && lobby->requestObserveGame(currentCandidate.id, currentCandidate.game.gameId) == 0) {
        // Set only once the lobby takes the request; otherwise isSearching would stay true with no
        // answer to come.
        requesting = true;
        return;
    }
    report(FindFailure, Utils::getString("gls_request_failure"));
}

void GameFindObserveGame::reportPick(Pick pick) {
    if (pick == Pick::NoGames) {
        report(FindNoGames, Utils::getString("game_queue_has_no_games"));
    } else {
        report(FindNoMoreGames, Utils::getString("game_queue_has_no_more_games"));
    }
}

void GameFindObserveGame::report(GameFindResult result, const std::string& message) {
    // The callback stays stored: later searches without a new one still
    // report, and a callback may start the next search from inside.
    if (!callback) return;
    // The copy keeps the running function alive when it calls `find`, which moves a new one into
    // `callback`.
    Callback call = callback;
    call(result, message, foundGame, observeGsInfo);
}
