// Placeholder: the queue page's right panel: a small live view of another player's game and the watch, change, list, video-centre and leave-queue buttons. An empty panel until it is built.
#pragma once

#include "ui/UILayout.h"

class GameQueueGameObserve : public cocos2d::ui::Layout {
public:
    static GameQueueGameObserve* create();
    bool init() override;
};
