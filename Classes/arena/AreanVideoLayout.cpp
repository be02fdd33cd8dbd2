/*
 * Shows an arena's videos in a table, opens the player on a press and steers focus and scrolling
 * by remote or gamepad. loadPage sends a request behind a waiting dialog, onVideoListResult puts
 * the answer into videos and reloads the table, and the table then asks this class for its cell
 * count and cells. Cells are recycled, so each one carries both a video row and a "more" button
 * and shows one of them. Callbacks set while a cell is filled must therefore be set anew for its
 * current index.
 */
#include "arena/AreanVideoLayout.h"

#include <algorithm>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaHall.h"
#include "arena/ArenaParts.h"
#include "arena/GameAreanVideoListItemLayout.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "video/PlayGameShortVideoScene.h"
#include "video/VideoCellParts.h"

namespace {

constexpr int kDpadLeftButton = 1012;
// These heights are compared with world frames in onItemFocusChanged: a focused item that reaches
// one of the two edges makes the table scroll.
constexpr float kBottomEdge = 122;
constexpr float kTopEdge = 848;
constexpr float kCellHeight = 179;
constexpr float kEdgeMargin = 30;

}  // namespace

AreanVideoLayout* AreanVideoLayout::create(cocos2d::ui::Widget* videoTabButton, ptc::game_entity game,
                                           cocos2d::ui::PageView* pageView, cocos2d::ui::Widget* rankTabButton) {
    return createNode<AreanVideoLayout>(videoTabButton, std::move(game), pageView, rankTabButton);
}

bool AreanVideoLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(664, 739));
    table = cocos2d::extension::TableView::create(this, cocos2d::Size(664, 739));
    // Serves as data source, through create above, and as delegate, so the table calls back into
    // this object for both.
    table->setDelegate(this);
    table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(cocos2d::Vec2::ZERO);
    table->setPosition(cocos2d::Vec2(14, 0));
    addChild(table);

    const video_cells::EmptyTips tips =
        video_cells::addEmptyTips(this, "gamevideo_list_empty_tips", cocos2d::Vec2(332, 369.5f), 0);
    emptyPicture = tips.image;
    emptyText = tips.text;
    // This page hangs its text from y 128, not from the picture.
    emptyText->setPositionY(128);
    return true;
}

void AreanVideoLayout::loadPage(int page) {
    // A page that has arrived is not asked for again.
    if (page == loadedPage) return;
    // Retained for the length of the request, so the widget can be given the focus back even if it
    // has left the page by then.
    cocos2d::RefPtr<cocos2d::ui::Widget> focused(FocusManager::getFocusedWidget());
    ptc::GetArenaVideoList::request request;
    request.set_m("video");
    request.set_a("fight_video_by_game");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_fight_game_id(game.fight_game_id());
    request.set_game_id(game.game_id());
    request.set_rows(limit);
    request.set_page(page);
    // The null parent puts the dialog over the running scene. Passing this as owner retains the
    // page until the answer is handled and skips the callback once the page has left the stage,
    // which is what allows the callback to capture this.
    requestWithWaiting(
        request,
        [this, page, focused](int code, const std::string& body, ptc::GetArenaVideoList::response* response) {
            onVideoListResult(code, body, response, page, focused.get());
        },
        kRequestErrorToast, nullptr, this);
}

void AreanVideoLayout::onVideoListResult(int code, const std::string&, ptc::GetArenaVideoList::response* response,
                                         int page, cocos2d::ui::Widget* focused) {
    // The failure itself is shown by requestWithWaiting. Returning here leaves the videos and
    // loadedPage untouched, so the same page can be asked for again.
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::arena_video_page_entity& body = response->result();
    // The first page replaces the list, later ones are appended to it.
    if (page == 1) videos.clear();
    gameName = body.game_name();
    // Taken from the answer, not from the page asked for; loadPage compares against this number.
    loadedPage = body.page();
    if (page == 1) {
        emptyPicture->setVisible(body.video_list().empty());
        emptyText->setVisible(body.video_list().empty());
    }
    videos.insert(videos.end(), body.video_list().begin(), body.video_list().end());
    // Comes after the insert, because the reload reads the count and the cells from videos.
    table->reloadData();
    // A widget without a parent has been taken out of the tree meanwhile and does not get the
    // focus.
    if (focused && focused->getParent()) FocusManager::setFocus(focused);
}

cocos2d::Size AreanVideoLayout::cellSizeForTable(cocos2d::extension::TableView*) {
    return cocos2d::Size(637, kCellHeight);
}

ssize_t AreanVideoLayout::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    const ssize_t count = static_cast<ssize_t>(videos.size());
    // A list of exactly limit videos gets one cell more, at index limit, which tableCellAtIndex
    // turns into the "more" button. With limit - 1 videos the list ends at its last video.
    return count == limit ? count + 1 : count;
}

void AreanVideoLayout::addLeftKeys(cocos2d::ui::Widget* widget) {
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (key == cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW ||
            key == cocos2d::EventKeyboard::KeyCode::KEY_DPAD_LEFT) {
            onLeftKey();
        }
    };
    FocusManager::getInstance()->addListener(widget, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kDpadLeftButton) onLeftKey();
    };
    FocusManager::getInstance()->addListener(widget, pad);
}

