// Placeholder: finds a running game the user may watch (the lobby's
// watchable games of some regions, picked in turn, then the lobby's consent).
// Until the queue pages build it, a search reports at once that no lobby
// request went out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tarnix/lobby/GlsRecords.h"

class GameFindObserveGame {
public:
    enum GameFindResult { FindOk = 0, FindNoGames = 1, FindFailure = 2, FindQuerying = 3, FindNoMoreGames = 4 };
    using Callback = std::function<void(GameFindResult result, const std::string& message,
                                        Tarnix::GlsObservableGameList::ObservableGame game,
                                        Tarnix::GlsObserveGameResult::ObserveGsInfo where)>;

    // A search in the regions for the game (-1: any game); every outcome
    // goes to `done` on the UI thread.
    void find(std::vector<int> regionIds, int gameId, Callback done);

    // The regions of the last search, as asked (for the pages that show
    // what is being looked for).
    const std::vector<int>& lastRegionIds() const { return regionIds_; }

private:
    std::vector<int> regionIds_;
};
