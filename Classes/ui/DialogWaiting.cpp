#include "ui/DialogWaiting.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ui/ProcessWidget.h"
#include "ui/UIText.h"

namespace {
std::atomic<int> working{0};
}  // namespace

int DialogWaiting::workingCount() { return working.load(); }

DialogWaiting* DialogWaiting::create(cocos2d::Node* parent) {
    return createNode<DialogWaiting>(parent);
}

bool DialogWaiting::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setShowCallback([](Dialog* dialog) {
        auto* waiting = static_cast<DialogWaiting*>(dialog);
        if (!waiting->getContent()) {
            waiting->setContent(ProcessWidget::create(ProcessWidget::kShade));
        }
        waiting->showText();
        waiting->startWork();
        return true;
    });
    // The page under the dialog outlives the task even when the user leaves it.
    if (parent) {
        parent->retain();
        parentRetained = true;
    }
    return true;
}

DialogWaiting::~DialogWaiting() {
    // Never shown: nothing else drops the page.
    if (parentRetained && parent) {
        parent->release();
    }
}

void DialogWaiting::setTask(std::function<void()> newTask) { task = std::move(newTask); }

void DialogWaiting::setText(const std::string& newText) { text = newText; }

void DialogWaiting::showText() {
    if (text.empty() || getChildByName(kTextName)) return;
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    label->setName(kTextName);
    // Under the spinner, which sits at the centre of the 1920 x 1080 design.
    label->setPosition(cocos2d::Vec2(960, 430));
    addChild(label, 1);
}

void DialogWaiting::startWork() {
    if (started) {
        return;
    }
    started = true;
    // Kept alive until the end of work has run on the UI thread (or was
    // dropped unrun there, with the director's end); the reference moves on
    // to that last step, so the worker never drops the last one. The page's
    // hold moves on with it, so the page and this dialog on it are never
    // kept by a step that never comes.
    cocos2d::RefPtr<cocos2d::Node> page;
    if (parentRetained && parent) {
        page = cocos2d::RefPtr<cocos2d::Node>(parent);
        parentRetained = false;
        parent->release();
    }
    ++working;
    // Nobody joins the worker: its last step hands the dialog on to the UI
    // thread and touches nothing after. A joinable thread held by the dialog
    // was never joined when the program ended under a waiting dialog (the
    // director drops the unrun end of work, and the dialog on the screen is
    // never destroyed then).
    std::thread([self = cocos2d::RefPtr<DialogWaiting>(this), page = std::move(page)]() mutable {
        if (self->task) {
            self->task();
        }
        ui_thread::post([self = std::move(self), page = std::move(page)]() mutable {
            self->dismiss();
            page.reset();
            --working;
        });
    }).detach();
}

bool DialogWaiting::runOnUiThreadAndWait(std::function<void(std::function<void()> done)> start,
                                         std::chrono::milliseconds timeout) {
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    // Shared: the completion may come after the waiter gave up.
    auto state = std::make_shared<State>();
    ui_thread::post([start, state] {
        start([state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->changed.notify_all();
        });
    });
    std::unique_lock<std::mutex> lock(state->mutex);
    return state->changed.wait_for(lock, timeout, [&] { return state->done; });
}
