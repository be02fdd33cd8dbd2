// Placeholder: finds a running game the user may watch (the lobby's
// watchable games of some regions, picked in turn, then the lobby's consent).
// Until the queue pages build it, a search only records what was asked and
// waits; its owner's tests answer it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tarnix/lobby/GlsRecords.h"

namespace cocos2d {
class Node;
}

class GameFindObserveGame {
public:
    enum GameFindResult { FindOk = 0, FindNoGames = 1, FindFailure = 2, FindQuerying = 3, FindNoMoreGames = 4 };
    using Callback = std::function<void(GameFindResult result, const std::string& message,
                                        Tarnix::GlsObservableGameList::ObservableGame game,
                                        Tarnix::GlsObserveGameResult::ObserveGsInfo where)>;

    // The game scene owns one; the router's process-wide one has no scene.
    explicit GameFindObserveGame(cocos2d::Node* scene = nullptr) : scene(scene) {}

    // A search in the regions for the game (-1: any game); every outcome
    // goes to `done` on the UI thread.
    void find(std::vector<int> regionIds, int gameId, Callback done);

    // The search under way and the last one asked for (for the pages that
    // show what is being looked for).
    bool isSearching() const { return static_cast<bool>(pending); }
    const std::vector<int>& getRegionIds() const { return regionIds; }
    const std::vector<int>& lastRegionIds() const { return regionIds; }
    int getGameId() const { return gameId; }
    // Ends the search under way with this answer (UI thread).
    void answer(int result, const std::string& message, const Tarnix::GlsObservableGameList::ObservableGame& game,
                const Tarnix::GlsObserveGameResult::ObserveGsInfo& where);

private:
    cocos2d::Node* scene;
    std::vector<int> regionIds;
    int gameId = -1;
    Callback pending;
};
