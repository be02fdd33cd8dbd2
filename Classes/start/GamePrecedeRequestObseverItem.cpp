/*
 * Sends the watch request through precede::askLobby and reports its outcome: the lobby's answer on
 * success, a bare failure otherwise, with the refusal's message shown as a toast.
 */
#include "start/GamePrecedeRequestObseverItem.h"

#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ToastManager.h"

void GamePrecedeRequestObseverItem::Do(PrecedeParam* param) {
    const cocos2d::Value input = param->get(kKey);
    const int watchId = precede::intAt(input, 0);
    const int gameId = precede::intAt(input, 1);

    Tarnix::GlsObserveGameResult watch;
    // Answers are matched by watch id: after asking for 7, an answer for 9 does not pass the test.
    const bool ok = precede::askLobby<Tarnix::GlsObserveGameResult>(
        [&] { return GLS::getInstance()->requestObserveGame(watchId, gameId); }, Tarnix::GlsEvent_ObserveGame,
        [watchId](const Tarnix::GlsObserveGameResult& answer) { return answer.gsInfo.id == watchId; },
        [](const Tarnix::GlsObserveGameResult& refusal) { ToastManager::showText(refusal.message); }, watch);
    if (ok) {
        report(true, &watch);
    } else {
        report(false);
    }
}
