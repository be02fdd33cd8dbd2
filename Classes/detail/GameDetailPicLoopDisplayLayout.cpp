/*
 * Shows a game's promotions, video and pictures as pages, with a strip of thumbnails below and a
 * timer that turns the pages. pagesOf fixes the page order once, and the page view, the thumbnails
 * and the click handling all index by it. A turned page ends in onPageTurned, which records the
 * current page and redirects the focus link from the frame to the matching thumbnail. A click goes
 * to activateCurrentPage, which picks the action by the kind of page. The timer is started on
 * entering without focus and stopped by focus or on leaving.
 */
#include "detail/GameDetailPicLoopDisplayLayout.h"

#include <algorithm>
#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "detail/GamePicDialog.h"
#include "net/localserver/PageActionServices.h"
#include "platform/System.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIPageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const char* const kAdvanceKey = "game_detail_pic_loop_advance";
const Size kPageSize(857, 476);
const Size kThumbnailSize(105, 73);
const Size kThumbnailPictureSize(101, 61);
constexpr float kThumbnailMargin = 6;
constexpr int kActionPage = 1;
constexpr int kActionLookPicture = 70;
constexpr int kActionPlayVideo = 71;

// A video page shows its cover; other pages have no cover and show their picture file.
const std::string& pictureOf(const ptc::game_pic_entity& page) {
    return page.video_pic().empty() ? page.pic_file() : page.video_pic();
}

AnyImageView* pagePicture(const ptc::game_pic_entity& page, const Size& size) {
    AnyImageView* picture = AnyImageView::create(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    // A page without a picture still gets a view, only an empty one, so that page and thumbnail
    // indices keep matching the list.
    if (!pictureOf(page).empty()) picture->loadImage(pictureOf(page), nullptr, true);
    return picture;
}

// The play mark over a video's picture; it takes no input of its own.
cocos2d::ui::ImageView* playIcon(const Size& over, const Size* size) {
    auto* icon = detail_widgets::sheetPicture("video_play_icon.png", Vec2(0.5f, 0.5f),
                                              Vec2(over.width / 2, over.height / 2));
    // A null size keeps the icon at its own size, as on the large pages; the thumbnails ask for 20
    // x 9.
    if (size) {
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize(*size);
    }
    icon->setTouchEnabled(false);
    icon->setFocusEnabled(false);
    return icon;
}

}  // namespace

// Order: action pages, at most one video, then the pictures. With one action, a video and three
// pictures the action is page 0, the video page 1 and the pictures pages 2 to 4.
// activateCurrentPage subtracts the same counts to get back to a picture, so a change of order
// here must be made there too.
std::vector<ptc::game_pic_entity> GameDetailPicLoopDisplayLayout::pagesOf(const ptc::gameinfo_entity& game) {
    std::vector<ptc::game_pic_entity> list;
    for (const ptc::game_action_entity& action : game.game_action()) {
        ptc::game_pic_entity page;
        // Action pages and plain pictures both carry a picture file; the type is what tells them
        // apart on a click.
        page.set_type(kActionPage);
        page.set_pic_file(action.img());
        page.set_action(action.type());
        page.set_param(action.param());
        list.push_back(page);
    }
    // The same test as hasVideoPage. If the two differed, the picture index worked out on a click
    // would be off by one.
    if (!game.video_pic().empty() && !game.video_url().empty()) {
        ptc::game_pic_entity video;
        video.set_video_pic(game.video_pic());
        video.set_video_url(game.video_url());
        list.push_back(video);
    }
    list.insert(list.end(), game.pics().begin(), game.pics().end());
    return list;
}

GameDetailPicLoopDisplayLayout::GameDetailPicLoopDisplayLayout(const ptc::gameinfo_entity& record)
    : game(record), pages(pagesOf(record)) {}

GameDetailPicLoopDisplayLayout* GameDetailPicLoopDisplayLayout::create(const ptc::gameinfo_entity& game) {
    return createNode<GameDetailPicLoopDisplayLayout>(game);
}

