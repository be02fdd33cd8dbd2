// Placeholder: the account-status overlay, an empty layer that takes no input.
#include "lobby/AccountStatusLayer.h"

#include <new>

AccountStatusLayer* AccountStatusLayer::create() {
    auto* layer = new (std::nothrow) AccountStatusLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool AccountStatusLayer::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(1920, 1080));
    return true;
}
