// What several pre-start items share: web requests sent from the UI thread
// and answered into a report, the wait for a lobby answer on the chain's
// worker, and the notices of a lobby that cannot be reached or stays silent.
#pragma once

#include <glog/logging.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "api/CallPipeline.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCValue.h"
#include "core/RequestIdentity.h"
#include "core/ScopeGuard.h"
#include "core/UiThread.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "start/PrecedeListItem.h"

class DialogWaiting;

namespace precede {

// Sends the request with its identity keys (m, a, the device and the login,
// read on the UI thread, where the preferences live). A transfer failure
// (or a request that could not be made) reports failure; any answer
// reports success with the response, whatever its ret.
template <class Request>
void fetch(Request request, const char* module, const char* action, PrecedeListItem::Reporter report) {
    using Response = waiting_request::ResponseOf<Request>;
    ui_thread::post(
        [request, module, action, report]() mutable {
            fillRequestIdentity(request, module, action);
            auto* sent = request.send(
                [report](int code, const std::string&, Response* response) {
                    if (code != 0 || !response) {
                        LOG(INFO) << report.name() << " request failed with " << code;
                        report(false);
                        return;
                    }
                    report(true, response);
                },
                HTTP_REQUEST_TIMEOUT);
            if (!sent) report(false);
        });
}

// Loads the picture into the image cache on the UI thread and reports
// success once the cache is done with it, whether the download worked or
// not; an empty URL succeeds at once.
void warmImageCache(const std::string& url, PrecedeListItem::Reporter report);

// The items of a value vector by position; -1 or empty past the end or for
// a value that is no vector.
int intAt(const cocos2d::Value& values, size_t index);
std::string stringAt(const cocos2d::Value& values, size_t index);

// A message the user answers with cancel or go on, over the running scene;
// neither the back key nor a touch outside closes it. Cancel reports
// failure, the other button success.
struct Confirmation {
    std::string message;
    std::string cancelTitle;
    std::string goOnTitle;
    bool focusGoOn = true;
    // Hidden while the message is up and shown again before the report.
    bool hideWaiting = true;
};
// Posts the message to the UI thread.
void confirm(Confirmation confirmation, PrecedeListItem::Reporter report, DialogWaiting* waiting);

// Posts a toast of the text (a key's localized text made on the UI thread).
void toastOnUiThread(std::function<std::string()> text);
// Posts the toasts of a lobby that cannot be reached (with its statistics
// record) and of one that stayed silent.
void showLobbyUnreachable();
void showLobbySilent();

// The lobby wait's limit: 10 s; tests shorten it.
std::chrono::milliseconds lobbyWaitLimit();
void setLobbyWaitLimit(std::chrono::milliseconds limit);

// What a lobby listener of a wait makes of one event.
enum class LobbyEvent { Other, Answer };

// Asks the lobby and waits on the calling (chain) thread for its answer.
// `onEvent` runs on the UI thread for every lobby event while the wait lasts
// (and perhaps once more as it ends); it copies the answer into `answer`
// and says whether the event ends the wait. `send` runs on the calling
// thread once the listener is in place and returns the request's result.
// True when an answer came; false after the notice of an unreachable lobby
// (send not 0) or of a silent one (the limit passed). `answer` keeps its
// first value unless an answer came.
template <class Answer>
bool waitForLobby(const std::function<int()>& send, std::function<LobbyEvent(GLSEventData*, Answer&)> onEvent,
                  Answer& answer) {
    // Shared with the listener, which may outlive this call by one event.
    struct Wait {
        std::mutex mutex;
        std::condition_variable arrived;
        Answer answer;
        bool received = false;
    };
    auto wait = std::make_shared<Wait>();
    wait->answer = answer;
    GLS* gls = GLS::getInstance();
    const int listener = gls->addListener([wait, onEvent](GLSEventData* event) {
        std::lock_guard<std::mutex> lock(wait->mutex);
        if (wait->received || !event) return false;
        if (onEvent(event, wait->answer) != LobbyEvent::Answer) return false;
        wait->received = true;
        wait->arrived.notify_all();
        return true;
    });
    ScopeGuard removeListener([gls, listener] { gls->removeListener(listener); });

    const int sent = send();
    if (sent != 0) {
        LOG(WARNING) << "lobby request not sent: " << sent;
        showLobbyUnreachable();
        return false;
    }
    std::unique_lock<std::mutex> lock(wait->mutex);
    if (!wait->arrived.wait_for(lock, lobbyWaitLimit(), [&] { return wait->received; })) {
        LOG(WARNING) << "lobby did not answer within " << lobbyWaitLimit().count() << " ms";
        lock.unlock();
        showLobbySilent();
        return false;
    }
    answer = wait->answer;
    return true;
}

// The lobby wait of an item whose answer is one record of `eventCode` with a
// result code: a refusal (code not 0) ends the wait after `onRefused` (UI
// thread) has told the user; an accepted answer counts only when `isOurs`
// (an answer for another room or watch is someone else's). True with the
// accepted answer in `answer`.
template <class Result>
bool askLobby(const std::function<int()>& send, int eventCode, std::function<bool(const Result&)> isOurs,
              std::function<void(const Result&)> onRefused, Result& answer) {
    const bool answered = waitForLobby<Result>(
        send,
        [eventCode, isOurs, onRefused](GLSEventData* event, Result& out) {
            if (event->code != eventCode || !event->data) return LobbyEvent::Other;
            const Result& result = *static_cast<const Result*>(event->data);
            if (result.result != 0) {
                onRefused(result);
                return LobbyEvent::Answer;
            }
            if (!isOurs(result)) return LobbyEvent::Other;
            out = result;
            return LobbyEvent::Answer;
        },
        answer);
    return answered && answer.result == 0 && isOurs(answer);
}

}  // namespace precede
