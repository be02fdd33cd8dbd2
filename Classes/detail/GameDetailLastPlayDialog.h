// Placeholder: the players who played a game last; an empty dialog until its subsystem builds it.
#pragma once

#include "ui/Dialog.h"

class GameDetailLastPlayDialog : public Dialog {
public:
    static GameDetailLastPlayDialog* create(int gameId);

    bool init() override;

    int getGameId() const { return gameId; }

private:
    explicit GameDetailLastPlayDialog(int id) : Dialog(nullptr), gameId(id) {}

    int gameId;
};
