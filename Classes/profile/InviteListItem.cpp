/*
 * Draws one invited user as a row of a reusable list cell. init builds the whole widget tree once
 * with default or hidden contents; setData then fills it for a user and can run again for another,
 * so it resets what the earlier one left. The faith badge may finish late: when the size table has
 * no width for its icon, a callback places the nickname and level number once the picture arrives.
 * The press handlers swap backgrounds and focus frame without touching user data.
 */
#include "profile/InviteListItem.h"

#include <cmath>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/InviteParts.h"
#include "profile/InviteSteps.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr float kHeadSide = 75;
constexpr float kRowY = 70;
constexpr float kNameX = 125;
constexpr int kStatusFont = 36;
constexpr float kStatusRight = 1064;
constexpr float kStatusGap = 16;
const cocos2d::Color3B kVipYellow(255, 244, 66);

using invite_parts::sheetPicture;

ImageView* ninePicture(const std::string& frame, const cocos2d::Rect& insets, const Size& size) {
    // 565 is half the row's width of 1130, so the backgrounds and the focus frame are centred as
    // made; the head background is moved afterwards.
    ImageView* picture = sheetPicture(frame, Vec2(0.5f, 0.5f), Vec2(565, kRowY));
    // Scale-nine mode goes on before the size is set: it stops the widget from following its
    // texture's own size, which would otherwise win over setContentSize.
    picture->setScale9Enabled(true);
    if (!insets.equals(cocos2d::Rect::ZERO)) picture->setCapInsets(insets);
    picture->setContentSize(size);
    return picture;
}

}  // namespace

InviteListItem* InviteListItem::create() {
    return createNode<InviteListItem>();
}

bool InviteListItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1130, 140));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches also reach the list underneath, so a drag that starts on a row can still scroll it.
    setSwallowTouches(false);

    ui.normalBackground = ninePicture("tasksscene_taskitem_normal.png", cocos2d::Rect(4, 4, 12, 12), Size(1110, 120));
    addChild(ui.normalBackground);
    ui.pressedBackground = ninePicture("tasksscene_taskitem_press.png", cocos2d::Rect(64, 32, 175, 64), Size(1110, 120));
    ui.pressedBackground->setVisible(false);
    addChild(ui.pressedBackground);

    ui.headBackground = ninePicture("user_general_headimage_background.png", cocos2d::Rect::ZERO, Size(kHeadSide, kHeadSide));
    ui.headBackground->setPosition(Vec2(70.5f, kRowY));
    addChild(ui.headBackground);
    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    // Scales the mask to the head's side by its width: a mask 150 wide gets 75 / 150 = 0.5. The
    // width test keeps an empty frame from dividing by zero.
    if (stencil && stencil->getContentSize().width > 0) stencil->setScale(kHeadSide / stencil->getContentSize().width);
    auto* clip = cocos2d::ClippingNode::create(stencil);
    // Only mask pixels with alpha above one half let the avatar through. At the default threshold
    // of 1 the alpha is not tested, and the mask's full rectangle would show instead of its shape.
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(70.5f, kRowY));
    addChild(clip);
    ui.avatar = AnyImageView::create();
    ui.avatar->loadTexture("user_default_avatar.png", Widget::TextureResType::PLIST);
    // The avatar keeps its 75 by 75 size whatever the dimensions of the picture loaded later.
    ui.avatar->ignoreContentAdaptWithSize(false);
    ui.avatar->setContentSize(Size(kHeadSide, kHeadSide));
    ui.avatar->setTouchEnabled(false);
    ui.avatar->setFocusEnabled(false);
    clip->addChild(ui.avatar);

    ui.titlePicture = AnyImageView::create(false);
    ui.titlePicture->ignoreContentAdaptWithSize(false);
    ui.titlePicture->setContentSize(Size(86.5f, 86.5f));
    ui.titlePicture->setPosition(Vec2(70.5f, kRowY));
    ui.titlePicture->setTouchEnabled(false);
    ui.titlePicture->setVisible(false);
    addChild(ui.titlePicture);

    ui.vipIcon = sheetPicture("vip_icon.png", Vec2(0, 0.5f), Vec2(kNameX, kRowY));
    ui.vipIcon->setVisible(false);
    addChild(ui.vipIcon);

    ui.faithBadge = AnyImageView::create(false);
    ui.faithBadge->setAnchorPoint(Vec2(0, 0.5f));
    ui.faithBadge->setPosition(Vec2(kNameX, kRowY));
    ui.faithBadge->setVisible(false);
    addChild(ui.faithBadge);
    ui.faithLevel = cocos2d::LabelAtlas::create("0", "image/userfaithlevelnumber.png", 12, 16, '0');
    if (ui.faithLevel) {
        ui.faithLevel->setAnchorPoint(Vec2(0.5f, 0.5f));
        ui.faithLevel->setVisible(false);
        // As a child of the badge, the number moves and hides with it, and its position is in the
        // badge's own coordinates.
        ui.faithBadge->addChild(ui.faithLevel);
    }

    ui.nickname = LabelFadeout::create();
    ui.nickname->setFontSize(36);
    // From x 125 the name ends at 436, and from the VIP position 162 at 473, both short of the
    // first step at 510.
    ui.nickname->setContentSize(Size(311, 36));
    ui.nickname->setAnchorPoint(Vec2(0, 0.5f));
    ui.nickname->setPosition(Vec2(kNameX, kRowY));
    addChild(ui.nickname);

    // Anchored on its right edge, so longer words grow leftwards to the steps; fitStatus limits
    // how far.
    ui.status = invite_parts::text("", kStatusFont, Vec2(1, 0.5f), Vec2(kStatusRight, kRowY), invite_parts::kGrey);
    ui.status->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    ui.status->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    addChild(ui.status);

    for (int step = 0; step < invite_steps::kCount; ++step) {
        // The left edges are 510, 610, 710 and so on. Widgets::steps has four places, so kCount
        // must not exceed 4.
        ui.steps[step] = sheetPicture(invite_steps::pictureOf(step, 0), Vec2(0, 0.5f), Vec2(510.0f + 100 * step, kRowY));
        addChild(ui.steps[step]);
    }
    ui.arrow = sheetPicture("horizroll_arrow_right_icon.png", Vec2(0, 0.5f), Vec2(1082, kRowY));
    addChild(ui.arrow);

    ui.focusFrame = ninePicture("tasksscene_taskitem_frame.png", cocos2d::Rect(35, 35, 28, 28), Size(1177, 186));
    ui.focusFrame->setVisible(false);
    // The frame is larger than the row, 1177 by 186 against 1130 by 140, and the highest order
    // draws it over the row's other children.
    addChild(ui.focusFrame, 2147483647);
    return true;
}

