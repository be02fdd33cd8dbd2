/*
 * Builds the buy page from a game record and keeps the tab column, the panels and the balances in
 * step. tabTitles and layouts run in parallel, so one index names a tab and its panel. A click or
 * a resting focus writes pendingTab, and showSelectedTab makes it currentTab and switches the
 * panels. Events from the account redraw the balances, and events about purchases fetch the game
 * record again. The panels have to exist before the table is loaded and before the recommendations
 * are requested.
 */
#include "purchase/BuyGameScene.h"

#include <algorithm>
#include <new>
#include <utility>

#include "api/records/calls_catalogue.h"
#include "api/records/calls_shop.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/PurchasedAccount.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/BuyGameRules.h"
#include "purchase/BuyGameSceneItemBase.h"
#include "purchase/BuyGameSceneInfoLayout.h"
#include "purchase/VipPageParts.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

// One key for the timer of a resting focus, so that a new focus can cancel the timer of the one
// before.
constexpr const char* kShowTabKey = "BuyGameScene.showSelectedTab";
const cocos2d::Color3B kSelectedTitle(35, 175, 55);
const cocos2d::Color3B kOtherTitle(153, 153, 153);
const cocos2d::Color3B kRatioColour(254, 247, 66);
const cocos2d::Color3B kAccountColour(188, 188, 188);
constexpr float kGoldRowY = 170;
constexpr float kCoinRowY = 123;

// A single charge point with a price above 0 is enough to give the game a gold tab; an empty list
// gives none.
bool anyGold(const std::vector<ptc::chargepoint_entity>& points) {
    return std::any_of(points.begin(), points.end(), [](const auto& p) { return p.gold() > 0; });
}

bool anyCoin(const std::vector<ptc::chargepoint_entity>& points) {
    return std::any_of(points.begin(), points.end(), [](const auto& p) { return p.coin() > 0; });
}

