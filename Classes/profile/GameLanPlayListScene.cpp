/*
 * Builds a two-tab screen once and refills it from a service answer after every entry. The widgets
 * come first, and entering the scene sends the request, whose answer fills the account data,
 * creates the tip strip if there is none yet and reloads the table. The table pulls its rows from
 * this same object, so the account fields must be set before it reloads. Which tab is open is not
 * stored separately: the visibility of the list layout is the record of it. Rows that gain focus
 * near the table's edges scroll themselves into view.
 */
#include "profile/GameLanPlayListScene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "lobby/GLS.h"
#include "profile/GameLanPlayListItem.h"
#include "profile/GameLanTipsLoopLayout.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Layout;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr auto kSheet = Widget::TextureResType::PLIST;
const cocos2d::Color3B kActiveTitle(35, 175, 55);
// As wide as a row, and 72 wider than the 1329 background. The table starts at x 465 and the
// background at 501, so rows overhang it by 36 on both sides.
const Size kTableSize(1401, 777);

// The content size only sticks because adapting to the picture's own size is switched off first;
// the nine-slice picture then stretches to 300 by 75. Tabs are centred on x 230, the middle of the
// 460 wide column.
Button* tabButton(const char* titleKey, float y) {
    Button* tab = Button::create("", "cat_select_bk.png", "", kSheet);
    tab->setScale9Enabled(true);
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(300, 75));
    tab->setTitleText(Utils::getString(titleKey));
    tab->setTitleFontSize(36);
    tab->setTitleColor(cocos2d::Color3B::WHITE);
    tab->setPosition(Vec2(230, y));
    return tab;
}

ImageView* fixedPicture(const char* file, const Size& size) {
    ImageView* picture = ImageView::create(file);
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2::ZERO);
    return picture;
}

}  // namespace

GameLanPlayListScene* GameLanPlayListScene::create(int gameId, std::string shortGameName) {
    return createNode<GameLanPlayListScene>(gameId, std::move(shortGameName));
}

GameLanPlayListScene::~GameLanPlayListScene() = default;

bool GameLanPlayListScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);

    // The column lies under the header, whose back icon and title stand on it.
    addChild(fixedPicture("image/gamelist_cat_tableview_bk.png", Size(460, 1080)));
    ImageView* border = fixedPicture("image/gamelist_cat_tableview_righ_line.png", Size(2, 1080));
    border->setPosition(Vec2(460, 0));
    addChild(border);
    ui.backIcon = page_header::backIcon();
    addChild(ui.backIcon);
    addChild(page_header::title(Utils::getString("game_lan_play_scene_title")));

    ui.tipsTab = tabButton("game_menu_room_operator_room", 894);
    ui.tipsTab->setTitleColor(kActiveTitle);
    ui.tipsTab->addClickEventListener([this](cocos2d::Ref*) { showTipsTab(); });
    addChild(ui.tipsTab);
    ui.listTab = tabButton("gameinfo_find_frind", 786);
    ui.listTab->addClickEventListener([this](cocos2d::Ref*) { showListTab(); });
    addChild(ui.listTab);

    // Added after the column and tabs and left hidden, so the scene opens on the first tab, in
    // agreement with the green title and the focus given to that tab below.
    buildListLayout();

    ui.hints = JoystickTipsWidget::create();
    ui.hints->addTip(1004);
    ui.hints->addTip(1005);
    ui.hints->addTip(1016);
    // Anchored by its top edge, so the hints hang down from y 90 and stay below the table, which
    // starts at 122, and the tip strip, which starts at 136.
    ui.hints->setAnchorPoint(Vec2(0.5f, 1));
    ui.hints->setPosition(Vec2(960, 90));
    addChild(ui.hints);

    FocusManager::setFocus(ui.tipsTab);
    return true;
}

