// Placeholder: the store's daily lucky draw.
#include "ninja/NinjaStoreDailyLucky.h"

#include <new>

NinjaStoreDailyLucky* NinjaStoreDailyLucky::create(const std::string& json) {
    auto* page = new (std::nothrow) NinjaStoreDailyLucky(json);
    if (page && page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool NinjaStoreDailyLucky::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(1460, 1080));
    return true;
}
