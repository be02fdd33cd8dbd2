/*
 * Draws one seat's head as a stack of children and shows or hides an arrow as the press state
 * changes. init does the building from the slot copied at construction: children of equal order
 * draw in the order they are added, so frame, clipped avatar and title picture must be added in
 * that sequence. A free seat gets just the arrow and the invitation icon. The press callbacks find
 * the arrow by its tag, so no pointer to it is stored.
 */
#include "ingame/GameUserHeaderImage.h"

#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "game/GamePlayerHead.h"
#include "ingame/InGameWidgets.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr auto kFile = cocos2d::ui::Widget::TextureResType::LOCAL;
constexpr float kAvatarSide = 68;
constexpr float kTitlePictureSide = 78;
const Vec2 kCentre(37.5f, 37.5f);

const char* frameOf(const GamePlayerSlot& slot) {
    if (slot.svipLevel > 0) return "svip_headimage_background.png";
    if (slot.vipLevel > 0) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

AnyImageView* pictureView(bool withDefaultImage, float side) {
    auto* view = AnyImageView::create(withDefaultImage);
    view->setFocusEnabled(false);
    // Without this the view would take the loaded picture's own size and the fixed side set below
    // would not hold.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(side, side));
    return view;
}

} // namespace

GameUserHeaderImage* GameUserHeaderImage::create(const GamePlayerSlot& slot) {
    return createNode<GameUserHeaderImage>(slot);
}

GameUserHeaderImage::~GameUserHeaderImage() = default;

bool GameUserHeaderImage::init() {
    if (!Layout::init()) return false;
    // The arrow is centred at y -25, below the widget's lower edge, so clipping here would cut it
    // off.
    setClippingEnabled(false);
    setCascadeOpacityEnabled(true);
    ingame_widgets::makeFocusable(this, Size(kSide, kSide));

    if (auto* arrow = cocos2d::Sprite::createWithSpriteFrameName("game_head_arrow.png")) {
        arrow->setTag(kArrowTag);
        arrow->setPosition(Vec2(37.5f, -25));
        arrow->setVisible(false);
        addChild(arrow);
    }

    if (!slot.isValid()) {
        auto* invite = cocos2d::ui::ImageView::create("image/game_player_info_invite_icon.png", kFile);
        invite->setPosition(kCentre);
        addChild(invite);
        return true;
    }

    auto* frame = cocos2d::ui::ImageView::create(frameOf(slot), kSheet);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(Size(kSide, kSide));
    frame->setPosition(kCentre);
    addChild(frame);

    cocos2d::ClippingNode* clip = roundClip(kAvatarSide, kCentre);
    AnyImageView* avatar = pictureView(true, kAvatarSide);
    if (!slot.avatar.empty()) {
        avatar->loadImage(slot.avatar, nullptr, true);
    } else {
        avatar->loadTexture("image/game_player_info_null.png", kFile);
    }
    clip->addChild(avatar);
    addChild(clip);

    // At 78 on a 75-wide head, the title picture overhangs the frame by 1.5 on each side.
    AnyImageView* titlePicture = pictureView(false, kTitlePictureSide);
    titlePicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    titlePicture->setPosition(kCentre);
    if (!slot.titleImage.empty()) titlePicture->loadImage(slot.titleImage, nullptr, true);
    addChild(titlePicture);
    return true;
}

void GameUserHeaderImage::onPressStateChangedToNormal() {
    // The lookup gives null when init got no arrow sprite.
    if (Node* arrow = getChildByTag(kArrowTag)) arrow->setVisible(false);
}

void GameUserHeaderImage::onPressStateChangedToPressed() {
    if (Node* arrow = getChildByTag(kArrowTag)) arrow->setVisible(true);
}
