// What the bundle page shows and does: it asks the service for the bundle
// once, then lays its games out as one horizontal row (up to 8, with a
// filler at each end) or as a grid of four columns (9 or more) whose
// summary gives way to a taller grid when the user moves below its first
// row; the buy button opens the bundle's purchase.
#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_media.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
class Touch;
}  // namespace cocos2d

class AnyImageView;
class GameListItemLayout;
class GridView;

class PackageLayer : public cocos2d::Layer,
                     public cocos2d::extension::TableViewDataSource,
                     public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kRowLimit = 8;
    static constexpr float kCollapsedHeight = 466;
    static constexpr float kExpandedHeight = 629;
    static constexpr int kContainerTag = 1;
    static constexpr int kTileTag = 1;
    static constexpr int kFillerTag = 2;

    static PackageLayer* create(int packId);

    ~PackageLayer() override;
    bool init() override;

    void requestPackInfo();
    void onPackInfo(int code, const std::string& body, ptc::getPackInfo::response* answer);
    void updateView();

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;

    // A tile's click: category 2 starts at once, any other opens its page.
    static void openGame(const ptc::game_entity& game);
    // A tile shows its game, marked when the player owns it.
    static void showGame(GameListItemLayout* tile, const ptc::game_entity& game);

    int getDiscount() const { return discount; }
    const ptc::pack_entity& getPack() const { return pack; }
    GridView* getGrid() const { return grid; }
    cocos2d::extension::TableView* getRow() const { return row; }
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Text* getDiscountText() const { return discountText; }
    cocos2d::ui::ImageView* getDiscountBadge() const { return discountBadge; }
    cocos2d::Label* getSummary() const { return summary; }
    cocos2d::ui::Text* getTitle() const { return title; }
    bool isExpanded() const;

private:
    friend struct CreateNodeAccess;
    explicit PackageLayer(int id) : packId(id) {}
    // The pieces that init builds.
    void addBackdrop(const cocos2d::Size& visible);
    void addGameLists();
    void addPurchase();

    bool gridShown() const { return games.size() > static_cast<size_t>(kRowLimit); }
    void placeBuyGroup(float y);
    void collapse();
    void expand();
    void onGridHighlight(int gameIndex, cocos2d::Node* tile);
    void onRowHighlight(cocos2d::Node* tile);
    void onGridPull(cocos2d::ui::Widget* container, int event);
    cocos2d::extension::TableViewCell* makeCell();
    void openBuyDialog();

    int packId = 0;
    int discount = 0;
    float buttonHomeHeight = 591;
    ptc::pack_entity pack;
    std::vector<ptc::game_entity> games;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::Label* summary = nullptr;
    GridView* grid = nullptr;
    cocos2d::extension::TableView* row = nullptr;
    cocos2d::ui::ImageView* discountBadge = nullptr;
    cocos2d::ui::Text* discountText = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
};
