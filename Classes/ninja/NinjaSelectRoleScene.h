// The role selection before a card-arena game: the user builds the ninja
// team he plays with (a main ninja, then two helpers, each with a skin, the
// helpers with an attack type) from the table of his ninjas, sees the chosen
// ninja's picture, skills and stars and the team's steps on the right, and
// then starts the game with it, stores it as team A or B, or changes the
// arena's substitute and playground. Opened for team A or B (team mode 1 or
// 2) the start first offers to store the team.
#pragma once

#include <string>
#include <vector>

#include "api/records/calls_shop.h"
#include "api/records/catalogue.h"
#include "api/records/ninja.h"
#include "arena/ArenaMatchStart.h"
#include "arena/ArenaPlayTimePurchase.h"
#include "base/CCRefPtr.h"
#include "extension/CCTableView.h"
#include "ninja/NinjaLineUp.h"
#include "ui/ZervaScene.h"

// The line-up's header names the widget types of the getters below.
class Dialog;
class GLSEventData;

class NinjaSelectRoleScene : public ZervaScene, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr int kCardTag = NinjaLineUp::kCardTag;
    static constexpr int kOpenedAction = 113;
    static constexpr int kSavedAction = 133;
    static constexpr int kTeamAction = 118;

    static NinjaSelectRoleScene* create(ptc::game_entity game);
    // The set-up of one stored team: 1 team A, 2 team B.
    static NinjaSelectRoleScene* create(ptc::game_entity game, int teamMode);
    ~NinjaSelectRoleScene() override;

    bool init() override;
    void onEnter() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    // The scene on the stack, or null.
    static NinjaSelectRoleScene* currentInstance;

    // The lists.
    void requestSelectNinjaList();

    // The team as it is saved (the first skin's position, use_token -1);
    // empty when a member has no skin to place it with.
    std::string buildTeamJson() const;
    // The team as the game starts with it (the current skin, use_token 0).
    std::string buildStartTeamJson() const;
    void saveTeam(std::string teamJson, std::string teamName, Dialog* dialog, bool leaveOnSuccess);
    void requestTeamDefault();
    void onTeamChosen(int team);
    void saveTeamBeforeStart(Dialog* tips);

    // The start.
    void onStartClicked();
    void startArenaGame();

    int getTeam() const { return teamMode; }
    int getTeamMode() const { return teamMode; }
    const ptc::game_entity& getGame() const { return game; }
    const ptc::ninja_entity& getMainNinja() const { return lineUp.getMain(); }
    const ptc::ninja_entity& getHelperNinja(int helper) const { return lineUp.getHelper(helper); }
    const ptc::ninja_entity& getShownNinja() const { return lineUp.getShown(); }
    const ptc::ninja_playground_entity& getSetting() const { return setting; }
    const std::vector<ptc::ninja_entity>& getTableNinjas() const { return lineUp.getListed(); }
    const std::vector<ptc::ninja_bg_entity>& getBackgrounds() const { return backgrounds; }
    const std::vector<ptc::ninja_sub_entity>& getSubstitutes() const { return substitutes; }
    ArenaMatchStart& getMatchStart() { return matchStart; }
    ArenaPlayTimePurchase& getPurchase() { return purchase; }
    NinjaLineUp& getLineUp() { return lineUp; }

    GridView* getTable() const { return lineUp.getTable(); }
    cocos2d::ui::ImageView* getPortraitFrame() const { return lineUp.getPortraitFrame(); }
    AnyImageView* getPortrait() const { return lineUp.getPortrait(); }
    cocos2d::ui::ImageView* getNamePlate() const { return lineUp.getNamePlate(); }
    cocos2d::ui::Text* getSkinName() const { return lineUp.getSkinName(); }
    cocos2d::ui::Text* getTipLine() const { return lineUp.getTipLine(); }
    cocos2d::ui::Text* getUltraSkillLabel() const { return lineUp.getUltraSkillLabel(); }
    cocos2d::ui::Text* getUltraSkillText() const { return lineUp.getUltraSkillText(); }
    cocos2d::ui::Text* getSkillLabel() const { return lineUp.getSkillLabel(); }
    cocos2d::ui::Text* getSkillText() const { return lineUp.getSkillText(); }
    cocos2d::ui::Layout* getStarRow() const { return lineUp.getStarRow(); }
    GameDetailMaskBtn* getReselectButton() const { return reselectButton; }
    GameDetailMaskBtn* getStartButton() const { return startButton; }
    GameDetailMaskBtn* getSubstituteButton() const { return substituteButton; }
    GameDetailMaskBtn* getSetDefaultButton() const { return setDefaultButton; }
    cocos2d::ProgressTimer* getProgressBar() const { return lineUp.getProgressBar(); }
    cocos2d::ui::ImageView* getStepIcon(int step) const { return lineUp.getStepIcon(step); }
    cocos2d::ui::ImageView* getHelperFrame(int helper) const { return lineUp.getHelperFrame(helper); }
    AnyImageView* getHelperPicture(int helper) const { return lineUp.getHelperPicture(helper); }
    cocos2d::ui::ImageView* getHelperBadge(int helper) const { return lineUp.getHelperBadge(helper); }
    cocos2d::ui::ImageView* getDoneStamp() const { return lineUp.getDoneStamp(); }

protected:
    friend struct CreateNodeAccess;
    NinjaSelectRoleScene(ptc::game_entity record, int mode);

private:
    void buildButtons();
    GameDetailMaskBtn* addButton(const char* titleKey, const cocos2d::Vec2& at);
    void onSelectNinjaList(int code, ptc::getSelectNinjaList::response* response);
    void onLobbyEvent(GLSEventData* data);
    void leave();

    int teamMode;
    ptc::ninja_playground_entity setting;
    std::vector<ptc::ninja_bg_entity> backgrounds;
    std::vector<ptc::ninja_sub_entity> substitutes;
    ptc::game_entity game;

    NinjaLineUp lineUp;
    GameDetailMaskBtn* reselectButton = nullptr;
    GameDetailMaskBtn* startButton = nullptr;
    GameDetailMaskBtn* substituteButton = nullptr;
    GameDetailMaskBtn* setDefaultButton = nullptr;

    ArenaMatchStart matchStart;
    ArenaPlayTimePurchase purchase;
    // The team dialog of the set-default road while its save runs.
    cocos2d::RefPtr<Dialog> teamDialog;
};
