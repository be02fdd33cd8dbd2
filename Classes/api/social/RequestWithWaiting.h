// One web API request sent behind a waiting dialog: the dialog blocks the
// screen while the call is under way, the caller's callback gets the answer
// on the UI thread, and a failure is then shown the way the caller asked:
//
//   requestWithWaiting(request, [this](int code, const std::string& body, ptc::GetUserInfo::response* answer) {
//       ...
//   }, kRequestErrorToast, this);
//
// The dialog's worker thread only waits; the send and the callback run on
// the UI thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "api/CallPipeline.h"

class HttpGet;

namespace cocos2d {
class Node;
}

// How a failed answer is shown (the callers pass these numbers).
enum RequestErrorMode : int {
    kRequestErrorSilent = 0,   // nothing
    kRequestErrorToast = 1,    // a toast with the failure text
    kRequestErrorMessage = 2,  // a message with "common_sure"
    kRequestErrorRetry = 3,    // a message with "common_retry" (sends the same request again) and "common_sure"
};

namespace waiting_request {

// The worker gives up waiting after this; the HTTP client ends every
// transfer within HTTP_REQUEST_TIMEOUT, so only a transfer that never
// reports back (dropped at shutdown) gets here. An answer that still comes
// later is handled as usual, only without the waiting dialog.
constexpr std::chrono::milliseconds kAnswerDeadline(HTTP_REQUEST_TIMEOUT + 5000);

// A transfer failure: the localized "common_http_error" filled with the code.
// An answer whose ret is not 0, -1024 (the expired-login dialog has shown
// it) or 100000005: "msg(ret)". Otherwise empty: nothing to show.
std::string failureText(int code, bool answered, int ret, const std::string& msg);

// Shows a non-empty text by the mode over `parent`; `retry` is what the
// "common_retry" button of mode 3 runs before the message closes.
void showFailure(const std::string& text, int errorMode, cocos2d::Node* parent, std::function<void()> retry);

// The node the dialogs of one request stand over, retained while the
// request's closures live (they are made and dropped on the UI thread).
class Over {
public:
    // Null: the director's running scene.
    explicit Over(cocos2d::Node* parent);
    ~Over();
    Over(const Over&) = delete;
    Over& operator=(const Over&) = delete;

    cocos2d::Node* node() const { return node_; }

private:
    cocos2d::Node* node_;
};

// Shows a waiting dialog over `parent` whose task hands `send` to the UI
// thread and waits until send's completion has run or kAnswerDeadline has
// passed. Without anything to show the dialog over, `send` runs at once.
void runBehindWaitingDialog(cocos2d::Node* parent, std::function<void(std::function<void()> done)> send);

// The callback and response types of a call, read off its request's sender.
template <class Sender>
struct SenderTraits;
template <class Request, class Callback>
struct SenderTraits<HttpGet* (Request::*)(Callback, int) const> {
    using callback = Callback;
};
template <class Callback>
struct CallbackTraits;
template <class Response>
struct CallbackTraits<std::function<void(int, const std::string&, Response*)>> {
    using response = Response;
};

template <class Request>
using CallbackOf = typename SenderTraits<decltype(&Request::send)>::callback;
template <class Request>
using ResponseOf = typename CallbackTraits<CallbackOf<Request>>::response;

// What one request behind a waiting dialog holds; shared so that the
// worker thread copies nothing but the pointer.
template <class Request>
struct Job {
    Job(const Request& filled, CallbackOf<Request> done, int mode, cocos2d::Node* parent)
        : request(filled), callback(std::move(done)), errorMode(mode), over(parent) {}

    Request request;
    CallbackOf<Request> callback;
    int errorMode;
    Over over;
};

}  // namespace waiting_request

// Sends a copy of the request behind a waiting dialog over `parent` (null:
// the running scene). The callback gets (code, body, response) first; then
// a failure is shown by errorMode; the waiting dialog closes after both.
template <class Request>
void requestWithWaiting(const Request& request, waiting_request::CallbackOf<Request> callback, int errorMode,
                        cocos2d::Node* parent = nullptr) {
    using Job = waiting_request::Job<Request>;
    using Response = waiting_request::ResponseOf<Request>;
    auto job = std::make_shared<const Job>(request, std::move(callback), errorMode, parent);
    waiting_request::runBehindWaitingDialog(job->over.node(), [job](std::function<void()> done) {
        job->request.send(
            [job, done](int code, const std::string& body, Response* response) {
                if (job->callback) job->callback(code, body, response);
                const std::string text = waiting_request::failureText(
                    code, response != nullptr, response ? response->ret() : 0, response ? response->msg() : "");
                waiting_request::showFailure(text, job->errorMode, job->over.node(), [job] {
                    requestWithWaiting(job->request, job->callback, job->errorMode, job->over.node());
                });
                done();
            },
            HTTP_REQUEST_TIMEOUT);
    });
}
