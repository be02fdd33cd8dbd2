// Placeholder: the queue scene, showing the user's place in the queue; an
// empty page until it is built.
#pragma once

#include "ui/ZervaScene.h"

class GameQueueScene : public ZervaScene {
public:
    static GameQueueScene* create();
};
