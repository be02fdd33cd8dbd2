/*
 * Backs a table with the caller's own vector of comments, so rows are read from it and later pages
 * are appended to it. A scroll near the end leads to requestPage, whose answer goes to onPage;
 * that grows the vector, reloads the table and restores the scroll distance and the focus. A row
 * reports clicks and focus changes through callbacks set when its cell is filled. The anchor of
 * the panel doubles as state: show() switches it when the slide in ends, and dismiss() reads it.
 */
#include "video/DanmuListDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "chat/ChatMessageDialog.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "video/DanmuListDialogItem.h"
#include "video/VideoUserinfoDialog.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kRowTag = 1;
// The height of one long row: the next page is asked for once less than that is left to scroll.
// With the maximum offset at 0, an offset of -170 asks for nothing and -168 does.
constexpr float kPagingDistance = 169;

// Another kind gives null, and requestPage then sends no type at all.
const char* typeOf(int kind) {
    switch (kind) {
    case 0: return "short";
    case 1: return "compete";
    case 2: return "fight";
    default: return nullptr;
    }
}

Size visibleSize() { return cocos2d::Director::getInstance()->getVisibleSize(); }

}  // namespace

DanmuListDialog* DanmuListDialog::create(std::vector<ptc::userinfo>* list, int videoId, int kind) {
    return createNode<DanmuListDialog>(list, videoId, kind);
}

bool DanmuListDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    const Size screen = visibleSize();

    content = cocos2d::ui::Layout::create();
    content->setContentSize(Size(kPanelWidth, screen.height));
    content->setBackGroundImageScale9Enabled(true);
    content->setBackGroundImage("danmu_dialog_bk.png", cocos2d::ui::Widget::TextureResType::PLIST);

    // 120 less than the screen and placed at 60, which leaves a strip of 60 free both above and
    // below the table.
    table = cocos2d::extension::TableView::create(this, Size(kPanelWidth, screen.height - 120));
    table->setDelegate(this);
    table->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(Vec2(0, 60));
    content->addChild(table);

    setContent(content);
    content->setAnchorPoint(Vec2::ZERO);
    // The left edge starts on the right border of the screen, so nothing shows until show() slides
    // the panel in.
    content->setPosition(Vec2(screen.width, 0));
    setDismissAction(cocos2d::MoveTo::create(kSlideSeconds, Vec2(screen.width + kPanelWidth, 0)));
    table->reloadData();
    return true;
}

void DanmuListDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void DanmuListDialog::show() {
    const Size screen = visibleSize();
    cocos2d::ui::Layout* panel = content;
    Dialog::show(cocos2d::Sequence::create(cocos2d::MoveTo::create(kSlideSeconds, Vec2(screen.width - kPanelWidth, 0)),
                                           cocos2d::CallFunc::create([panel, screen] {
                                               panel->setAnchorPoint(Vec2(1, 0));
                                               panel->setPosition(Vec2(screen.width, 0));
                                           }),
                                           nullptr));
}

void DanmuListDialog::dismiss() {
    // Held by its right edge once shown: the slide out starts from there.
    if (content && content->getAnchorPoint().x == 1) {
        // Undoes the swap made by show(); anchor and position must change together or the panel
        // would jump by its width. If the slide in has not finished, the anchor is still 0 and the
        // panel leaves from where it is.
        content->setAnchorPoint(Vec2::ZERO);
        content->setPosition(Vec2(visibleSize().width - kPanelWidth, 0));
    }
    Dialog::dismiss();
}

Size DanmuListDialog::tableCellSizeForIndex(cocos2d::extension::TableView*, ssize_t index) {
    // A missing list or an index outside it gets the long height instead of a read past the
    // vector.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) {
        return Size(kPanelWidth, DanmuListDialogItem::kLongHeight);
    }
    return Size(kPanelWidth, DanmuListDialogItem::heightFor((*list)[static_cast<size_t>(index)].danmu_msg()));
}

ssize_t DanmuListDialog::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    return list ? static_cast<ssize_t>(list->size()) : 0;
}

cocos2d::extension::TableViewCell* DanmuListDialog::tableCellAtIndex(cocos2d::extension::TableView* view,
                                                                     ssize_t index) {
    cocos2d::extension::TableViewCell* cell = view->dequeueCell();
    DanmuListDialogItem* item = nullptr;
    if (!cell) {
        cell = createNode<cocos2d::extension::TableViewCell>();
        if (!cell) return nullptr;
        item = DanmuListDialogItem::create();
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(Vec2::ZERO);
        cell->addChild(item, 0, kRowTag);
    } else {
        // A recycled cell already holds its row under the tag, so only the data and the callbacks
        // are replaced.
        item = static_cast<DanmuListDialogItem*>(cell->getChildByTag(kRowTag));
    }
    // A copy, because the click listener keeps it: a reference into the list would dangle once an
    // appended page makes the vector reallocate.
    const ptc::userinfo record = (*list)[static_cast<size_t>(index)];
    item->setData(record);
    item->addClickEventListener([this, record](cocos2d::Ref*) { onRowClicked(record); });
    item->onFocusChanged = [this, item](cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) {
        onRowFocusChanged(item, lost, gained);
    };
    return cell;
}

