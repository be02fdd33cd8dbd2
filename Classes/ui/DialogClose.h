#pragma once

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "ui/Dialog.h"

// Closes the dialog once the handler that asks for it has returned: a
// dialog dismissed inside one of its own callbacks would free the callback
// under it. The dialog is held until then. UI thread.
inline void closeAfterThisHandler(Dialog* dialog) {
    if (!dialog) return;
    dialog->retain();
    ui_thread::post([dialog] {
        if (dialog->getParent()) dialog->dismiss();
        dialog->release();
    });
}
