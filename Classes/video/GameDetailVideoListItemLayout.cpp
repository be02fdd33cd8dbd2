/*
 * Draws one grid cell that shows either a player's video or an advert. init builds the widgets
 * once and fill rewrites them for a record; the advert form moves and resizes some of them, so
 * fill first restores what a video needs.
 */
#include "video/GameDetailVideoListItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

GameDetailVideoListItemLayout* GameDetailVideoListItemLayout::create() {
    return createNode<GameDetailVideoListItemLayout>();
}

bool GameDetailVideoListItemLayout::init() {
    if (!Layout::init()) return false;
    video_cells::makeItem(this, Size(kWidth, kHeight));

    // The sheet's frame shows until the first change of the press state.
    parts.background = video_cells::stretched(this, "gamedetail_new_btn_press.png", true, Size(kWidth, kHeight),
                                              Vec2::ZERO);
    // Children of equal z order draw in the order they are added, so this panel lies over the
    // background and under the cover, rule and text.
    video_cells::stretched(this, "diaphaneity_90.png", true, Size(413, 329), Vec2(2, 2));
    parts.cover = video_cells::cover(this, Size(400, 221), Vec2(9, 103));
    auto* rule = cocos2d::ui::Layout::create();
    rule->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    rule->setBackGroundColor(cocos2d::Color3B(188, 188, 188));
    rule->setContentSize(Size(413, 2));
    rule->setAnchorPoint(Vec2(0.5f, 0));
    rule->setPosition(Vec2(208.5f, 54));
    addChild(rule);
    parts.title = video_cells::line(this, 30, cocos2d::Color3B::WHITE, Size(400, 30), Vec2(5, 65));
    video_cells::addCornerAndLines(this, parts);
    // The highlight works on the background image itself, not on a frame of its own.
    highlightFrame = parts.background;
    return true;
}

void GameDetailVideoListItemLayout::fill(ptc::short_video_entity* shown) {
    video = shown;
    // Undoes the 400 wide line an advert may have left on this cell.
    parts.userLabel->setContentSize(Size(video_cells::kUserLineWidth, 26));
    // Replaces the previous picture until the new one is loaded. A null record stops after this,
    // with the default cover in place.
    parts.cover->loadTexture(video_cells::kDefaultCover, Widget::TextureResType::PLIST);
    if (!video) return;
    gameId = video->game_id();
    parts.cornerText->setVisible(false);
    parts.cornerBackground->setVisible(false);
    parts.cover->loadImage(video->short_pic(), nullptr, true);
    parts.title->setContentSize(Size(400, 30));
    parts.title->setPosition(Vec2(5, 65));
    parts.title->setString(video->video_name());
    // This has to run before the advert part below, which hides the badges and overwrites the name
    // line.
    video_cells::showUploader(parts, video->nickname(), video->vip_level(), video->svip_level(),
                              video->faith_level(), video->faith_icon());

    // Videos have a positive id and end here with their two thumb counts added together.
    if (video->id() > 0) {
        video_cells::showThumbs(parts, video->inner_thumb_up() + video->outer_thumb_up(), kWidth, 15);
        return;
    }
    // An advert: its label moves to the top left corner.
    parts.faith.icon->setVisible(false);
    parts.userVipIcon->setVisible(false);
    parts.thumbsIcon->setVisible(false);
    parts.rightText->setVisible(false);
    parts.cornerText->setVisible(true);
    parts.cornerBackground->setVisible(true);
    parts.cornerText->setString(Utils::getString("ad_lab_vip_not_at_tips"));
    video_cells::fitCorner(parts);
    parts.cornerBackground->setAnchorPoint(Vec2(0, 1));
    parts.cornerBackground->setPosition(Vec2(9, 324));
    parts.cornerText->setAnchorPoint(Vec2(0.5f, 1));
    // Centres the text on its background, which starts at x 9: a width of 100 gives 100 / 2 + 9 =
    // 59. The width is read after fitCorner has run for the new text.
    parts.cornerText->setPosition(Vec2(parts.cornerBackground->getContentSize().width / 2 + 9, 319));
    parts.title->setString(video->short_game_name());
    parts.userLabel->setTextColor(cocos2d::Color3B(188, 188, 188));
    parts.userLabel->setPosition(Vec2(5, 14));
    parts.userLabel->setContentSize(Size(400, 26));
    // For an advert the title shows the short game name, and the video name moves down to the user
    // line.
    parts.userLabel->setString(video->video_name());
}
