// The room of a watched game as it stood when the dialog opened: the
// players' heads, the room's name, the server and the play time. A head
// opens that player's card; the join button moves the spectator to a seat,
// after he has left his queues or battles.
#pragma once

#include "ingame/GameRecordHandle.h"
#include "ui/Dialog.h"

class GameSceneParam;

class GameRoomObserveManageDialog : public Dialog {
public:
    static GameRoomObserveManageDialog* create(GameSceneParam* param);
    bool init() override;
    // The join button holds the focus first.
    void onEnter() override;

    // Null once the game's record has gone (the dialog closes then).
    GameSceneParam* getParam() const { return record.get(); }

    // The join's check of the account's running games: a question about
    // its queues, else its battles, else the move to a seat.
    static void joinAfterRunningGamesCheck();

private:
    friend struct CreateNodeAccess;
    explicit GameRoomObserveManageDialog(GameSceneParam* param) : Dialog(nullptr), record(param) {}
    void onJoin();

    GameRecordHandle record;
    cocos2d::Node* joinButton = nullptr;
};
