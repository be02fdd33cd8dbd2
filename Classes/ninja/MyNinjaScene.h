// The user's ninjas: on the left every ninja of the account in rows of
// four, the owned ones first and, under a line, those not yet owned; on the
// right the chosen ninja's picture on the background of its level, its
// skills, stars, the pieces towards the next step, its skins in a strip,
// and the buttons to buy a skin, get souls in the store, level it up or
// recruit it. Every entry loads the list again.
#pragma once

#include <vector>

#include "api/records/calls_shop.h"
#include "api/records/ninja.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class AnyImageView;
namespace cocos2d {
class ProgressTimer;
}  // namespace cocos2d

class MyNinjaScene : public ZervaScene, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr int kSkinItemTag = 1;

    static MyNinjaScene* create(int gameId, int fightGameId);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    // The skin order of the strip: the default skin first, then the
    // permanent ones, then by the time left, longest first.
    static bool skinComesFirst(const ptc::ninja_skin_entity& a, const ptc::ninja_skin_entity& b);

    int getGameId() const { return gameId; }
    int getFightGameId() const { return fightGameId; }
    const ptc::ninja_entity& getCurrentNinja() const { return currentNinja; }
    const std::vector<ptc::ninja_entity>& getAllNinjas() const { return allNinjas; }
    const std::vector<ptc::ninja_skin_entity>& getSkinList() const { return skinList; }
    cocos2d::ui::Widget* getFocusTarget() const { return focusTarget; }
    cocos2d::ui::ListView* getNinjaListView() const { return ninjaListView; }
    cocos2d::ui::ImageView* getPortraitBackground() const { return portraitBackground; }
    AnyImageView* getPortrait() const { return portrait; }
    cocos2d::ui::Text* getNameLabel() const { return nameLabel; }
    cocos2d::ui::Text* getUltraSkillLabel() const { return ultraSkillLabel; }
    cocos2d::ui::Text* getSkillLabel() const { return skillLabel; }
    cocos2d::ui::Text* getLevelTitleLabel() const { return levelTitleLabel; }
    cocos2d::ui::Text* getPiecesLabel() const { return piecesLabel; }
    cocos2d::ui::Layout* getStarBox() const { return starBox; }
    cocos2d::ui::ImageView* getLevelProgressBackground() const { return levelProgressBackground; }
    cocos2d::ProgressTimer* getLevelProgress() const { return levelProgress; }
    cocos2d::extension::TableView* getSkinTable() const { return skinTable; }
    cocos2d::ui::Button* getBuySkinButton() const { return buySkinButton; }
    cocos2d::ui::Button* getGetSoulButton() const { return getSoulButton; }
    cocos2d::ui::Button* getLevelUpButton() const { return levelUpButton; }
    cocos2d::ui::Button* getCompoundButton() const { return compoundButton; }

protected:
    friend struct CreateNodeAccess;
    MyNinjaScene(int gameId, int fightGameId) : gameId(gameId), fightGameId(fightGameId) {}

private:
    void buildPanel();
    cocos2d::ui::Text* panelText(const std::string& text, cocos2d::Vec2 anchor, cocos2d::Vec2 position, float size);
    cocos2d::ui::Button* actionButton(const char* titleKey, cocos2d::Vec2 anchor, cocos2d::Vec2 position);

    void requestNinjaList();
    void onNinjaListResult(int code, const std::string& body, ptc::getNinjaList::response* response);
    void refreshNinjaList();
    void appendRows(const std::vector<ptc::ninja_entity>& ninjas, int firstTag, bool pickFirst);
    void showNinja();
    void showSkin(const ptc::ninja_skin_entity& skin);
    void keepSkinItemVisible(cocos2d::ui::Widget* item);
    void openBuySkin();
    void openStore();
    void requestLevelUp();
    void onLevelUpResult(int code, const std::string& body, ptc::NinjaLevelUp::response* response);

    int gameId = 0;
    int fightGameId = 0;
    ptc::ninja_entity currentNinja;
    std::vector<ptc::ninja_entity> allNinjas;
    std::vector<ptc::ninja_entity> ownedNinjas;
    std::vector<ptc::ninja_entity> unownedNinjas;
    std::vector<ptc::ninja_skin_entity> skinList;
    cocos2d::ui::Widget* focusTarget = nullptr;
    cocos2d::ui::ListView* ninjaListView = nullptr;
    cocos2d::ui::ImageView* portraitBackground = nullptr;
    AnyImageView* portrait = nullptr;
    cocos2d::ui::ImageView* nameBackground = nullptr;
    cocos2d::ui::Text* nameLabel = nullptr;
    cocos2d::ui::Text* ultraSkillLabel = nullptr;
    cocos2d::ui::Text* skillLabel = nullptr;
    cocos2d::ui::Text* levelTitleLabel = nullptr;
    cocos2d::ui::Text* piecesLabel = nullptr;
    cocos2d::ui::Layout* starBox = nullptr;
    cocos2d::ui::ImageView* levelProgressBackground = nullptr;
    cocos2d::ProgressTimer* levelProgress = nullptr;
    cocos2d::extension::TableView* skinTable = nullptr;
    cocos2d::ui::Button* buySkinButton = nullptr;
    cocos2d::ui::Button* getSoulButton = nullptr;
    cocos2d::ui::Button* levelUpButton = nullptr;
    cocos2d::ui::Button* compoundButton = nullptr;
};
