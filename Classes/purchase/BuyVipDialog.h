// Placeholder: the VIP purchase dialog; an empty dialog until its subsystem
// builds it. The action router passes false and whether the SVIP offers
// come first.
#pragma once

#include "ui/Dialog.h"

class BuyVipDialog : public Dialog {
public:
    static BuyVipDialog* create(cocos2d::Node* parent, bool first, bool second);

    bool getFirst() const { return first; }
    bool getSecond() const { return second; }

private:
    BuyVipDialog(cocos2d::Node* parent, bool firstFlag, bool secondFlag)
        : Dialog(parent), first(firstFlag), second(secondFlag) {}

    bool first;
    bool second;
};
