// Placeholder: the grid of gold amounts of one payment method on the recharge
// page (tiles, the custom amount, the order page of the chosen amount); it
// keeps what the page hands it until the grid is built.
#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/commerce.h"

namespace cocos2d {
namespace extension {
class TableView;
}
}  // namespace cocos2d

class RechargeSelectGoldLayer : public cocos2d::Layer {
public:
    static RechargeSelectGoldLayer* create();

    // Kept once: later calls are ignored.
    void setMethodList(cocos2d::extension::TableView* list);
    // Which order page an amount opens, and the method's row in the list.
    void setPayMethod(int payKind, int row);
    void setData(std::vector<ptc::payment_num_entity> entries, std::string currencyCode, std::string pemText);
    // Gives the focus to the first amount; false when there is none.
    bool focusFirstItem();

    const std::vector<ptc::payment_num_entity>& getAmounts() const { return amounts; }
    int getPayKind() const { return payKind; }
    int getMethodRow() const { return methodRow; }
    const std::string& getCurrencyCode() const { return currencyCode; }
    const std::string& getPem() const { return pem; }

private:
    RechargeSelectGoldLayer() = default;

    cocos2d::extension::TableView* methodList = nullptr;
    std::vector<ptc::payment_num_entity> amounts;
    int payKind = 0;
    int methodRow = 0;
    std::string currencyCode = "USD";
    std::string pem;
};
