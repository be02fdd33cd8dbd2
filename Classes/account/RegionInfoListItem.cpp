// Placeholder: one row of the phone country-code list.
#include "account/RegionInfoListItem.h"

#include <new>

#include "ui/UIText.h"

RegionInfoListItem* RegionInfoListItem::create() {
    auto* item = new (std::nothrow) RegionInfoListItem();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool RegionInfoListItem::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(cocos2d::Size(kWidth, kHeight));
    setTouchEnabled(true);
    setFocusEnabled(true);
    name = cocos2d::ui::Text::create("", "", 30);
    name->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    name->setPosition(cocos2d::Vec2(40, kHeight / 2));
    addChild(name);
    code = cocos2d::ui::Text::create("", "", 30);
    code->setAnchorPoint(cocos2d::Vec2(1, 0.5f));
    code->setPosition(cocos2d::Vec2(kWidth - 40, kHeight / 2));
    code->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    addChild(code);
    return true;
}

void RegionInfoListItem::setInfo(const ptc::country_code_entity& record) {
    info = record;
    name->setString(record.country_name());
    code->setString(record.country_code().empty() ? std::string() : "+" + record.country_code());
}
