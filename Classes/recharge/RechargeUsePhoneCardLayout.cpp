// Placeholder: the phone recharge card panel.
#include "recharge/RechargeUsePhoneCardLayout.h"

#include <new>

RechargeUsePhoneCardLayout* RechargeUsePhoneCardLayout::create(cocos2d::extension::TableView* methodList) {
    auto* panel = new (std::nothrow) RechargeUsePhoneCardLayout(methodList);
    if (panel && panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool RechargeUsePhoneCardLayout::focusFirstTab() { return false; }
