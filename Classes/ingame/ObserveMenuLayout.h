#pragma once

#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace cocos2d::ui {
class Text;
}
class GMenu;
class GameSceneParam;

// The spectator panel's content: the watched game's name and running time
// above the list of spectator entries.
class ObserveMenuLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 621;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kListTag = 101;

    static ObserveMenuLayout* create(GameSceneParam* param);
    bool init() override;
    void update(float delta) override;

    // Every entry back to its plain look, sub-lists closed, focus taken.
    void resetItems();
    GMenu* getList();

private:
    friend struct ::CreateNodeAccess;
    explicit ObserveMenuLayout(GameSceneParam* param) : param(param) {}

    void fillList(GMenu* list);
    void refreshHeader();

    GameSceneParam* param;
    cocos2d::ui::Text* gameNameLabel = nullptr;
    cocos2d::ui::Text* gameTimeLabel = nullptr;
};
