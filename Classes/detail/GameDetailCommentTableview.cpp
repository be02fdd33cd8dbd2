/*
 * Shows a game's comments page by page in a two-column grid and opens the editor or the comment
 * dialog from it. Both kinds of request go out through ask and come back through onComments, which
 * refreshes the user's own two records and his permission, and for a page also extends the held
 * comments. The grid reads its cells from those held records. Scrolling near the end asks for the
 * next page, so the page counter and the more-pages flag have to be settled before the grid moves
 * again.
 */
#include "detail/GameDetailCommentTableview.h"

#include <glog/logging.h>

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "detail/CommentInfoDialog.h"
#include "detail/GameDeatilCommentSendOrModifyDialog.h"
#include "detail/GameDetailCommentItem.h"
#include "detail/GameDetailSendCommentButton.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

// The editor dialog spells this name out again, as the comment item does the next one. The
// spellings must agree, or the events go unheard.
const char* const kMyCommentChangedEvent = "update_gamedetail_comment_list";
const char* const kLaudEvent = "update_comment_list";
const char* const kFocusShareEvent = "share_video_list_by_game_id";
const Size kListSize(1310, 734);
const Size kGridSize(1284, 583);
// The 620 x 240 item plus a gap of 11 each way. Two cells take 1262 of the grid's 1284 points.
const Size kCellSize(631, 251);
// The user's own comments come with the first rows of the first page.
constexpr int kMyCommentRows = 6;
// A next page is asked for this far above the grid's bottom.
constexpr float kNextPageDistance = 370;
// The grid shows its items between y 112 and 694 on screen.
constexpr float kBandLow = 112;
constexpr float kBandLowTarget = 111;
constexpr float kBandHigh = 694;
// Audit states in which the user may not comment.
constexpr int kNotAllowed = 0;
constexpr int kBanned = 4;

// The listener is removed together with the owner, which is why the handlers may capture it.
void listen(Widget* owner, const char* name, const std::function<void(cocos2d::EventCustom*)>& handler) {
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(name, handler), owner);
}

}  // namespace

GameDetailCommentTableview::GameDetailCommentTableview(Widget* up, Widget* left, Widget* right,
                                                       cocos2d::ui::PageView* pages, int id)
    : gameId(id), upNeighbour(up), leftNeighbour(left), rightNeighbour(right), pageView(pages) {}

GameDetailCommentTableview* GameDetailCommentTableview::create(Widget* upWidget, Widget* leftWidget,
                                                               Widget* rightWidget, cocos2d::ui::PageView* pageView,
                                                               int gameId) {
    return createNode<GameDetailCommentTableview>(upWidget, leftWidget, rightWidget, pageView, gameId);
}

