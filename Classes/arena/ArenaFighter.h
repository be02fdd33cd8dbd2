// One fighter of a battle video cell: the round head in its membership
// frame under the title frame, and the arena score with its icon on the
// line below; the arena hall's video page and the arena video scene draw
// them alike at their own sizes.
#pragma once

#include "api/records/media.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

namespace arena_fighter {

// Where a cell puts its fighters' parts.
struct Layout {
    float headY;
    float scoreY;
    float avatarSide;
    float titleSide;
    // The score stands this far right of the fighter's centre.
    float scoreShift;
    // The score icon's right edge stands this far left of the score.
    float iconGap;
};

struct Fighter {
    video_widgets::RoundAvatar head;
    cocos2d::ui::ImageView* scoreIcon = nullptr;
    cocos2d::ui::Text* score = nullptr;
};

// The parts centred on centreX in `parent`, the general frame and no title.
Fighter add(cocos2d::Node* parent, float centreX, const Layout& layout);
// The player's frame by membership, head, title frame (shown only with a
// still title picture) and score.
void show(Fighter& fighter, const ptc::fight_account_entity& player, float centreX, const Layout& layout);

}  // namespace arena_fighter
