// The point-card page's list: the cards of the chosen tab as rows in a
// scrolling table, an empty state, and a focused used-card row scrolled back
// into the visible band.
#pragma once

#include <vector>

#include "2d/CCLayer.h"
#include "api/records/commerce.h"
#include "extension/CCTableView.h"
#include "recharge/CouponRowParts.h"
#include "ui/WidgetsForward.h"

class PointCardItem;

// A focused row of a scrolling list kept in the screen's visible band: a row
// whose bottom is at or below y 135 scrolls up to 260, one whose top is at or
// above 1025 scrolls down to put its bottom at 765, within the table's offsets.
void keepRowInView(cocos2d::extension::TableView* table, cocos2d::Node* row);

class CardPointLayout : public cocos2d::Layer, public cocos2d::extension::TableViewDataSource {
public:
    static CardPointLayout* create();
    ~CardPointLayout() override;
    bool init() override;

    void setData(std::vector<ptc::coupon_entity> cards);

    const std::vector<ptc::coupon_entity>& getCards() const { return cards; }
    cocos2d::extension::TableView* getTable() const { return list.table; }
    cocos2d::ui::ImageView* getEmptyImage() const { return list.emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return list.emptyText; }
    // The row of a card on screen, or null.
    PointCardItem* rowAt(size_t index) const;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView*) override {
        return static_cast<ssize_t>(cards.size());
    }

private:
    friend struct CreateNodeAccess;
    CardPointLayout() = default;

    coupon_rows::ListParts list;
    std::vector<ptc::coupon_entity> cards;
};
