// Placeholder: the panel of the players' status; records the messages it was asked to show until its issue builds it.
#pragma once

#include <string>
#include <vector>

#include "2d/CCNode.h"

class GameSceneParam;

class GameUserStatus : public cocos2d::Node {
public:
    static GameUserStatus* create(GameSceneParam* param);

    // Shows the panel with `text` (an empty text: the players alone).
    void show(const std::string& text) { shown.push_back(text); }
    // Fades the panel out.
    void hide() { ++hidden; }

    const std::vector<std::string>& getShown() const { return shown; }
    int getHideCount() const { return hidden; }

private:
    explicit GameUserStatus(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
    std::vector<std::string> shown;
    int hidden = 0;
};
