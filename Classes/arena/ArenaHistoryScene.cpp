/*
 * Shows a fixed set of column headings over a vertical table of past matches, or a picture and a
 * text when there are none. init builds the views hidden or empty and then sends one request;
 * onHistoryResult stores the answer in entries and reloads the table, which calls back into the
 * data source methods here. These methods and the row builder read the same entries, so the vector
 * has to be filled before reloadData. Focus changes on a row scroll the table to keep that row in
 * view.
 */
#include "arena/ArenaHistoryScene.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaHistoryItemLayout.h"
#include "arena/ArenaParts.h"
#include "base/CCDirector.h"
#include "catalogue/KeepInView.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

// The list runs from y 146 up to 853 (146 + 707), which leaves the headings at 889 clear of it.
constexpr float kTableY = 146;
constexpr float kTableHeight = 707;
constexpr float kCellWidth = 1815;
constexpr float kCellHeight = 123;
constexpr float kMarginHeight = 5;
// A row the focus moves onto below the list comes up until its bottom edge
// stands at 154; one above 826 comes down until its top stands at 796 (its
// bottom at 678, the row being 118 high).
constexpr KeepInView::Band kRowBand{146, 154, 826, 678};

struct Header {
    const char* key;
    // Left edge of the heading, because init anchors the text at its lower left corner.
    float x;
};
constexpr Header kHeaders[] = {{"arena_rival_result", 122},
                               {"arena_rival_nick", 462},
                               {"arena_rival_score", 939},
                               {"arena_score_change", 1192},
                               {"arena_gamedate", 1445}};

}  // namespace

ArenaHistoryScene* ArenaHistoryScene::create(int fightGameId, int gameId) {
    return createNode<ArenaHistoryScene>(fightGameId, gameId);
}

bool ArenaHistoryScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    page_header::add(this, Utils::getString("arena_fighthistory_title"));

    for (const Header& header : kHeaders) {
        auto* text = cocos2d::ui::Text::create(Utils::getString(header.key), "", 36);
        text->setTextColor(cocos2d::Color4B::WHITE);
        text->setAnchorPoint(Vec2::ZERO);
        text->setPosition(Vec2(header.x, 889));
        // Headings stay hidden until a successful answer brings at least one match, so a loading
        // or failed page shows no columns.
        text->setVisible(false);
        addChild(text);
        headers.push_back(text);
    }

    listFrame = cocos2d::ui::ImageView::create("advset_item_bk.png", cocos2d::ui::Widget::TextureResType::PLIST);
    listFrame->setScale9Enabled(true);
    listFrame->ignoreContentAdaptWithSize(false);
    // Centred on 960, the frame spans x 90 to 1830. The table over it is wider, but a row's centre
    // lands at 52.5 + 906.5 = 959, so rows and frame line up.
    listFrame->setContentSize(Size(1740, kTableHeight));
    listFrame->setAnchorPoint(Vec2(0.5f, 0));
    listFrame->setPosition(Vec2(960, kTableY));
    addChild(listFrame);

    table = TableView::create(this, Size(1884, kTableHeight));
    table->setDelegate(this);
    table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(Vec2(52.5f, kTableY));
    addChild(table);

    // The tips are centred on the real visible width, while the table and its frame use fixed
    // coordinates.
    const float middle = cocos2d::Director::getInstance()->getVisibleSize().width / 2;
    const video_cells::EmptyTips tips =
        video_cells::addEmptyTips(this, "pay_history_empty_tips", Vec2(middle, 650), 0);
    emptyPicture = tips.image;
    emptyText = tips.text;
    emptyText->setPosition(Vec2(middle, 350));

    arena_parts::addKeyHints(this);
    // Sent after the views are built, because the answer handler touches the table, headings,
    // frame and tips.
    requestHistory();
    Utils::reportAction(32, "");
    return true;
}

void ArenaHistoryScene::requestHistory() {
    ptc::GetArenaHistory::request request;
    request.set_m("Fight");
    request.set_a("fight_game_detail");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_fight_game_id(fightGameId);
    request.set_game_id(gameId);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetArenaHistory::response* response) {
            onHistoryResult(code, body, response);
        },
        kRequestErrorToast, this, this);
}

