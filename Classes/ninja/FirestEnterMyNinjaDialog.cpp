#include "ninja/FirestEnterMyNinjaDialog.h"

#include <new>

FirestEnterMyNinjaDialog* FirestEnterMyNinjaDialog::create() {
    auto* dialog = new (std::nothrow) FirestEnterMyNinjaDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
