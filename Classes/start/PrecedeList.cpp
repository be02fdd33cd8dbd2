/*
 * Runs a chain of items one after another on a single thread and feeds their results to one
 * parameter object. start picks that thread: the task of a waiting dialog, or the caller's own
 * thread. run then hooks a callback into the items, calls Do on them in turn and blocks in
 * Steps::waitFor until the report is in. Reports may come from other threads, so they meet the run
 * in Steps, under its mutex. The list holds a reference to itself while it runs, and references
 * are given back through the UI thread.
 */
#include "start/PrecedeList.h"

#include <glog/logging.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeListItem.h"
#include "ui/DialogWaiting.h"

// The reports of one run, shared with the items' callbacks (which may be
// called on any thread, and again after the run has ended).
struct PrecedeList::Steps {
    enum class State { Waiting, Reporting, Reported };
    struct Report {
        State state = State::Waiting;
        bool ok = false;
    };

    explicit Steps(size_t count) : reports(count) {}

    // Blocks the run until item i has reported; its result.
    bool waitFor(size_t i) {
        // An item that reports inside its own Do has set the state before the run gets here. The
        // predicate sees that and returns at once, so the earlier notify is not missed.
        std::unique_lock<std::mutex> lock(mutex);
        reported.wait(lock, [&] { return reports[i].state == State::Reported; });
        return reports[i].ok;
    }

    std::mutex mutex;
    std::condition_variable reported;
    std::vector<Report> reports;
};

namespace {
std::atomic<int> lists{0};
}  // namespace

int PrecedeList::liveCount() { return lists.load(); }

PrecedeList* PrecedeList::create(PrecedeParam* param) {
    return createNode<PrecedeList>(param);
}

PrecedeList::PrecedeList(PrecedeParam* p) : param(p) {
    ++lists;
    // Kept until the destructor, so the caller need not hold the parameter object during the run.
    // A null one is tolerated here and refused in start.
    if (param) param->retain();
}

PrecedeList::~PrecedeList() {
    // Items of a list that never ran.
    for (PrecedeListItem* item : items) {
        if (item) item->release();
    }
    if (param) param->release();
    --lists;
}

void PrecedeList::add(PrecedeListItem* item) {
    if (!item) return;
    // The run sizes its reports from the item count at its beginning, so a later item would have
    // no slot.
    if (started) {
        LOG(ERROR) << "PrecedeList: " << item->getName() << " added after the start, not run";
        return;
    }
    item->retain();
    items.push_back(item);
}

std::vector<std::string> PrecedeList::itemNames() const {
    std::vector<std::string> names;
    for (const PrecedeListItem* item : items) {
        if (item) names.emplace_back(item->getName());
    }
    return names;
}

void PrecedeList::start(bool withWaitingDialog) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (started) {
        LOG(ERROR) << "PrecedeList: started twice";
        return;
    }
    if (!param) {
        LOG(ERROR) << "PrecedeList: no parameter object, not started";
        return;
    }
    if (!withWaitingDialog) {
        if (scheduler->isCocosThread()) {
            // The run blocks until every item has reported, and most report
            // from the UI thread: it would never end.
            LOG(ERROR) << "PrecedeList: a run without waiting dialog blocks its thread, refused on the UI thread";
            return;
        }
        started = true;
        retain();
        run(nullptr);
        return;
    }
    if (!scheduler->isCocosThread()) {
        // hold keeps the list alive until the posted call runs. If two threads post a start, the
        // second call finds started set on the UI thread and is refused.
        ui_thread::post([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
            start(kWithWaitingDialog);
        });
        return;
    }
    DialogWaiting* dialog = DialogWaiting::create(nullptr);
    if (!dialog || !dialog->getDialogParent()) {
        LOG(ERROR) << "PrecedeList: no scene to show the waiting dialog on, not started";
        return;
    }
    // Set only once the dialog exists: an attempt that found no scene leaves the list startable.
    started = true;
    // Given back at the end of the run.
    retain();
    dialog->setTask([this, dialog] { run(dialog); });
    dialog->show();
}

void PrecedeList::releaseOnUiThread(cocos2d::Ref* object) {
    // The reference is dropped when the UI thread's autorelease pool is next cleared, so a
    // destructor set off by it runs there, not on the worker.
    ui_thread::post([object] { object->autorelease(); });
}

void PrecedeList::run(DialogWaiting* dialog) {
    LOG(INFO) << "PrecedeList::START";
    param->set(precede::kStart, nullptr);

    auto steps = std::make_shared<Steps>(items.size());
    // The callbacks capture steps and this pointer, not the list. A repeated report returns before
    // it touches target, so it does no harm after the list is gone.
    PrecedeParam* target = param;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->setWaitingDialog(dialog);
        items[i]->setCallback([steps, i, target](bool ok, std::string name, void* data) {
            {
                std::lock_guard<std::mutex> lock(steps->mutex);
                if (steps->reports[i].state != Steps::State::Waiting) {
                    LOG(WARNING) << "PrecedeList: " << name << " reported again, not heard";
                    return;
                }
                // Claims the slot before the lock is let go, so set below runs without the mutex.
                // A second report arriving meanwhile finds Reporting and is turned away.
                steps->reports[i].state = Steps::State::Reporting;
            }
            // At once and on the reporting thread: the data dies with the report.
            if (ok) target->set(name, data);
            {
                std::lock_guard<std::mutex> lock(steps->mutex);
                // Only now may waitFor return, so the next item's Do starts after set has finished
                // with the parameter object.
                steps->reports[i] = {Steps::State::Reported, ok};
            }
            steps->reported.notify_all();
        });
    }

    for (size_t i = 0; i < items.size(); ++i) {
        PrecedeListItem* item = items[i];
        // Copied, because the item may already be freed by the UI thread when the failure is
        // logged below.
        const std::string name = item->getName();
        LOG(INFO) << "PrecedeList::Do[" << name << "]";
        item->Do(param);
        const bool ok = steps->waitFor(i);
        // Its Do has returned and it has reported: nothing of it runs any more.
        items[i] = nullptr;
        releaseOnUiThread(item);
        if (!ok) {
            LOG(INFO) << "PrecedeList: " << name << " failed, the chain stops";
            break;
        }
    }
    // If the second of four items fails, the first two slots are null and the last two are
    // released here. The nulls keep the destructor from releasing them again.
    for (PrecedeListItem*& rest : items) {
        if (rest) releaseOnUiThread(rest);
        rest = nullptr;
    }

    LOG(INFO) << "PrecedeList::END";
    // Must come before the list gives up its own reference, since the list holds param. Nothing
    // may touch a member after the release below.
    param->set(precede::kEnd, nullptr);
    releaseOnUiThread(this);
}
