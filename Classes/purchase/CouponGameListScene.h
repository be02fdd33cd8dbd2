// What one coupon is used for when it offers a choice: the coupon's title,
// text and validity over a grid of four columns, either of the games it can
// be exchanged for (with the gold each saves) or of the extras it can buy.
// A game tile confirms and exchanges the coupon (a game the player owns is
// refused, the coupon would buy nothing) or opens the game's page, by the
// coupon's sub-type; an extra opens its game's save market.
#pragma once

#include <vector>

#include "api/records/catalogue.h"
#include "api/records/commerce.h"
#include "extension/CCTableView.h"
#include "ui/ZervaScene.h"

class GridView;
class GameListItemLayout;

class CouponGameListScene : public ZervaScene,
                            public cocos2d::extension::TableViewDataSource,
                            public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kSubTypeGame = 2;
    static constexpr int kSubTypeDetail = 4;
    static constexpr int kSubTypeExtras = 5;
    // Tags of a grid cell's parts.
    static constexpr int kHolderTag = 1;
    static constexpr int kGameTileTag = 1;  // in the holder
    static constexpr int kExtraTileTag = 2;  // in the holder
    static constexpr int kSavingBadgeTag = 2;
    static constexpr int kGoldIconTag = 3;
    static constexpr int kSavingTextTag = 4;

    // A coupon of sub-type 5 shows the extras given (none: an empty grid);
    // any other asks the service for its games.
    static CouponGameListScene* create(ptc::coupon_entity coupon);
    static CouponGameListScene* create(ptc::coupon_entity coupon, std::vector<ptc::mod_entity> mods);

    ~CouponGameListScene() override;
    bool init() override;

    void requestGameList();
    // Unlike the coupon use flow, the game comes first and is always sent.
    void exchangeCoupon(int gameId, int userCouponId);

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView*, ssize_t) override;
    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView*) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView*) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;

    const ptc::coupon_entity& getCoupon() const { return coupon; }
    const std::vector<ptc::mod_entity>& getMods() const { return mods; }
    const std::vector<ptc::game_entity>& getGames() const { return games; }
    GridView* getGrid() const { return grid; }

private:
    friend struct CreateNodeAccess;
    CouponGameListScene(ptc::coupon_entity coupon, std::vector<ptc::mod_entity> mods);

    bool showsExtras() const { return coupon.sub_type() == kSubTypeExtras; }
    cocos2d::extension::TableViewCell* makeCell();
    void onGameClicked(const ptc::game_entity& game);
    // Keeps a game tile that gained the focus inside the grid's view.
    void onGameFocused(GameListItemLayout* tile);

    ptc::coupon_entity coupon;
    int couponId;
    std::vector<ptc::game_entity> games;
    std::vector<ptc::mod_entity> mods;
    GridView* grid = nullptr;
};
