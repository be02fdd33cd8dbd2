// The line-up that both ninja selections build before a card-arena game: a
// main ninja, then two helpers, each picked in the ninja table (a ninja with
// several skins asks for one first, a helper then asks for its attack type),
// the right-hand panel with the main ninja's picture, skills and stars, the
// step bar with the helpers' pictures, the reselect button that takes the
// last member back, and the steps the first-enter guide follows. The scenes
// own the buttons and the start; the line-up tells them when the team can
// play.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/ninja.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class GameDetailMaskBtn;
class GridView;
class NinjaListItemLayout;
namespace cocos2d {
class Node;
class ProgressTimer;
}  // namespace cocos2d

class NinjaLineUp {
public:
    static constexpr int kCardTag = 1;
    static constexpr float kCellWidth = 250;
    static constexpr float kCellHeight = 355;

    // How the main ninja's stars stand: in a row, only for the levels 1 to
    // 5 (the account's own ninjas know no other), or in a column of as many
    // as the level says.
    enum class Stars { RowUpToFive, ColumnOfEveryLevel };
    // Whose skins the table offers: the account's own (only the owned ones
    // count), or lent ones, every skin usable for the game.
    enum class Skins { Owned, Lent };
    struct Rules {
        Stars stars = Stars::RowUpToFive;
        Skins skins = Skins::Owned;
    };

    // owner: the scene the widgets and dialogs go on; it owns this object.
    NinjaLineUp(cocos2d::Node* owner, Rules rules);

    // The page under the panel: background, title, the table over its
    // frame (the scene is its data source), the key hints, the picture,
    // the name plate, the skill texts and the star column.
    void buildTable(const std::string& title, cocos2d::extension::TableViewDataSource* source);
    // The step bar, its marks, the helpers' frames and pictures and the
    // done stamp; after the scene's buttons, which they cover.
    void buildSteps();
    void setReselectButton(GameDetailMaskBtn* button) { reselectButton = button; }
    // Told false whenever the progress changes, then true once a main ninja
    // and a helper stand: the team can play.
    void setOnPlayable(std::function<void(bool playable)> playable) { onPlayable = std::move(playable); }

    // The list's answer: the main ninjas in the table, the panel empty, the
    // first card focused.
    void load(std::vector<ptc::ninja_entity> ninjas);
    // The mains while none is chosen; afterwards every ninja of a group the
    // team does not hold yet.
    void rebuildList();
    // A cell with a fresh card (a recycled one may show another ninja's
    // stars), showing the listed ninja at idx when there is one.
    cocos2d::extension::TableViewCell* cellAt(cocos2d::extension::TableView* view, ssize_t idx);
    static NinjaListItemLayout* cardOf(cocos2d::extension::TableViewCell* cell);

    void onPicked(ptc::ninja_entity ninja);
    void reselect();
    void refreshPanel();
    void showSkin(ptc::ninja_skin_entity skin);
    // 0 nothing chosen, 33 the main ninja, 76 and helper 1, 100 complete.
    void updateProgress(float percent);
    float getProgress() const;
    // Opens the first-enter guide over the table; its closing marks it seen.
    void openGuide();

    bool isComplete() const;
    // The team an arena match is fought with, as the join carries it: the
    // members with their current skins, the playground's substitute and
    // map, and whether the match spends a token.
    std::string fightTeamText(const ptc::ninja_playground_entity& setting, int useToken) const;
    const ptc::ninja_entity& getMain() const { return mainNinja; }
    const ptc::ninja_entity& getHelper(int helper) const { return helper == 1 ? helperNinja1 : helperNinja2; }
    const ptc::ninja_entity& getShown() const { return shownNinja; }
    const std::vector<ptc::ninja_entity>& getAll() const { return allNinjas; }
    const std::vector<ptc::ninja_entity>& getListed() const { return listedNinjas; }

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
    cocos2d::ProgressTimer* getProgressBar() const { return progressBar; }
    cocos2d::ui::ImageView* getStepIcon(int step) const { return stepIcons[step - 1]; }
    cocos2d::ui::ImageView* getHelperFrame(int helper) const { return helperFrames[helper - 1]; }
    AnyImageView* getHelperPicture(int helper) const { return helperPictures[helper - 1]; }
    cocos2d::ui::ImageView* getHelperBadge(int helper) const { return helperBadges[helper - 1]; }
    cocos2d::ui::ImageView* getDoneStamp() const { return doneStamp; }

    // The skin a ninja is placed with when it has no choice: the last one
    // marked default, or an empty record.
    static ptc::ninja_skin_entity defaultSkin(const ptc::ninja_entity& ninja);
    // Shows the image with the 200-pixel background of the star level.
    static void setLevelBackground200(cocos2d::ui::ImageView* image, int starLevel);

private:
    void chooseDirectly(const ptc::ninja_entity& ninja);
    void chooseWithSkinDialog(const ptc::ninja_entity& ninja, std::vector<ptc::ninja_skin_entity> usable);
    void openHelperTypeDialog(int helper, bool skinRoad);
    void keepCardInView(cocos2d::ui::Widget* card);
    void showHelper(int helper, const ptc::ninja_entity& ninja, const ptc::ninja_skin_entity& skin);
    void clearHelper(int helper);
    void setPlayable(bool playable);

    cocos2d::Node* owner;
    Rules rules;
    std::function<void(bool)> onPlayable;

    ptc::ninja_entity mainNinja;
    ptc::ninja_entity helperNinja1;
    ptc::ninja_entity helperNinja2;
    ptc::ninja_entity pendingHelper;
    ptc::ninja_entity shownNinja;
    std::vector<ptc::ninja_entity> allNinjas;
    std::vector<ptc::ninja_entity> listedNinjas;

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
    cocos2d::ProgressTimer* progressBar = nullptr;
    cocos2d::ui::ImageView* stepIcons[3] = {nullptr, nullptr, nullptr};
    cocos2d::ui::ImageView* helperFrames[2] = {nullptr, nullptr};
    AnyImageView* helperPictures[2] = {nullptr, nullptr};
    cocos2d::ui::ImageView* helperBadges[2] = {nullptr, nullptr};
    cocos2d::ui::ImageView* doneStamp = nullptr;
};
