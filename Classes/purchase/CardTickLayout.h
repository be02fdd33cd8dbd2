// The cards-and-coupons page's list: the coupons of the selected category as
// rows in a scrolling table, an empty state, a focused row kept in view, and
// a click on a row using its coupon.
#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/catalogue.h"
#include "api/records/commerce.h"
#include "extension/CCTableView.h"
#include "recharge/CouponRowParts.h"
#include "purchase/CouponUseFlow.h"
#include "ui/WidgetsForward.h"

class CardTickItem;

class CardTickLayout : public cocos2d::Layer, public cocos2d::extension::TableViewDataSource {
public:
    static CardTickLayout* create();
    ~CardTickLayout() override;
    bool init() override;

    void setData(std::vector<ptc::coupon_entity> shown);

    // The coupon use flow with this list as its host.
    void useCardTick(ptc::coupon_entity coupon) { flow.useCardTick(std::move(coupon)); }
    void showUseCardDialog(ptc::coupon_entity coupon) { flow.showUseCardDialog(std::move(coupon)); }
    void exchangeCoupon(int userCouponId, int gameId) { flow.exchangeCoupon(userCouponId, gameId); }
    void getModListByCoupon(ptc::coupon_entity coupon) { flow.getModListByCoupon(std::move(coupon)); }

    const std::vector<ptc::coupon_entity>& getItems() const { return items; }
    const std::vector<ptc::mod_entity>& getModList() const { return flow.getModList(); }
    cocos2d::extension::TableView* getTable() const { return list.table; }
    cocos2d::ui::ImageView* getEmptyImage() const { return list.emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return list.emptyText; }
    // The row of a coupon on screen, or null.
    CardTickItem* rowAt(size_t index) const;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView*) override {
        return static_cast<ssize_t>(items.size());
    }

private:
    friend struct CreateNodeAccess;
    CardTickLayout() : flow(this) {}
    bool lastOfLongList(ssize_t index) const;

    coupon_rows::ListParts list;
    std::vector<ptc::coupon_entity> items;
    CouponUseFlow flow;
};
