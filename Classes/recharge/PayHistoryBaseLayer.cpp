/*
 * Builds the widgets of a history tab and runs its paging. The page buttons, LT and RT go through
 * requestPage, which checks the range, drops an outstanding request and has the tab's sendPage
 * send the new one. The answer comes back to pageArrived, once the tab has replaced its records,
 * or to pageFailed; both end in settleRequest. The table then pulls its rows through
 * tableCellAtIndex and the tab's rowTexts. init must run before requestPage.
 */
#include "recharge/PayHistoryBaseLayer.h"

#include <utility>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "recharge/RechargePanels.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const Size kSize(1301, 876);
// The table ends at 121 + 685 = 806, where the 70 high title strip starts and reaches the layer's
// top at 876. Twelve rows of 57 take 684, so a full page just fits.
const Size kTableSize(1301, 685);
constexpr float kTableY = 121;
// Must differ from the column texts' tags, which run from 1 up to the number of columns; a sixth
// column would collide with it.
constexpr int kBackgroundTag = 6;
constexpr int kToastMs = 2000;

ImageView* stretched(const std::string& frame, const Size& size, const Vec2& position) {
    ImageView* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(position);
    return image;
}

Button* pageButton(const std::string& title, const Vec2& position) {
    Button* button = Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                    Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(242, 65));
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setTitleText(title);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(position);
    button->setFocusEnabled(true);
    return button;
}

}  // namespace

PayHistoryBaseLayer::PayHistoryBaseLayer(TableView* tabTable, int tabIndex, bool focusOnLoad,
                                         std::vector<Column> columns, std::vector<float> separators)
    : tabTable(tabTable),
      tabIndex(tabIndex),
      focusOnLoad(focusOnLoad),
      columns(std::move(columns)),
      separators(std::move(separators)) {}

PayHistoryBaseLayer::~PayHistoryBaseLayer() {
    // Cancelled, the request never calls back into this layer.
    if (pendingRequest) {
        HttpClient::cancel(pendingRequest);
        pendingRequest->release();
        pendingRequest = nullptr;
    }
    // The table is a child and outlives this destructor's body, so its pointer back to this data
    // source is cleared first.
    if (tableView) tableView->setDataSource(nullptr);
}

