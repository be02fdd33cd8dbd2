// Placeholder: the WeChat binding dialog (a QR picture to scan and the bind's result); an empty dialog until the account-security pages build it.
#pragma once

#include "ui/Dialog.h"

class SafetyBindWechatDialog : public Dialog {
public:
    static SafetyBindWechatDialog* create(cocos2d::Node* parent);

private:
    explicit SafetyBindWechatDialog(cocos2d::Node* parent) : Dialog(parent) {}
};
