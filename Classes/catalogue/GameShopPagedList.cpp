/*
 * Loads the goods of one tab page by page and lays them out in rows that the subclass supplies
 * through makeRow() and fillRow(). init() puts up placeholder rows and the hidden loading and
 * empty signs; requestGoodsPage() sends a request, onGoodsPage() judges the answer and
 * appendGoodsRows() fills the rows. page is the page to ask for next and requestedPage the last
 * one asked for: only a full page moves page on, and that alone lets the load-more callback send
 * again. rowsFilled counts the rows that hold goods.
 */
#include "catalogue/GameShopPagedList.h"

#include <glog/logging.h>

#include <algorithm>

#include "catalogue/GameShopCell.h"
#include "catalogue/GameShopRow.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kTimeoutMs = 10000;
const Size kListSize(1350, 870);

}  // namespace

GameShopPagedList::GameShopPagedList(int tabIndex, std::function<void(bool)> tabEventCallback,
                                     cocos2d::extension::TableView* tabTable, ptc::goods_type_entity tab,
                                     int columns, const char* listName, FirstPage firstPage)
    : tabIndex(tabIndex),
      tabTable(tabTable),
      columns(columns),
      tabEventCallback(std::move(tabEventCallback)),
      tab(std::move(tab)),
      listName(listName),
      firstPage(firstPage) {}

GameShopPagedList::~GameShopPagedList() {
    if (inFlight) HttpClient::cancel(inFlight);
    forgetRequest();
}

bool GameShopPagedList::init() {
    if (!cocos2d::Layer::init()) return false;

    list = ZervaListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setTouchEnabled(true);
    list->setBounceEnabled(true);
    list->setBackGroundImageScale9Enabled(true);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(kListSize);
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(Vec2::ZERO);
    list->setName(listName);
    list->onLoadMore = [this] { requestGoodsPage(); };
    addChild(list);
    for (int i = 0; i < kPlaceholderRows; ++i) {
        // A virtual call, so it belongs in init(): in the constructor the subclass's version would
        // not run.
        GameShopRow* row = makeRow();
        if (!row) return false;
        row->setVisible(true);
        list->pushBackCustomItem(row);
    }

    if (tabTable) {
        // The table has cells only for the rows it is showing, so the tab must be on screen for
        // its button to be found.
        if (cocos2d::extension::TableViewCell* cell = tabTable->cellAtIndex(tabIndex)) {
            tabButton = dynamic_cast<Widget*>(cell->getChildByTag(kTabTag));
        }
    }

    loading = ProcessWidget::create(ProcessWidget::kShade);
    if (loading) {
        auto* label = cocos2d::ui::Text::create("", "", 36);
        label->setPosition(Vec2(loading->getContentSize().width / 2, loading->getContentSize().height / 2));
        loading->addChild(label);
        loading->setAnchorPoint(Vec2(0.5f, 0.5f));
        loading->setPosition(Vec2(675, 475));
        loading->setVisible(false);
        addChild(loading);
    }

    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyImage->setPosition(Vec2(663, 435));
    emptyImage->setVisible(false);
    addChild(emptyImage);
    emptyText = cocos2d::ui::Text::create(Utils::getString("gameshop_list_empty_tips"), "", 30);
    emptyText->setTextColor(cocos2d::Color4B::WHITE);
    emptyText->setAnchorPoint(Vec2(0.5f, 1));
    // The text hangs 5 below the picture: for a picture 200 high, its bottom is at 335 and the top
    // of the text at 330.
    emptyText->setPosition(Vec2(663, 430 - emptyImage->getContentSize().height / 2));
    emptyText->setTouchEnabled(false);
    emptyText->setFocusEnabled(false);
    emptyText->setVisible(false);
    addChild(emptyText);

    // Comes last: the request shows the loading sign, and its answer works on the list and the
    // empty signs.
    if (firstPage == FirstPage::AtInit) requestGoodsPage();
    return true;
}

void GameShopPagedList::forgetRequest() {
    if (inFlight) inFlight->release();
    inFlight = nullptr;
}

GameShopRow* GameShopPagedList::rowAt(int index) const {
    // The range check also takes in rowsFilled - 1 before any row is filled, which is -1.
    if (!list || index < 0) return nullptr;
    return dynamic_cast<GameShopRow*>(list->getItem(index));
}

void GameShopPagedList::requestGoodsPage() {
    // A page is asked for once, also when its answer failed.
    if (page == requestedPage) return;
    if (inFlight) {
        HttpClient::cancel(inFlight);
        forgetRequest();
    }
    // Noted before sending: the guard above compares with it, and onGoodsPage() reads from it
    // which page was answered.
    requestedPage = page;
    ptc::GetGameShopCenterList::request request;
    fillRequestIdentity(request, "Goods", "get_goods_by_type");
    request.set_goods_type(tab.id());
    request.set_rows(rows);
    request.set_page(page);
    if (page == 1 && loading) loading->setVisible(true);
    inFlight = request.send(
        [this](int code, const std::string& body, ptc::GetGameShopCenterList::response* response) {
            onGoodsPage(code, body, response);
        },
        kTimeoutMs);
    if (inFlight) inFlight->retain();
}

