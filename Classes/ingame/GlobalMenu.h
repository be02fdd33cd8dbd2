#pragma once

#include "ui/UILayout.h"

class ControllerKeyButtons;
class GameSceneParam;

// The invisible layer over every game that opens the in-game menu: Ctrl and
// Alt released together, the context-menu key, START held 1.5 s, LB+SELECT,
// or the game scene's command. A battle asks whether to leave instead.
class GlobalMenu : public cocos2d::ui::Layout {
public:
    static constexpr float kStartHoldSeconds = 1.5f;

    static GlobalMenu* create(GameSceneParam* param);
    bool init() override;

    // The argument is ignored (it lets the call be scheduled); direct calls
    // pass -1.
    void openMenu(float dt);

private:
    friend struct CreateNodeAccess;
    explicit GlobalMenu(GameSceneParam* param) : gameParam(param) {}

    bool isSpectating() const;
    bool isBattle() const;
    bool isMenuShown() const;
    void onKeyPressed(int key, cocos2d::Event* event);
    void onKeyReleased(int key, cocos2d::Event* event);
    void onPadKeys(const ControllerKeyButtons* keys, bool pressed);
    void askToLeaveBattle();

    GameSceneParam* gameParam;
    bool ctrlDown = false;
    bool altDown = false;
    bool controllerEditing = false;
};
