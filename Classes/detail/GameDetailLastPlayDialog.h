#pragma once

#include "ui/Dialog.h"

class GameDetailLastPlayGridView;

// The players who played a game last, over its detail page: each with his
// avatar, marks, level and what he does now; pressing one opens his profile.
class GameDetailLastPlayDialog : public Dialog {
public:
    static GameDetailLastPlayDialog* create(int gameId);

    bool init() override;

    int getGameId() const { return gameId; }
    GameDetailLastPlayGridView* getGridView() const { return gridView; }

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailLastPlayDialog(int id) : Dialog(nullptr), gameId(id) {}
    ~GameDetailLastPlayDialog() override = default;

private:
    int gameId;
    GameDetailLastPlayGridView* gridView = nullptr;
};