cocos2d::ui::Text* text(const std::string& value, int size, const cocos2d::Color3B& colour, Vec2 anchor, Vec2 at) {
    auto* label = cocos2d::ui::Text::create(value, "", static_cast<float>(size));
    label->setTextColor(cocos2d::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

}  // namespace

BuyGameScene* BuyGameScene::create(ptc::gameinfo_entity game) {
    return createNode<BuyGameScene>(std::move(game));
}

BuyGameScene::BuyGameScene(ptc::gameinfo_entity record) : game(std::move(record)) {
    // Reads the member and not the parameter, which has been moved from by now.
    canGift = game.forbid_gift() == 0;
}

BuyGameScene::~BuyGameScene() = default;

bool BuyGameScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);

    auto* column = cocos2d::ui::ImageView::create("image/gamelist_cat_tableview_bk.png");
    // Without this the image view would keep the size of its texture and ignore the content size
    // set next.
    column->ignoreContentAdaptWithSize(false);
    column->setContentSize(Size(kColumnWidth, 1080));
    column->setAnchorPoint(Vec2::ZERO);
    addChild(column);
    auto* edge = cocos2d::ui::ImageView::create("image/gamelist_cat_tableview_righ_line.png");
    edge->ignoreContentAdaptWithSize(false);
    edge->setContentSize(Size(2, 1080));
    edge->setAnchorPoint(Vec2::ZERO);
    edge->setPosition(Vec2(kColumnWidth, 0));
    addChild(edge);

    tabTable = TableView::create(this, Size(kColumnWidth, 799));
    tabTable->setDelegate(this);
    tabTable->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    tabTable->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tabTable->setAnchorPoint(Vec2::ZERO);
    tabTable->setPosition(Vec2(0, 153.5f));
    addChild(tabTable);

    // The header and the tabs come before reloadData, because the table asks
    // numberOfCellsInTableView and tableCellAtIndex for its cells and both read tabTitles.
    buildHeader();
    buildTabs();
    tabTable->reloadData();
    // addTab leaves its panels hidden, so the one that matches the initial currentTab of 0 is
    // shown here. A game without any way of paying has no panel to show.
    if (!layouts.empty()) layouts.front()->setVisible(true);

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("buygamescene_title")));
    buildBalances();

    // Bound to the scene: they end with it. A purchase made on this page
    // changes the account without the lobby's push, so the balances follow
    // the account's own change as well.
    for (const char* changed : {kUserInfoEvent, MyUser::EventCuscomName}) {
        auto* userInfo = cocos2d::EventListenerCustom::create(changed, [this](cocos2d::EventCustom*) {
            refreshBalances();
        });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(userInfo, this);
    }
    // A purchase whose answer was lost may have made the game his: the
    // rows read it again, as after one that succeeded.
    for (const char* stale : {BuyGameSceneItemBase::kReloadEvent, purchased_account::kOwnedMayHaveChangedEvent}) {
        auto* reload = cocos2d::EventListenerCustom::create(stale, [this](cocos2d::EventCustom*) { reloadGame(); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(reload, this);
    }

    page_header::addKeyHints(this, {vip_page::kKeyA, vip_page::kKeyB, vip_page::kKeyRB});
    setColumnReturn([this] { return returnToColumn(); });
    // Comes after buildTabs, since the answer is handed to the panels in layouts.
    requestRecommendList();
    return true;
}

void BuyGameScene::buildHeader() {
    gameName = text(game.game_name(), 30, cocos2d::Color3B::WHITE, Vec2(0, 0.5f), Vec2(506, 975));
    addChild(gameName);
    cocos2d::ui::Text* ratio = text(Global::getGameBuyRatio(), 30, kRatioColour, Vec2(1, 0.5f), Vec2(1828, 975));
    addChild(ratio);
    auto* svip = cocos2d::ui::ImageView::create("svip_icon.png", Widget::TextureResType::PLIST);
    svip->setAnchorPoint(Vec2(1, 0.5f));
    // The row is laid out from the right edge: with a ratio text 200 wide, the icon ends at 1828 -
    // 200 - 5 = 1623. The text therefore has to be created first.
    svip->setPosition(Vec2(1828 - ratio->getContentSize().width - 5, 975));
    addChild(svip);
    if (game.vip_level() > 0) {
        badge = cocos2d::ui::ImageView::create(game.svip_level() > 0 ? "svip_icon.png" : "vip_icon.png",
                                               Widget::TextureResType::PLIST);
        badge->setAnchorPoint(Vec2::ZERO);
        badge->setPosition(Vec2(506, 959));
        addChild(badge);
        // The name makes room for the badge, which starts at 506, with a gap of 12: a badge 60
        // wide ends at 566 and the name starts at 578.
        gameName->setPosition(Vec2(badge->getContentSize().width + 518, 975));
    }
}

void BuyGameScene::buildTabs() {
    // Gold and coin panels get the same list of charge points and differ in the type alone. The
    // order of these three lines fixes the tab indices, which close up when a way of paying is
    // absent: with coins and cards only, coins are tab 0.
    if (anyGold(game.chargepoints())) addTab("buy_with_gold_lab", game.chargepoints(), buy_game::kGoldTime);
    if (anyCoin(game.chargepoints())) addTab("buy_with_coin_lab", game.chargepoints(), buy_game::kCoinTime);
    if (!game.point_card().empty()) addTab("buy_with_cardpoint_lab", game.point_card(), buy_game::kPointCard);
}

void BuyGameScene::addTab(const char* titleKey, std::vector<ptc::chargepoint_entity> points, int type) {
    BuyGameSceneInfoLayout* layout = BuyGameSceneInfoLayout::create(std::move(points), type, canGift);
    // Leaves before the title is stored, so a panel that could not be created does not shift
    // tabTitles against layouts.
    if (!layout) return;
    tabTitles.push_back(Utils::getString(titleKey));
    layout->setAnchorPoint(Vec2::ZERO);
    layout->setPosition(Vec2(473, 121));
    layout->setVisible(false);
    addChild(layout);
    layouts.push_back(layout);
}

void BuyGameScene::buildBalances() {
    accountLabel = text(Utils::formatLocalized("account_id_lab", MyUser::getAccountId()), 26, kAccountColour,
                        Vec2(0.5f, 0), Vec2(230, 217));
    addChild(accountLabel);
    // Text and position are left empty here; refreshBalances sets both, and needs the two labels
    // and the two icons to exist.
    goldLabel = text("", 26, cocos2d::Color3B::WHITE, Vec2::ZERO, Vec2::ZERO);
    coinLabel = text("", 26, cocos2d::Color3B::WHITE, Vec2::ZERO, Vec2::ZERO);
    goldIcon = cocos2d::ui::ImageView::create("zerva_gcoin.png", Widget::TextureResType::PLIST);
    coinIcon = cocos2d::ui::ImageView::create("zerva_yuncoin.png", Widget::TextureResType::PLIST);
    for (cocos2d::ui::ImageView* icon : {goldIcon, coinIcon}) icon->setAnchorPoint(Vec2(0, 0.5f));
    addChild(goldLabel);
    addChild(coinLabel);
    addChild(goldIcon);
    addChild(coinIcon);
    refreshBalances();
}

void BuyGameScene::refreshBalances() {
    // The strings are set before placeRow, which measures the labels to centre each row. A balance
    // with more digits moves its icon too.
    goldLabel->setString(Utils::formatLocalized("goldblance_less_lab", MyUser::getGold()));
    coinLabel->setString(Utils::formatLocalized("coinblance_less_lab", MyUser::getCoin()));
    placeRow(goldLabel, goldIcon, kGoldRowY);
    placeRow(coinLabel, coinIcon, kCoinRowY);
}

void BuyGameScene::placeRow(cocos2d::ui::Text* label, cocos2d::ui::ImageView* icon, float y) {
    const Size labelSize = label->getContentSize();
    const int rowWidth = static_cast<int>(labelSize.width + icon->getContentSize().width + 5);
    // Centres label, gap and icon as one row in the column. With a label 200 wide and an icon 40
    // wide, the row is 245 wide, x is (460 - 245) / 2 = 107 in whole numbers, and the icon starts
    // at 312.
    const int x = (static_cast<int>(kColumnWidth) - rowWidth) / 2;
    label->setPosition(Vec2(static_cast<float>(x), y));
    // The label is anchored at its bottom and the icon at its middle, so half the label's height
    // lines the two up.
    icon->setPosition(Vec2(static_cast<float>(x) + labelSize.width + 5, y + labelSize.height / 2));
}

void BuyGameScene::onEnter() {
    // Runs on each entry, so coming back from a scene pushed over this page sends the event again.
    System::sendAnalyticsEvent("BuyGameScene");
    ZervaScene::onEnter();
}

void BuyGameScene::onExit() { ZervaScene::onExit(); }

Size BuyGameScene::cellSizeForTable(TableView*) { return Size(300, 86); }

ssize_t BuyGameScene::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(tabTitles.size()); }