// Any failure (a code, no response, or a non-zero ret) returns before a view or entries is
// changed, so the page stays as it was.
void ArenaHistoryScene::onHistoryResult(int code, const std::string&, ptc::GetArenaHistory::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    entries = response->fight_game_detail();
    // The reload must follow the assignment and precede cellAtIndex below, which finds cells the
    // table has already built.
    table->reloadData();
    const bool filled = !entries.empty();
    for (cocos2d::ui::Text* header : headers) header->setVisible(filled);
    listFrame->setVisible(filled);
    emptyPicture->setVisible(!filled);
    emptyText->setVisible(!filled);
    if (!filled) return;
    // cellAtIndex gives null for a cell that is not on screen, so the focus moves only when the
    // first row really exists.
    if (TableViewCell* first = table->cellAtIndex(0)) {
        FocusManager::setFocus(static_cast<cocos2d::ui::Widget*>(first->getChildByTag(kRowTag)));
    }
}

ssize_t ArenaHistoryScene::numberOfCellsInTableView(TableView*) {
    // The last cell is a bottom margin under the last row.
    return entries.empty() ? 0 : static_cast<ssize_t>(entries.size()) + 1;
}

// The index equal to the number of entries is the margin. With 3 matches, indexes 0 to 2 are 123
// high and index 3 is 5 high, 374 in all.
Size ArenaHistoryScene::tableCellSizeForIndex(TableView*, ssize_t idx) {
    return Size(kCellWidth, idx == static_cast<ssize_t>(entries.size()) ? kMarginHeight : kCellHeight);
}

Size ArenaHistoryScene::cellSizeForTable(TableView*) { return Size(kCellWidth, kCellHeight); }

// Every cell carries both a row and a margin, since a recycled cell may have served as either.
// Reuse then needs just a switch of visibility, and the tags find the two children again.
TableViewCell* ArenaHistoryScene::tableCellAtIndex(TableView* view, ssize_t idx) {
    TableViewCell* cell = view->dequeueCell();
    if (!cell) {
        cell = video_cells::newCell();
        auto* row = ArenaHistoryItemLayout::create();
        row->setTag(kRowTag);
        row->setAnchorPoint(Vec2(0.5f, 0));
        row->setPosition(Vec2(906.5f, 0));
        cell->addChild(row);
        auto* margin =
            cocos2d::ui::ImageView::create("transparency_img.png", cocos2d::ui::Widget::TextureResType::PLIST);
        margin->setScale9Enabled(true);
        margin->ignoreContentAdaptWithSize(false);
        margin->setContentSize(Size(85, 433));
        margin->setFocusEnabled(false);
        margin->setTag(kMarginTag);
        cell->addChild(margin);
    }
    auto* row = static_cast<ArenaHistoryItemLayout*>(cell->getChildByTag(kRowTag));
    cocos2d::Node* margin = cell->getChildByTag(kMarginTag);
    const ssize_t count = static_cast<ssize_t>(entries.size());
    // The margin cell has no entry behind it, so it must return before entries is indexed.
    if (idx >= count) {
        row->setVisible(false);
        margin->setVisible(true);
        return cell;
    }
    row->setVisible(true);
    margin->setVisible(false);
    // The second argument marks the last match: with 3 entries it is true for index 2.
    row->setData(static_cast<int>(idx), idx == count - 1, entries[static_cast<size_t>(idx)]);
    const int index = static_cast<int>(idx);
    // Set again on each reuse, so that the captured index is the one now shown. The row pointer is
    // captured by the row's own callback and therefore does not outlive it.
    row->onFocusChanged = [this, index, row](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        onItemFocusChanged(index, row, gained);
    };
    return cell;
}

// The callback also runs when the row loses the focus; scrolling then would work against the row
// that gained it, so just the gain counts.
void ArenaHistoryScene::onItemFocusChanged(int, cocos2d::ui::Widget* row, cocos2d::ui::Widget* gained) {
    if (gained == row) KeepInView::keepInColumn(row, table, kRowBand);
}