// The base init asks for the normal look before the widgets exist.
void InviteListItem::fitStatus() {
    const cocos2d::ui::ImageView* last = ui.steps[invite_steps::kCount - 1];
    const float room = kStatusRight - (last->getPositionX() + last->getContentSize().width) - kStatusGap;
    const std::string& words = ui.status->getString();
    const float width = Utils::getTextWidth(words, kStatusFont);
    ui.status->setFontSize(width > room && room > 0 ? std::floor(static_cast<float>(kStatusFont) * room / width)
                                                    : static_cast<float>(kStatusFont));
}

void InviteListItem::onPressStateChangedToPressed() {
    // The frame is the last widget init makes, so once it exists both backgrounds do too.
    if (!ui.focusFrame) return;
    ui.focusFrame->setVisible(true);
    ui.pressedBackground->setVisible(true);
    ui.normalBackground->setVisible(false);
    setLocalZOrder(2);
}

void InviteListItem::onPressStateChangedToNormal() {
    if (!ui.focusFrame) return;
    ui.focusFrame->setVisible(false);
    ui.pressedBackground->setVisible(false);
    ui.normalBackground->setVisible(true);
    setLocalZOrder(1);
}

// Finishes the badge layout; call it only once the badge has its final size, because the number is
// centred by that size.
void InviteListItem::showFaithBadgeSized(float nicknameX) {
    if (ui.faithLevel) {
        const Size badge = ui.faithBadge->getContentSize();
        ui.faithLevel->setPosition(Vec2(badge.width / 2, badge.height / 2));
        ui.faithLevel->setVisible(true);
    }
    ui.nickname->setPosition(Vec2(nicknameX, kRowY));
}

