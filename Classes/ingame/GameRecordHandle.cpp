#include "ingame/GameRecordHandle.h"

#include "core/UiThread.h"
#include "lobby/GameSceneParam.h"
#include "ui/Dialog.h"

GameRecordHandle::GameRecordHandle(GameSceneParam* record)
    : record(record), alive(record ? record->liveness() : nullptr) {}

void GameRecordHandle::closeWhenGone(Dialog* dialog) {
    if (!dialog || !alive) return;
    // The record goes from inside a frame (its page's removal), so the dialog
    // closes on the next one, outside whatever dropped the page; by then the
    // dialog may have gone itself, and then nothing runs.
    dismissal = std::make_shared<std::function<void()>>([dialog] {
        if (dialog->isShowing()) dialog->dismiss();
    });
    std::weak_ptr<std::function<void()>> weak = dismissal;
    auto postDismissal = [weak] {
        ui_thread::post([weak] {
            if (auto dismiss = weak.lock()) (*dismiss)();
        });
    };
    if (!*alive) {
        postDismissal();
        return;
    }
    onGone = record->whenGone(postDismissal);
}
