// Placeholder: the gold amount grid of a payment method.
#include "recharge/RechargeSelectGoldLayer.h"

#include <new>
#include <utility>

RechargeSelectGoldLayer* RechargeSelectGoldLayer::create() {
    auto* layer = new (std::nothrow) RechargeSelectGoldLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void RechargeSelectGoldLayer::setMethodList(cocos2d::extension::TableView* list) {
    if (!methodList) methodList = list;
}

void RechargeSelectGoldLayer::setPayMethod(int kind, int row) {
    payKind = kind;
    methodRow = row;
}

void RechargeSelectGoldLayer::setData(std::vector<ptc::payment_num_entity> entries, std::string code,
                                      std::string pemText) {
    amounts = std::move(entries);
    currencyCode = std::move(code);
    pem = std::move(pemText);
}

bool RechargeSelectGoldLayer::focusFirstItem() { return false; }
