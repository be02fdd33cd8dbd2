#pragma once

#include <string>

#include "ui/ZervaScene.h"

class GameChallengeVideoGridView;

// The ranking of one challenge stage: its videos best first, two to a row.
class GameChallengeVideoScene : public ZervaScene {
public:
    static GameChallengeVideoScene* create(std::string type, int stage, std::string stageTitle);

    bool init() override;

    GameChallengeVideoGridView* getGrid() const { return grid; }

private:
    friend struct CreateNodeAccess;
    GameChallengeVideoScene(std::string type, int stage, std::string stageTitle)
        : type(std::move(type)), stage(stage), stageTitle(std::move(stageTitle)) {}

    std::string type;
    int stage;
    std::string stageTitle;
    GameChallengeVideoGridView* grid = nullptr;
};