void GameLanPlayListScene::buildListLayout() {
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    ui.listLayout = Layout::create();
    ui.listLayout->setContentSize(visible);
    ui.listLayout->setAnchorPoint(Vec2::ZERO);
    // This flag doubles as the tab state: the answer handler reads it to decide whether a newly
    // made tip strip may be seen. Code that hides the layout for another reason would change that
    // decision.
    ui.listLayout->setVisible(false);
    addChild(ui.listLayout);

    const char* const headerKeys[] = {"game_lan_last_play_lab", "game_lan_current_service_lab",
                                      "game_lan_user_status_lab"};
    // Paired by index with the keys above. A new column needs an entry in both arrays and a higher
    // loop bound.
    const float headerX[] = {661, 1291, 1620};
    for (size_t i = 0; i < 3; ++i) {
        Text* header = Text::create(Utils::getString(headerKeys[i]), "", 36);
        header->setTextColor(cocos2d::Color4B::WHITE);
        header->setAnchorPoint(Vec2(0.5f, 0));
        header->setPosition(Vec2(headerX[i], 934));
        // Headings stay hidden until an answer brings at least one account; keeping them in the
        // vector lets the handler switch them together.
        header->setVisible(false);
        ui.listLayout->addChild(header);
        ui.headers.push_back(header);
    }

    ui.listBackground = ImageView::create("advset_item_bk.png", kSheet);
    ui.listBackground->setScale9Enabled(true);
    ui.listBackground->ignoreContentAdaptWithSize(false);
    ui.listBackground->setContentSize(Size(1329, 777));
    ui.listBackground->setAnchorPoint(Vec2::ZERO);
    ui.listBackground->setPosition(Vec2(501, 122));
    ui.listLayout->addChild(ui.listBackground);

    // The scene is both data source and delegate. No accounts have been loaded yet, so a count
    // asked for here is 0 and no cell is built.
    ui.table = cocos2d::extension::TableView::create(this, kTableSize);
    ui.table->setDelegate(this);
    ui.table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    // Puts index 0 at the top. The table's default order fills from the bottom, which would also
    // place the spacer cell above the accounts instead of below them.
    ui.table->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    ui.table->setAnchorPoint(Vec2::ZERO);
    ui.table->setPosition(Vec2(465, 122));
    ui.listLayout->addChild(ui.table);

    ui.emptyImage = ImageView::create("image/list_empty_img.png");
    ui.emptyImage->setPosition(Vec2(1210, 650));
    ui.emptyImage->setVisible(false);
    ui.listLayout->addChild(ui.emptyImage);
    ui.emptyText = Text::create(Utils::getString("pay_history_empty_tips"), "", 30);
    ui.emptyText->setTextColor(cocos2d::Color4B::WHITE);
    ui.emptyText->setPosition(Vec2(1210, 350));
    ui.emptyText->setVisible(false);
    ui.listLayout->addChild(ui.emptyText);
}

void GameLanPlayListScene::onEnter() {
    ZervaScene::onEnter();
    requestAccountList();
    // Gives the focus manager its current widget again instead of naming one, so returning to the
    // scene does not force the focus back to the first tab.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void GameLanPlayListScene::requestAccountList() {
    ptc::GetLanGameAccountList::request request;
    request.set_m("GameList");
    request.set_a("select_online_accounts");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_gameid(gameId);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetLanGameAccountList::response* response) {
            onAccountList(code, body, response);
        },
        kRequestErrorToast, this, this);
}

// A failed call, a null response or a non-zero service result returns before anything is touched,
// so the accounts and widgets of the previous answer stay on screen. The null test must come
// before the response is read.
void GameLanPlayListScene::onAccountList(int code, const std::string&, ptc::GetLanGameAccountList::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    const ptc::lan_game_accounts_entity& data = response->data();
    // The strip is made from the first usable answer and then kept, with its current page; later
    // tip lists are ignored. If creation fails, the next answer tries again. Its visibility
    // follows the list layout because the user may have changed tabs while the request was
    // running.
    if (!tipsStrip) {
        tipsStrip = GameLanTipsLoopLayout::create(data.explain());
        if (tipsStrip) {
            tipsStrip->setAnchorPoint(Vec2::ZERO);
            tipsStrip->setPosition(Vec2(500, 136));
            // The strip belongs to the first tab.
            tipsStrip->setVisible(!ui.listLayout->isVisible());
            addChild(tipsStrip);
        }
    }
    // Accounts, price point and online flag are all replaced before the reload further down,
    // because building a row reads all three. Moving the reload up would fill rows from the
    // previous answer.
    accounts = data.account_list();
    pricePoint = data.chargepoint_info();
    const bool any = !accounts.empty();
    // Without accounts the second tab disappears. The empty picture and text sit inside the list
    // layout, so they are on screen only if that layout is open when the empty answer arrives.
    ui.listTab->setVisible(any);
    isOnline = data.is_online();

    std::vector<int> ids;
    ids.reserve(accounts.size());
    for (const ptc::lan_game_account_entity& account : accounts) ids.push_back(account.id());
    // Live status is asked for by account id, in one query for the whole list; an empty list sends
    // none.
    if (!ids.empty()) GLS::getInstance()->queryAccountStatus(ids);

    // Cells in use go back to the table's pool and are filled again through the data source
    // methods below.
    ui.table->reloadData();
    for (Text* header : ui.headers) header->setVisible(any);
    ui.listBackground->setVisible(any);
    ui.emptyImage->setVisible(!any);
    ui.emptyText->setVisible(!any);
}

// Safe to run before the first answer, when there is no strip yet; only the titles and the list
// layout change then.
void GameLanPlayListScene::showTipsTab() {
    ui.listTab->setTitleColor(cocos2d::Color3B::WHITE);
    ui.tipsTab->setTitleColor(kActiveTitle);
    ui.listLayout->setVisible(false);
    if (tipsStrip) tipsStrip->setVisible(true);
}

