// Placeholder: the appeal form of a banned account.
#include "account/BanAppealDialog.h"

#include <new>

BanAppealDialog* BanAppealDialog::create(std::string accountId, int type) {
    auto* dialog = new (std::nothrow) BanAppealDialog(std::move(accountId), type);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