bool PayHistoryBaseLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(kSize);
    container = cocos2d::ui::Layout::create();
    container->setContentSize(kSize);
    addChild(container);

    pageText = cocos2d::ui::Text::create("", "", 32);
    pageText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    // Over the gap between the paging buttons, in the strip between their
    // tops and the table: "第1页 / 共2页" is wider than the gap, so on the
    // buttons' own line it runs under the next-page button.
    pageText->setAnchorPoint(Vec2(0.5f, 0.5f));
    // 649.5 is the middle of that gap: the left button ends at 283 + 242 = 525 and the right one
    // starts at 774.
    pageText->setPosition(Vec2(649.5f, 93));
    container->addChild(pageText);
    container->addChild(stretched("payhistory_tableivew_bk.png", kTableSize, Vec2(0, kTableY)));
    prevButton = pageButton(Utils::getString("prepage_lab"), Vec2(283, 0));
    nextButton = pageButton(Utils::getString("nexpage_lab"), Vec2(774, 0));
    container->addChild(prevButton);
    container->addChild(nextButton);

    // The empty state and the loading indicator are added to the layer, not to the container,
    // because they show while the container is hidden.
    emptyImage = ImageView::create("image/list_empty_img.png", Widget::TextureResType::LOCAL);
    emptyImage->setPosition(Vec2(650.5f, 438));
    emptyImage->setVisible(false);
    addChild(emptyImage);
    emptyText = cocos2d::ui::Text::create(Utils::getString("pay_history_empty_tips"), "", 32);
    emptyText->setAnchorPoint(Vec2(0.5f, 1));
    emptyText->setPosition(Vec2(650, 189));
    emptyText->setVisible(false);
    addChild(emptyText);

    container->addChild(stretched("pay_history_tab_title_bk.png", Size(1301, 70), Vec2(0, 806)));
    loadingWidget = ProcessWidget::create(ProcessWidget::kShade);
    if (loadingWidget) {
        loadingWidget->setAnchorPoint(Vec2(0.5f, 0.5f));
        loadingWidget->setPosition(Vec2(650.5f, 478));
        loadingWidget->setVisible(false);
        addChild(loadingWidget);
    }
    for (float x : separators) {
        ImageView* line = stretched("gamedetail_rank_line.png", Size(2, 755), Vec2(x, kTableY));
        container->addChild(line);
    }
    for (const Column& column : columns) {
        auto* header = cocos2d::ui::Text::create(Utils::getString(column.headerKey), "", 26);
        header->setTextAreaSize(Size(column.width, 0));
        header->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        header->setAnchorPoint(Vec2::ZERO);
        header->setPosition(Vec2(column.x, 825));
        container->addChild(header);
    }
    if (focusOnLoad) FocusManager::setFocus(nextButton);

    tableView = TableView::create(this, kTableSize);
    tableView->setDirection(ScrollView::Direction::VERTICAL);
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setAnchorPoint(Vec2::ZERO);
    tableView->setPosition(Vec2(0, kTableY));
    container->addChild(tableView);

    // The page is read at the click: the one the server last returned.
    prevButton->addClickEventListener([this](cocos2d::Ref*) { requestPage(page - 1, kRowsPerPage); });
    nextButton->addClickEventListener([this](cocos2d::Ref*) { requestPage(page + 1, kRowsPerPage); });
    // Left of the previous-page button is this tab's own button, asked for
    // whenever the focus gets there: the column reuses its buttons for
    // other rows when it reloads.
    prevButton->onFocusChanged = [this](Widget*, Widget* gained) {
        if (gained == prevButton) prevButton->setLeftFocusWidget(recharge::columnButton(tabTable, tabIndex));
    };
    prevButton->setLeftFocusWidget(recharge::columnButton(tabTable, tabIndex));
    container->setVisible(false);

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller* controller, int key, cocos2d::Event* event) {
        onControllerKeyUp(controller, key, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

// Hiding a parent leaves a child's own flag set, so the whole chain of parents is checked.
// isRunning then rules out a layer that is not on the running scene.
bool PayHistoryBaseLayer::isShown() const {
    for (const cocos2d::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return isRunning();
}

void PayHistoryBaseLayer::onControllerKeyUp(cocos2d::Controller*, int key, cocos2d::Event*) {
    // Every tab made so far hears the keys; only the one on screen pages.
    if (!isShown()) return;
    if (key == kKeyLT) requestPage(page - 1, kRowsPerPage);
    if (key == kKeyRT) requestPage(page + 1, kRowsPerPage);
}

// The range checks come before the cancel, so a refused page leaves a request in flight alone.
// pageCount starts at 1, which lets the first request for page 1 through. page moves only with an
// answer: on page 2 of 5, two quick presses of next both ask for page 3, and the second request
// replaces the first.
void PayHistoryBaseLayer::requestPage(int wanted, int rows) {
    if (wanted <= 0) {
        ToastManager::showKey("not_page_up", kToastMs);
        return;
    }
    if (wanted > pageCount) {
        ToastManager::showKey("not_page_down", kToastMs);
        return;
    }
    // Without the cancel, a slow old answer could overwrite the records of a newer page.
    if (pendingRequest) {
        HttpClient::cancel(pendingRequest);
        pendingRequest->release();
        pendingRequest = nullptr;
    }
    if (!loaded && loadingWidget) loadingWidget->setVisible(true);
    pendingRequest = sendPage(wanted, rows);
    // The layer holds its own reference so that the pointer stays valid for a later cancel;
    // settleRequest, a new request or the destructor gives it back.
    if (pendingRequest) pendingRequest->retain();
}

// Releases without cancelling, since the answer has already come. The loading indicator goes for
// good at the first answer, even a failed one.
void PayHistoryBaseLayer::settleRequest() {
    if (loadingWidget) {
        loadingWidget->removeFromParentAndCleanup(true);
        loadingWidget = nullptr;
    }
    if (pendingRequest) {
        pendingRequest->release();
        pendingRequest = nullptr;
    }
}

// The tab has replaced its records by now, so recordCount speaks for the new page. The focus rule
// needs the old value of loaded to recognise the first answer and so runs before it is set. The
// page number is the one in the answer, not the one asked for.
void PayHistoryBaseLayer::pageArrived(int count, int returnedPage, int rows) {
    const bool empty = recordCount() == 0;
    applyFocusRule(!loaded, empty);
    loaded = true;
    totalCount = count;
    page = returnedPage;
    // Rounds up: 25 records at 12 a page give 2 + 1 = 3 pages, and 24 give 2.
    pageCount = rows > 0 ? totalCount / rows + (totalCount % rows != 0 ? 1 : 0) : 1;
    // With no records the division gives 0, and requestPage would then refuse even page 1, so one
    // page is the least.
    if (totalCount <= 0) pageCount = 1;
    container->setVisible(!empty);
    emptyImage->setVisible(empty);
    emptyText->setVisible(empty);
    pageText->setString(Utils::format(Utils::getString("payhistory_page_tips_lab").c_str(), page, pageCount));
    tableView->reloadData();
    settleRequest();
}

// Leaves the records, the page number and the table as they were, so the page can be asked for
// again. Before any page has arrived, loaded stays false and the next success still counts as the
// first answer.
void PayHistoryBaseLayer::pageFailed() { settleRequest(); }

// The default rule moves the focus at the first answer of a tab opened with focusOnLoad; later
// pages leave it where the user has it.
void PayHistoryBaseLayer::applyFocusRule(bool firstAnswer, bool) {
    if (firstAnswer && focusOnLoad) FocusManager::setFocus(nextButton);
}

void PayHistoryBaseLayer::focusOwnTab() {
    if (Widget* button = recharge::columnButton(tabTable, tabIndex)) FocusManager::setFocus(button);
}

// The stripe and texts are built once per cell and filled again on later calls, because a cell
// from dequeueCell still carries the row it showed before.
TableViewCell* PayHistoryBaseLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        ImageView* stripe = stretched("pay_history_tab_item_bk.png", Size(1301, 57), Vec2::ZERO);
        stripe->setTag(kBackgroundTag);
        cell->addChild(stripe);
        for (size_t c = 0; c < columns.size(); ++c) {
            auto* text = cocos2d::ui::Text::create("", "", 26);
            text->setTextAreaSize(Size(columns[c].width, 57));
            text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
            text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
            text->setAnchorPoint(Vec2(0, 0.5f));
            text->setPosition(Vec2(columns[c].x, 28));
            text->setTag(static_cast<int>(c) + 1);
            cell->addChild(text);
        }
    }
    if (index < 0 || static_cast<size_t>(index) >= recordCount()) return cell;
    // Every second row lies on a faint stripe that guides the eye along it;
    // the words of every row are white alike: grey words on the others read
    // as rows that are disabled.
    const bool striped = (index + 1) % 2 == 0;
    if (cocos2d::Node* stripe = cell->getChildByTag(kBackgroundTag)) stripe->setVisible(striped);
    const std::vector<std::string> texts = rowTexts(static_cast<size_t>(index));
    for (size_t c = 0; c < columns.size(); ++c) {
        auto* text = dynamic_cast<cocos2d::ui::Text*>(cell->getChildByTag(static_cast<int>(c) + 1));
        if (!text) continue;
        // rowTexts may give fewer texts than there are columns; the rest are blanked so that no
        // words of an earlier row remain.
        text->setString(c < texts.size() ? texts[c] : "");
        text->setTextColor(cocos2d::Color4B::WHITE);
    }
    return cell;
}