void GameLanPlayListScene::showListTab() {
    ui.tipsTab->setTitleColor(cocos2d::Color3B::WHITE);
    ui.listTab->setTitleColor(kActiveTitle);
    ui.listLayout->setVisible(true);
    if (!accounts.empty()) {
        // The table returns a cell only while it is on screen. If the list was left scrolled so
        // far that row 0 is out of view, this is null and the focus stays where it was. The layout
        // is made visible first, so the row is not focused inside a hidden parent.
        if (cocos2d::extension::TableViewCell* cell = ui.table->cellAtIndex(0)) {
            if (auto* row = dynamic_cast<Widget*>(cell->getChildByTag(kRowTag))) FocusManager::setFocus(row);
        }
    }
    if (tipsStrip) tipsStrip->setVisible(false);
}

ssize_t GameLanPlayListScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    // One extra cell follows the accounts as bottom spacing, but an empty list has none. Six
    // accounts give 7 cells and 6 * 123 + 5 = 743 of height, which fits in 777; seven give 866 and
    // scroll.
    return accounts.empty() ? 0 : static_cast<ssize_t>(accounts.size()) + 1;
}

Size GameLanPlayListScene::tableCellSizeForIndex(cocos2d::extension::TableView*, ssize_t idx) {
    // The index equal to the account count is the spacer. This test must agree with the count
    // above and with the range test in the cell builder.
    return Size(kRowWidth, idx == static_cast<ssize_t>(accounts.size()) ? kSpacerHeight : kCellHeight);
}

// The uniform size the interface asks for; the table takes its real heights from the per-index
// method, which knows the spacer.
Size GameLanPlayListScene::cellSizeForTable(cocos2d::extension::TableView*) { return Size(kRowWidth, kCellHeight); }

cocos2d::extension::TableViewCell* GameLanPlayListScene::tableCellAtIndex(cocos2d::extension::TableView* table,
                                                                          ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    // Each cell carries both a row and a placeholder, found by tag, so a recycled cell can serve
    // as account or spacer. An empty pool, or a cell lacking either child, leads to a new cell
    // with both.
    auto* row = cell ? dynamic_cast<GameLanPlayListItem*>(cell->getChildByTag(kRowTag)) : nullptr;
    auto* placeholder = cell ? dynamic_cast<ImageView*>(cell->getChildByTag(kPlaceholderTag)) : nullptr;
    if (!cell || !row || !placeholder) {
        cell = cocos2d::extension::TableViewCell::create();
        row = GameLanPlayListItem::create();
        row->setAnchorPoint(Vec2::ZERO);
        row->setPosition(Vec2::ZERO);
        row->setTag(kRowTag);
        cell->addChild(row);
        placeholder = ImageView::create("transparency_img.png", kSheet);
        placeholder->setScale9Enabled(true);
        placeholder->ignoreContentAdaptWithSize(false);
        placeholder->setContentSize(Size(85, 85));
        // Keeps directional focus from landing on the spacer.
        placeholder->setFocusEnabled(false);
        placeholder->setTag(kPlaceholderTag);
        cell->addChild(placeholder);
    }
    const ssize_t count = static_cast<ssize_t>(accounts.size());
    // Only visibility changes for the spacer. A recycled row keeps its old account data while
    // hidden, and is given new data before it is shown again.
    if (idx < 0 || idx >= count) {
        row->setVisible(false);
        placeholder->setVisible(true);
        return cell;
    }
    row->setVisible(true);
    placeholder->setVisible(false);
    // The second argument marks the last account, which is index 4 of 5; the spacer after it does
    // not count.
    row->setData(static_cast<int>(idx), idx == count - 1, accounts[static_cast<size_t>(idx)], shortGameName, isOnline,
                 pricePoint);
    row->setLeftFocusWidget(ui.listTab);
    // Assigned anew on every reuse, replacing the earlier handler. It is called for losing focus
    // as well as gaining it, hence the test that this row is the one that gained.
    row->onFocusChanged = [this, row](Widget*, Widget* gained) {
        if (gained == row) keepInView(row);
    };
    return cell;
}

// Raising the offset moves the content up. Row position and offset are read together, so their
// difference holds even during a running scroll animation.
void GameLanPlayListScene::keepInView(GameLanPlayListItem* row) {
    const WorldFrame frame = NodeUtils::getWorldFrame(row);
    const Vec2 offset = ui.table->getContentOffset();
    float y = offset.y;
    if (frame.bottom <= 146) {
        // With the row's bottom at 100 and the offset at -300, the target is 154 - 100 - 300 =
        // -246: the content rises 54 and the row ends at 154, just clear of the 146 limit. The cap
        // stops the list from scrolling past its end.
        y = std::min(std::trunc(154 - frame.bottom + offset.y), std::trunc(ui.table->maxContainerOffset().y));
    } else if (frame.top >= 826) {
        // With the top at 900 and the offset at -300, the target is 826 - 900 - 300 - 30 = -404,
        // which puts the top at 796. Ten accounts are 1235 high, so the lowest offset is 777 -
        // 1235 = -458; from -400 the same row would give -504 and be held at -458.
        y = std::max(std::trunc(826 - frame.top + offset.y - 30), std::trunc(ui.table->minContainerOffset().y));
    } else {
        return;
    }
    ui.table->setContentOffset(Vec2(0, y), true);
}
