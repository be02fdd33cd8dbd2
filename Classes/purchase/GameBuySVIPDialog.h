// Placeholder: the SVIP purchase dialog that the watch offers open for a user
// without SVIP; an empty dialog until its subsystem builds it.
#pragma once

#include "ui/Dialog.h"

class GameBuySVIPDialog : public Dialog {
public:
    static GameBuySVIPDialog* create(cocos2d::Node* parent, bool fromWatch);

    bool isFromWatch() const { return fromWatch; }

private:
    GameBuySVIPDialog(cocos2d::Node* parent, bool watch) : Dialog(parent), fromWatch(watch) {}

    bool fromWatch;
};
