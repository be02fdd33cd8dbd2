#pragma once

#include "ui/UILayout.h"

class GameSceneParam;

// The spectator panel: the content and the pointer strip above it, folded
// to a dot while closed and unfolded from the eye when opened.
class ObserveMenuImpl : public cocos2d::ui::Layout {
public:
    static ObserveMenuImpl* create(GameSceneParam* param);
    bool init() override;

    void showMenu();
    void hideMenu();
    bool isShown() const { return shown; }

private:
    friend struct CreateNodeAccess;
    explicit ObserveMenuImpl(GameSceneParam* param) : param(param) {}

    GameSceneParam* param;
    bool shown = false;
};
