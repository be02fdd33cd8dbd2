// Placeholder: the phone recharge card panel of the recharge page (operator
// tabs, the card amounts, the card number and password); an empty panel
// until it is built.
#pragma once

#include "ui/UILayout.h"

namespace cocos2d {
namespace extension {
class TableView;
}
}  // namespace cocos2d

class RechargeUsePhoneCardLayout : public cocos2d::ui::Layout {
public:
    static RechargeUsePhoneCardLayout* create(cocos2d::extension::TableView* methodList);

    // The row of the phone-card method in the list, where the focus goes
    // back to from the panel's left edge.
    void setMethodRow(int row) { methodRow = row; }
    int getMethodRow() const { return methodRow; }
    // Gives the focus to the first operator tab; false when there is none.
    bool focusFirstTab();

private:
    explicit RechargeUsePhoneCardLayout(cocos2d::extension::TableView* list) : methodList(list) {}

    cocos2d::extension::TableView* methodList = nullptr;
    int methodRow = 0;
};