TableViewCell* BuyGameScene::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    cocos2d::ui::Button* button = nullptr;
    if (cell) {
        // The cast relies on the tag: a cell made below carries its button under kTabButtonTag,
        // and tabButton finds it the same way.
        button = static_cast<cocos2d::ui::Button*>(cell->getChildByTag(kTabButtonTag));
    } else {
        cell = TableViewCell::create();
        button = cocos2d::ui::Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
        button->setTag(kTabButtonTag);
        button->setTitleFontSize(36);
        button->setScale9Enabled(true);
        button->setContentSize(Size(300, 75));
        button->setPosition(Vec2(230, 25));
        cell->addChild(button);
    }
    const int tab = static_cast<int>(index);
    // From here on new and reused cells are treated alike. A reused cell still has the title,
    // colour and callbacks of another tab, so each of them has to be set again.
    button->setTitleText(tabTitles.at(static_cast<size_t>(index)));
    button->onFocusChanged = [this, tab, button](Widget*, Widget* gained) {
        // The callback gets both the widget that lost the focus and the one that gained it; only a
        // gain starts the timer.
        if (gained == button) onTabFocused(tab, button);
    };
    button->addClickEventListener([this, tab](cocos2d::Ref*) { onTabClicked(tab); });
    if (tab == currentTab) {
        button->setTitleColor(kSelectedTitle);
        // Remembered so that showSelectedTab can grey this button later without loading the table
        // again.
        selectedTabButton = button;
    } else {
        button->setTitleColor(kOtherTitle);
    }
    // Lets the table see touches that begin on a button, so that the column can still be dragged.
    button->setSwallowTouches(false);
    return cell;
}

cocos2d::ui::Button* BuyGameScene::tabButton(int index) const {
    // The table returns null for a cell that is scrolled out of view, and that null is passed on.
    TableViewCell* cell = tabTable ? tabTable->cellAtIndex(index) : nullptr;
    return cell ? static_cast<cocos2d::ui::Button*>(cell->getChildByTag(kTabButtonTag)) : nullptr;
}

void BuyGameScene::onTabClicked(int index) {
    if (currentTab == pendingTab && index >= 0 && static_cast<size_t>(index) < layouts.size()) {
        // A click on the tab already shown makes showSelectedTab return at once, so the focus has
        // to be moved into the panel here.
        layouts[static_cast<size_t>(index)]->focusDefault();
    }
    pendingTab = index;
    focusTriggered = false;
    // The 0 marks a click. A timer still running from an earlier focus then finds pendingTab equal
    // to currentTab and does nothing.
    showSelectedTab(0);
}

