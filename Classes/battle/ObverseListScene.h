// Placeholder: the list of running games that can be watched; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

#include <vector>

class ObverseListScene : public ZervaScene {
public:
    static ObverseListScene* create();
    static ObverseListScene* create(std::vector<int> regionIds, int gameId);

private:
    static ObverseListScene* createPage();
};
