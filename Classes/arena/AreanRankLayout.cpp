/*
 * Fills a list with an arena's ranking, one page of records at a time. requestPage sends the page
 * at the cursor, onRankListResult judges the answer and moves the cursor, and showRecords writes
 * the records into rows. Three values have to agree: nextPage is the page to ask for,
 * requestedPage the last one sent, and rowsShown the index of the next row to fill. reload rewinds
 * the cursor but leaves rowsShown until the answer arrives, so old rows stay visible and are then
 * overwritten in place.
 */
#include "arena/AreanRankLayout.h"

#include <glog/logging.h>

#include <new>

#include "arena/ArenaParts.h"
#include "arena/ArenaRankItem.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "profile/UserProfileScene.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"
#include "video/VideoCellParts.h"

namespace {
constexpr int kShadeIndicator = 1;
// The arena's room type when it is played with ninjas.
constexpr int kCardArena = 1;
}

AreanRankLayout* AreanRankLayout::create(cocos2d::ui::Widget* rankTab, ptc::game_entity arena,
                                         cocos2d::ui::PageView* pageView, cocos2d::ui::Widget* myInfoTab,
                                         cocos2d::ui::Widget* videoTab) {
    return createNode<AreanRankLayout>(rankTab, std::move(arena), pageView, myInfoTab, videoTab);
}

bool AreanRankLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(664, 739));

    list = arena_parts::makePagedList(cocos2d::Size(664, 739));
    list->setBackGroundImageScale9Enabled(true);
    list->setPosition(cocos2d::Vec2(14, 0));
    list->setItemsMargin(14);
    list->onLoadMore = [this] { requestPage(nextPage); };
    addChild(list);

    // These rows are real ArenaRankItems, so the first page fills them in place: of 20 records,
    // the first ten land in placeholders and the other ten get new rows.
    for (int tag = 0; tag < kPlaceholders; ++tag) {
        auto* row = ArenaRankItem::create();
        row->setTag(tag);
        list->pushBackCustomItem(row);
    }

    loading = ProcessWidget::create(kShadeIndicator);
    if (loading) {
        loading->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
        loading->setPosition(cocos2d::Vec2(332, 409.5f));
        loading->setVisible(false);
        addChild(loading);
    }

    const video_cells::EmptyTips tips =
        video_cells::addEmptyTips(this, "game_rank_list_empty_tips", cocos2d::Vec2(332, 369.5f), 369.5f);
    emptyPicture = tips.image;
    emptyTip = tips.text;
    return true;
}

void AreanRankLayout::requestPage(int) {
    // A page is sent once; after a short page the cursor stays on it.
    if (requestedPage == nextPage) return;
    pending.cancel();
    requestedPage = nextPage;
    ptc::GetArenaRankList::request request;
    request.set_m("Fight");
    request.set_a("fight_game_rank");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_fight_game_id(arena.fight_game_id());
    request.set_game_id(arena.game_id());
    request.set_page(nextPage);
    request.set_rows(kRowsPerPage);
    // The indicator covers the first page only, and it may be null, as init carries on when it
    // cannot be created.
    if (nextPage == 1 && loading) loading->setVisible(true);
    pending.start(request.send(
        [this](int code, const std::string& body, ptc::GetArenaRankList::response* response) {
            onRankListResult(code, body, response);
        },
        HTTP_REQUEST_TIMEOUT));
}

void AreanRankLayout::reload() {
    // Cancelled before the cursor moves, so that the answer to an older page is not counted as the
    // first one.
    pending.cancel();
    nextPage = 1;
    // 0 matches no page, so the guard in requestPage lets page 1 through even when page 1 was the
    // last one sent.
    requestedPage = 0;
    morePages = true;
    refilling = rowsShown > 0;
    requestPage(1);
}