void BuyGameScene::onTabFocused(int index, cocos2d::ui::Button* button) {
    // Each new focus starts the rest over: moving from tab 0 over 1 to 2 without pausing shows
    // panel 2 alone, 0.8 s after the last step.
    unschedule(kShowTabKey);
    pendingTab = index;
    focusTriggered = true;
    focusedTabButton = button;
    scheduleOnce([this](float dt) { showSelectedTab(dt); }, kFocusRest, kShowTabKey);
}

void BuyGameScene::showSelectedTab(float dt) {
    // Nothing to do when the focus came back to the shown tab before the time was up.
    if (pendingTab == currentTab) return;
    if (pendingTab < 0 || static_cast<size_t>(pendingTab) >= layouts.size()) return;
    currentTab = pendingTab;
    for (BuyGameSceneInfoLayout* layout : layouts) layout->setVisible(false);
    layouts[static_cast<size_t>(currentTab)]->setVisible(true);
    // After a click the focus goes into the panel; after a rest it stays on the tab, so that the
    // user can move on through the column.
    if (!focusTriggered) layouts[static_cast<size_t>(currentTab)]->focusDefault();
    // After a rest only the two buttons concerned are recoloured, because reloadData takes the
    // cells off the table, the focused button included. After a click the focus has left the
    // column, and tableCellAtIndex sets the colours anew.
    if (dt > 0 && focusedTabButton) {
        focusedTabButton->setTitleColor(kSelectedTitle);
        if (selectedTabButton && selectedTabButton != focusedTabButton) selectedTabButton->setTitleColor(kOtherTitle);
        selectedTabButton = focusedTabButton;
    } else {
        tabTable->reloadData();
    }
}

bool BuyGameScene::returnToColumn() {
    Widget* focused = FocusManager::getFocusedWidget();
    // A widget that starts within the column's 460 counts as a tab. The panels are placed at x
    // 473, to the right of that limit.
    if (focused && NodeUtils::getWorldFrame(focused).left <= kColumnWidth) return false;
    cocos2d::ui::Button* button = tabButton(pendingTab);
    // With the tab's cell out of view there is no button to take the focus, and the answer is the
    // same as on the tabs.
    if (!button) return false;
    FocusManager::setFocus(button);
    return true;
}

void BuyGameScene::requestRecommendList() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::GetBuyGameRecommendList::request request;
    request.set_m("GameList");
    request.set_a("recommend");
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_gameid(game.game_id());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetBuyGameRecommendList::response* answer) {
            // A failure leaves recommendList and the panels as they are, and the service's message
            // is not shown: the page sells the game's own charge points without the list.
            if (code != 0 || !answer || answer->ret() != 0) return;
            recommendList = answer->data();
            // Hidden panels get the list as well, so changing tabs needs no further request.
            for (BuyGameSceneInfoLayout* layout : layouts) {
                if (layout) layout->setRecommendList(answer->label(), recommendList);
            }
        },
        kRequestErrorToast, this, this);
}

void BuyGameScene::reloadGame() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::get_gameinfo::request request;
    request.set_m("GameList");
    request.set_a("game_info_with_point");
    // This request takes the game id as text, unlike the one for the recommendations, which takes
    // the number.
    request.set_gameid(Utils::format("%d", game.game_id()));
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_deviceid(profile->getDeviceId());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::get_gameinfo::response* answer) {
            if (code != 0 || !answer) return;
            if (answer->ret() != 0) {
                // Here the refusal comes with the service's own words, which are shown; the old
                // record and rows stay.
                ToastManager::showText(answer->msg());
                return;
            }
            // The record and canGift are replaced before refill, which takes its values from both.
            game = answer->game();
            canGift = game.forbid_gift() == 0;
            if (layouts.empty()) return;
            BuyGameSceneInfoLayout* first = layouts.front();
            const int type = first->getType();
            // The panel keeps the kind it was created with, and the list has to match it:
            // point_card for cards, chargepoints for gold and coins.
            if (type == buy_game::kGoldTime && anyGold(game.chargepoints())) {
                first->refill(game.chargepoints(), buy_game::kGoldTime, canGift);
            } else if (type == buy_game::kCoinTime && anyCoin(game.chargepoints())) {
                first->refill(game.chargepoints(), buy_game::kCoinTime, canGift);
            } else if (type == buy_game::kPointCard && !game.point_card().empty()) {
                first->refill(game.point_card(), buy_game::kPointCard, canGift);
            }
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}