bool GameDetailPicLoopDisplayLayout::init() {
    if (!Layout::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    frameButton = cocos2d::ui::Button::create("image/gamelist_item_normal.png", "image/gamelist_item_select.png");
    frameButton->setScale9Enabled(true);
    frameButton->ignoreContentAdaptWithSize(false);
    frameButton->setContentSize(Size(kWidth, 480));
    frameButton->setAnchorPoint(Vec2(0.5f, 0));
    frameButton->setPosition(Vec2(kWidth / 2, 73));
    frameButton->setSwallowTouches(false);
    frameButton->addClickEventListener([this](cocos2d::Ref*) { activateCurrentPage(); });
    addChild(frameButton);
    // The frame must be entry 0 and the thumbnails must follow in page order: onPageTurned finds
    // the thumbnail of page i at i + 1.
    focusWidgets.push_back(frameButton);

    pageView = cocos2d::ui::PageView::create();
    pageView->ignoreContentAdaptWithSize(false);
    pageView->setContentSize(kPageSize);
    pageView->setAnchorPoint(Vec2(0.5f, 0));
    pageView->setPosition(Vec2(kWidth / 2, 2));
    pageView->addEventListener([this](cocos2d::Ref*, cocos2d::ui::PageView::EventType) { onPageTurned(); });
    frameButton->addChild(pageView);

    thumbnails = cocos2d::ui::ListView::create();
    thumbnails->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    thumbnails->ignoreContentAdaptWithSize(false);
    thumbnails->setContentSize(Size(kWidth, 76));
    thumbnails->setPosition(Vec2::ZERO);
    thumbnails->setScrollBarEnabled(false);
    thumbnails->setItemsMargin(kThumbnailMargin);
    addChild(thumbnails);

    for (const ptc::game_pic_entity& page : pages) {
        AnyImageView* picture = pagePicture(page, kPageSize);
        // Pages react to taps but stay out of focus movement; for a remote control the frame
        // button stands in for them, with the same action.
        picture->setTouchEnabled(true);
        picture->setFocusEnabled(false);
        picture->addClickEventListener([this](cocos2d::Ref*) { activateCurrentPage(); });
        if (!page.video_pic().empty()) picture->addChild(playIcon(kPageSize, nullptr));
        pageView->addPage(picture);
    }
    const Size smallIcon(20, 9);
    for (size_t i = 0; i < pages.size(); ++i) {
        auto* thumbnail = cocos2d::ui::Button::create("transparency_img.png", "game_detail_pic_small_select.png",
                                                      "transparency_img.png", Widget::TextureResType::PLIST);
        thumbnail->setScale9Enabled(true);
        thumbnail->ignoreContentAdaptWithSize(false);
        thumbnail->setContentSize(kThumbnailSize);
        thumbnail->setSwallowTouches(false);
        // Each thumbnail leads up to the frame, whichever page is shown; the way down is set for
        // the current page.
        thumbnail->setUpFocusWidget(frameButton);
        const auto index = static_cast<ssize_t>(i);
        thumbnail->addClickEventListener([this, index](cocos2d::Ref*) { pageView->scrollToPage(index); });
        AnyImageView* picture = pagePicture(pages[i], kThumbnailPictureSize);
        picture->setAnchorPoint(Vec2::ZERO);
        picture->setPosition(Vec2(2, 2));
        if (!pages[i].video_pic().empty()) picture->addChild(playIcon(kThumbnailPictureSize, &smallIcon));
        thumbnail->addChild(picture);
        thumbnails->pushBackCustomItem(thumbnail);
        focusWidgets.push_back(thumbnail);
    }
    // With no pages the list holds the frame alone and there is nothing below to link to.
    if (focusWidgets.size() > 1) frameButton->setDownFocusWidget(focusWidgets[1]);

    // The carousel takes touches (a finger on it pauses the advance) but
    // never the focus itself: its frame button and thumbnails do.
    setTouchEnabled(true);
    setSwallowTouches(false);
    setVisible(!pages.empty());
    return true;
}

void GameDetailPicLoopDisplayLayout::onEnter() {
    Layout::onEnter();
    // Back on the page the advance goes on, unless the user is on the carousel.
    if (!anyFocusWidgetFocused()) startAutoPlay();
}

void GameDetailPicLoopDisplayLayout::onExit() {
    // Removes the timer instead of leaving it paused, so the next onEnter decides afresh from the
    // focus whether to run it.
    stopAutoPlay();
    Layout::onExit();
}

// Called from onEnter and from the normal press state. The check lets a second call leave the
// running timer and its elapsed time alone.
void GameDetailPicLoopDisplayLayout::startAutoPlay() {
    if (!isScheduled(kAdvanceKey)) schedule([this](float) { advance(); }, kAdvanceSeconds, kAdvanceKey);
}

void GameDetailPicLoopDisplayLayout::stopAutoPlay() { unschedule(kAdvanceKey); }

bool GameDetailPicLoopDisplayLayout::isAutoPlaying() const { return isScheduled(kAdvanceKey); }

// Runs at each timer tick. Three pages go 0, 1, 2 and back to 0; a single page, or a game with
// action pages, stays where it is.
void GameDetailPicLoopDisplayLayout::advance() {
    // Action pages are the service's promotions: the user moves past them.
    if (!game.game_action().empty() || pages.size() < 2) return;
    const int last = static_cast<int>(pages.size()) - 1;
    // currentPage is not written here: the scroll reports back through onPageTurned, which updates
    // it.
    if (currentPage < last) {
        const int held = static_cast<int>(pageView->getItems().size()) - 1;
        // The target is held to the last page the view really has, in case it has fewer than the
        // list.
        pageView->scrollToPage(std::min(currentPage + 1, held));
    } else {
        pageView->scrollToPage(0);
    }
}

void GameDetailPicLoopDisplayLayout::onPageTurned() {
    // The view reports -1 when it has no current page; this is taken as page 0.
    currentPage = static_cast<int>(std::max<ssize_t>(pageView->getCurrentPageIndex(), 0));
    // Down from the frame lands on the thumbnail of the page shown.
    const size_t thumbnail = static_cast<size_t>(currentPage) + 1;
    // Page 2, for example, links the frame to entry 3, since entry 0 is the frame itself.
    if (thumbnail < focusWidgets.size()) frameButton->setDownFocusWidget(focusWidgets[thumbnail]);
}

bool GameDetailPicLoopDisplayLayout::anyFocusWidgetFocused() const {
    for (Widget* widget : focusWidgets) {
        if (widget->isFocused()) return true;
    }
    return false;
}

int GameDetailPicLoopDisplayLayout::actionPageCount() const { return static_cast<int>(game.game_action().size()); }

bool GameDetailPicLoopDisplayLayout::hasVideoPage() const {
    return !game.video_pic().empty() && !game.video_url().empty();
}

// Serves the frame button and the pages alike, and asks the view for its index instead of using
// currentPage.
void GameDetailPicLoopDisplayLayout::activateCurrentPage() {
    const ssize_t index = pageView->getCurrentPageIndex();
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return;
    // A copy, so the page's data holds through the calls below whatever happens to the list.
    const ptc::game_pic_entity page = pages[static_cast<size_t>(index)];
    // Tested before the plain picture case, because an action page has a picture file as well and
    // would otherwise open the viewer.
    if (!page.pic_file().empty() && page.type() == kActionPage) {
        PageActionServices::goAnyWhere(page.action(), page.param());
        return;
    }
    if (!page.pic_file().empty()) {
        // The viewer counts only the game's own pictures. With two actions and a video, page 4
        // becomes 4 - 2 - 1 = 1, the second picture; without the video it would be 2.
        const int picture = static_cast<int>(index) - actionPageCount() - (hasVideoPage() ? 1 : 0);
        if (picture < 0 || static_cast<size_t>(picture) >= game.pics().size()) return;
        System::sendAnalyticsEvent("LookPicWithGameDetail");
        Utils::reportAction(kActionLookPicture, "");
        if (GamePicDialog* viewer = GamePicDialog::create(game.pics(), picture, nullptr)) viewer->show();
        return;
    }
    // A page without a picture file is the video page.
    if (page.video_url().empty()) return;
    System::sendAnalyticsEvent("LookGameVideoWithGameDetail");
    Utils::reportAction(kActionPlayVideo, "");
    const std::string url = page.video_url();
    // The callback holds its own copy of the address and not this node, so it doesn't need the
    // carousel to exist when it runs.
    Utils::quitVRModeBeforeJump([url] {
        const auto& makePlayer = detailHooks().makeVideoPlayer;
        // With no hook set, or a hook that gives no player, no scene is pushed and the page stays.
        if (auto* player = makePlayer ? makePlayer(url) : nullptr) cocos2d::Director::getInstance()->pushScene(player);
    });
}

// The detail page's focus highlight on the carousel pauses the advance.
void GameDetailPicLoopDisplayLayout::onPressStateChangedToNormal() { startAutoPlay(); }
void GameDetailPicLoopDisplayLayout::onPressStateChangedToPressed() { stopAutoPlay(); }