void AreanRankLayout::onRankListResult(int code, const std::string&, ptc::GetArenaRankList::response* response) {
    // Runs before the cursor can move, because nextPage still names the page this answer belongs
    // to.
    arena_parts::endLoading(nextPage == 1, loading, list);
    if (code == 0 && response) {
        if (response->ret() != 0) {
            ToastManager::showText(response->msg());
        } else {
            LOG(INFO) << "arena ranking: " << response->toJsonString();
            // Holds the current page alone; the rows of earlier pages live on in the list.
            records = response->ranklist().fight_game_rank_data();
            const bool none = records.empty();
            // Filling restarts at the top row. This waits for an accepted answer, so a failed
            // reload leaves the old ranking and its row count as they were.
            if (refilling) rowsShown = 0;
            emptyPicture->setVisible(nextPage == 1 && none);
            emptyTip->setVisible(nextPage == 1 && none);
            // A full page means there may be another. With exactly 40 players, page 2 is full and
            // page 3 comes back empty, which turns loading off and keeps the 40 rows; with 39,
            // page 2 has 19 records and ends it.
            morePages = records.size() >= static_cast<size_t>(kRowsPerPage);
            if (!none) {
                showRecords(myInfoTab, videoTab);
                list->setLoadMoreEnabled(morePages);
                // Moved on after showRecords, which still reads nextPage to tell the first page
                // from later ones.
                if (morePages) ++nextPage;
            } else {
                // No row has been filled at this point, so all placeholders, or all rows of the
                // old ranking, go.
                if (nextPage == 1) dropRowsPastFilled();
                list->setLoadMoreEnabled(false);
            }
        }
    }
    // Cleared after showRecords, which needs the flag to leave focus and scroll position alone. An
    // answer that failed clears it as well.
    refilling = false;
    pending.finish();
}

void AreanRankLayout::showRecords(cocos2d::ui::Widget* left, cocos2d::ui::Widget* right) {
    const ssize_t itemsBefore = static_cast<ssize_t>(list->getItems().size());
    // Laid out first so that the inner height is current. The comparison must come before the new
    // rows are added, as it asks whether the list was already scrollable.
    list->forceDoLayout();
    const bool overflowed = list->getInnerContainerSize().height > list->getContentSize().height;
    for (size_t i = 0; i < records.size(); ++i) {
        ArenaRankItem* row = nullptr;
        // Reuses the row at this position, be it a placeholder or a row of the old ranking. Once
        // rowsShown reaches the end of the list, a new row is appended.
        if (rowsShown < static_cast<int>(list->getItems().size())) {
            row = dynamic_cast<ArenaRankItem*>(list->getItem(rowsShown));
        }
        if (!row) {
            row = ArenaRankItem::create();
            list->pushBackCustomItem(row);
        }
        row->setShowsNinjaGhosts(arena.room_type() == kCardArena);
        row->setData(rowsShown, records[i]);
        // A page read again leaves the focus and the scroll where the player
        // had them. The first row takes the focus only where the ranking is
        // the tab shown: a hall that opened on its record keeps its own.
        if (rowsShown == 0 && !refilling) {
            if (FocusManager::isOnScreen(this)) {
                FocusManager::setFocus(row);
                row->onPressStateChangedToPressed();
            }
            list->jumpToTop();
        }
        row->setRightFocusWidget(right);
        row->setLeftFocusWidget(left);
        row->setUpFocusWidget(i == 0 ? rankTab : nullptr);
        // Copied out of the record because the next page replaces records while this row stays
        // clickable.
        const int accountId = records[i].account_id();
        row->addClickEventListener([accountId](cocos2d::Ref*) {
            System::sendAnalyticsEvent("ArenaRankToUserProfile");
            if (auto* scene = UserProfileScene::create(accountId)) cocos2d::Director::getInstance()->pushScene(scene);
        });
        ++rowsShown;
    }
    // The placeholders no page filled go, and after a page read again the
    // rows of the old ranking past it.
    if (nextPage == 1) dropRowsPastFilled();
    if (nextPage > 1 && overflowed) {
        // The new rows need a layout before the jump can find their place. For page 2 after 20
        // rows, itemsBefore is 20, the index of the first new row.
        list->forceDoLayout();
        list->jumpToItem(itemsBefore, cocos2d::Vec2::ZERO, cocos2d::Vec2::ZERO);
    }
}

void AreanRankLayout::dropRowsPastFilled() {
    const ssize_t kept = rowsShown;
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    bool focusDropped = false;
    // Goes from the end so that the remaining indexes stay valid. With 20 rows and 12 filled, rows
    // 19 down to 12 are removed and a lost focus goes to row 11.
    for (ssize_t last = static_cast<ssize_t>(list->getItems().size()) - 1; last >= kept; --last) {
        // Compared before the removal, while the row is still in the list; after that the pointer
        // is not used again.
        focusDropped = focusDropped || list->getItem(last) == focused;
        list->removeItem(last);
    }
    if (focusDropped) FocusManager::setFocus(kept > 0 ? list->getItem(kept - 1) : rankTab);
}
