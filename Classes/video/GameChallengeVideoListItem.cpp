/*
 * Lays out one ranked video and binds it to a record that it does not own. init() creates the
 * parts, setVideo() stores the pointer and refills them, and writeCounts() rewrites just the two
 * counters, both on a refill and when the item enters the stage. The name has no fixed place: it
 * moves right past the member icon and the faith badge, whichever are shown. Items are reused, so
 * each refill also has to hide what the new video lacks.
 */
#include "video/GameChallengeVideoListItem.h"

#include <new>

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

constexpr int kRankedPlaces = 20;
// The left edge of the text column, where the name starts when no icon stands before it.
constexpr float kTextX = 343;
const cocos2d::Color3B kGold(255, 244, 66);

}  // namespace

GameChallengeVideoListItem* GameChallengeVideoListItem::create() {
    return createNode<GameChallengeVideoListItem>();
}

bool GameChallengeVideoListItem::init() {
    if (!Layout::init()) return false;
    video_cells::makeItem(this, Size(kWidth, kHeight));

    background = video_cells::stretched(this, video_cells::kNormalFrame, false, Size(kWidth, kHeight), Vec2::ZERO);
    highlightFrame = background;
    cover = video_cells::cover(this, Size(320, 180), Vec2(5, 5));
    // Dims the cover at 100 of 255. It is added before the avatar and the rank, which are children
    // of the cover too and so are drawn above it at full brightness.
    auto* shade = cocos2d::ui::Layout::create();
    shade->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    shade->setBackGroundColor(cocos2d::Color3B::BLACK);
    shade->setBackGroundColorOpacity(100);
    shade->setContentSize(Size(320, 180));
    cover->addChild(shade);
    avatar = video_widgets::makeRoundAvatar(cover, Vec2(160, 90), 111, 127.0333f);
    rank = cocos2d::ui::ImageView::create();
    rank->setAnchorPoint(Vec2(0.5f, 1));
    rank->setPosition(Vec2(30, 171));
    rank->setVisible(false);
    cover->addChild(rank);

    name = video_cells::line(this, 36, cocos2d::Color3B::WHITE, Size(484, 36), Vec2(kTextX, 132));
    time = video_cells::line(this, 30, cocos2d::Color3B::WHITE, Size(490, 30), Vec2(kTextX, 70));
    vipIcon = cocos2d::ui::ImageView::create(video_widgets::kVipIcon, Widget::TextureResType::PLIST);
    vipIcon->setAnchorPoint(Vec2::ZERO);
    vipIcon->setPosition(Vec2(kTextX, 134));
    vipIcon->setVisible(false);
    addChild(vipIcon);
    faith = video_widgets::makeFaithBadge(this, Vec2(0, 0.5f));
    faith.icon->setPosition(Vec2(kTextX, 150));

    auto* thumbIcon = cocos2d::ui::ImageView::create("support_icon_normal.png", Widget::TextureResType::PLIST);
    thumbIcon->setAnchorPoint(Vec2::ZERO);
    thumbIcon->setPosition(Vec2(kTextX, 19));
    addChild(thumbIcon);
    thumbs = video_widgets::makeText(this, 26, Vec2::ZERO, Vec2(390, 22));
    plays = video_widgets::makeText(this, 26, Vec2(1, 0), Vec2(822, 22));
    plays->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    return true;
}

// Keeps the pointer, not a copy, so that counts changed in the record show up later. The record
// has to stay at that address until the next call; a null leaves the item as it was.
void GameChallengeVideoListItem::setVideo(ptc::short_video_entity* shown, int index) {
    if (!shown) return;
    video = shown;
    name->setString(video->nickname());
    time->setString(Utils::formatLocalized("gamevideo_challenge_senconds", video->seconds()));

    cover->loadImage(video->short_pic(), nullptr, true);
    avatar.avatar->loadImage(video->avatar(), nullptr, true);
    avatar.titleFrame->setVisible(!video->account_title_image().empty());
    if (!video->account_title_image().empty()) {
        avatar.titleFrame->loadImage(
            video_widgets::titlePicture(video->account_title_image(), video->account_title_gif_image()), nullptr,
            true);
    }

    // Indexes 0 to 19 show rank_1.png to rank_20.png; from index 20 on the number is hidden.
    rank->setVisible(index < kRankedPlaces);
    if (index < kRankedPlaces) rank->loadTexture(Utils::format("rank_%d.png", index + 1), Widget::TextureResType::PLIST);

    const bool member = video->vip_level() > 0;
    vipIcon->setVisible(member);
    avatar.frame->loadTexture(video_widgets::avatarFrame(video->vip_level(), video->svip_level()),
                              Widget::TextureResType::PLIST);
    if (member) {
        // The icon must be loaded before its width is read, because its size follows the texture.
        // An icon 30 wide puts the name at 343 + 30 + 10 = 383.
        vipIcon->loadTexture(video_widgets::vipIcon(video->svip_level()), Widget::TextureResType::PLIST);
        name->setPosition(Vec2(vipIcon->getPositionX() + vipIcon->getContentSize().width + 10, 132));
        name->setTextColor(kGold);
    } else {
        name->setPosition(Vec2(kTextX, 132));
        name->setTextColor(cocos2d::Color3B::WHITE);
    }

    const bool believer = video->faith_level() > 0;
    faith.icon->setVisible(believer);
    // Clears away the digits of the video this item showed before.
    faith.digits->setVisible(false);
    if (believer) {
        faith.digits->setString(Utils::format("%d", video->faith_level()));
        const float vipRight = vipIcon->getPositionX() + vipIcon->getContentSize().width;
        // 351 is the text edge plus a gap of 8: behind a member icon 30 wide the badge stands at
        // 381, without one at 343.
        faith.icon->setPosition(Vec2(member ? 351 + vipIcon->getContentSize().width : kTextX, 150));
        AnyImageView* badge = faith.icon;
        LabelFadeout* shownName = name;
        // The name can be placed only when the badge's width is known, so this waits for the
        // callback. With an icon 30 wide, vipRight is 373, and a badge 40 wide puts the name at
        // 373 + 18 + 40 = 431; without the icon it stands at 343 + 8 + 40 = 391. The name turns
        // gold here for non-members too.
        video_widgets::sizeFaithBadge(faith, video->faith_icon(), [badge, shownName, member, vipRight] {
            const float width = badge->getContentSize().width;
            shownName->setPosition(Vec2(member ? vipRight + 18 + width : kTextX + 8 + width, 132));
            shownName->setTextColor(kGold);
        });
    }
    writeCounts();
}

void GameChallengeVideoListItem::writeCounts() {
    // The item can enter the stage before it has been given a video.
    if (!video) return;
    thumbs->setString(Utils::format("%d", video->inner_thumb_up()));
    plays->setString(Utils::formatLocalized("playcount_d_lab", video->inner_played_time()));
}

void GameChallengeVideoListItem::onEnter() {
    Layout::onEnter();
    // The player changes the counts of the records it shows.
    writeCounts();
}
