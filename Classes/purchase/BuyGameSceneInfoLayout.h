// One panel of the buy-game page, for one way of paying: the rows of the
// game's price points of that kind, a footer (the gift button on the gold
// panel, a tip on the point-card panel) and, once the service has answered,
// the recommended packages two to a row, in one scrolling list.
#pragma once

#include <string>
#include <vector>

#include "api/records/commerce.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class BuyGameSceneChargepointItem;

class BuyGameSceneInfoLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1391;
    static constexpr float kHeight = 809;

    static BuyGameSceneInfoLayout* create(std::vector<ptc::chargepoint_entity> chargepoints, int type, bool canGift);

    ~BuyGameSceneInfoLayout() override;
    bool init() override;

    // Hands the new price points to the rows there are, in order; a coin
    // panel keeps its rows.
    void refill(std::vector<ptc::chargepoint_entity> chargepoints, int type, bool canGift);
    void setRecommendList(std::string label, std::vector<ptc::chargepoint_entity> packages);
    // The focus on the first row's buy button (none without rows).
    void focusDefault();
    int getType() const { return type; }

    const std::vector<BuyGameSceneChargepointItem*>& getRows() const { return rows; }
    cocos2d::ui::Widget* getDefaultFocus() const { return defaultFocus; }
    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getGiftButton() const { return giftButton; }
    const std::vector<ptc::chargepoint_entity>& getChargepoints() const { return chargepoints; }

private:
    friend struct CreateNodeAccess;
    BuyGameSceneInfoLayout(std::vector<ptc::chargepoint_entity> points, int kind, bool gift)
        : canGift(gift), chargepoints(std::move(points)), type(kind) {}

    void addFooter();

    std::vector<BuyGameSceneChargepointItem*> rows;
    std::vector<ptc::chargepoint_entity> recommendList;
    cocos2d::ui::Widget* defaultFocus = nullptr;
    bool canGift = false;
    cocos2d::ui::ListView* list = nullptr;
    std::vector<ptc::chargepoint_entity> chargepoints;
    cocos2d::ui::Button* giftButton = nullptr;
    int type = 0;
};
