// Placeholder: the search for another running game to watch.
#include "lobby/GameFindObserveGame.h"

#include <utility>

void GameFindObserveGame::find(std::vector<int> regions, int game, Callback callback) {
    regionIds = std::move(regions);
    gameId = game;
    pending = std::move(callback);
}

void GameFindObserveGame::answer(int result, const std::string& message,
                                 const Tarnix::GlsObservableGameList::ObservableGame& game,
                                 const Tarnix::GlsObserveGameResult::ObserveGsInfo& where) {
    Callback callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(result, message, game, where);
}
