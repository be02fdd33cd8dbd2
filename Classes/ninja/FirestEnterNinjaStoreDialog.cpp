#include "ninja/FirestEnterNinjaStoreDialog.h"

#include <new>

FirestEnterNinjaStoreDialog* FirestEnterNinjaStoreDialog::create() {
    auto* dialog = new (std::nothrow) FirestEnterNinjaStoreDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
