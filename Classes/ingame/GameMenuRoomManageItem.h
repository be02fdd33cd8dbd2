#pragma once

#include "core/CreateNode.h"
#include "ingame/GameMenuItem.h"
#include "lobby/GamePlayerSlot.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

class GameSceneParam;
class LabelFadeout;
namespace cocos2d {
class Sprite;
} // namespace cocos2d

// A row of the room sub-list: the room itself (index 0) or the seat
// index - 1 with who sits there, the VIP or SVIP mark and the faith level.
// Every room-state notification re-reads the seat.
class GameMenuRoomManageItem : public GameMenuItem {
public:
    static constexpr float kRoomRowWidth = 365;

    static GameMenuRoomManageItem* create(GameSceneParam* gameParam, int index);
    bool init() override;
    bool activate() override;

    const GamePlayerSlot& getSlot() const { return slot; }

private:
    friend class GameMenuItem;
    friend struct ::CreateNodeAccess;
    GameMenuRoomManageItem(GameSceneParam* gameParam, int index);

    void buildHeader();
    void buildSeat();
    void refresh();
    void refreshHeader();
    // Moves the name right of a sized faith badge.
    void placeNameAfterFaith(float y, float width);
    void askToMove(const char* questionKey, bool closeFirst);

    GameSceneParam* gameParam;
    int index;
    GamePlayerSlot slot;
    cocos2d::Sprite* fullSign = nullptr;
    cocos2d::ui::ImageView* seatIcon = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    LabelFadeout* name = nullptr;
    video_widgets::FaithBadge faith;
};