bool GameDetailCommentTableview::init() {
    if (!Widget::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(kListSize);

    sendButton = GameDetailSendCommentButton::create();
    sendButton->setAnchorPoint(Vec2(0.5f, 0));
    sendButton->setPosition(Vec2(655, 615));
    if (sendButton->getTitle()) sendButton->getTitle()->setString(Utils::getString("gameinfo_send_or_modify_comment"));
    addChild(sendButton);

    grid = detail_widgets::twoColumnGrid(this, kGridSize);
    grid->setPosition(Vec2(13, 0));
    addChild(grid);
    grid->reloadData();

    // Needs the grid, so it is made after it. The list also works without a bar.
    if (ScrollBar* bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", grid, ScrollBar::VERTICAL)) {
        bar->setContentSize(Size(5, 833));
        bar->setPosition(Vec2(1284, 291.5f));
        addChild(bar);
    }

    emptyText = detail_widgets::text(Utils::getString("game_comment_list_empty_tips"), 32, cocos2d::Color4B::WHITE,
                                     Vec2(0.5f, 0.5f), Vec2(655, 161));
    emptyText->setVisible(false);
    addChild(emptyText);

    // Reads gameId when the event arrives, so it asks for the game of the latest request.
    listen(this, kMyCommentChangedEvent, [this](cocos2d::EventCustom*) { refreshMyComment(gameId); });
    // The items follow a laud themselves; the held records follow it too, so
    // a cell built again later shows the new count.
    listen(this, kLaudEvent, [this](cocos2d::EventCustom* event) {
        const auto* changed = static_cast<const ptc::comment_entity*>(event->getUserData());
        for (ptc::comment_entity& held : comments) GameDetailCommentItem::applyLaud(held, changed);
    });
    return true;
}

void GameDetailCommentTableview::requestComments(int id) { ask(Ask::Page, id); }

void GameDetailCommentTableview::refreshMyComment(int id) { ask(Ask::MyComment, id); }

// The two questions share one call. Ask::MyComment is always page 1 with its own small row count,
// so it neither uses nor moves the page counter. Setting gameId does not clear the held comments
// or the counter; a page is always added to what is there.
void GameDetailCommentTableview::ask(Ask what, int id) {
    gameId = id;
    ptc::getCommentByGameDetail::request request;
    fillRequestIdentity(request, "GameList", "get_game_comment_by_detail");
    request.set_game_id(Utils::format("%d", gameId));
    request.set_ver(Global::getVersionCode());
    request.set_rows(what == Ask::Page ? rowsPerPage : kMyCommentRows);
    request.set_page(what == Ask::Page ? pageCounter : 1);
    requestWithWaiting(
        request,
        [this, what](int code, const std::string&, ptc::getCommentByGameDetail::response* response) {
            onComments(what, code, response);
        },
        kRequestErrorToast, nullptr, this);
}

// An answer is used only when both the transfer and the server's ret report success; otherwise the
// records, the counter and the permission keep their values.
void GameDetailCommentTableview::onComments(Ask what, int code, ptc::getCommentByGameDetail::response* response) {
    // A transfer failure is the request's own toast; the list stays as it is.
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "comments of " << gameId << ": " << response->toJsonString();
    const ptc::game_comment_entity& answer = response->comment();
    // Has to run before the counter moves on below, or the first page would no longer be
    // recognised and the user's own comments would not be taken from it. Later pages leave them
    // alone.
    if (what == Ask::MyComment || pageCounter == 1) {
        comment = answer.comment();
        commenting = answer.commenting();
    }
    if (what == Ask::Page) {
        const std::vector<ptc::comment_entity>& page = answer.comment_list();
        // A full page suggests another one. With 10 rows per page, 10 comments move the counter on
        // and 7 end the paging. If the total is an exact multiple, one more request brings an
        // empty page and ends it. This is settled before appendPage, because moving the grid there
        // can call scrollViewDidScroll, which may ask for the next page at once.
        morePages = static_cast<int>(page.size()) >= rowsPerPage;
        if (morePages) ++pageCounter;
        auditStatus = answer.audit_status();
        setCommentPermission(answer.audit_status(), answer.refuse_reason());
        // Extends the held comments first, since the empty text is shown or hidden by what they
        // contain.
        appendPage(page);
        // A game nobody has commented on yet says so, under the send button.
        emptyText->setVisible(comments.empty());
        return;
    }
    auditStatus = answer.audit_status();
    setCommentPermission(answer.audit_status(), answer.refuse_reason());
}

void GameDetailCommentTableview::appendPage(const std::vector<ptc::comment_entity>& page) {
    comments.insert(comments.end(), page.begin(), page.end());
    // The rows the user looks at stay where they are: the distance from the
    // top is kept across the reload.
    const Vec2 offset = grid->getContentOffset();
    // The minimum offset is the top of the list, and it falls as rows are added. With 5 rows of
    // 251 in a view of 583 it is -672, so an offset of -172 is 500 from the top. With 10 rows it
    // is -1927, and the same 500 gives -1427: the same rows stay in view.
    const int fromTop = static_cast<int>(offset.y - grid->minContainerOffset().y);
    grid->reloadData();
    grid->setContentOffset(Vec2(offset.x, static_cast<float>(fromTop) + grid->minContainerOffset().y), false);
}

// Runs on each good answer. Setting the click listener replaces the one before, so repeated calls
// do not open several editors. An empty reason falls back to the general text.
void GameDetailCommentTableview::setCommentPermission(int status, std::string refuseReason) {
    auditStatus = status;
    permissionText = refuseReason.empty() ? Utils::getString("game_comment_no_permission_tips") : refuseReason;
    sendButton->addClickEventListener([this](cocos2d::Ref*) {
        // Status, reason and the two comments are read at the press, not when the listener is set,
        // so the newest answer counts. Status 0 or 4 shows the reason; other values open the
        // editor.
        if (auditStatus == kNotAllowed || auditStatus == kBanned) {
            ToastManager::showText(permissionText);
            return;
        }
        if (auto* editor = GameDeatilCommentSendOrModifyDialog::create(comment, commenting, gameId)) editor->show();
    });
}

Size GameDetailCommentTableview::tableCellSizeForIndex(TableView*, ssize_t) { return kCellSize; }

ssize_t GameDetailCommentTableview::numberOfCellsInTableView(TableView*) {
    return static_cast<ssize_t>(comments.size());
}

TableViewCell* GameDetailCommentTableview::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    // A cell taken back from the table already carries its item under the tag; a new pair is built
    // only when there is none. A reused item still has the state of its former place, so whatever
    // depends on the index must be set again below.
    GameDetailCommentItem* item = cell ? dynamic_cast<GameDetailCommentItem*>(cell->getChildByTag(kItemTag)) : nullptr;
    if (!item) {
        cell = CustomTableViewCell::create();
        item = GameDetailCommentItem::create();
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(Vec2(0, 11));
        item->setTag(kItemTag);
        cell->addChild(item);
    }
    // An index outside the held comments still gets a cell, only without new content.
    if (index < 0 || static_cast<size_t>(index) >= comments.size()) return cell;
    const ptc::comment_entity record = comments[static_cast<size_t>(index)];

    // Even indices form the left column: 4 gets the left neighbour, 5 gets null, which also clears
    // a link kept from an earlier use.
    item->setLeftFocusWidget(index % 2 == 0 ? leftNeighbour : nullptr);
    item->setRightFocusWidget(nullptr);
    item->setUpFocusWidget(nullptr);
    GridView* view = grid;
    // Called for losing the focus as well, so only the gain is handled. The callback is stored in
    // the item it captures and goes with it.
    item->onFocusChanged = [item, view](Widget*, Widget* gained) {
        if (gained != item) return;
        ui_thread::dispatch(kFocusShareEvent, item);
        detail_widgets::keepItemInGrid(item, view, kBandLow, kBandLowTarget, kBandHigh);
    };
    item->setComment(record);
    // Asks the item for its record at the press, so lauds applied since the cell was filled are
    // included.
    item->addClickEventListener([this, item](cocos2d::Ref*) { onItemPressed(item->getComment()); });
    // Two columns put the item above two indices back: 5 lies under 3. For the first row, 0 and 1,
    // this gives a negative index. When no item is found, the null set above stays.
    if (auto* above = dynamic_cast<Widget*>(detail_widgets::itemAt(table, index - 2, kItemTag))) {
        item->setUpFocusWidget(above);
    }
    return cell;
}

void GameDetailCommentTableview::onItemPressed(const ptc::comment_entity& record) {
    // His own comment: the user changes or deletes it.
    if (record.account_id() == MyUser::getAccountId()) {
        // The pressed record goes in as the published comment, with an empty record in place of a
        // change under review.
        if (auto* editor = GameDeatilCommentSendOrModifyDialog::create(record, ptc::comment_entity(), gameId)) {
            editor->show();
        }
        return;
    }
    if (auto* dialog = CommentInfoDialog::create(record, gameId)) dialog->show();
}

// The offset rises towards the maximum as the user nears the bottom. With a maximum of 0, an
// offset of -400 still waits, since -400 + 370 is below it, while -300 gives 70 and asks for the
// next page.
void GameDetailCommentTableview::scrollViewDidScroll(cocos2d::extension::ScrollView*) {
    // One page at a time: the flag stays clear until an answer sets it, and a
    // failed page ends the paging.
    if (!morePages || grid->getContentOffset().y + kNextPageDistance <= grid->maxContainerOffset().y) return;
    // Cleared before the request, because scroll calls go on while the answer is awaited; each
    // would ask for the same page, and its rows would be added twice.
    morePages = false;
    requestComments(gameId);
}
