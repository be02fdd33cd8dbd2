/*
 * Builds a list cell once and then refits it to whatever entry it is given. init creates all the
 * widgets, and setVideo afterwards changes only their content and visibility, so one cell can
 * serve different entries in turn. What is shown depends on the three ids of the entry: a real
 * video gets cover, name and play icon or converting notice, other entries just a local picture.
 * The press state switches the frame around the cover independently of the entry.
 */
#include "video/ShortVideoListItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace short_video {

// One id below 1 is enough to fail: ids 5, 7 and 0 are no real video.
bool isRealVideo(const ptc::MyShortGameVideo& video) {
    return video.id() >= 1 && video.account_id() >= 1 && video.game_id() >= 1;
}

bool isArenaPlaceholder(const ptc::MyShortGameVideo& video) {
    return video.id() == kArenaMarker && video.account_id() == kArenaMarker && video.game_id() == kArenaMarker;
}

// Both markers are below 1, so an entry made with either fails isRealVideo.
ptc::MyShortGameVideo placeholder(int marker) {
    ptc::MyShortGameVideo entry;
    entry.set_id(marker);
    entry.set_account_id(marker);
    entry.set_game_id(marker);
    return entry;
}

}  // namespace short_video

namespace {

constexpr const char* kArenaPicture = "image/vs_video_placeholder.png";
constexpr const char* kBuyPositionPicture = "image/add_gamevideo_selection_postion_icon.png";

}  // namespace

ShortVideoListItem* ShortVideoListItem::create(int listType) {
    return createNode<ShortVideoListItem>(listType);
}

bool ShortVideoListItem::init() {
    if (!Layout::init()) return false;
    video_cells::makeItem(this, Size(330, 190));

    // The frame is 330 by 190 and the cover 320 by 180 at (5, 5), so a border of 5 shows on each
    // side when the frame is visible.
    focusFrame = video_cells::stretched(this, video_cells::kPressedFrame, false, Size(330, 190), Vec2::ZERO);
    focusFrame->setVisible(false);
    coverImage = video_cells::cover(this, Size(320, 180), Vec2(5, 5));
    nameBar = video_cells::stretched(this, "myshoft_video_name_bk.png", true, Size(320, 50), Vec2(5, 5));
    nameLabel = video_cells::line(this, 30, cocos2d::Color3B::WHITE, Size(310, 30), Vec2(10, 15));
    nameLabel->setAnchorPoint(Vec2(0, 0.5f));
    // The bar spans y 5 to 55, so a label anchored at its middle belongs at 30.
    nameLabel->setPosition(Vec2(10, 30));

    cellPlayIcon = ImageView::create(kPlayIcon, Widget::TextureResType::PLIST);
    // Without this the icon would keep its picture's own size instead of 64 by 64.
    cellPlayIcon->ignoreContentAdaptWithSize(false);
    cellPlayIcon->setContentSize(Size(64, 64));
    cellPlayIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred on the part of the cover above the name bar: halfway between 55 and 185 is 120.
    cellPlayIcon->setPosition(Vec2(165, 120));
    cellPlayIcon->setVisible(false);
    addChild(cellPlayIcon);

    convertMask = video_cells::stretched(this, "myshoft_video_name_bk.png", true, Size(320, 180), Vec2(5, 5));
    convertMask->setVisible(false);
    convertText = cocos2d::ui::Text::create(Utils::getString("gamevideo_conver_lab"), "", 28);
    convertText->setTextColor(cocos2d::Color4B::WHITE);
    convertText->setAnchorPoint(Vec2(0.5f, 0.5f));
    convertText->setPosition(Vec2(165, 95));
    convertText->setVisible(false);
    addChild(convertText);
    return true;
}

void ShortVideoListItem::setVideo(ptc::MyShortGameVideo* entry, int type) {
    // Only the pointer is kept, so the entry must stay where it is for as long as the cell shows
    // it.
    video = entry;
    listType = type;
    if (!entry) return;
    if (short_video::isRealVideo(*entry)) {
        nameLabel->setVisible(true);
        nameBar->setVisible(true);
        nameLabel->setString(type == short_video::kQuickList ? entry->game_name() : entry->video_name());
        coverImage->loadImage(entry->short_pic(), nullptr, true);
        // A job_id marks a video as converting in the quick list alone; the selection list ignores
        // it and shows the play icon.
        const bool converting = type == short_video::kQuickList && !entry->job_id().empty();
        convertText->setVisible(converting);
        convertMask->setVisible(converting);
        cellPlayIcon->setVisible(!converting);
        return;
    }
    // Any entry that is neither real nor the arena one gets the buy-a-position picture. The
    // widgets hidden below may still be visible from a real video the cell showed before.
    coverImage->loadTexture(short_video::isArenaPlaceholder(*entry) ? kArenaPicture : kBuyPositionPicture,
                            Widget::TextureResType::LOCAL);
    convertText->setVisible(false);
    convertMask->setVisible(false);
    nameLabel->setVisible(false);
    nameBar->setVisible(false);
    cellPlayIcon->setVisible(false);
}

void ShortVideoListItem::setPosition(const Vec2& position) { Layout::setPosition(position); }

// The widget's own init reports the normal state before the frame exists.
void ShortVideoListItem::onPressStateChangedToNormal() {
    if (focusFrame) focusFrame->setVisible(false);
}

void ShortVideoListItem::onPressStateChangedToPressed() {
    if (focusFrame) focusFrame->setVisible(true);
}
