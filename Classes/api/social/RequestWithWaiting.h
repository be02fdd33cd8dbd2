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

#include "2d/CCNode.h"
#include "api/CallPipeline.h"

class HttpGet;

// How a failed answer is shown (the callers pass these numbers).
enum RequestErrorMode : int {
    kRequestErrorSilent = 0,   // nothing
    kRequestErrorToast = 1,    // a toast with the failure text
    kRequestErrorMessage = 2,  // a message with "common_sure"
    kRequestErrorRetry = 3,    // a message with "common_retry" (sends the same request again) and "common_sure"
    // A page's first load: a failed transfer leaves the page with nothing to
    // show, so it offers the retry (as 3); a refusal is a toast (as 1).
    kRequestErrorRetryFailedTransfer = 4,
    // A request a press sent, whose callback shows the server's refusal
    // itself: a failed transfer is said in a toast (as 1), so that a press
    // never ends in nothing; a refusal adds nothing here (as 0).
    kRequestErrorToastFailedTransfer = 5,
};

namespace waiting_request {

// The worker gives up waiting after this; the HTTP client ends every
// transfer within HTTP_REQUEST_TIMEOUT, so only a transfer that never
// reports back (dropped at shutdown) gets here. An answer that still comes
// later is handled as usual, only without the waiting dialog.
constexpr std::chrono::milliseconds kAnswerDeadline(HTTP_REQUEST_TIMEOUT + 5000);

// A transfer failure: its text with the code (httpFailureText: an untrusted
// certificate named as such, else "common_http_error").
// An answer whose ret is not 0, -1024 (the expired-login dialog has shown
// it) or 100000005: "msg(ret)". Otherwise empty: nothing to show.
std::string failureText(int code, bool answered, int ret, const std::string& msg);

// Shows a non-empty text by the mode over `parent`; `retry` is what the
// "common_retry" button of mode 3 runs before the message closes.
void showFailure(const std::string& text, int errorMode, cocos2d::Node* parent, std::function<void()> retry);
// The mode a failure of a request sent in `errorMode` is shown in: modes 4
// and 5 by what failed (code not 0: the transfer), every other mode as it is.
int shownMode(int errorMode, int code);

// An engine object retained while held; null holds nothing. Made and
// dropped on the UI thread.
class Held {
public:
    explicit Held(cocos2d::Ref* object = nullptr);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    cocos2d::Ref* get() const { return object_; }
    void reset();

private:
    cocos2d::Ref* object_;
};

// False for a node that has left the stage: its top-most ancestor is neither
// the running scene nor a page on the director's stack. Anything else (no
// owner, an owner that is no node) is present.
bool isPresent(cocos2d::Ref* owner);

// The node a request's dialogs stand over: the parent, or the running scene.
cocos2d::Node* standFor(cocos2d::Node* parent);
// The director's running page (null without one).
cocos2d::Ref* runningPage();

// Where the failure message of a request whose dialogs stood over `over`
// goes: there while it is still on the stage, else over the running scene
// (a message on a detached node would never be seen).
cocos2d::Node* messageParent(cocos2d::Node* over);

// Where and for whom the retry button of mode 3 sends again: over the first
// parent while it is still in the running scene, else over the running
// scene. It keeps no reference that the message holding it would close into
// a circle (message -> retry -> parent or owner -> message): the message
// stands on the first parent and under its owner, so those live as long as
// the button can be pressed; an owner elsewhere is retained.
class RetryTarget {
public:
    RetryTarget(cocos2d::Node* firstParent, cocos2d::Node* messageStand, cocos2d::Ref* owner);

    cocos2d::Node* parent() const;
    cocos2d::Ref* owner() const { return owner_; }

private:
    cocos2d::Node* parent_ = nullptr;
    cocos2d::Ref* owner_ = nullptr;
    std::shared_ptr<Held> heldOwner_;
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
// worker thread copies nothing but the pointer. The holds let go once the
// handler has run.
template <class Request>
struct Job {
    Job(const Request& filled, CallbackOf<Request> done, int mode, cocos2d::Node* parent, cocos2d::Ref* owner);

    cocos2d::Node* overNode() const { return static_cast<cocos2d::Node*>(over.get()); }
    void letGo() {
        over.reset();
        page.reset();
        owner.reset();
    }

    Request request;
    CallbackOf<Request> callback;
    int errorMode;
    cocos2d::Node* firstParent;  // as the caller gave it; null: the running scene
    Held over;                   // the parent, or the running scene
    // Without a parent, the running page: a handler bound to it never runs
    // on a freed page when the page is replaced meanwhile.
    Held page;
    Held owner;
};

template <class Request>
Job<Request>::Job(const Request& filled, CallbackOf<Request> done, int mode, cocos2d::Node* parent,
                  cocos2d::Ref* ownedBy)
    : request(filled),
      callback(std::move(done)),
      errorMode(mode),
      firstParent(parent),
      over(standFor(parent)),
      page(parent ? nullptr : runningPage()),
      owner(ownedBy) {}

}  // namespace waiting_request

// Sends a copy of the request behind a waiting dialog over `parent` (null:
// the running scene). The callback gets (code, body, response) first; then
// a failure is shown by errorMode; the waiting dialog closes after both.
// With an `owner` (usually the page or dialog whose members the callback
// uses) the owner is retained until then, and when it has left the stage by
// the time the answer comes neither the callback runs nor a failure shows.
template <class Request>
void requestWithWaiting(const Request& request, waiting_request::CallbackOf<Request> callback, int errorMode,
                        cocos2d::Node* parent = nullptr, cocos2d::Ref* owner = nullptr) {
    using Job = waiting_request::Job<Request>;
    using Response = waiting_request::ResponseOf<Request>;
    auto job = std::make_shared<Job>(request, std::move(callback), errorMode, parent, owner);
    waiting_request::runBehindWaitingDialog(job->overNode(), [job](std::function<void()> done) {
        job->request.send(
            [job, done](int code, const std::string& body, Response* response) {
                if (waiting_request::isPresent(job->owner.get())) {
                    if (job->callback) job->callback(code, body, response);
                    const std::string text = waiting_request::failureText(
                        code, response != nullptr, response ? response->ret() : 0, response ? response->msg() : "");
                    cocos2d::Node* stand = waiting_request::messageParent(job->overNode());
                    const waiting_request::RetryTarget target(job->firstParent, stand, job->owner.get());
                    waiting_request::showFailure(
                        text, waiting_request::shownMode(job->errorMode, code), stand,
                        [request = job->request, again = job->callback, mode = job->errorMode, target] {
                            requestWithWaiting(request, again, mode, target.parent(), target.owner());
                        });
                }
                job->letGo();
                done();
            },
            HTTP_REQUEST_TIMEOUT);
    });
}
