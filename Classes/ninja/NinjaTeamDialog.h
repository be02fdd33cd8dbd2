// The user's ninja teams as cards: in select mode (the card arena hall) the
// team used last, team A and team B, with the more-settings, reconfigure and
// special-ninja buttons; in set-default mode (the role selection) teams A
// and B to store the new team as, and cancel. A card hands its number to the
// opener (0 last time, 1 A, 2 B), whose callback closes the dialog.
#pragma once

#include <functional>
#include <vector>

#include "api/records/catalogue.h"
#include "api/records/calls_shop.h"
#include "api/records/ninja.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class NinjaTeamDialogItem;

class NinjaTeamDialog : public Dialog {
public:
    // owner: the node the dialog goes on and the playground dialog's parent;
    // playground: the owner's record (read only), alive while the dialog is.
    static NinjaTeamDialog* create(cocos2d::Node* owner, ptc::ninja_playground_entity* playground,
                                   ptc::game_entity game, bool isSetDefault);
    ~NinjaTeamDialog() override;

    bool init() override;
    void onEnter() override;

    void setCallback(std::function<void(int)> onChosen) { callback = std::move(onChosen); }
    // What a card does: the callback with the team (none set: nothing).
    void choose(int team) {
        if (callback) callback(team);
    }
    // The more-settings button's request and its answer.
    void requestSelectNinjaList();
    void onSelectNinjaList(int code, ptc::getSelectNinjaList::response* response);

    const ptc::game_entity& getGame() const { return game; }
    bool isSetDefaultMode() const { return isSetDefault; }
    // 0 the last-time card (null in set-default mode), 1 A, 2 B.
    NinjaTeamDialogItem* getCard(int team) const { return team >= 0 && team < 3 ? cards[team] : nullptr; }
    // The mode's buttons from the left.
    const std::vector<cocos2d::ui::Button*>& getButtons() const { return buttons; }
    const std::vector<ptc::ninja_bg_entity>& getBackgrounds() const { return bgList; }
    const std::vector<ptc::ninja_sub_entity>& getSubstitutes() const { return subList; }

    // Whether a team has a lead to play with.
    static bool hasLead(const ptc::ninja_team_entity& team) { return team.lead().ninja_id() > 0; }

protected:
    friend struct CreateNodeAccess;
    NinjaTeamDialog(cocos2d::Node* owner, ptc::ninja_playground_entity* teams, ptc::game_entity record, bool setDefault)
        : Dialog(owner), parentNode(owner), playground(teams), isSetDefault(setDefault), game(std::move(record)) {}

private:
    NinjaTeamDialogItem* addCard(const ptc::ninja_team_entity& team, const char* captionKey, float x, int number);
    cocos2d::ui::Button* addButton(const char* titleKey, float x, std::function<void()> onClick);
    cocos2d::ui::Widget* firstFocus() const;

    cocos2d::Node* parentNode;
    std::function<void(int)> callback;
    std::vector<ptc::ninja_bg_entity> bgList;
    std::vector<ptc::ninja_sub_entity> subList;
    ptc::ninja_playground_entity* playground;
    bool isSetDefault;
    ptc::game_entity game;
    cocos2d::ui::Layout* content = nullptr;
    NinjaTeamDialogItem* cards[3] = {nullptr, nullptr, nullptr};
    std::vector<cocos2d::ui::Button*> buttons;
};
