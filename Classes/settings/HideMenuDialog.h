// Placeholder: the hidden debug menu; an empty dialog until its subsystem
// builds it.
#pragma once

#include "ui/Dialog.h"

class HideMenuDialog : public Dialog {
public:
    // Null parent: the running scene.
    static HideMenuDialog* create(cocos2d::Node* parent);

private:
    explicit HideMenuDialog(cocos2d::Node* parent) : Dialog(parent) {}
};
