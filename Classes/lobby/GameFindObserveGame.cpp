// Placeholder: the watchable-game search; it asks the lobby nothing yet.
#include "lobby/GameFindObserveGame.h"

#include <utility>

#include "core/Utils.h"

void GameFindObserveGame::find(std::vector<int> regionIds, int /*gameId*/, Callback done) {
    regionIds_ = std::move(regionIds);
    if (done) done(FindFailure, Utils::getString("gls_request_failure"), {}, {});
}
