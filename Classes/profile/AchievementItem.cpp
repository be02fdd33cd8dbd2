/*
 * Stacks two pictures in a 200 by 200 cell: an icon inside a round clip, and a frame added after
 * it so that it draws on top. Both begin with the same placeholder. setImages then loads the real
 * pictures into them through the pointers that init sets, so it must not run before init.
 */
#include "profile/AchievementItem.h"

#include <algorithm>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "ui/AnyImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kCell = 200;
constexpr float kIcon = 177;
constexpr float kFrame = 180;
const char* const kPlaceholder = "user_default_avatar.png";

AnyImageView* cellPicture(float side) {
    AnyImageView* picture = AnyImageView::create(false);
    picture->loadTexture(kPlaceholder, cocos2d::ui::Widget::TextureResType::PLIST);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(side, side));
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    return picture;
}

}  // namespace

AchievementItem* AchievementItem::create() {
    return createNode<AchievementItem>();
}

bool AchievementItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kCell, kCell));
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("image/gamelist_item_normal.png");
    const Vec2 centre(kCell / 2, kCell / 2);

    icon = cellPicture(kIcon);
    if (auto* mask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png")) {
        // Fits the mask to the icon's width: a mask 354 wide is scaled by 0.5. The floor of 1
        // keeps a frame of zero width from causing a division by zero.
        mask->setScale(kIcon / std::max(1.0f, mask->getContentSize().width));
        auto* clip = cocos2d::ClippingNode::create(mask);
        // Only mask pixels with an alpha above 0.5 let the icon through; at the default threshold
        // the sprite's whole rectangle would.
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(centre);
        clip->addChild(icon);
        addChild(clip);
    } else {
        icon->setPosition(centre);
        addChild(icon);
    }
    frame = cellPicture(kFrame);
    frame->setPosition(centre);
    addChild(frame);
    return true;
}

void AchievementItem::setImages(const std::string& iconAddress, const std::string& frameAddress) {
    icon->loadImage(iconAddress, nullptr, true);
    frame->loadImage(frameAddress, nullptr, true);
}
