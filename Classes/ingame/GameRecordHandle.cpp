#include "ingame/GameRecordHandle.h"

#include "lobby/GameSceneParam.h"
#include "ui/Dialog.h"

namespace {
const char* const kWatchKey = "GameRecordHandle.closeWhenGone";
} // namespace

GameRecordHandle::GameRecordHandle(GameSceneParam* record)
    : record(record), alive(record ? record->liveness() : nullptr) {}

void GameRecordHandle::closeWhenGone(Dialog* dialog) const {
    if (!dialog || !alive) return;
    // Checked on every frame the dialog is on the stage: the record has no
    // way to say it goes, and its page may be dropped from anywhere.
    dialog->schedule(
        [dialog, alive = alive](float) {
            if (*alive) return;
            dialog->unschedule(kWatchKey);
            if (dialog->isShowing()) dialog->dismiss();
        },
        kWatchKey);
}
