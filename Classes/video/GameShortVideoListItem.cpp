#include "video/GameShortVideoListItem.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kTextX = 343;
constexpr int64_t kArenaPlaceholder = -2;
const cocos2d::Color3B kGold(255, 244, 66);

}  // namespace

GameShortVideoListItem* GameShortVideoListItem::create(bool placeholder) {
    return createNode<GameShortVideoListItem>(placeholder);
}

bool GameShortVideoListItem::init() {
    if (!Layout::init()) return false;
    video_cells::makeItem(this, Size(kWidth, kHeight));

    background = video_cells::stretched(this, video_cells::kNormalFrame, false, Size(kWidth, kHeight), Vec2::ZERO);
    highlightFrame = background;
    thumbnail = video_cells::cover(this, Size(320, 180), Vec2(5, 5));
    title = video_cells::line(this, 36, cocos2d::Color3B::WHITE, Size(484, 36), Vec2(kTextX, 138));
    title->setAnchorPoint(Vec2(0, 0.5f));

    // Every item has every part: a reused cell may show the other kind.
    author = video_cells::line(this, 30, cocos2d::Color3B::WHITE, Size(490, 30), Vec2(kTextX, 100));
    author->setAnchorPoint(Vec2(0, 1));
    description = cocos2d::Label::createWithSystemFont("", "", 30);
    description->setTextColor(cocos2d::Color4B::WHITE);
    description->setAnchorPoint(Vec2(0, 1));
    description->setPosition(Vec2(kTextX, 100));
    description->setMaxLineWidth(490);
    description->setVisible(false);
    addChild(description);

    advertBadge = cocos2d::ui::ImageView::create(video_cells::kCornerPicture, Widget::TextureResType::PLIST);
    advertBadge->setScale9Enabled(true);
    advertBadge->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    advertBadge->ignoreContentAdaptWithSize(false);
    advertBadge->setAnchorPoint(Vec2(1, 0));
    advertBadge->setPosition(Vec2(325, 5));
    auto* badgeText = cocos2d::ui::Text::create(Utils::getString("ad_lab_vip_not_at_tips"), "", 26);
    badgeText->setTextColor(cocos2d::Color4B::WHITE);
    const Size textSize = badgeText->getContentSize();
    advertBadge->setContentSize(Size(textSize.width + 10, textSize.height + 10));
    badgeText->setPosition(Vec2((textSize.width + 10) / 2, (textSize.height + 10) / 2));
    advertBadge->addChild(badgeText);
    advertBadge->setVisible(false);
    addChild(advertBadge);

    vipIcon = cocos2d::ui::ImageView::create();
    vipIcon->setAnchorPoint(Vec2::ZERO);
    vipIcon->setPosition(Vec2(kTextX, 70));
    vipIcon->setVisible(false);
    addChild(vipIcon);
    faith = video_widgets::makeFaithBadge(this, Vec2(0, 0.5f));
    faith.icon->setPosition(Vec2(kTextX, 86));

    thumbsIcon = cocos2d::ui::ImageView::create("support_icon_normal.png", Widget::TextureResType::PLIST);
    thumbsIcon->setAnchorPoint(Vec2::ZERO);
    thumbsIcon->setPosition(Vec2(kTextX, 19));
    addChild(thumbsIcon);
    thumbs = video_widgets::makeText(this, 26, Vec2::ZERO, Vec2(390, 22));
    plays = video_widgets::makeText(this, 26, Vec2(1, 0), Vec2(822, 22));
    plays->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    return true;
}

void GameShortVideoListItem::setData(const ptc::short_video_entity* shown, bool profile) {
    video = shown;
    profileMode = profile;
    placeholder = video && video->convert_time() == kArenaPlaceholder;
    const bool lines = !placeholder && video;
    for (cocos2d::Node* part : {static_cast<cocos2d::Node*>(author), static_cast<cocos2d::Node*>(thumbsIcon),
                                static_cast<cocos2d::Node*>(thumbs), static_cast<cocos2d::Node*>(plays)}) {
        part->setVisible(lines);
    }
    if (!lines) {
        description->setVisible(false);
        advertBadge->setVisible(false);
        vipIcon->setVisible(false);
        faith.icon->setVisible(false);
    }
    title->setPosition(Vec2(kTextX, 138));
    if (placeholder) {
        thumbnail->loadTexture("image/vs_video_placeholder.png");
        title->setString(Utils::getString("ta_arena_video_placeholder"));
        title->setPosition(Vec2(kTextX, kHeight / 2));
        return;
    }
    thumbnail->loadTexture(video_cells::kDefaultCover, Widget::TextureResType::PLIST);
    if (!video) return;
    thumbnail->loadImage(video->short_pic(), nullptr, true);
    if (video->id() > 0) {
        showVideo();
    } else {
        showAdvert();
    }
}

void GameShortVideoListItem::showVideo() {
    title->setString(video->video_name());
    description->setVisible(false);
    advertBadge->setVisible(false);
    faith.icon->setVisible(video->faith_level() > 0);
    faith.digits->setVisible(false);
    faith.digits->setString(Utils::format("%d", video->faith_level()));
    writeCounts();

    const bool member = !profileMode && video->vip_level() > 0;
    vipIcon->setVisible(member);
    author->setString(profileMode ? video->game_name() : video->nickname());
    author->setTextColor(member ? kGold : cocos2d::Color3B::WHITE);
    if (member) vipIcon->loadTexture(video_widgets::vipIcon(video->svip_level()), Widget::TextureResType::PLIST);
    const float vipRight = vipIcon->getPositionX() + vipIcon->getContentSize().width;
    author->setPosition(Vec2(member ? vipRight + 10 : kTextX, 100));
    author->setContentSize(Size(member ? 400 : 490, 30));
    if (profileMode) {
        faith.icon->setVisible(false);
        return;
    }
    if (!faith.icon->isVisible()) return;
    faith.icon->setPosition(Vec2(member ? vipIcon->getContentSize().width + 351 : kTextX, 86));
    AnyImageView* badge = faith.icon;
    LabelFadeout* line = author;
    video_widgets::sizeFaithBadge(faith, video->faith_icon(), [badge, line, member, vipRight] {
        // The line's right end stays where it is without the badge.
        const float width = badge->getContentSize().width;
        line->setPosition(Vec2(member ? vipRight + 18 + width : width + 351, 100));
        line->setContentSize(Size((member ? 392 : 482) - width, 30));
    });
}

void GameShortVideoListItem::showAdvert() {
    for (cocos2d::Node* part : {static_cast<cocos2d::Node*>(vipIcon), static_cast<cocos2d::Node*>(thumbsIcon),
                                static_cast<cocos2d::Node*>(thumbs), static_cast<cocos2d::Node*>(plays),
                                static_cast<cocos2d::Node*>(author), static_cast<cocos2d::Node*>(faith.icon)}) {
        part->setVisible(false);
    }
    description->setVisible(true);
    advertBadge->setVisible(true);
    title->setString(video->short_game_name());
    description->setString(video->video_name());
}

void GameShortVideoListItem::writeCounts() {
    if (!video || placeholder || video->id() <= 0) return;
    thumbs->setString(Utils::format("%d", video->inner_thumb_up() + video->outer_thumb_up()));
    plays->setString(
        Utils::formatLocalized("playcount_d_lab", video->inner_played_time() + video->outer_played_time()));
}

void GameShortVideoListItem::onEnter() {
    Layout::onEnter();
    // The player changes the counts of the same records.
    writeCounts();
}
