/*
 * Builds the two image widgets of a head in addPlayerHead and leaves the loading of their pictures
 * to showPlayerLook, which can be called again on the returned PlayerHead while its nodes still
 * exist.
 */
#include "game/GamePlayerHead.h"

#include "2d/CCClippingNode.h"
#include "lobby/GamePlayerSlot.h"
#include "ui/AnyImageView.h"
#include "ui/RoundClip.h"

using namespace cocos2d;

namespace {
constexpr float kAvatarSize = 68.0f;
// Ten units wider than the avatar, which leaves a rim of 5 on each side.
constexpr float kFramePictureSize = 78.0f;
} // namespace

PlayerHead addPlayerHead(Node* parent, const GamePlayerSlot& player, const Vec2& centre) {
    PlayerHead head;
    ClippingNode* clip = roundClip(kAvatarSize, centre);
    head.avatar = AnyImageView::create();
    head.avatar->setFocusEnabled(false);
    head.avatar->ignoreContentAdaptWithSize(false);
    head.avatar->setContentSize(Size(kAvatarSize, kAvatarSize));
    clip->addChild(head.avatar);
    parent->addChild(clip);

    // Added to the parent after the clip and not inside it, so the frame is drawn over the avatar
    // and isn't cut round.
    head.framePicture = AnyImageView::create(false);
    head.framePicture->setFocusEnabled(false);
    head.framePicture->ignoreContentAdaptWithSize(false);
    head.framePicture->setContentSize(Size(kFramePictureSize, kFramePictureSize));
    head.framePicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    head.framePicture->setPosition(centre);
    parent->addChild(head.framePicture);
    showPlayerLook(head, player);
    return head;
}

// A picture that isn't loaded here leaves its widget as it was, so an earlier look stays.
void showPlayerLook(const PlayerHead& head, const GamePlayerSlot& player) {
    if (head.avatar && player.accountId > 0 && !player.avatar.empty()) head.avatar->loadImage(player.avatar, nullptr, true);
    if (head.framePicture && !player.titleImage.empty()) head.framePicture->loadImage(player.titleImage, nullptr, true);
}
