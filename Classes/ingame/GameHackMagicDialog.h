// Placeholder: the cheat item menu of a running game; an empty dialog until its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameHackMagicDialog : public Dialog {
public:
    static GameHackMagicDialog* create(GameSceneParam* param);
    GameSceneParam* getParam() const { return param; }

private:
    explicit GameHackMagicDialog(GameSceneParam* param) : Dialog(nullptr), param(param) {}
    GameSceneParam* param;
};
