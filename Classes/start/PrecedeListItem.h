#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "base/CCRef.h"
#include "core/CreateNode.h"

class DialogWaiting;
class PrecedeParam;

// One check or fetch of a pre-start chain. The chain runs `Do` on its
// worker thread; the item may finish there or later on any thread, and
// reports exactly once: success with its data (valid only during the
// report) or failure. After its report the item leaves the chain alone;
// asynchronous work reports through a copy of reporter(), never through
// `this`, and the chain releases the item (on the UI thread) only once its
// `Do` has returned and it has reported.
class PrecedeListItem : public cocos2d::Ref {
public:
    using Callback = std::function<void(bool ok, std::string itemName, void* data)>;

    // The item's report, copyable to any thread. Copies share one "done"
    // mark: the first report goes to the chain, later ones are dropped, and
    // a callback that touches the chain's waiting dialog asks isDone() first
    // (the dialog may be gone once the item has reported).
    class Reporter {
    public:
        Reporter() = default;
        Reporter(Callback callback, std::string name, std::shared_ptr<std::atomic<bool>> done)
            : callback_(std::move(callback)), name_(std::move(name)), done_(std::move(done)) {}
        void operator()(bool ok, void* data = nullptr) const;
        bool isDone() const { return done_ && *done_; }
        const std::string& name() const { return name_; }

    private:
        Callback callback_;
        std::string name_;
        std::shared_ptr<std::atomic<bool>> done_;
    };

    ~PrecedeListItem() override = default;
    virtual bool init() { return true; }
    virtual void Do(PrecedeParam* param) = 0;
    // The class name: the item's key for `get` and its report.
    virtual const char* getName() const = 0;

    // Set by the chain before its first item runs.
    void setCallback(Callback callback) { this->callback = std::move(callback); }
    void setWaitingDialog(DialogWaiting* dialog) { waitingDialog = dialog; }
    DialogWaiting* getWaitingDialog() const { return waitingDialog; }

protected:
    PrecedeListItem() = default;

    Reporter reporter() const { return Reporter(callback, getName(), reported); }
    void report(bool ok, void* data = nullptr) const { reporter()(ok, data); }

    // UI thread only, and only before the item reported: the chain's waiting
    // dialog stays up behind dialogs of the item, hidden or shown.
    static void setWaitingVisible(DialogWaiting* dialog, bool visible);

    Callback callback;
    DialogWaiting* waitingDialog = nullptr;

private:
    std::shared_ptr<std::atomic<bool>> reported = std::make_shared<std::atomic<bool>>(false);
};
