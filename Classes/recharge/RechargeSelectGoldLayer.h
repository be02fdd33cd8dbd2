// The grid of gold amounts of one payment method on the recharge page. An
// amount opens its method's order page with the amount's price (Google Pay
// starts the Google Play purchase instead); the custom entry at the end
// asks for an amount of gold, checks it against the method's step and
// opens the same order page with the price it comes to. The first column
// leads left to the method's row in the page's list.
#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/commerce.h"
#include "extension/CCTableView.h"

class CustomGoldDialog;
class GridView;
class RechargeListItemLayout;

class RechargeSelectGoldLayer : public cocos2d::Layer,
                                public cocos2d::extension::TableViewDataSource,
                                public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kCellWidth = 452;
    static constexpr float kCellHeight = 446;

    static RechargeSelectGoldLayer* create();
    ~RechargeSelectGoldLayer() override;

    bool init() override;
    // Kept once: later calls are ignored.
    void setMethodList(cocos2d::extension::TableView* list);
    // Which order page an amount opens, and the method's row in the list.
    void setPayMethod(int payKind, int row);
    // A method with a Google Play key prepares the billing component and
    // listens for the payments the lobby announces while the grid lives.
    void setData(std::vector<ptc::payment_num_entity> entries, std::string currencyCode, std::string pemText);
    // Gives the focus to the first amount; false when there is none.
    bool focusFirstItem();

    // What the custom entry's dialog does with the typed text: opens the
    // order page of a valid amount of the pay kind, priced in the currency,
    // or says what is wrong.
    enum class CustomResult { kOpened, kNotANumber, kOffStep };
    static CustomResult confirmCustom(int payKind, const std::string& currencyCode,
                                      const ptc::payment_num_entity& entry, const std::string& typed);
    // A whole 32-bit decimal number: an optional sign and digits only.
    static bool parseWholeNumber(const std::string& text, int* value);

    const std::vector<ptc::payment_num_entity>& getAmounts() const { return amounts; }
    int getPayKind() const { return payKind; }
    int getMethodRow() const { return methodRow; }
    const std::string& getCurrencyCode() const { return currencyCode; }
    const std::string& getPem() const { return pem; }
    GridView* getGrid() const { return grid; }
    // The tile of a cell on screen, or null.
    RechargeListItemLayout* itemAt(size_t index) const;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

private:
    friend struct CreateNodeAccess;
    RechargeSelectGoldLayer() = default;

    void openOrderPage(const ptc::payment_num_entity& entry) const;
    void openCustomDialog(const ptc::payment_num_entity& entry);
    void keepInView(RechargeListItemLayout* item);

    cocos2d::extension::TableView* methodList = nullptr;
    std::vector<ptc::payment_num_entity> amounts;
    GridView* grid = nullptr;
    int payKind = 0;
    int methodRow = 0;
    std::string currencyCode = "USD";
    std::string pem;
    bool listeningForPayments = false;
};
