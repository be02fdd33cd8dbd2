// The room of a watched game as it stood when the dialog opened: the
// players' heads, the room's name, the server and the play time. A head
// opens that player's card; the join button moves the spectator to a seat,
// after he has left his queues or battles.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameRoomObserveManageDialog : public Dialog {
public:
    static GameRoomObserveManageDialog* create(GameSceneParam* param);
    bool init() override;
    // The join button holds the focus first.
    void onEnter() override;

    GameSceneParam* getParam() const { return param; }

    // The join's check of the account's running games: a question about
    // its queues, else its battles, else the move to a seat.
    static void joinAfterRunningGamesCheck();

private:
    explicit GameRoomObserveManageDialog(GameSceneParam* param) : Dialog(nullptr), param(param) {}
    void onJoin();

    GameSceneParam* param;
    cocos2d::Node* joinButton = nullptr;
};
