// Placeholder: the search for another running game to watch; keeps the last search until its issue asks the lobby, and lets the caller's tests answer it.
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
    // result 0: found.
    using Callback = std::function<void(int result, const std::string& message,
                                        const Tarnix::GlsObservableGameList::ObservableGame& game,
                                        const Tarnix::GlsObserveGameResult::ObserveGsInfo& where)>;

    explicit GameFindObserveGame(cocos2d::Node* scene) : scene(scene) {}

    // Looks in the regions for a game to watch (`gameId` -1: any game).
    void find(std::vector<int> regionIds, int gameId, Callback callback);

    // The search under way, as asked.
    bool isSearching() const { return static_cast<bool>(pending); }
    const std::vector<int>& getRegionIds() const { return regionIds; }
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
