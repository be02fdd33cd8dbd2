// Placeholder: the dialog of the user's ninja teams (the team used last,
// team A, team B) from which the card arena hall picks the team to fight
// with; an empty dialog until the ninja mode builds it.
#pragma once

#include <functional>

#include "api/records/catalogue.h"
#include "api/records/ninja.h"
#include "ui/Dialog.h"

class NinjaTeamDialog : public Dialog {
public:
    // owner: the hall the dialog goes on; mode 0 from the card arena hall.
    static NinjaTeamDialog* create(cocos2d::Node* owner, ptc::ninja_playground_entity* playground,
                                   ptc::game_entity game, int mode);

    // Called with the chosen team: 0 the team used last, 1 team A, 2 team B.
    // The dialog stays until its owner dismisses it.
    void setCallback(std::function<void(int)> onChosen) { callback = std::move(onChosen); }
    // What a choice of the user does.
    void choose(int team) {
        if (callback) callback(team);
    }
    const ptc::game_entity& getGame() const { return game; }
    int getMode() const { return mode; }

private:
    NinjaTeamDialog(cocos2d::Node* owner, ptc::ninja_playground_entity* teams, ptc::game_entity record, int shownMode)
        : Dialog(owner), playground(teams), game(std::move(record)), mode(shownMode) {}

    ptc::ninja_playground_entity* playground;
    ptc::game_entity game;
    int mode;
    std::function<void(int)> callback;
};