// The badge at badgeX; once its width is known (from the size table or from
// the picture) the nickname moves to nicknameX, plus the width when it
// follows the badge.
void InviteListItem::placeFaithBadge(const std::string& icon, float badgeX, float nicknameX, bool followsBadge) {
    ui.faithBadge->setPosition(Vec2(badgeX, kRowY));
    // A width of 0 or less means the table gives no usable size, and the picture itself must
    // supply it.
    const ptc::faith_icon_entity known = FaithIconTable::lookup(icon);
    if (known.width() > 0) {
        ui.faithBadge->ignoreContentAdaptWithSize(false);
        ui.faithBadge->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        showFaithBadgeSized(nicknameX + (followsBadge ? static_cast<float>(known.width()) : 0));
    } else {
        // Set before loadImage, so a texture that changes during that call is not missed. Until it
        // runs, the nickname keeps the place setData gave it and the level number stays hidden.
        ui.faithBadge->setOnTextureChanged([this, nicknameX, followsBadge] {
            showFaithBadgeSized(nicknameX + (followsBadge ? ui.faithBadge->getContentSize().width : 0));
        });
    }
    ui.faithBadge->loadImage(icon, nullptr, true);
}

// Order matters here: the badge is reset before it is placed, and the steps and status words are
// set before fitStatus measures them.
void InviteListItem::setData(ptc::invite_user_entity user) {
    ui.nickname->setString(user.nickname());
    const bool faith = user.faith_level() > 0;
    // A reused row: the layout an earlier user's picture was to run would
    // place this user's nickname by that user's marks, and a size taken
    // from the table would stick to a badge that should follow its picture.
    ui.faithBadge->setOnTextureChanged(nullptr);
    ui.faithBadge->ignoreContentAdaptWithSize(true);
    ui.faithBadge->setVisible(faith);
    if (ui.faithLevel) {
        ui.faithLevel->setString(Utils::format("%d", user.faith_level()));
        ui.faithLevel->setVisible(false);
    }
    const bool svip = user.is_svip() == 1;
    if (user.vip() > 0) {
        ui.vipIcon->setVisible(true);
        ui.vipIcon->loadTexture(svip ? "svip_icon.png" : "vip_icon.png", Widget::TextureResType::PLIST);
        ui.nickname->setTextColor(kVipYellow);
        ui.nickname->setPosition(Vec2(162, kRowY));
        // Read after loadTexture, since the SVIP and VIP pictures may differ in width.
        const float vipWidth = ui.vipIcon->getContentSize().width;
        // Both places come from the VIP icon alone: an icon 30 wide puts the badge at 163 and the
        // name at 200, whatever the badge's width.
        if (faith) placeFaithBadge(user.faith_icon(), vipWidth + 133, vipWidth + 170, false);
        ui.headBackground->loadTexture(svip ? "svip_headimage_background.png" : "vip_headimage_background.png",
                                       Widget::TextureResType::PLIST);
    } else {
        ui.vipIcon->setVisible(false);
        ui.nickname->setTextColor(cocos2d::Color3B::WHITE);
        ui.nickname->setPosition(Vec2(kNameX, kRowY));
        ui.headBackground->loadTexture("user_general_headimage_background.png", Widget::TextureResType::PLIST);
        // Here the name follows the badge: a badge 40 wide ends at 165 and the name starts at 133
        // + 40 = 173, 8 further on.
        if (faith) placeFaithBadge(user.faith_icon(), kNameX, 133, true);
    }

    for (int step = 0; step < invite_steps::kCount; ++step) {
        ui.steps[step]->loadTexture(invite_steps::pictureOf(step, invite_steps::stateOf(user, step)),
                                    Widget::TextureResType::PLIST);
    }

    // The still picture decides whether a title shows at all; a GIF only takes its place.
    const bool titled = !user.account_title_image().empty();
    ui.titlePicture->setVisible(titled);
    if (titled) {
        const std::string& gif = user.account_title_gif_image();
        ui.titlePicture->loadImage(gif.empty() ? user.account_title_image() : gif, nullptr, true);
    }

    // White first, so a reused row drops the green of an earlier user with rewards to collect.
    ui.status->setTextColor(cocos2d::Color4B::WHITE);
    if (invite_steps::allCollected(user)) {
        ui.status->setString(Utils::getString("invite_frient_info_lab"));
    } else if (invite_steps::collectable(user)) {
        ui.status->setString(Utils::getString("invite_get_award_lab"));
        ui.status->setTextColor(invite_parts::kGreen);
    } else {
        ui.status->setString(Utils::getString("invite_look_award_lab"));
    }
    fitStatus();
    ui.avatar->loadImage(user.avatar(), nullptr, true);
}
