// Placeholder: the appeal form of a banned account, an empty dialog until
// registration and account security build it.
#pragma once

#include <string>

#include "ui/Dialog.h"

class BanAppealDialog : public Dialog {
public:
    // `type`: where the appeal comes from (the sign-in sends 0).
    static BanAppealDialog* create(std::string accountId, int type);

    const std::string& getAccountId() const { return accountId; }
    int getType() const { return type; }

private:
    BanAppealDialog(std::string account, int appealType)
        : Dialog(nullptr), accountId(std::move(account)), type(appealType) {}

    std::string accountId;
    int type = 0;
};
