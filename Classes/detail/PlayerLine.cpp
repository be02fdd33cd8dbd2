/*
 * Draws a player's avatar, marks and nickname from a plain Player, so ranking records and comments
 * share one path. build() creates the parts under a parent and tags them, and find() collects the
 * same parts again by those tags. fill() sets pictures, texts and visibility, then layoutLine()
 * reads that state back from the nodes to place the name line. A PlayerLine holds bare pointers to
 * nodes the parent owns, so it must not be used once they are gone.
 */
#include "detail/PlayerLine.h"

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace detail_player {

Player fromUser(const ptc::game_user_entity& user) {
    Player player;
    player.accountId = user.account_id();
    player.avatar = user.avatar();
    player.nickname = user.nickname();
    player.titleStill = user.account_title_image();
    player.titleAnimated = user.account_title_gif_image();
    player.vip = user.vip();
    player.svip = user.svip();
    player.faithLevel = user.faith_level();
    player.faithIcon = user.faith_icon();
    return player;
}

// Comments call their levels vip_level and svip_level; here they land in the same fields as a
// user's, so fill() need not know the source.
Player fromComment(const ptc::comment_entity& comment) {
    Player player;
    player.accountId = comment.account_id();
    player.avatar = comment.avatar();
    player.nickname = comment.nickname();
    player.titleStill = comment.account_title_image();
    player.titleAnimated = comment.account_title_gif_image();
    player.vip = comment.vip_level();
    player.svip = comment.svip_level();
    player.faithLevel = comment.faith_level();
    player.faithIcon = comment.faith_icon();
    return player;
}

// Run it once per parent: getChildByTag() returns the first match, so a second set of parts would
// be out of find()'s reach. The parent's other children must not use these tags either.
PlayerLine PlayerLine::build(cocos2d::Node* parent, const Style& style) {
    PlayerLine line;
    line.style = style;
    const video_widgets::RoundAvatar round =
        video_widgets::makeRoundAvatar(parent, style.avatarCentre, kAvatarSide, kTitleFrameSide);
    round.frame->loadTexture(video_widgets::kGeneralFrame, Widget::TextureResType::PLIST);
    round.frame->setTag(kRingTag);
    // Clip and avatar both carry tag 1 without clashing, because a tag is looked up among direct
    // children only and the avatar sits inside the clip.
    round.clip->setTag(kClipTag);
    round.avatar->setTag(kAvatarTag);
    round.titleFrame->setTag(kTitleFrameTag);
    round.titleFrame->setVisible(false);

    auto* mark = cocos2d::ui::ImageView::create(video_widgets::kVipIcon, Widget::TextureResType::PLIST);
    if (style.vipMarkSize.width > 0) {
        mark->setScale9Enabled(true);
        mark->ignoreContentAdaptWithSize(false);
        mark->setContentSize(style.vipMarkSize);
    }
    // Mark, badge and nickname share the left middle anchor, which lets layoutLine() add up widths
    // from left to right.
    mark->setAnchorPoint(Vec2(0, 0.5f));
    mark->setPosition(Vec2(style.left, style.lineY));
    mark->setVisible(false);
    mark->setTag(kVipMarkTag);
    parent->addChild(mark);

    const video_widgets::FaithBadge badge = video_widgets::makeFaithBadge(parent, Vec2(0, 0.5f));
    badge.icon->setPosition(Vec2(style.left, style.lineY));
    badge.icon->setTag(kFaithIconTag);
    badge.digits->setTag(kFaithDigitsTag);

    auto* name = cocos2d::Label::createWithSystemFont("", "", style.nameFontSize);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(Vec2(style.left, style.lineY));
    name->setTag(kNicknameTag);
    parent->addChild(name);

    line.ring = round.frame;
    line.clip = round.clip;
    line.avatar = round.avatar;
    line.titleFrame = round.titleFrame;
    line.vipMark = mark;
    line.faithIcon = badge.icon;
    line.faithDigits = badge.digits;
    line.nickname = name;
    return line;
}

// A part that is absent or of another type comes back null, and fill() and layoutLine() use the
// parts unchecked, so the parent must have been through build(). The style is not stored in the
// nodes; pass the one the parts were built with.
PlayerLine PlayerLine::find(cocos2d::Node* parent, const Style& style) {
    PlayerLine line;
    line.style = style;
    line.ring = dynamic_cast<cocos2d::ui::ImageView*>(parent->getChildByTag(kRingTag));
    line.clip = dynamic_cast<cocos2d::ClippingNode*>(parent->getChildByTag(kClipTag));
    line.avatar = line.clip ? dynamic_cast<AnyImageView*>(line.clip->getChildByTag(kAvatarTag)) : nullptr;
    line.titleFrame = dynamic_cast<AnyImageView*>(parent->getChildByTag(kTitleFrameTag));
    line.vipMark = dynamic_cast<cocos2d::ui::ImageView*>(parent->getChildByTag(kVipMarkTag));
    line.faithIcon = dynamic_cast<AnyImageView*>(parent->getChildByTag(kFaithIconTag));
    line.faithDigits =
        line.faithIcon ? dynamic_cast<cocos2d::LabelAtlas*>(line.faithIcon->getChildByTag(kFaithDigitsTag)) : nullptr;
    line.nickname = dynamic_cast<cocos2d::Label*>(parent->getChildByTag(kNicknameTag));
    return line;
}

// The digits' visibility doubles as the flag for a known size: fill() hides them first and shows
// them only when the table or the picture has given one.
bool PlayerLine::faithSized() const { return faithIcon->isVisible() && faithDigits->isVisible(); }

void PlayerLine::fill(const Player& player) {
    // Loaded first, so a reused row does not go on showing the previous player's face until the
    // new picture is in.
    avatar->loadTexture(video_widgets::kDefaultAvatar, Widget::TextureResType::PLIST);
    // Rows without an account (the ranking's placeholders) keep the default.
    if (player.accountId != -1) avatar->loadImage(player.avatar, nullptr, true);

    titleFrame->setVisible(!player.titleStill.empty());
    if (!player.titleStill.empty()) {
        titleFrame->loadImage(Utils::chooseNotEmpty(player.titleStill, player.titleAnimated), nullptr, true);
    }

    const bool vip = player.vip > 0;
    ring->loadTexture(video_widgets::avatarFrame(player.vip, player.svip), Widget::TextureResType::PLIST);
    vipMark->setVisible(vip);
    if (vip) vipMark->loadTexture(video_widgets::vipIcon(player.svip), Widget::TextureResType::PLIST);
    // Both colours are set explicitly, since a reused row may still have the other one.
    nickname->setTextColor(vip ? cocos2d::Color4B(style.vipNameColour) : cocos2d::Color4B::WHITE);
    nickname->setString(player.nickname);

    // The previous record's handler goes first: a picture of its badge that
    // is still on its way must not move this record's nickname.
    faithIcon->setOnTextureChanged(nullptr);
    faithDigits->setVisible(false);
    const bool faith = player.faithLevel > 0;
    faithIcon->setVisible(faith);
    if (faith) {
        faithDigits->setString(Utils::format("%d", player.faithLevel));
        const ptc::faith_icon_entity known = FaithIconTable::lookup(player.faithIcon);
        if (known.width() > 0) {
            faithIcon->ignoreContentAdaptWithSize(false);
            faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
            faithDigits->setVisible(true);
        } else {
            // The picture's own size, once it is in.
            faithIcon->ignoreContentAdaptWithSize(true);
            // Captured by value: the PlayerLine may be a temporary from find() that is gone when
            // the picture arrives, while the copied pointers still name the same nodes.
            const PlayerLine self = *this;
            faithIcon->setOnTextureChanged([self] {
                self.faithDigits->setVisible(true);
                self.layoutLine();
            });
        }
        // Comes after the handler is set, so that a picture available at once is not missed.
        faithIcon->loadImage(player.faithIcon, nullptr, true);
    }
    layoutLine();
}

// Works only from the style and what the nodes show, so the picture handler can run it again
// later. In the rank row with a VIP mark and a badge 50 wide, the badge stands at 105 + 32 + 8 =
// 145 and the nickname at 145 + 50 + 8 = 203; its limit of 182 ends it at 385.
void PlayerLine::layoutLine() const {
    float x = style.left;
    const bool vip = vipMark->isVisible();
    if (vip) {
        vipMark->setPosition(Vec2(style.left, style.lineY));
        x += vipMark->getContentSize().width + style.gapAfterVip;
    }
    const bool faith = faithSized();
    if (faithIcon->isVisible()) {
        const float faithX = !vip && style.faithLeftWithoutVip >= 0 ? style.faithLeftWithoutVip : x;
        faithIcon->setPosition(Vec2(faithX, style.lineY));
        if (faith) {
            const Size& size = faithIcon->getContentSize();
            // The digits are a child of the badge, so its centre is given in the badge's own
            // coordinates.
            faithDigits->setPosition(Vec2(size.width / 2, size.height / 2));
            // Cut to a whole point: 105 + 60.5 + 8 = 173.5 becomes 173. A badge without a size yet
            // does not move x at all.
            x = static_cast<float>(static_cast<int>(faithX + size.width + style.gapAfterFaith));
        }
    }
    nickname->setPosition(Vec2(x, style.lineY));

    const NameLimits& limits = style.limits;
    // Chosen by the sized badge, not the merely visible one, so the limit matches the x found
    // above.
    const float limit = vip ? (faith ? limits.afterBoth : limits.afterVip) : (faith ? limits.afterFaith : limits.plain);
    // Measured at its natural width first, so a short name after a long one
    // is not kept in the long one's box.
    nickname->setMaxLineWidth(0);
    nickname->setDimensions(0, 0);
    // With a limit of 234, a name 300 wide is boxed to 234, while one 200 wide keeps its natural
    // size.
    if (limit > 0 && nickname->getContentSize().width > limit) {
        nickname->setMaxLineWidth(limit);
        nickname->setDimensions(limit, style.nameBoxHeight);
    }
}

// The same picture serves all three button states, so disabling the badge does not change its
// look.
cocos2d::ui::Button* makeLevelBadge(cocos2d::Node* parent, const Vec2& at) {
    const char* const frame = "gamedetail_rank_userlevel_bk.png";
    auto* badge = cocos2d::ui::Button::create(frame, frame, frame, Widget::TextureResType::PLIST);
    badge->setScale9Enabled(true);
    badge->ignoreContentAdaptWithSize(false);
    badge->setContentSize(Size(60, 27));
    badge->setTitleFontSize(24);
    badge->setEnabled(false);
    badge->setTouchEnabled(false);
    badge->setFocusEnabled(false);
    badge->setAnchorPoint(Vec2::ZERO);
    badge->setPosition(at);
    parent->addChild(badge);
    return badge;
}

void showLevel(cocos2d::ui::Button* badge, int level, int vip) {
    badge->setTitleColor(vip > 1 ? cocos2d::Color3B(251, 227, 57) : cocos2d::Color3B::WHITE);
    badge->setTitleText(Utils::format("%d", level));
}

}  // namespace detail_player
