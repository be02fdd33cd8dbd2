/*
 * Builds a tile's widgets once in init and refills them whenever setData binds a list and an
 * index. Both setData and onEnter reach the record through getVideo, which checks the index
 * against the list's present size. The cover and the names are filled in setData alone, while the
 * counts are also rewritten when the tile comes back on stage.
 */
#include "arena/MyArenaVideoListItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

MyArenaVideoListItem* MyArenaVideoListItem::create() {
    return createNode<MyArenaVideoListItem>();
}

bool MyArenaVideoListItem::init() {
    if (!HighlightLayout::init()) return false;
    video_cells::makeItem(this, Size(840, 190));
    highlightFrame = video_cells::stretched(this, video_cells::kNormalFrame, false, Size(840, 190), Vec2::ZERO);

    cover = AnyImageView::create();
    cover->loadTexture("image/zerva_default_image.png");
    cover->setScale9Enabled(true);
    // With the widget's own sizing off, the 320 x 180 below holds whatever size the loaded picture
    // has.
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(Size(320, 180));
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setPosition(Vec2(5, 5));
    // The cover takes neither touch nor focus, so both stay with the tile around it.
    cover->setTouchEnabled(false);
    cover->setFocusEnabled(false);
    addChild(cover);

    videoName = video_cells::line(this, 36, cocos2d::Color3B::WHITE, Size(484, 36), Vec2(343, 138));
    videoName->setAnchorPoint(Vec2(0, 0.5f));
    gameName = video_cells::line(this, 30, cocos2d::Color3B::WHITE, Size(490, 30), Vec2(343, 100));
    gameName->setAnchorPoint(Vec2(0, 1));

    auto* thumbsIcon =
        cocos2d::ui::ImageView::create("support_icon_normal.png", cocos2d::ui::Widget::TextureResType::PLIST);
    thumbsIcon->setAnchorPoint(Vec2::ZERO);
    thumbsIcon->setPosition(Vec2(343, 19));
    addChild(thumbsIcon);
    thumbs = video_widgets::makeText(this, 26, Vec2::ZERO, Vec2(390, 22));
    // Anchored at its right edge, so a longer state text grows to the left from x = 822 and stays
    // inside the 840 wide tile.
    playState = video_widgets::makeText(this, 26, Vec2(1, 0), Vec2(822, 22));
    playState->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    return true;
}

const ptc::arena_video_entity* MyArenaVideoListItem::getVideo() const {
    // An unbound tile (index -1) and an index past a shortened list both end here: with 3 records,
    // index 3 gives null. The returned pointer holds just until the list next changes, so use it
    // at once.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

void MyArenaVideoListItem::setData(const std::vector<ptc::arena_video_entity>* videos, int at) {
    list = videos;
    index = at;
    const ptc::arena_video_entity* video = getVideo();
    // The widgets keep whatever they showed before when there is no record to bind.
    if (!video) return;
    cover->loadImage(video->short_pic(), nullptr, true);
    videoName->setString(video->video_name());
    gameName->setString(video->game_name());
    showCounts(*video);
}

void MyArenaVideoListItem::onEnter() {
    HighlightLayout::onEnter();
    // The counts and the state may have changed while the tile was away.
    if (const ptc::arena_video_entity* video = getVideo()) showCounts(*video);
}

void MyArenaVideoListItem::showCounts(const ptc::arena_video_entity& video) {
    // One total for both counters: 3 inner and 4 outer show as 7.
    thumbs->setString(Utils::format("%d", video.inner_thumb_up() + video.outer_thumb_up()));
    if (video.video_status().empty()) {
        playState->setString(Utils::formatLocalized("playcount_d_lab", video.inner_played_time()));
    } else {
        playState->setString(video.video_status());
    }
}
