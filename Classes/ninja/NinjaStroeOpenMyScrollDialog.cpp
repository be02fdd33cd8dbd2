// Placeholder: the dialog that opens one of the user's scrolls.
#include "ninja/NinjaStroeOpenMyScrollDialog.h"

#include <new>

NinjaStroeOpenMyScrollDialog* NinjaStroeOpenMyScrollDialog::create(const ptc::my_scroll_entity* record, int index) {
    if (!record) return nullptr;
    auto* dialog = new (std::nothrow) NinjaStroeOpenMyScrollDialog(*record, index);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
