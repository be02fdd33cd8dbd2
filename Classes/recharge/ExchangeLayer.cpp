// Placeholder: the exchange-code panel.
#include "recharge/ExchangeLayer.h"

#include <new>
#include <utility>

ExchangeLayer* ExchangeLayer::create(std::string code) {
    auto* layer = new (std::nothrow) ExchangeLayer(std::move(code));
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ExchangeLayer::focusInput() { return false; }
