#pragma once

#include "lobby/GameSceneParam.h"
#include "ui/UILayout.h"

// One multiplayer room of the room list: the room's picture, its name, the
// game, the server region with the quality mark of its measured speed, how
// long the game has been running, a mark per seat, and the locked and full
// marks. The list reuses an item for other rooms at each refresh, so
// setRoom replaces everything that depends on the room.
class RoomItem : public cocos2d::ui::Layout {
public:
    enum Tag {
        kTagHighlight = 0,
        kTagPicture = 1,
        kTagRoomName = 2,
        kTagGameName = 3,
        kTagRegionName = 4,
        kTagPlayTime = 5,
        kTagLock = 6,
        kTagFull = 7,
        kTagQuality = 8,
        kTagFirstSeat = 100,
    };

    static RoomItem* create();
    bool init() override;

    // The click: a full room is refused; otherwise the account's running
    // games are asked first, so that a queue or a battle can be left, and
    // the join chain runs.
    void joinRoom();

    // Shows the room, or hides the item for null (keeping the last room).
    void setRoom(const GlsRoomRecord* room);
    const GlsRoomRecord& getRoom() const { return room; }

    // The texts the item shows for a room.
    static std::string nameOf(const GlsRoomRecord& room);
    static std::string playTimeOf(int playSeconds);
    // The quality mark's frame of a region as the region list has it now.
    static const char* qualityFrameOf(int regionId);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void showQuality();

    GlsRoomRecord room;
};
