// Placeholder: the achievements of an account; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class GameAchievementScene : public ZervaScene {
public:
    static GameAchievementScene* create(int accountId);

    int getAccountId() const { return accountId; }

private:
    explicit GameAchievementScene(int givenAccountId) : accountId(givenAccountId) {}

    int accountId;
};
