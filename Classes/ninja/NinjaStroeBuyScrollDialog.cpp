// Placeholder: the dialog that buys a mystery scroll.
#include "ninja/NinjaStroeBuyScrollDialog.h"

#include <new>

NinjaStroeBuyScrollDialog* NinjaStroeBuyScrollDialog::create(const ptc::mystery_scroll_entity* record) {
    if (!record) return nullptr;
    auto* dialog = new (std::nothrow) NinjaStroeBuyScrollDialog(*record);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
