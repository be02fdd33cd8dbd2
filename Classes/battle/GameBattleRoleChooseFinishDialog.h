// The notice that introduces the two opponents once both have chosen their
// roles: portrait, nickname with membership and faith badges, battle score
// and number of fights, left against right. It takes no input, closes by
// itself (10 seconds, the lobby's next group event, the exit command) and
// announces every closing, on which the head panels move on.
#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"

class GameSceneParam;
struct GamePlayerSlot;
namespace cocos2d::ui {
class Layout;
}

class GameBattleRoleChooseFinishDialog : public Dialog {
public:
    static constexpr float kCloseSeconds = 10.0f;

    static GameBattleRoleChooseFinishDialog* create(GameSceneParam* param);
    bool init() override;

private:
    friend struct ::CreateNodeAccess;
    explicit GameBattleRoleChooseFinishDialog(GameSceneParam* param) : Dialog(nullptr), param(param) {}
    void addSide(cocos2d::ui::Layout* panel, const GamePlayerSlot& slot, float x);
    // The membership icon, faith badge and nickname, centred on (x, 340).
    void addNameRow(cocos2d::ui::Layout* panel, const GamePlayerSlot& slot, float x);

    GameSceneParam* param;
};