void DanmuListDialog::scrollViewDidScroll(cocos2d::extension::ScrollView*) {
    if (!table) return;
    if (!hasMore || table->getContentOffset().y + kPagingDistance <= table->maxContainerOffset().y) return;
    // Cleared before the request goes out, so the scroll events that follow while it is pending do
    // not ask for the same page again. A full page sets it again in onPage.
    hasMore = false;
    requestPage(page + 1);
}

void DanmuListDialog::requestPage(int asked) {
    // Held by the dialog until the answer, when the focus goes back to it
    // (the request's own holds may be dropped off the UI thread).
    notedFocus = cocos2d::RefPtr<cocos2d::ui::Widget>(FocusManager::getFocusedWidget());
    ptc::GetDanmuList::request request;
    fillRequestIdentity(request, "video", "danmaku_list");
    request.set_video_id(videoId);
    if (const char* type = typeOf(videoKind)) request.set_type(type);
    request.set_page(asked);
    request.set_rows(rows);
    requestWithWaiting(
        request,
        [this, asked](int code, const std::string& body, ptc::GetDanmuList::response* response) {
            // Moving it out ends the dialog's hold with this callback, while the local one keeps
            // the widget alive through onPage.
            cocos2d::RefPtr<cocos2d::ui::Widget> focused = std::move(notedFocus);
            onPage(code, body, response, asked, focused.get());
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}

void DanmuListDialog::onPage(int code, const std::string&, ptc::GetDanmuList::response* response, int asked,
                             cocos2d::ui::Widget* focused) {
    if (code != 0 || !response || response->ret() != 0 || !list) return;
    page = asked;
    const std::vector<ptc::userinfo> records = response->account_info().danma_data();
    // 20 records of 20 suggest a further page, 19 mark the last one. When the total is an exact
    // multiple of 20, one more request comes back empty and ends the paging.
    hasMore = static_cast<int>(records.size()) == rows;
    list->insert(list->end(), records.begin(), records.end());
    const Vec2 offset = table->getContentOffset();
    // Must be read before the reload, since a longer list lowers the minimum. With the minimum at
    // -2040 and the offset at -500, fromTop is 1540; if the minimum becomes -5040, the offset is
    // set to -3500, and the same rows stay in view.
    const float fromTop = offset.y - table->minContainerOffset().y;
    table->reloadData();
    if (page > 1) {
        table->setContentOffset(Vec2(offset.x, std::trunc(fromTop) + table->minContainerOffset().y), false);
    }
    // The widget noted at the request, unless it has left the screen since.
    if (focused && focused->isRunning()) FocusManager::setFocus(focused);
    for (const ptc::userinfo& record : records) ChatMessageDialog::cacheUserInfo(record);
}

void DanmuListDialog::onRowFocusChanged(DanmuListDialogItem* row, cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
    if (gained != row || !table) return;
    const WorldFrame frame = FocusManager::getWorldFrame(row);
    const Vec2 offset = table->getContentOffset();
    float y = 0;
    // The row lies below the table, whose lower edge is at 60. The new offset lifts its bottom to
    // 169: from offset -500 and bottom 20 comes -351, a move up of 149. The maximum offset caps it
    // at the end of the list.
    if (frame.bottom <= 60) {
        y = std::min(std::trunc(offset.y - frame.bottom + 169), table->maxContainerOffset().y);
    } else if (frame.top >= 1020) {
        // The row lies above the table on a 1080 high screen. Its bottom is brought down to 851,
        // which puts the top of a long row at 1020: from offset -500 and bottom 951 comes -600.
        // The minimum offset stops it at the start of the list.
        y = std::max(std::trunc(offset.y - (frame.bottom - 851)), table->minContainerOffset().y);
    } else {
        return;
    }
    table->setContentOffset(Vec2(0, y), true);
}

void DanmuListDialog::onRowClicked(const ptc::userinfo& record) {
    if (record.id() == MyUser::getAccountId()) {
        DialogMessage* confirm = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene());
        if (!confirm) return;
        confirm->setMessage(Utils::getString("gamevideo_del_danmu_tips"));
        confirm->addButton(Utils::getString("common_cancel"), false);
        const int danmuId = record.danmu_id();
        // The button's listener holds this reference, so the dialog still exists when the button
        // is pressed, even if it has been closed by then.
        cocos2d::RefPtr<DanmuListDialog> self(this);
        confirm->addButton(
            Utils::getString("myvideo_del_video_lab"),
            [self, danmuId, confirm](cocos2d::Ref*) {
                // The id itself travels in the pointer argument; it is not an address, so a
                // receiver casts it back and has nothing to free.
                ui_thread::dispatch(kDeleteEvent, reinterpret_cast<void*>(static_cast<intptr_t>(danmuId)));
                if (self->isRunning()) self->dismiss();
                dismissLater(confirm);
            },
            true);
        confirm->show();
        return;
    }
    VideoUserinfoDialog* card = VideoUserinfoDialog::create(record);
    if (!card) return;
    // The card takes over the callback before the panel's own is replaced by one that just returns
    // true. In the reverse order the card would get the replacement, and the original would be
    // lost.
    card->setDismissCallback(getDismissCallback());
    card->show();
    setDismissCallback([](Dialog*) { return true; });
    dismiss();
}
