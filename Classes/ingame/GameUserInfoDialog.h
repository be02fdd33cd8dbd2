// Placeholder: the in-game player information dialog; an empty dialog that keeps
// what it was opened with until its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameUserInfoDialog : public Dialog {
public:
    static GameUserInfoDialog* create(GameSceneParam* param, int accountId, bool asMaster);
    GameSceneParam* getParam() const { return param; }
    int getAccountId() const { return accountId; }
    bool getAsMaster() const { return asMaster; }

private:
    GameUserInfoDialog(GameSceneParam* param, int accountId, bool asMaster)
        : Dialog(nullptr), param(param), accountId(accountId), asMaster(asMaster) {}
    GameSceneParam* param;
    int accountId;
    bool asMaster;
};
