// Placeholder: the report of a player.
#include "profile/ReportUserDialog.h"

#include <new>

ReportUserDialog* ReportUserDialog::create(cocos2d::Node* parent, int accountId, std::string evidence) {
    auto* dialog = new (std::nothrow) ReportUserDialog(parent, accountId, std::move(evidence));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
