// Placeholder: the in-game menu panel; an empty panel that slides in and out
// until the menu's entries are built.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameMenu : public Dialog {
public:
    static constexpr float kPanelWidth = 713;
    static GameMenu* create(cocos2d::Node* parent, GameSceneParam* gameParam);
    bool init() override;

private:
    GameMenu(cocos2d::Node* parent, GameSceneParam* gameParam) : Dialog(parent), gameParam(gameParam) {}
    GameSceneParam* gameParam;
};
