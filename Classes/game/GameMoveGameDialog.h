// The in-game menu's offer to move the running game: a picture and a text
// explain it, and the move button asks the lobby to move the game (an SVIP
// privilege) or, for anyone else, offers the SVIP membership.
#pragma once

#include "ui/Dialog.h"

class GameMoveGameDialog : public Dialog {
public:
    static constexpr float kWidth = 1100.0f;
    static constexpr float kHeight = 735.0f;
    static constexpr int kCancelTag = 1;
    static constexpr int kMoveTag = 2;

    // parent null: the running scene; the caller shows the dialog.
    static GameMoveGameDialog* create(cocos2d::Node* parent);

    bool init() override;

private:
    friend struct CreateNodeAccess;
    explicit GameMoveGameDialog(cocos2d::Node* parent) : Dialog(parent) {}
    void onMove();
};
