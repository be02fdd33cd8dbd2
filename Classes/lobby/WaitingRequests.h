#pragma once

#include <functional>

#include "api/records/calls_account.h"
#include "api/records/calls_catalogue.h"
#include "api/social/RequestWithWaiting.h"

namespace cocos2d {
class Node;
class Ref;
}  // namespace cocos2d

// The two web requests of a game start that go out behind a waiting dialog,
// so the user cannot act until the answer is in. UI thread.

// The game record of one game with its price points for the user, failures
// as toasts. The callback gets every answer (a refused one after its own
// toast of the server's text) and nothing on a transport failure. A game id
// of 0 or less does nothing. A null parent: the running scene. An owner (the
// page whose members the callback fills) is held until the answer, and a
// page closed meanwhile is not called. `errorMode` (RequestWithWaiting.h)
// says how a failure shows: a page that has nothing to show yet offers its
// retry after a failed transfer (kRequestErrorRetryFailedTransfer).
void requestGameInfoWithPoint(int gameId, cocos2d::Node* parent,
                              std::function<void(ptc::get_gameinfo::response*)> callback,
                              cocos2d::Ref* owner = nullptr, int errorMode = kRequestErrorToast);

// The last save of a game, for one save serial when serialId is above 0.
// Only an accepted answer reaches the callback; a failure offers a retry.
void requestLastSave(int gameId, int serialId, std::function<void(ptc::get_last_save::serial)> onLastSave);
