// Placeholder: the offer to move the running game to another device; an empty dialog until
// its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameMoveGameDialog : public Dialog {
public:
    static GameMoveGameDialog* create(cocos2d::Node* parent);

private:
    explicit GameMoveGameDialog(cocos2d::Node* parent) : Dialog(parent) {}
};