cocos2d::extension::TableViewCell* AreanVideoLayout::tableCellAtIndex(cocos2d::extension::TableView* view,
                                                                       ssize_t idx) {
    // Null when there is no cell to reuse; a new one is then built with both of its children.
    cocos2d::extension::TableViewCell* cell = view->dequeueCell();
    if (!cell) {
        cell = video_cells::newCell();
        auto* row = GameAreanVideoListItemLayout::create();
        row->setTag(kRowTag);
        row->setAnchorPoint(cocos2d::Vec2::ZERO);
        row->setPosition(cocos2d::Vec2(0, 7));
        cell->addChild(row);
        auto* more = arena_parts::makeButton(Utils::getString("arena_video_more_video_lab"), cocos2d::Size(372, 128));
        more->setPosition(cocos2d::Vec2(318.5f, 89.5f));
        more->setTag(kMoreTag);
        more->setVisible(false);
        cell->addChild(more);
        // Added once, when the cell is built. A reused cell keeps its listeners, and adding them
        // at each filling would make one key press call onLeftKey several times.
        addLeftKeys(row);
        addLeftKeys(more);
    }
    // The casts are unchecked and rely on the tags given above, so a child's tag and type must
    // change together.
    auto* row = static_cast<GameAreanVideoListItemLayout*>(cell->getChildByTag(kRowTag));
    auto* more = static_cast<cocos2d::ui::Button*>(cell->getChildByTag(kMoreTag));
    if (idx >= limit) {
        more->setVisible(true);
        row->setVisible(false);
        // A widget holds one click listener, so setting it again on a reused cell replaces the old
        // one instead of adding a second.
        more->addClickEventListener([this](cocos2d::Ref*) { onMoreClicked(); });
        more->onFocusChanged = [this, more](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
            onItemFocusChanged(more, gained);
        };
    } else {
        row->setVisible(true);
        more->setVisible(false);
        row->setData(videos[static_cast<size_t>(idx)]);
        cocos2d::ui::Widget* up = nullptr;
        if (idx == 0) {
            up = videoTabButton;
        } else if (cocos2d::extension::TableViewCell* above = view->cellAtIndex(idx - 1)) {
            up = static_cast<cocos2d::ui::Widget*>(above->getChildByTag(kRowTag));
        }
        row->setUpFocusWidget(up);
        // Captured by value, so the click opens the video this cell was last filled with.
        const int index = static_cast<int>(idx);
        row->addClickEventListener([this, index, row](cocos2d::Ref*) { onItemClicked(index, row); });
        row->onFocusChanged = [this, row](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
            onItemFocusChanged(row, gained);
        };
    }
    // Set for both children whichever is visible, since the cell may change its role when it is
    // reused.
    row->setLeftFocusWidget(rankTabButton);
    more->setLeftFocusWidget(rankTabButton);
    return cell;
}

void AreanVideoLayout::onLeftKey() {
    const ssize_t current = pageView->getCurrentPageIndex();
    // On page 0 there is nothing to the left and the key does nothing.
    if (current > 0) pageView->scrollToPage(current - 1);
}

void AreanVideoLayout::onItemFocusChanged(cocos2d::ui::Widget* bound, cocos2d::ui::Widget* gained) {
    // Called for losing the focus as well as for gaining it; only the gain scrolls.
    if (gained != bound) return;
    const WorldFrame frame = NodeUtils::getWorldFrame(bound);
    const cocos2d::Vec2 offset = table->getContentOffset();
    float y = 0;
    if (frame.bottom <= kBottomEdge) {
        // Lifts the item to one cell height plus the margin above the bottom of the world. With
        // bottom 100 and offset -500 this gives 179 - 100 - 500 + 30 = -391: the content moves up
        // by 109 and the item's bottom ends at 209.
        y = static_cast<float>(static_cast<int>(kCellHeight - frame.bottom + offset.y + kEdgeMargin));
        // Keeps the content from scrolling past its end; the other branch does the same with the
        // minimum.
        y = std::min(y, table->maxContainerOffset().y);
    } else if (frame.top >= kTopEdge) {
        // Brings the item's top to the margin below the upper edge. With top 900 and offset -500
        // this gives 848 - 900 - 500 - 30 = -582: the content moves down by 82 and the top ends at
        // 818.
        y = static_cast<float>(static_cast<int>(kTopEdge - frame.top + offset.y - kEdgeMargin));
        y = std::max(y, table->minContainerOffset().y);
    } else {
        return;
    }
    table->setContentOffset(cocos2d::Vec2(0, y), true);
}

void AreanVideoLayout::onItemClicked(int idx, cocos2d::ui::Widget* row) {
    // Announced before the jump, while the pressed row is still at hand.
    ui_thread::dispatch(ArenaHall::kLastFocusEvent, row);
    // Holds the page until the callback has run, however long leaving VR mode takes.
    cocos2d::RefPtr<AreanVideoLayout> self(this);
    Utils::quitVRModeBeforeJump([self, idx] { self->openPlayer(idx); });
}

void AreanVideoLayout::openPlayer(int idx) {
    // Gets the whole list with the index, so idx must still be a position in videos when the
    // callback runs.
    if (auto* scene = PlayGameShortVideoScene::create(videos, idx, gameName, 0)) {
        cocos2d::Director::getInstance()->pushScene(scene);
    }
}

void AreanVideoLayout::onMoreClicked() {
    // Loads nothing here; the press is passed on as an event for its listeners to act on.
    ui_thread::dispatch(ArenaHall::kVideoListEvent);
}
