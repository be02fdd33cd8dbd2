#pragma once

#include "ui/DialogMessage.h"

class CheckBoxItem;

// Explains the right stick's touch-drag mode when the settings are
// confirmed in that mode, until the user ticks "no more" and confirms.
class TouchModeTipDialog : public DialogMessage {
public:
    static TouchModeTipDialog* create();

    bool init() override;

    CheckBoxItem* getNoMoreBox() const { return noMore; }

protected:
    friend struct CreateNodeAccess;
    TouchModeTipDialog() : DialogMessage(nullptr) {}

    CheckBoxItem* noMore = nullptr;
};
