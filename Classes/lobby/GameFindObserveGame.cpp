// Placeholder: the watchable-game search; it asks the lobby nothing yet.
#include "lobby/GameFindObserveGame.h"

#include <utility>

void GameFindObserveGame::find(std::vector<int> regions, int game, Callback done) {
    regionIds = std::move(regions);
    gameId = game;
    pending = std::move(done);
}

void GameFindObserveGame::answer(int result, const std::string& message,
                                 const Tarnix::GlsObservableGameList::ObservableGame& game,
                                 const Tarnix::GlsObserveGameResult::ObserveGsInfo& where) {
    Callback callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(static_cast<GameFindResult>(result), message, game, where);
}
