/*
 * Adds the shared pieces of a player card to a panel the caller provides. The functions keep no
 * state: each one creates its widgets, places them in the panel's coordinates and leaves them to
 * the panel, which owns them from then on. Widgets are added from back to front, so the order of
 * the calls is also the drawing order.
 */
#include "profile/PlayerCardParts.h"

#include "2d/CCClippingNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/RoundClip.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;

namespace player_card {

namespace {
constexpr float kTitleImageSize = 195;
constexpr float kBubbleLeft = 175;
constexpr float kBubbleTop = 450;
constexpr int kFontSize = 36;
} // namespace

const char* headFrameOf(int svipLevel, int vipLevel) {
    // An SVIP level wins even when the VIP level is 0; levels of 0 or below count as no
    // membership.
    if (svipLevel > 0) return "svip_headimage_background.png";
    if (vipLevel > 0) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

void addHead(cocos2d::ui::Layout* panel, const Vec2& centre, const std::string& frame, const std::string& avatar,
             const std::string& titleImage) {
    auto* ring = ImageView::create(frame, cocos2d::ui::Widget::TextureResType::PLIST);
    ring->setName("headFrame");
    ring->setScale9Enabled(true);
    ring->ignoreContentAdaptWithSize(false);
    ring->setContentSize(Size(kHeadSize, kHeadSize));
    ring->setPosition(centre);
    panel->addChild(ring);

    // The avatar goes into the clip and not onto the panel, so its corners are cut to the round
    // shape; the clip stands at the ring's centre.
    cocos2d::ClippingNode* clip = roundClip(kHeadSize, centre);
    auto* picture = AnyImageView::create();
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(kHeadSize, kHeadSize));
    picture->setFocusEnabled(false);
    // Without an address the round area stays empty inside its frame.
    if (!avatar.empty()) picture->loadImage(avatar, nullptr, true);
    clip->addChild(picture);
    panel->addChild(clip);

    // No title leaves just the frame and the avatar; with one, its picture of 195 overlaps the
    // head of 165 by 15 on each side.
    if (titleImage.empty()) return;
    auto* title = AnyImageView::create(false);
    title->setName("titleImage");
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(kTitleImageSize, kTitleImageSize));
    title->setPosition(centre);
    title->loadImage(titleImage, nullptr, true);
    panel->addChild(title);
}

void addMottoBubble(cocos2d::ui::Layout* panel, const std::string& motto) {
    auto* bubble = ImageView::create("image/game_content.png");
    bubble->setScale9Enabled(true);
    bubble->ignoreContentAdaptWithSize(false);
    bubble->setContentSize(Size(800, 155));
    // Anchored at its top left corner, the bubble hangs down from y = 450 to 295.
    bubble->setAnchorPoint(Vec2(0, 1));
    bubble->setPosition(Vec2(kBubbleLeft, kBubbleTop));
    panel->addChild(bubble);
    // Draws one piece of the top edge. The anchor says which end x names: 0 for the left end, 1
    // for the right.
    auto edge = [panel](float width, float x, float anchorX) {
        auto* line = ImageView::create("image/game_white_bian.png");
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(Size(width, 1));
        line->setAnchorPoint(Vec2(anchorX, 0.5f));
        line->setPosition(Vec2(x, kBubbleTop));
        panel->addChild(line);
    };
    edge(62, kBubbleLeft, 0);
    // The first piece ends at 175 + 62 = 237 and this one starts at 975 - 696 = 279. The gap of 42
    // has its middle at 258, just where the pointer stands (175 + 83).
    edge(696, kBubbleLeft + 800, 1);
    auto* pointer = ImageView::create("image/game_sanjiao.png");
    pointer->setAnchorPoint(Vec2(0.5f, 0));
    pointer->setPosition(Vec2(kBubbleLeft + 83, kBubbleTop));
    panel->addChild(pointer);
    auto* text = cocos2d::ui::Text::create(motto.empty() ? Utils::getString("userprofile_motto_empty_tips") : motto, "",
                                           kFontSize);
    text->setName("motto");
    text->ignoreContentAdaptWithSize(false);
    // 760 by 115, set in by 20, leaves a margin of 20 on all sides of the 800 by 155 bubble; a
    // longer motto wraps inside this box.
    text->setContentSize(Size(760, 115));
    text->setAnchorPoint(Vec2(0, 1));
    text->setPosition(Vec2(kBubbleLeft + 20, kBubbleTop - 20));
    panel->addChild(text);
}

} // namespace player_card
