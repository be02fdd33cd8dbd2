// Placeholder: the report of a player (a reason at a time, a typed reason,
// the chat evidence sent with it); an empty dialog until it is built.
#pragma once

#include <string>

#include "ui/BigDialogMessage.h"

class ReportUserDialog : public BigDialogMessage {
public:
    static ReportUserDialog* create(cocos2d::Node* parent, int accountId, std::string evidence);

    int getAccountId() const { return accountId; }
    const std::string& getEvidence() const { return evidence; }

private:
    ReportUserDialog(cocos2d::Node* parent, int account, std::string chat)
        : BigDialogMessage(parent), accountId(account), evidence(std::move(chat)) {}

    int accountId;
    std::string evidence;
};
