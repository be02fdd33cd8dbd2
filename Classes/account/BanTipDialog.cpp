// Placeholder: the notice of a banned account.
#include "account/BanTipDialog.h"

#include <new>

BanTipDialog* BanTipDialog::create(const std::string& text) {
    auto* dialog = new (std::nothrow) BanTipDialog(text);
    if (dialog && dialog->init()) {
        dialog->setMessage(text);
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
