// Placeholder: the guest-account tips dialog, which invites a guest to sign
// in or register; a message box without its own text until registration is
// built. Its buttons are the message box's.
#pragma once

#include "ui/DialogMessage.h"

class VisitorRegisterTipsDialog : public DialogMessage {
public:
    static VisitorRegisterTipsDialog* create(cocos2d::Node* parent);

private:
    explicit VisitorRegisterTipsDialog(cocos2d::Node* parent) : DialogMessage(parent) {}
};
