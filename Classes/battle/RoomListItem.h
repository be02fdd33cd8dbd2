#pragma once

#include "ui/UILayout.h"

class RoomItem;

// One row of the room list: two rooms side by side, tags 1 (left) and 2
// (right).
class RoomListItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTagLeft = 1;
    static constexpr int kTagRight = 2;

    static RoomListItem* create();
    bool init() override;

    RoomItem* getRoomItem(int tag) const;
};
