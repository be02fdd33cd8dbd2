#pragma once
// The queue page's right panel: a small live view of another player's game
// (GameQueueObserve) and the actions around it: watch (or open the watched
// game in full), another game, the list of watchable games, the video
// centre and leaving the queue.

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class GameQueueObserve;

class GameQueueGameObserve : public cocos2d::ui::Layout {
public:
    static GameQueueGameObserve* create();
    bool init() override;
    void onExit() override;

    GameQueueObserve* getObserveView() const { return view; }
    // The lower row's first action, level with the middle panel's buttons.
    cocos2d::ui::Button* getVideoCentreButton() const { return videoCentreButton; }

private:
    cocos2d::ui::Button* addButton(const std::string& titleKey, const cocos2d::Vec2& at);
    void watch();
    void anotherGame();
    void confirmLeaveQueue();

    GameQueueObserve* view = nullptr;
    cocos2d::ui::Button* videoCentreButton = nullptr;
};
