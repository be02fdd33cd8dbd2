// What a battle earned: a row of reward cards (ninjas with their stars,
// ninja chips with their count, clothes) with the server's description,
// then the buttons to leave, fight again or save the fight's video.
#pragma once

#include "api/records/media.h"
#include "ui/Dialog.h"

class GameSceneParam;

class GameBattleRewardDialog : public Dialog {
public:
    static constexpr float kCardWidth = 164;
    static constexpr float kCardHeight = 142;
    static constexpr float kCardStep = 244;
    static constexpr float kRowY = 440;

    static GameBattleRewardDialog* create(ptc::arena_score_entity result, GameSceneParam* param);
    ~GameBattleRewardDialog() override;

    bool init() override;

    // The centre x of card `index` of a row of `count`.
    static float cardX(int count, int index);
    // The card's background: a file, the sheet's empty frame, or none.
    static std::string cardBackground(const ptc::card_item_entity& item);

private:
    friend struct CreateNodeAccess;
    GameBattleRewardDialog(ptc::arena_score_entity result, GameSceneParam* param)
        : Dialog(nullptr), result(std::move(result)), param(param) {}
    void addCard(cocos2d::Node* panel, const ptc::card_item_entity& item, float x);

    ptc::arena_score_entity result;
    GameSceneParam* param;
};