void GameShopPagedList::onGoodsPage(int code, const std::string&, ptc::GetGameShopCenterList::response* response) {
    const int answered = requestedPage;
    if (answered == 1 && loading) {
        loading->removeFromParent();
        // Cleared along with the removal, as the sign serves page 1 only and requestGoodsPage()
        // tests the pointer.
        loading = nullptr;
    }
    list->removeLoadMoreFooter();
    if (code != 0 || !response) {
        forgetRequest();
        return;
    }
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        forgetRequest();
        return;
    }
    LOG(INFO) << "GameShopList " << response->toJsonString();
    pageGoods = response->goods();
    const bool empty = pageGoods.empty();
    emptyImage->setVisible(answered == 1 && empty);
    emptyText->setVisible(answered == 1 && empty);
    // A full page may have another after it. If rows were 20 and the tab had 40 goods, page 2
    // would still count as full and page 3 would come back empty, which the else branch handles.
    hasMore = static_cast<int>(pageGoods.size()) >= rows;
    if (!empty) {
        receivedGoods = true;
        // Needs hasMore already set, because setFocusBorders() gives the last row its lower border
        // only when no page follows.
        appendGoodsRows(tabButton);
        list->setLoadMoreEnabled(hasMore);
        if (hasMore) ++page;
    } else {
        // An empty later page ends the paging; an empty first one leaves the
        // empty picture alone on the page.
        list->setLoadMoreEnabled(false);
        if (answered == 1) list->removeAllChildren();
    }
    forgetRequest();
}

void GameShopPagedList::appendGoodsRows(Widget* button) {
    tabButton = button;
    // Lays the list out now, so that the height read next includes rows added earlier.
    list->forceDoLayout();
    const Size innerBefore = list->getInnerContainerSize();
    const Size viewSize = list->getContentSize();
    const ssize_t itemsBefore = static_cast<ssize_t>(list->getItems().size());
    const bool firstPageLaidOut = rowsFilled == 0;

    // A page's goods always begin a new row.
    for (size_t start = 0; start < pageGoods.size(); start += static_cast<size_t>(columns)) {
        // With 4 columns, 10 goods make groups of 4, 4 and 2.
        const size_t end = std::min(pageGoods.size(), start + static_cast<size_t>(columns));
        const std::vector<ptc::goods_entity> group(pageGoods.begin() + static_cast<std::ptrdiff_t>(start),
                                                   pageGoods.begin() + static_cast<std::ptrdiff_t>(end));
        // Placeholder rows are filled first, from the top; new rows are added once these are used
        // up.
        GameShopRow* row = rowAt(rowsFilled);
        if (!row) {
            row = makeRow();
            if (!row) break;
            list->pushBackCustomItem(row);
        }
        fillRow(row, group, tabButton);
        if (rowsFilled == 0) {
            if (GameShopCell* first = row->cellAt(0)) {
                // Set by a click on the tab; without it the focus stays where it is and only the
                // tab's link to the first cell is made.
                if (focusOnLoad) {
                    FocusManager::setFocus(first);
                    first->setHighlighted(true);
                    list->jumpToTop();
                }
                if (tabButton) tabButton->setRightFocusWidget(first);
            }
        }
        ++rowsFilled;
    }
    // Placeholders that got no goods are filled with an empty group.
    for (int i = rowsFilled; i < kPlaceholderRows; ++i) {
        if (GameShopRow* placeholder = rowAt(i)) fillRow(placeholder, {}, tabButton);
    }
    pageGoods.clear();
    setFocusBorders();

    if (!firstPageLaidOut && innerBefore.height > viewSize.height) {
        // The first new row comes up to the bottom edge of the view.
        list->forceDoLayout();
        // itemsBefore, the count taken before this page, is the index of the first row pushed.
        list->jumpToItem(itemsBefore, Vec2::ZERO, Vec2::ZERO);
    }
}

void GameShopPagedList::setFocusBorders() {
    GameShopRow* first = rowAt(0);
    // With a single filled row this is the same row as first, and its cells can get both borders.
    GameShopRow* last = rowAt(rowsFilled - 1);
    for (int column = 0; column < columns; ++column) {
        if (first) {
            if (GameShopCell* cell = first->cellAt(column)) cell->setUpFocusWidget(Widget::INVALIDP);
        }
        // While more pages may come, the last row's link downwards is left alone, as rows will
        // follow it.
        if (!hasMore && last) {
            if (GameShopCell* cell = last->cellAt(column)) cell->setDownFocusWidget(Widget::INVALIDP);
        }
    }
}
