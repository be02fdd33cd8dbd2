#pragma once

#include <functional>
#include <string>

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// The localized name of a video quality (0 automatic, 1 smooth, 2 standard,
// 3 high definition); empty for any other value.
std::string videoQualityText(int quality);
// The game scene's command that keeps a quality and asks the stream for it.
extern const char* const kVideoQualityCommand;
// Runs `changed` with the new quality whenever that command goes out, while
// `owner` is on screen.
void listenVideoQuality(cocos2d::Node* owner, std::function<void(int quality)> changed);

// The refusal of a choice reserved to members: high quality for SVIP
// (`svip`), 720p for VIP. Its buy button opens the membership purchase.
void offerMembership(bool svip);

// A level of the quality list: a 250-wide row with the level's name and a
// tick on the level in use. Choosing it asks the game scene for the level;
// high definition is for SVIP members, others get the membership offer.
class GameMenuBitrateItem : public GameMenuItem {
public:
    static constexpr float kLevelWidth = 250;
    static constexpr int kTickTag = 0;

    bool init() override;
    bool activate() override;

    int getQuality() const { return quality; }

protected:
    GameMenuBitrateItem(GameSceneParam* param, int quality) : param(param), quality(quality) {}

    GameSceneParam* param;
    int quality;
};
