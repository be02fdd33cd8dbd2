#pragma once
// Finds a running game the user may watch: asks the lobby for the watchable
// games of some regions, keeps those running for more than five minutes,
// picks them one after another in a fixed cyclic order and asks the lobby
// for leave to watch the picked one. Calling `find` again goes on with the
// next candidate, which is how the user switches to another game.
//
// UI thread only: lobby answers arrive as "GLS_EventCuscomName" events,
// which the finder hears through a listener of its own on the director's
// dispatcher, so an owner must free it before the director goes.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tarnix/lobby/GlsRecords.h"

namespace cocos2d {
class EventCustom;
class EventListenerCustom;
}  // namespace cocos2d

class GameFindObserveGame {
public:
    enum GameFindResult { FindOk = 0, FindNoGames = 1, FindFailure = 2, FindQuerying = 3, FindNoMoreGames = 4 };
    using Callback = std::function<void(GameFindResult result, const std::string& message,
                                        Tarnix::GlsObservableGameList::ObservableGame game,
                                        Tarnix::GlsObserveGameResult::ObserveGsInfo where)>;
    // Only games that have run longer than this are offered.
    static constexpr int kMinPlaySeconds = 300;

    GameFindObserveGame();
    ~GameFindObserveGame();
    GameFindObserveGame(const GameFindObserveGame&) = delete;
    GameFindObserveGame& operator=(const GameFindObserveGame&) = delete;

    // A search in the regions for the game (-1: any game). Every outcome
    // goes to `done` on the UI thread; a call while a search runs answers
    // its own `done` with FindQuerying and leaves the running search alone.
    void find(std::vector<int> regionIds, int gameId, Callback done);

    // The game on screen, reached another way (the spectate list, a link,
    // another finder): the next search goes on past it, as past a game it
    // found itself, and offers it again only after the others. Ignored
    // while a search runs or for a game without an id.
    void setWatched(const Tarnix::GlsObservableGameList::ObservableGame& game);

    // A search is under way: list queries pending or a watch request sent.
    bool isSearching() const { return pendingQueries > 0 || requesting; }
    // What the last accepted search asked for.
    const std::vector<int>& getRegionIds() const { return regionIds; }
    const std::vector<int>& lastRegionIds() const { return regionIds; }
    int getGameId() const { return gameId; }

private:
    enum class Pick { Picked = 0, NoGames = 1, NoMoreGames = 4 };

    void onLobbyEvent(cocos2d::EventCustom* event);
    void onGameList(const Tarnix::GlsObservableGameList& list);
    void onObserveResult(const Tarnix::GlsObserveGameResult& answer);
    Pick pickNext();
    // Asks the lobby to watch `currentCandidate`; reports a failure itself.
    void requestCurrent();
    void reportPick(Pick pick);
    void report(GameFindResult result, const std::string& message);

    int pendingQueries = 0;
    bool requesting = false;
    Callback callback;
    std::vector<Tarnix::GlsObservableGameList::ObservableGame> candidates;
    Tarnix::GlsObservableGameList::ObservableGame foundGame;
    Tarnix::GlsObservableGameList::ObservableGame currentCandidate;
    Tarnix::GlsObserveGameResult::ObserveGsInfo observeGsInfo;
    // Candidates of this search the lobby refused: once every one of them
    // was refused the search gives up instead of asking round and round.
    std::set<int> refusedIds;
    std::vector<int> regionIds;
    int gameId = -1;
    cocos2d::EventListenerCustom* listener = nullptr;
};
