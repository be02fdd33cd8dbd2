#pragma once

#include "api/records/ninja.h"
#include "arena/ArenaHall.h"
#include "arena/ArenaMatchStart.h"
#include "arena/ArenaPlayTimePurchase.h"
#include "ui/Dialog.h"

class GameDetailMaskBtn;

// The hall of a card arena of the ninja mode: the arena hall's picture and
// pages, with a fixed title, the teams, my-ninjas and ninja-store buttons
// (the last two marked by red dots from the arena information), the choice of
// a team before the match, and its arena information loaded on every entry.
class GameCardArenaScene : public ArenaHall {
public:
    static GameCardArenaScene* create(int gameId, int fightGameId);

    bool init() override;
    void onEnter() override;

    void onArenaInfo(int code, const std::string& body, ptc::GetArenaInfo::response* response) override;
    // The match start with the chosen team.
    void onStartClicked();
    void onReselectClicked();
    void onJoinResult(int result) override;
    // The team choice before the match checks: the ninja selection for a
    // first-time user without any team, else the team dialog.
    void chooseTeam();
    // 0 the team used last, 1 team A, 2 team B.
    void onTeamChosen(int choice);

    ArenaMatchStart& getMatchStart() { return matchStart; }
    ArenaPlayTimePurchase& getPurchase() { return purchase; }

    cocos2d::ui::Button* getTeamButton() const { return teamButton; }
    GameDetailMaskBtn* getMyNinjaButton() const { return myNinjaButton; }
    GameDetailMaskBtn* getNinjaStoreButton() const { return ninjaStoreButton; }
    // Null until an answer has brought the user's teams.
    const ptc::ninja_playground_entity* getPlayground() const { return playgroundRef; }

protected:
    bool remembersFocusOnExit() const override { return false; }

private:
    friend struct CreateNodeAccess;
    GameCardArenaScene(int gameId, int fightGameId);
    GameDetailMaskBtn* addMaskButton(const std::string& titleKey, const cocos2d::Vec2& at);

    ptc::ninja_playground_entity playground;
    const ptc::ninja_playground_entity* playgroundRef = nullptr;
    cocos2d::ui::Button* teamButton = nullptr;
    GameDetailMaskBtn* myNinjaButton = nullptr;
    GameDetailMaskBtn* ninjaStoreButton = nullptr;
    ArenaMatchStart matchStart;
    ArenaPlayTimePurchase purchase;
    // The team dialog on screen, closed once a team is chosen.
    cocos2d::RefPtr<Dialog> teamDialog;
};
