// One operator's page of the phone-card panel: a grid of the card values
// the service accepts, three to a row. A value opens the phone-card payment
// page for this operator and the card's face value; the first column leads
// left to the phone-card row of the recharge page's list.
#pragma once

#include <vector>

#include "api/records/calls_orders.h"
#include "extension/CCTableView.h"
#include "ui/UIWidget.h"

class GridView;
class RechargePhoneCardItemLayout;

class RechargePhoneCardGridView : public cocos2d::ui::Widget,
                                  public cocos2d::extension::TableViewDataSource,
                                  public cocos2d::extension::TableViewDelegate {
public:
    static RechargePhoneCardGridView* create(cocos2d::extension::TableView* methodList, int methodRow);
    ~RechargePhoneCardGridView() override;

    bool init() override;
    void setRmbList(std::vector<ptc::rmb_gold_entity> values);
    // The cell of a value on screen, or null.
    RechargePhoneCardItemLayout* itemAt(size_t index) const;
    GridView* getGrid() const { return grid; }

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    // The operator of this page (set by the panel).
    int payChannelId = 0;

private:
    friend struct CreateNodeAccess;
    RechargePhoneCardGridView(cocos2d::extension::TableView* list, int row) : methodList(list), methodRow(row) {}

    GridView* grid = nullptr;
    cocos2d::extension::TableView* methodList = nullptr;
    int methodRow = 0;
    std::vector<ptc::rmb_gold_entity> rmbList;
};
