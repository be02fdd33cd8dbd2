#include "battle/RoomListItem.h"

#include <new>

#include "battle/RoomItem.h"
#include "core/CreateNode.h"

RoomListItem* RoomListItem::create() {
    return createNode<RoomListItem>();
}

bool RoomListItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(1745, 195));
    const float xs[] = {0, 900};
    for (int i = 0; i < 2; ++i) {
        RoomItem* item = RoomItem::create();
        if (!item) return false;
        item->setTag(i == 0 ? kTagLeft : kTagRight);
        item->setAnchorPoint(cocos2d::Vec2::ZERO);
        item->setPosition(cocos2d::Vec2(xs[i], 0));
        addChild(item);
    }
    return true;
}

RoomItem* RoomListItem::getRoomItem(int tag) const { return dynamic_cast<RoomItem*>(getChildByTag(tag)); }
