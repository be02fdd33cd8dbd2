/*
 * Asks the lobby for leave to watch a game and reports the server record it answers with. A
 * refusal is shown as a toast and reported as a failure.
 */
#include "lobby/GamePrecedeRequestObseverItem.h"

#include "lobby/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ToastManager.h"

void GamePrecedeRequestObseverItem::Do(PrecedeParam* param) {
    const cocos2d::Value input = param->get(kKey);
    const int watchId = precede::intAt(input, 0);
    const int gameId = precede::intAt(input, 1);

    Tarnix::GlsObserveGameResult watch;
    precede::waitForLobby<Tarnix::GlsObserveGameResult>(
        [&] { return GLS::getInstance()->requestObserveGame(watchId, gameId); },
        [watchId](GLSEventData* event, Tarnix::GlsObserveGameResult& answer) {
            if (event->code != Tarnix::GlsEvent_ObserveGame || !event->data) return precede::LobbyEvent::Other;
            const auto& result = *static_cast<const Tarnix::GlsObserveGameResult*>(event->data);
            // Tested before the id: a refusal is taken as the answer whatever watch it names, and
            // `answer` stays unfilled.
            if (result.result != 0) {
                ToastManager::showText(result.message);
                return precede::LobbyEvent::Answer;
            }
            // An answer for another watch is not ours.
            if (result.gsInfo.id != watchId) return precede::LobbyEvent::Other;
            answer = result;
            return precede::LobbyEvent::Answer;
        },
        watch);
    // Success is read off the record, not off the wait's return value: it takes a result of 0 and
    // the very id that was asked for.
    if (watch.result == 0 && watch.gsInfo.id == watchId) {
        report(true, &watch);
    } else {
        report(false);
    }
}
