#pragma once

#include <functional>
#include <string>

#include "base/ccTypes.h"
#include "math/Vec2.h"
#include "ui/UIWidget.h"

namespace cocos2d {
class ClippingNode;
class LabelAtlas;
class Node;
namespace ui {
class Button;
class ImageView;
class Text;
}
}  // namespace cocos2d

class AnyImageView;

// What the pages of videos and players are made of: their standard button,
// and how they draw a player: the round avatar in a membership frame under
// the title frame, the nickname in the membership colour, and the faith (fan
// level) badge with its level digits.
namespace video_widgets {

// The standard button (sheet frames "button_normal.png" and
// "button_select.png", nine-sliced to 303 x 90), anchored at its lower left,
// with a title of font size 36.
cocos2d::ui::Button* makeButton(const std::string& title);
// An empty white text of that font size at `at`, added to `parent`.
cocos2d::ui::Text* makeText(cocos2d::Node* parent, float fontSize, const cocos2d::Vec2& anchor,
                            const cocos2d::Vec2& at);
// A time of the players' progress lines: "00:00" in white, font size 21,
// centred in 158 x 21.
cocos2d::ui::Text* makeTimeText(cocos2d::Node* parent, const cocos2d::Vec2& anchor, const cocos2d::Vec2& at);
// The dark plate of the end panels ("gameshortvideo_end_layout_bk.png"),
// covering the panel's width x height from its lower left.
cocos2d::ui::ImageView* makeEndPanelPlate(cocos2d::Node* panel, float width, float height);

constexpr const char* kGeneralFrame = "user_general_headimage_background.png";
constexpr const char* kVipFrame = "vip_headimage_background.png";
constexpr const char* kSvipFrame = "svip_headimage_background.png";
constexpr const char* kVipIcon = "vip_icon.png";
constexpr const char* kSvipIcon = "svip_icon.png";
constexpr const char* kDefaultAvatar = "user_default_avatar.png";
constexpr const char* kRoundMask = "round_clip_mask.png";
constexpr const char* kFaithDigits = "image/userfaithlevelnumber.png";

// The frame of a player's avatar: SVIP counts only for a VIP.
const char* avatarFrame(int vipLevel, int svipLevel);
const char* vipIcon(int svipLevel);
// VIP nicknames are yellow, the others white.
cocos2d::Color3B nicknameColour(int vipLevel);

struct RoundAvatar {
    cocos2d::ui::ImageView* frame = nullptr;
    cocos2d::ClippingNode* clip = nullptr;
    AnyImageView* avatar = nullptr;
    AnyImageView* titleFrame = nullptr;
};

// The frame (avatarSide square), the default avatar clipped to a circle of
// that width and the empty title frame (titleSide square), all centred on
// `at` in `parent`, in that drawing order; the pictures loaded into the
// avatar and the title frame are stretched whole to their squares.
RoundAvatar makeRoundAvatar(cocos2d::Node* parent, const cocos2d::Vec2& at, float avatarSide, float titleSide);

// The faith icon (hidden) with its level digits (hidden), anchored at
// `anchor`; the icon is an AnyImageView without the resize request.
struct FaithBadge {
    AnyImageView* icon = nullptr;
    cocos2d::LabelAtlas* digits = nullptr;
};
FaithBadge makeFaithBadge(cocos2d::Node* parent, const cocos2d::Vec2& anchor);

// Sizes the badge from the faith icon table when the table knows the
// address, else when the picture arrives; each time it is sized, the digits
// show at its centre and `placed` runs (to move the nickname after it). Then
// the icon loads the picture.
void sizeFaithBadge(const FaithBadge& badge, const std::string& address, const std::function<void()>& placed);

// One fighter's line of an arena video: avatar, nickname with its badges,
// and the arena score with its icon.
struct FighterLine {
    RoundAvatar avatar;
    cocos2d::ui::Text* nickname = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    FaithBadge faith;
    cocos2d::ui::ImageView* scoreIcon = nullptr;
    cocos2d::ui::Text* score = nullptr;
};

// Tells a swipe over a video from a tap. Fed the widget's touch events, it
// gives a finished touch's horizontal travel when the touch moved farther
// than the distance (a swipe), else 0; the widget's click that follows a
// swipe is then no click. Only a touch that moved is a swipe: a tap keeps the
// move position of an earlier touch.
class SwipeDetector {
public:
    explicit SwipeDetector(float distance) : distance(distance) {}

    float onTouch(const cocos2d::ui::Widget* widget, cocos2d::ui::Widget::TouchEventType type);
    // For the click listener: false (once) right after a swipe.
    bool takeClick();

private:
    float distance;
    bool moved = false;
    bool swiped = false;
};

// Text of a player's title frame: the animated picture when there is one.
std::string titlePicture(const std::string& still, const std::string& animated);

}  // namespace video_widgets
