// The account-appeal notice behind the appeal button of every step that
// proves the account: one text and a button that closes it.
#pragma once

#include "ui/DialogMessage.h"

class SafetyAppealDialog : public DialogMessage {
public:
    static SafetyAppealDialog* create(cocos2d::Node* parent);
    ~SafetyAppealDialog() override;

    bool init() override;

private:
    friend struct CreateNodeAccess;
    explicit SafetyAppealDialog(cocos2d::Node* parent) : DialogMessage(parent) {}
};
