// The notice that presents the two sides of a ninja battle once the groups
// are formed: each player's lead ninja in the frame of its star level, up to
// two helpers with their type badges and the token badge, left against
// right. It takes no input and closes by itself: after 10 seconds, on the
// next group event of the lobby, or on the exit command.
#pragma once

#include "core/CreateNode.h"
#include "ui/Dialog.h"

class GameSceneParam;
struct GamePlayerSlot;
namespace cocos2d::ui {
class Layout;
}

class GameBattleGroupDialog : public Dialog {
public:
    static constexpr float kCloseSeconds = 10.0f;

    static GameBattleGroupDialog* create(GameSceneParam* param);
    bool init() override;

private:
    friend struct ::CreateNodeAccess;
    explicit GameBattleGroupDialog(GameSceneParam* param) : Dialog(nullptr), param(param) {}
    void addSide(cocos2d::ui::Layout* panel, const GamePlayerSlot& slot, bool left);

    GameSceneParam* param;
};
