/*
 * Creates the text and icon widgets around the video preview and fills them from a video record.
 * buildRow and buildName must both have run before anything else is called, because the other
 * methods use the widgets without checking them. showQuick and showSelection write texts and
 * positions but leave the visibility of the count widgets alone, so a caller pairs them with
 * showSelectionCounts. One text widget at the right end serves both kinds of video: an expiry time
 * for one, a thumbs total for the other.
 */
#include "video/MyShortVideoDetails.h"

#include <cstdint>
#include <string>

#include "base/CCDirector.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/MyShortVideoPreview.h"
#include "video/VideoCellParts.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr float kDetailsY = 319.5f;
constexpr float kTopIconY = 891;

ImageView* sheetImage(cocos2d::Node* parent, const std::string& frame, const Vec2& anchor, const Vec2& position) {
    auto* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    parent->addChild(image);
    return image;
}

int sum(int a, int b) { return a + b; }

}  // namespace

void MyShortVideoDetails::buildRow(cocos2d::Node* page) {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    constexpr float kVideoWidth = MyShortVideoPreview::kVideoWidth;
    video_cells::stretched(page, "myshoft_video_name_bk.png", true, Size(kVideoWidth, 59),
                           Vec2(width / 2 - kVideoWidth / 2, 290));
    recordTimeText = video_widgets::makeText(page, 26, Vec2(0, 0.5f), Vec2(521, kDetailsY));
    // The thumb icon, the play count and the watch icon start at x 0 and hidden; showSelection
    // works out their real places from the widths of the texts.
    thumbIcon = sheetImage(page, "support_icon_normal.png", Vec2(1, 0.5f), Vec2(0, kDetailsY));
    thumbIcon->setVisible(false);
    playCountText = video_widgets::makeText(page, 26, Vec2(1, 0.5f), Vec2(0, kDetailsY));
    playCountText->setVisible(false);
    watchIcon = sheetImage(page, "gamevideo_watch_num_icon.png", Vec2(1, 0.5f), Vec2(0, kDetailsY));
    watchIcon->setVisible(false);
    // Anchored at its right edge, so the text grows to the left from x 1386 and its left edge
    // depends on its content.
    expireText = video_widgets::makeText(page, 26, Vec2(1, 0.5f), Vec2(1386, kDetailsY));
}

void MyShortVideoDetails::buildName(cocos2d::Node* page) {
    const float width = cocos2d::Director::getInstance()->getVisibleSize().width;
    gameNameText = cocos2d::ui::Text::create("", "", 36);
    gameNameText->setTextColor(cocos2d::Color4B(35, 170, 55, 255));
    gameNameText->setAnchorPoint(Vec2(0.5f, 0));
    gameNameText->setPosition(Vec2(width / 2 + 22, kTopIconY));
    page->addChild(gameNameText);
    topIcon = sheetImage(page, "video_top_icon.png", Vec2(1, 0), Vec2(0, kTopIconY));
    topIcon->setVisible(false);
}

void MyShortVideoDetails::clear() {
    // The casts give the list one element type, which a braced list of mixed pointer types could
    // not deduce.
    for (Widget* widget : {static_cast<Widget*>(topIcon), static_cast<Widget*>(thumbIcon),
                           static_cast<Widget*>(watchIcon), static_cast<Widget*>(playCountText)}) {
        widget->setVisible(false);
    }
    gameNameText->setString("");
    recordTimeText->setString("");
    expireText->setString("");
}

// Shows the icon and puts its right edge 20 to the left of the name: a name starting at x 700 puts
// it at 680. The name is centred, so each change of its length moves that edge and calls for
// another placement; setName does not do this itself.
void MyShortVideoDetails::placeTopIcon() {
    topIcon->setVisible(true);
    const WorldFrame frame = NodeUtils::getWorldFrame(gameNameText);
    // The page stands at the origin: world and page coordinates agree.
    topIcon->setPosition(Vec2(frame.left - 20, kTopIconY));
}

void MyShortVideoDetails::setName(const std::string& name) { gameNameText->setString(name); }

void MyShortVideoDetails::showQuick(const ptc::MyShortGameVideo& video) {
    gameNameText->setString(video.game_name());
    placeTopIcon();
    expireText->setString(Utils::formatLocalized("gamevideo_expire_time_lab",
                                                 Utils::formatMonthDayTime(static_cast<int32_t>(video.expire_time()))
                                                     .c_str()));
    recordTimeText->setString(Utils::formatDateTime(static_cast<int32_t>(video.record_start_time())));
}

void MyShortVideoDetails::showSelection(const ptc::MyShortGameVideo& video) {
    recordTimeText->setString(Utils::formatDateTime(static_cast<int32_t>(video.convert_time())));
    gameNameText->setString(video.video_name());
    placeTopIcon();
    // Written first, because everything to its left is placed from its width. A total 40 wide
    // starts at 1386 - 40 = 1346, which puts the right edge of the thumb icon at 1336 and that of
    // the play count at 1293.
    expireText->setString(Utils::format("%d", sum(video.inner_thumb_up(), video.outer_thumb_up())));
    const float expireLeft = NodeUtils::getWorldFrame(expireText).left;
    thumbIcon->setPosition(Vec2(expireLeft - 10, kDetailsY));
    playCountText->setString(Utils::format("%d", sum(video.inner_played_time(), video.outer_played_time())));
    playCountText->setPosition(Vec2(expireLeft - 53, kDetailsY));
    // Needs the play count's final text, as its width enters here. With a left edge of 1346 and a
    // count 60 wide the icon ends at 1346 - 63 - 60 = 1223, 10 before the count begins.
    watchIcon->setPosition(Vec2(expireLeft - 63 - playCountText->getContentSize().width, kDetailsY));
}

void MyShortVideoDetails::showSelectionCounts(bool shown) {
    for (Widget* widget : {static_cast<Widget*>(watchIcon), static_cast<Widget*>(playCountText),
                           static_cast<Widget*>(thumbIcon)}) {
        widget->setVisible(shown);
    }
}

void MyShortVideoDetails::hideThumbIcon() { thumbIcon->setVisible(false); }
