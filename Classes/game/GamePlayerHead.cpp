#include "game/GamePlayerHead.h"

#include "2d/CCClippingNode.h"
#include "lobby/GamePlayerSlot.h"
#include "ui/AnyImageView.h"
#include "ui/RoundClip.h"

using namespace cocos2d;

namespace {
constexpr float kAvatarSize = 68.0f;
constexpr float kFramePictureSize = 78.0f;
} // namespace

void addPlayerHead(Node* parent, const GamePlayerSlot& player, const Vec2& centre) {
    ClippingNode* clip = roundClip(kAvatarSize, centre);
    auto* avatar = AnyImageView::create();
    avatar->setFocusEnabled(false);
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(kAvatarSize, kAvatarSize));
    if (player.accountId > 0 && !player.avatar.empty()) avatar->loadImage(player.avatar, nullptr, true);
    clip->addChild(avatar);
    parent->addChild(clip);

    auto* framePicture = AnyImageView::create(false);
    framePicture->setFocusEnabled(false);
    framePicture->ignoreContentAdaptWithSize(false);
    framePicture->setContentSize(Size(kFramePictureSize, kFramePictureSize));
    framePicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    framePicture->setPosition(centre);
    if (!player.titleImage.empty()) framePicture->loadImage(player.titleImage, nullptr, true);
    parent->addChild(framePicture);
}
