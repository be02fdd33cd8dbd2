#pragma once

#include "ui/ZervaScene.h"

class GameDetailLayer;

// The page of one game: a full-screen scene holding exactly one
// GameDetailLayer. Every place that shows a game pushes it.
class GameDetailScene : public ZervaScene {
public:
    static GameDetailScene* create(int gameId);

    bool init() override;

    int getGameId() const { return gameId; }
    GameDetailLayer* getLayer() const { return layer; }

    // A start whose save was chosen on another page, carried out by the page
    // when it is active again; no start is pending while the serial id is -1.
    static bool s_pendingStartWithSave;
    static int s_pendingSerialId;
    static int s_pendingSaveId;
    static int s_pendingModId;
    static void resetPendingStart();

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailScene(int id);
    ~GameDetailScene() override;

private:
    int gameId;
    GameDetailLayer* layer = nullptr;
};
