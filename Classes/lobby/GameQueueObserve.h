// Placeholder: the queue page's spectator view, a 640 x 360 live picture of
// another player's game over a game-server connection of its own. Until it
// is built it shows only its cover and watches nothing.
#pragma once

#include "ui/UILayout.h"

class GameQueueObserve : public cocos2d::ui::Layout {
public:
    static GameQueueObserve* create();
    bool init() override;

    void start();
    void findGame();
    void stop();
    void watchFullScreen();
};
