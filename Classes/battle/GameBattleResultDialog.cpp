/*
 * Tells the player how the battle ended, with a title, a picture, the score change and the new
 * total, and then leads on to the rewards or to the closing buttons. Everything is built once in
 * init from the result handed to create. The game's record behind param can go while the dialog is
 * still open, so the button made here checks its liveness when pressed.
 */
#include "battle/GameBattleResultDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "battle/BattleParts.h"
#include "battle/BattleSave.h"
#include "battle/GameBattleLayer.h"
#include "battle/GameBattleRewardDialog.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

namespace {

enum Outcome { kWin = 1, kLoss = 2, kDraw = 3 };

// Null pointers mean that the outcome has no look, and init tests for them.
struct OutcomeLook {
    const char* title;
    const char* picture;
};

// The title and picture of an outcome; none for any other value.
OutcomeLook lookOf(int outcome) {
    switch (outcome) {
        case kWin: return {"game_battle_result_win", "image/game_battle_result_win.png"};
        case kLoss: return {"game_battle_result_lose", "image/game_battle_result_lose.png"};
        case kDraw: return {"game_battle_result_equal", "image/game_battle_result_equal.png"};
        default: return {nullptr, nullptr};
    }
}

// Lines share x 575 with the picture and the next button, so the column stays centred on one axis.
cocos2d::Label* addLine(cocos2d::Node* panel, const std::string& text, float y) {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", 36);
    label->setPosition(Vec2(575, y));
    panel->addChild(label);
    return label;
}

}  // namespace

GameBattleResultDialog* GameBattleResultDialog::create(ptc::arena_score_entity result, GameSceneParam* param) {
    return createNode<GameBattleResultDialog>(std::move(result), param);
}

GameBattleResultDialog::~GameBattleResultDialog() = default;

bool GameBattleResultDialog::init() {
    if (!Dialog::init()) return false;
    // Marks the result as shown, so an exit offer still waiting on the battle layer's timer gives
    // up when it fires.
    GameBattleLayer::s_resultShown = true;
    setShadeType(kShadePicture);
    battle::lockOpen(this);
    const OutcomeLook look = lookOf(result.result());
    // An unknown outcome gets an empty title and no picture, but still its score lines and a way
    // out.
    auto* panel = battle::panel(look.title ? Utils::getString(look.title) : std::string());
    setContent(panel);
    if (look.picture) {
        if (auto* picture = cocos2d::Sprite::create(look.picture)) {
            picture->setPosition(Vec2(575, 470));
            panel->addChild(picture);
        }
    }
    // A draw uses the wording for a gain; any value other than a win or a draw uses the one for a
    // loss.
    const bool gained = result.result() == kWin || result.result() == kDraw;
    addLine(panel,
            Utils::formatLocalized(gained ? "game_battle_get_score" : "game_battle_sub_score", result.changed_score()),
            255);
    addLine(panel, Utils::formatLocalized("game_battle_now_score", result.score()), 195);

    // All three must hold: an announced reward with an empty item list goes straight to the end
    // buttons.
    const bool rewards = param->getGsInfoInt() == 1 && result.has_card_reward() && !result.card_reward().item().empty();
    if (rewards) {
        auto* next = battle::addButton(panel, Utils::getString("game_battle_next"), Vec2(575, 90));
        next->addClickEventListener([this, recordAlive = param->liveness()](cocos2d::Ref*) {
            // Only closes once the game's record has gone (see addEndButtons).
            if (*recordAlive) {
                // The reward dialog is created from this dialog's own result, so dismissing has to
                // come afterwards.
                if (auto* dialog = GameBattleRewardDialog::create(result, param)) dialog->show();
            }
            dismiss();
        });
    } else {
        battle::addEndButtons(this, panel, 90, result, param, battle::GiveUpReturn::kRewards);
    }
    battle::closeOnExit(this);
    return true;
}
