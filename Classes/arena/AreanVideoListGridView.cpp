#include "arena/AreanVideoListGridView.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>

#include "arena/ArenaParts.h"
#include "arena/AreanVideoListItem.h"
#include "arena/AreanVideoListItemLayout.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;

AreanVideoListGridView* AreanVideoListGridView::create(int gameId, cocos2d::ui::Text* titleText) {
    return createNode<AreanVideoListGridView>(gameId, titleText);
}

bool AreanVideoListGridView::init() {
    if (!cocos2d::Layer::init()) return false;
    list = arena_parts::makePagedList(Size(1800, 845.5f));
    list->setPosition(Vec2::ZERO);
    list->onLoadMore = [this] { loadPage(); };
    addChild(list);
    for (int tag = 0; tag < kPreparedRows; ++tag) {
        AreanVideoListItem* row = AreanVideoListItem::create();
        row->setTag(tag);
        list->pushBackCustomItem(row);
    }

    loading = ProcessWidget::create(ProcessWidget::kShade);
    if (loading) {
        auto* label = cocos2d::ui::Text::create("", "", 36);
        label->setPosition(Vec2(loading->getContentSize().width / 2, loading->getContentSize().height / 2));
        loading->addChild(label);
        loading->setAnchorPoint(Vec2(0.5f, 0.5f));
        loading->setPosition(Vec2(900, 475));
        loading->setVisible(false);
        addChild(loading);
    }

    const video_cells::EmptyTips tips =
        video_cells::addEmptyTips(this, "gamevideo_list_empty_tips", Vec2(900, 422.5f), 0);
    emptyPicture = tips.image;
    emptyText = tips.text;
    emptyText->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyText->setPosition(Vec2(900, 160));

    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(AreanVideoListItem::kEnterItemEvent,
                                             [this](cocos2d::EventCustom* event) {
                                                 auto* cell = static_cast<cocos2d::ui::Widget*>(event->getUserData());
                                                 if (cell) enteredCell = cell;
                                             }),
        this);
    return true;
}

void AreanVideoListGridView::onEnter() {
    cocos2d::Layer::onEnter();
    if (!pending) loadPage();
    if (enteredCell) FocusManager::setFocus(enteredCell);
}

void AreanVideoListGridView::loadPage() {
    // A page is asked for once, answered or not.
    if (page == requestedPage) return;
    inFlight.cancel();
    requestedPage = page;
    ptc::GetArenaVideoList::request request;
    request.set_m("video");
    request.set_a("fight_video_by_game");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_game_id(gameId);
    request.set_rows(rows);
    request.set_page(page);
    if (page == 1 && loading) loading->setVisible(true);
    inFlight.start(request.send(
        [this](int code, const std::string& body, ptc::GetArenaVideoList::response* response) {
            onVideoListResult(code, body, response);
        },
        HTTP_REQUEST_TIMEOUT));
}

void AreanVideoListGridView::onVideoListResult(int code, const std::string&,
                                               ptc::GetArenaVideoList::response* response) {
    arena_parts::endLoading(page == 1, loading, list);
    if (code == 0 && response) {
        if (response->ret() != 0) {
            ToastManager::showText(response->msg());
        } else {
            LOG(INFO) << "arena videos: " << response->toJsonString();
            const ptc::arena_video_page_entity& body = response->result();
            gameName = body.game_name();
            if (titleText) titleText->setString(gameName + " " + Utils::getString("arena_video_listscene_title"));
            lastPage = body.video_list();
            const bool none = page == 1 && lastPage.empty();
            emptyPicture->setVisible(none);
            emptyText->setVisible(none);
            hasMore = lastPage.size() >= static_cast<size_t>(rows);
            if (!lastPage.empty()) {
                if (!pending) pending = std::make_unique<std::vector<ptc::arena_video_entity>>();
                pending->insert(pending->end(), lastPage.begin(), lastPage.end());
                appendRows();
                list->setLoadMoreEnabled(hasMore);
                if (hasMore) ++page;
            }
        }
    }
    // Rows built in advance that no video filled show nothing, not empty
    // frames: also after an empty or failed first page.
    if (rowCursor == 0) {
        for (int index = 0; index < kPreparedRows; ++index) {
            if (auto* row = dynamic_cast<AreanVideoListItem*>(list->getItem(index))) row->setData({});
        }
    }
    inFlight.finish();
}

void AreanVideoListGridView::appendRows() {
    if (!pending) return;
    list->forceDoLayout();
    const bool overflowed = list->getInnerContainerSize().height > list->getContentSize().height;
    const ssize_t oldCount = static_cast<ssize_t>(list->getItems().size());
    bool pushedNew = false;
    for (size_t start = 0; start < pending->size(); start += static_cast<size_t>(columns)) {
        const size_t end = std::min(pending->size(), start + static_cast<size_t>(columns));
        std::vector<ptc::arena_video_entity> group(pending->begin() + static_cast<std::ptrdiff_t>(start),
                                                   pending->begin() + static_cast<std::ptrdiff_t>(end));
        AreanVideoListItem* row = nullptr;
        if (rowCursor < static_cast<int>(list->getItems().size())) {
            row = dynamic_cast<AreanVideoListItem*>(list->getItem(rowCursor));
        }
        if (!row) {
            row = AreanVideoListItem::create();
            list->pushBackCustomItem(row);
            if (!pushedNew) list->jumpToTop();
            pushedNew = true;
        }
        row->setData(std::move(group));
        ++rowCursor;
    }
    // Of the rows built in advance only the filled ones show cells.
    for (int index = rowCursor; index < kPreparedRows; ++index) {
        if (auto* row = dynamic_cast<AreanVideoListItem*>(list->getItem(index))) row->setData({});
    }
    if (rowCursor > 0) {
        // The focus never leaves the list upwards, nor downwards past the
        // last row once there is no more to load.
        auto markEdge = [this](int index, bool up) {
            auto* row = dynamic_cast<AreanVideoListItem*>(list->getItem(index));
            if (!row) return;
            for (int column = 0; column < columns; ++column) {
                if (cocos2d::ui::Widget* cell = row->getCell(column)) {
                    if (up) {
                        cell->setUpFocusWidget(cocos2d::ui::Widget::INVALIDP);
                    } else {
                        cell->setDownFocusWidget(cocos2d::ui::Widget::INVALIDP);
                    }
                }
            }
        };
        markEdge(0, true);
        if (!hasMore) markEdge(rowCursor - 1, false);
    }
    pending->clear();
    if (page > 1 && overflowed) {
        list->forceDoLayout();
        list->jumpToItem(oldCount, Vec2::ZERO, Vec2::ZERO);
    }
}
