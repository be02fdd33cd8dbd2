// The dialog that ends a battle: won, lost or drawn, the change of the
// battle score and the score now, then either "next" to the rewards or the
// buttons to leave, fight again or save the fight's video.
#pragma once

#include "api/records/media.h"
#include "ui/Dialog.h"

class GameSceneParam;

class GameBattleResultDialog : public Dialog {
public:
    static GameBattleResultDialog* create(ptc::arena_score_entity result, GameSceneParam* param);
    ~GameBattleResultDialog() override;

    bool init() override;

    const ptc::arena_score_entity& getResult() const { return result; }

private:
    friend struct CreateNodeAccess;
    GameBattleResultDialog(ptc::arena_score_entity result, GameSceneParam* param)
        : Dialog(nullptr), result(std::move(result)), param(param) {}

    ptc::arena_score_entity result;
    GameSceneParam* param;
};
