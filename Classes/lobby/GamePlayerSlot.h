#pragma once

#include <string>
#include <vector>

#include "api/records/media.h"

// One player or watcher of a running game, kept in the game start record
// (GameSceneParam::players). A plain value: a slot changes by being taken
// out, changed and appended again.
struct GamePlayerSlot {
    int position = -1;  // seat from 0
    int accountId = -1;
    std::string nickname;
    int level = -1;
    int vipLevel = -1;
    int svipLevel = -1;
    int faithLevel = -1;
    std::string faithIcon;
    std::string avatar;  // empty: not yet completed from the web API
    std::string titleImage;
    int gender = 0;
    std::string birthday;
    std::string motto;
    int battleScore = -1;
    int battleCount = -1;
    int usesToken = -1;
    std::string leadSkinPic;
    int leadStarLevel = -1;
    std::string mate1SkinPic;
    int mate1AttackType = -1;
    std::string mate2SkinPic;
    int mate2AttackType = -1;
    int statusA = -1;
    int statusB = -1;
    bool showContact = false;
    std::string shownContactWay;
    std::vector<ptc::contact_way_entity> contactWays;
    int timeUsed = -1;  // seconds
    int noOpTime = -1;  // seconds without input

    bool isValid() const { return position >= 0 && accountId >= 0; }
    bool hasBattleInfo() const { return isValid() && battleScore >= 0 && battleCount >= 0; }
    bool isComplete() const { return isValid() && !avatar.empty(); }
    bool getShowContact() const { return showContact; }
    int getNoOpTime() const { return noOpTime; }

    // The contact way the user chose to show, as "title: value"; empty
    // when none of his ways is the chosen one.
    std::string getShownContactText() const;
    // "Played 1 h 5 min" and "Idle 3 min"; empty while unknown.
    std::string getTimeUsedText() const;
    std::string getNoOpTimeText() const;
};

// What the game scene hands the player list from the game server's
// notifications, field by field as the list reads them.

// One member of the room information.
struct GameRoomMember {
    int position = -1;
    std::string nickname;
    int accountId = -1;
    int vipLevel = -1;
    int level = -1;
    int svipLevel = -1;
    int present = 0;  // 1: in the room
    int statusA = -1;
    int statusB = -1;
};

// One entry of the player status lists.
struct GamePlayerStatus {
    int position = -1;
    int online = 0;  // 1: online
    int accountId = -1;
    std::string nickname;
    int level = -1;
    int vipLevel = -1;
    int timeUsed = -1;
    int noOpTime = -1;
    int svipLevel = -1;
};

// A player event: 0 joined, 1 and 2 left, 3 the target seat emptied,
// 4 seat change, 5 status.
struct GamePlayerEvent {
    int type = -1;
    int position = -1;
    int accountId = -1;
    std::string nickname;
    int level = -1;
    int vipLevel = -1;
    int svipLevel = -1;
    int statusA = -1;
    int statusB = -1;
    int targetPosition = -1;
};
