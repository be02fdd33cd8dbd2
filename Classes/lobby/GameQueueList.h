// Placeholder: the queue page's left panel: the region's name and up to six members of its queue, refreshed every three seconds. An empty panel until it is built.
#pragma once

#include "ui/UILayout.h"

class GameQueueList : public cocos2d::ui::Layout {
public:
    static GameQueueList* create();
    bool init() override;
};
