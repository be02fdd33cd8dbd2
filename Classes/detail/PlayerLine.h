// How the detail page draws a player, in the rank preview, the ranking, the
// last players, the comments and the comment dialog alike: the round avatar
// in its ring (plain, VIP or SVIP) under the title frame, then on one line
// the VIP or SVIP mark, the faith badge with its level digits and the
// nickname. Each list gives its own places, sizes and limits in a Style.
#pragma once

#include <string>

#include "api/records/media.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class ClippingNode;
class Label;
class LabelAtlas;
class Node;
}  // namespace cocos2d

namespace detail_player {

// Tags of the parts inside their parent, so a recycled cell finds them again.
enum Tag {
    kClipTag = 1,
    kAvatarTag = 1,  // inside the clip
    kNicknameTag = 2,
    kVipMarkTag = 3,
    kRingTag = 5,
    kTitleFrameTag = 20,
    kFaithIconTag = 21,
    kFaithDigitsTag = 1,  // inside the faith icon
};

constexpr float kAvatarSide = 80;
constexpr float kTitleFrameSide = 92;

// What a list shows of one player, from a ranking or last-players record or
// from a comment.
struct Player {
    int accountId = -1;
    std::string avatar;
    std::string nickname;
    std::string titleStill;
    std::string titleAnimated;
    int vip = 0;
    int svip = 0;
    int faithLevel = 0;
    std::string faithIcon;
};
Player fromUser(const ptc::game_user_entity& user);
Player fromComment(const ptc::comment_entity& comment);

// The widest nickname by what stands before it; 0 is no limit.
struct NameLimits {
    float plain = 0;
    float afterVip = 0;
    float afterFaith = 0;
    float afterBoth = 0;
};

struct Style {
    cocos2d::Vec2 avatarCentre;
    // The name line: every part is anchored at its left middle on lineY.
    float left = 0;
    float lineY = 0;
    // The badge's own left end when no VIP mark stands before it (below 0: left).
    float faithLeftWithoutVip = -1;
    float gapAfterVip = 8;
    float gapAfterFaith = 8;
    // Zero: the mark at its picture's size.
    cocos2d::Size vipMarkSize;
    float nameFontSize = 26;
    cocos2d::Color3B vipNameColour{255, 252, 66};
    NameLimits limits;
    // A limited nickname stays on one line of this height; 0 lets it wrap.
    float nameBoxHeight = 0;
};

struct PlayerLine {
    // Adds the parts to `parent` in drawing order: ring, clipped avatar,
    // title frame, VIP mark, faith badge (hidden) and nickname.
    static PlayerLine build(cocos2d::Node* parent, const Style& style);
    // The parts `build` added to `parent`, found by their tags.
    static PlayerLine find(cocos2d::Node* parent, const Style& style);

    // Shows the player and lays the name line out. A badge whose size the
    // faith icon table does not know is laid out once its picture arrives;
    // until then the nickname stands where it would without the badge. Each
    // fill replaces the picture handler of the previous player's badge, so a
    // reused cell never lays itself out by an earlier record.
    void fill(const Player& player);
    // Places the VIP mark, the badge and the nickname from what they show now.
    void layoutLine() const;

    Style style;
    cocos2d::ui::ImageView* ring = nullptr;
    cocos2d::ClippingNode* clip = nullptr;
    AnyImageView* avatar = nullptr;
    AnyImageView* titleFrame = nullptr;
    cocos2d::ui::ImageView* vipMark = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::LabelAtlas* faithDigits = nullptr;
    cocos2d::Label* nickname = nullptr;
    // Whether the badge has its size (from the table or its picture).
    bool faithSized() const;
};

// The level badge of the ranking and last-players rows (60 x 27, display
// only), its lower left corner at `at`.
cocos2d::ui::Button* makeLevelBadge(cocos2d::Node* parent, const cocos2d::Vec2& at);
// The level as its title, gold from VIP level 2 on.
void showLevel(cocos2d::ui::Button* badge, int level, int vip);

}  // namespace detail_player
