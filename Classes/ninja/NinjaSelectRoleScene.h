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
#include "ui/ZervaScene.h"

class AnyImageView;
class Dialog;
class GameDetailMaskBtn;
class GridView;
class GLSEventData;
class NinjaListItemLayout;
namespace cocos2d {
class ProgressTimer;
namespace ui {
class ImageView;
class Layout;
class Text;
class Widget;
}  // namespace ui
}  // namespace cocos2d

class NinjaSelectRoleScene : public ZervaScene, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr int kCardTag = 1;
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
    // Shows the image with the 200-pixel background of the star level.
    static void setLevelBackground200(cocos2d::ui::ImageView* image, int starLevel);
    // Whether the stored arena server choice names a region that is gone or
    // was never measured.
    static bool isArenaServerSpeedTestNeeded();

    // The lists.
    void requestSelectNinjaList();
    void refreshTableList();
    // The right-hand panel.
    void refreshMainDisplay();
    void showSkin(ptc::ninja_skin_entity skin);
    // 0 nothing chosen, 33 the main ninja, 76 and helper 1, 100 complete.
    void updateSteps(float percent);

    // The role choice.
    void onNinjaItemClicked(ptc::ninja_entity ninja);
    void undoLastChoice();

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
    const ptc::ninja_entity& getMainNinja() const { return mainNinja; }
    const ptc::ninja_entity& getHelperNinja(int helper) const { return helper == 1 ? helperNinja1 : helperNinja2; }
    const ptc::ninja_entity& getShownNinja() const { return shownNinja; }
    const ptc::ninja_playground_entity& getSetting() const { return setting; }
    const std::vector<ptc::ninja_entity>& getTableNinjas() const { return tableNinjas; }
    const std::vector<ptc::ninja_bg_entity>& getBackgrounds() const { return backgrounds; }
    const std::vector<ptc::ninja_sub_entity>& getSubstitutes() const { return substitutes; }
    ArenaMatchStart& getMatchStart() { return matchStart; }
    ArenaPlayTimePurchase& getPurchase() { return purchase; }

    GridView* getTable() const { return table; }
    cocos2d::ui::ImageView* getPortraitFrame() const { return portraitFrame; }
    AnyImageView* getPortrait() const { return portrait; }
    cocos2d::ui::ImageView* getNamePlate() const { return namePlate; }
    cocos2d::ui::Text* getSkinName() const { return skinName; }
    cocos2d::ui::Text* getTipLine() const { return tipLine; }
    cocos2d::ui::Text* getUltraSkillLabel() const { return ultraSkillLabel; }
    cocos2d::ui::Text* getUltraSkillText() const { return ultraSkillText; }
    cocos2d::ui::Text* getSkillLabel() const { return skillLabel; }
    cocos2d::ui::Text* getSkillText() const { return skillText; }
    cocos2d::ui::Layout* getStarRow() const { return starRow; }
    GameDetailMaskBtn* getReselectButton() const { return reselectButton; }
    GameDetailMaskBtn* getStartButton() const { return startButton; }
    GameDetailMaskBtn* getSubstituteButton() const { return substituteButton; }
    GameDetailMaskBtn* getSetDefaultButton() const { return setDefaultButton; }
    cocos2d::ProgressTimer* getProgressBar() const { return progressBar; }
    cocos2d::ui::ImageView* getStepIcon(int step) const { return stepIcons[step - 1]; }
    cocos2d::ui::ImageView* getHelperFrame(int helper) const { return helperFrames[helper - 1]; }
    AnyImageView* getHelperPicture(int helper) const { return helperPictures[helper - 1]; }
    cocos2d::ui::ImageView* getHelperBadge(int helper) const { return helperBadges[helper - 1]; }
    cocos2d::ui::ImageView* getDoneStamp() const { return doneStamp; }

protected:
    NinjaSelectRoleScene(ptc::game_entity record, int mode);

private:
    void buildLayout();
    void buildPanel();
    void buildSteps();
    GameDetailMaskBtn* addButton(const char* titleKey, const cocos2d::Vec2& at);
    void onSelectNinjaList(int code, ptc::getSelectNinjaList::response* response);
    void openGuide();
    void keepCardInView(cocos2d::ui::Widget* card);
    void showHelper(int helper, const ptc::ninja_entity& ninja, const ptc::ninja_skin_entity& skin);
    void clearHelper(int helper);
    // The role choice's two roads.
    void chooseDirectly(const ptc::ninja_entity& ninja);
    void chooseWithSkinDialog(const ptc::ninja_entity& ninja, std::vector<ptc::ninja_skin_entity> usable);
    void openHelperTypeDialog(int helper, bool skinRoad);
    void onLobbyEvent(GLSEventData* data);
    void leave();

    int teamMode;
    ptc::ninja_entity mainNinja;
    ptc::ninja_entity helperNinja1;
    ptc::ninja_entity helperNinja2;
    ptc::ninja_entity pendingHelper;
    ptc::ninja_playground_entity setting;
    ptc::ninja_entity shownNinja;
    int gameId;
    int fightGameId;
    std::vector<ptc::ninja_entity> allNinjas;
    std::vector<ptc::ninja_entity> mainCandidates;
    std::vector<ptc::ninja_entity> tableNinjas;
    std::vector<ptc::ninja_bg_entity> backgrounds;
    std::vector<ptc::ninja_sub_entity> substitutes;
    ptc::game_entity game;

    GridView* table = nullptr;
    cocos2d::ui::ImageView* portraitFrame = nullptr;
    AnyImageView* portrait = nullptr;
    cocos2d::ui::ImageView* namePlate = nullptr;
    cocos2d::ui::Text* skinName = nullptr;
    cocos2d::ui::Text* tipLine = nullptr;
    cocos2d::ui::Text* ultraSkillLabel = nullptr;
    cocos2d::ui::Text* ultraSkillText = nullptr;
    cocos2d::ui::Text* skillLabel = nullptr;
    cocos2d::ui::Text* skillText = nullptr;
    cocos2d::ui::Layout* starRow = nullptr;
    GameDetailMaskBtn* reselectButton = nullptr;
    GameDetailMaskBtn* startButton = nullptr;
    GameDetailMaskBtn* substituteButton = nullptr;
    GameDetailMaskBtn* setDefaultButton = nullptr;
    cocos2d::ProgressTimer* progressBar = nullptr;
    cocos2d::ui::ImageView* stepIcons[3] = {nullptr, nullptr, nullptr};
    cocos2d::ui::ImageView* helperFrames[2] = {nullptr, nullptr};
    AnyImageView* helperPictures[2] = {nullptr, nullptr};
    cocos2d::ui::ImageView* helperBadges[2] = {nullptr, nullptr};
    cocos2d::ui::ImageView* doneStamp = nullptr;

    ArenaMatchStart matchStart;
    ArenaPlayTimePurchase purchase;
    // The team dialog of the set-default road while its save runs.
    cocos2d::RefPtr<Dialog> teamDialog;
};
