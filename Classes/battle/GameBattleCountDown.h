// The battle's countdown over the game picture: the seconds the lobby
// counts down (events 22 and 23), or a "waiting for the other player"
// picture while a seat is empty. Both stand at the game's countdown place.
#pragma once

#include "game/WhileOnStack.h"
#include "ui/UILayout.h"

class GameSceneParam;
namespace cocos2d {
class LabelAtlas;
class Sprite;
}  // namespace cocos2d

class GameBattleCountDown : public cocos2d::ui::Layout {
public:
    // States of `seconds` below 0.
    static constexpr int kCreated = -3;
    static constexpr int kWaiting = -2;
    static constexpr int kStopped = -1;

    static GameBattleCountDown* create(GameSceneParam* param);
    ~GameBattleCountDown() override;

    bool init() override;
    // Once a second.
    void update(float dt) override;
    // Lobby event 22: a waiting value, a stop, or the start of a count.
    void setSeconds(int value);

    int getSeconds() const { return seconds; }
    cocos2d::LabelAtlas* getNumberLabel() const { return numberLabel; }
    cocos2d::Sprite* getWaitImage() const { return waitImage; }

private:
    friend struct CreateNodeAccess;
    explicit GameBattleCountDown(GameSceneParam* param);
    void show(bool number, bool wait);

    GameSceneParam* param;
    cocos2d::LabelAtlas* numberLabel = nullptr;
    cocos2d::Sprite* waitImage = nullptr;
    int seconds = kStopped;
    // The lobby's count and the tick that follows it, under a page as well.
    WhileOnStack onStack;
};
