// The save market's page and its list: the serials in a table, the one
// the focus rests on selected, red dots read and the default set.
#include "saves/SaveMarketLayer.h"

#include <algorithm>
#include <new>

#include <glog/logging.h>

#include "2d/CCLabel.h"
#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCController.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/ReddotManager.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "saves/FirestBuySaveDialog.h"
#include "saves/SaveDialogParts.h"
#include "saves/SaveMarketParts.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;
using save_market::director;
using save_market::kPlainTitle;
using save_market::kSelectedTitle;
using save_market::offer;

namespace {

constexpr int kReportSetDefault = 95;
constexpr char kPendingKey[] = "save_market_pending_select";

// The cell is narrower than the 460 wide table, so its children are placed around 230, the middle
// of the table, instead of the cell's own middle. A 393 wide button there reaches from 33.5 to
// 426.5.
constexpr float kCellWidth = 393;
constexpr float kCellHeight = 86;
constexpr float kCellCentre = 230;

}  // namespace

// The box is built but not shown: the caller adds what it still needs, as offerDefault does with
// its dismiss callback, and then calls show. A null result means there was no box, so callers
// check for it.
DialogMessage* save_market::offer(cocos2d::Node* parent, const std::string& message, const char* cancelKey,
                                  const char* goKey, std::function<void(DialogMessage*)> onGo) {
    DialogMessage* box = DialogMessage::create(parent);
    if (!box) return nullptr;
    box->setBackKeys({static_cast<int>(cocos2d::Controller::Key::BUTTON_B)});
    box->setMessage(message);
    box->addButton(Utils::getString(cancelKey), false);
    box->addButton(
        Utils::getString(goKey),
        [box, onGo = std::move(onGo)](cocos2d::Ref*) {
            // The handler runs before the box is told to close, so it can still use the box it is
            // handed.
            if (onGo) onGo(box);
            save_parts::closeSoon(box);
        },
        true);
    return box;
}

SaveMarketLayer* SaveMarketLayer::create(ptc::gameinfo_entity game) {
    return createNode<SaveMarketLayer>(std::move(game));
}

SaveMarketLayer::~SaveMarketLayer() = default;

// What counts is that less_gold was sent, not its value: with gold 100 and less_gold sent as 0 the
// price shown is 0, not 100.
int SaveMarketLayer::shownPrice(const ptc::chargepoint_entity& chargepoint) {
    return chargepoint.has_less_gold() ? chargepoint.less_gold() : chargepoint.gold();
}

// The first offer at the right price decides, even when its id is unusable. With less_gold 80 and
// offers of 100 (id 5), 80 (id 0) and 80 (id 7) the result is -1, because the search ends at the
// second offer.
int SaveMarketLayer::couponFor(const ptc::chargepoint_entity& chargepoint) {
    if (chargepoint.buy_way() != "coupon") return -1;
    for (const ptc::chargepoint_coupon_entity& offered : chargepoint.coupon()) {
        if (offered.gold() != chargepoint.less_gold()) continue;
        return offered.user_coupon_id() > 0 ? offered.user_coupon_id() : -1;
    }
    return -1;
}

// The test is case-sensitive and looks at the start only. A content shorter than the prefix, or
// empty, just compares unequal and is treated as text.
bool SaveMarketLayer::isPictureAddress(const std::string& content) {
    return content.compare(0, 7, "http://") == 0 || content.compare(0, 8, "https://") == 0;
}

// ----- the page -----

bool SaveMarketLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    visibleSize = director()->getVisibleSize();
    page_header::addKeyHints(this, {1004, 1005, 1016});

    auto* listBackground = cocos2d::ui::ImageView::create("image/gamelist_cat_tableview_bk.png");
    // Must come before setContentSize: while a widget adapts to its texture, the size given to it
    // does not hold.
    listBackground->ignoreContentAdaptWithSize(false);
    listBackground->setContentSize(Size(460, visibleSize.height));
    listBackground->setAnchorPoint(Vec2::ZERO);
    listBackground->setPosition(Vec2::ZERO);
    addChild(listBackground);

    Widget* title = page_header::addCompact(this, Utils::getString("save_market_scene_title"));

    tableView = TableView::create(this, Size(460, 799));
    tableView->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    // Puts index 0 at the top, so the order made by the sort in onSerialListResult reads
    // downwards.
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setAnchorPoint(Vec2::ZERO);
    tableView->setPosition(Vec2(0, 153.5f));
    addChild(tableView);

    buildPanel();
    // Asked for only after the table and the panel exist, because the answer fills both of them
    // without checking their pointers.
    requestSerialList(-1, true);

    tips = save_parts::QuestionTips::create(visibleSize, Utils::getString("save_qustion_tips_str"),
                                            title->getPositionX() + title->getContentSize().width);
    addChild(tips);
    return true;
}

// The first entry is skipped since init has already asked for the list. A later entry, such as the
// return from another scene, loads it again; with -1 and first false nothing is found again, so
// the selection falls back to the default serial.
void SaveMarketLayer::onEnter() {
    cocos2d::Layer::onEnter();
    if (firstEnter) {
        firstEnter = false;
        return;
    }
    requestSerialList(-1, false);
}

// ----- the list -----

void SaveMarketLayer::requestSerialList(int index, bool first) {
    const bool inList = index >= 0 && index < static_cast<int>(serials.size());
    // The charge point is noted before the request goes out: the answer replaces and sorts the
    // list, after which the same index may hold another serial.
    const int captured = inList ? serials[static_cast<size_t>(index)].chargepoint_id() : -1;
    ptc::get_my_serial_list::request request;
    fillRequestIdentity(request, "GameSave", "my_serial_list");
    request.set_gameid(gameInfo.game_id());
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this, index, first, captured](int code, const std::string&, ptc::get_my_serial_list::response* response) {
            if (code == 0 && response) onSerialListResult(index, first, captured, response);
        },
        kRequestErrorRetry, this, this);
}

void SaveMarketLayer::onSerialListResult(int index, bool first, int capturedChargepoint,
                                         ptc::get_my_serial_list::response* response) {
    // A refusal leaves the old list, selection and panel as they were; only the message is shown.
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "save market of game " << gameInfo.game_id() << ": " << response->toJsonString();
    // The waiting selection and the coloured button both belong to the old rows. Kept, the timer
    // could select whatever serial now has that index.
    cancelPending();
    selectedButton = nullptr;
    serials = response->serialssave();
    // On sale first; serials without the field after those not on sale.
    std::stable_sort(serials.begin(), serials.end(), [](const ptc::serial_entity& a, const ptc::serial_entity& b) {
        return a.is_sale() > b.is_sale();
    });

    // Counted afresh on every load: a read report clears the entry's dot.
    redDotCount = 0;
    // Starts at 0 again because the new list may be shorter than the old index, and the loop below
    // reads the entry at defaultIndex.
    defaultIndex = 0;
    int reselect = -1;
    int pick = -1;
    for (size_t i = 0; i < serials.size(); ++i) {
        const ptc::serial_entity& serial = serials[i];
        const int at = static_cast<int>(i);
        // The latest default_time wins, and a tie stays with the earlier entry: times 0, 5, 5 give
        // index 1. When all are equal, index 0 remains the default.
        if (serial.default_time() > serials[static_cast<size_t>(defaultIndex)].default_time()) defaultIndex = at;
        if (first && gameInfo.chargepoint_id() > 0 && serial.chargepoint_id() == gameInfo.chargepoint_id()) pick = at;
        if (serial.is_reddot() == 1) ++redDotCount;
        // Only a real charge point finds a serial again: a serial without one
        // reads -1 like a load that names none.
        if (capturedChargepoint > 0 && serial.chargepoint_id() == capturedChargepoint) reselect = at;
    }
    (void)index;

    emptyView->setVisible(serials.empty());
    if (serials.empty()) {
        // No serial is shown from here on. The -1 keeps offerDefault from reading an empty list,
        // and the reload below removes the old rows.
        shownIndex = -1;
        selectedSerialId = 0;
        tableView->reloadData();
        for (Widget* widget : std::vector<Widget*>{buyButton, tryButton, manageButton, defaultButton, giftButton,
                                                   priceCaption, priceText, coinIcon, couponIcon, originCaption,
                                                   originPriceText, strikeLine, coverImage, contentView}) {
            widget->setVisible(false);
        }
        nameText->setString("");
        descLabel->setString("");
        return;
    }
    // The empty branch hid these two and showDetail does not show them again; the price and the
    // buttons get their visibility from showDetail.
    coverImage->setVisible(true);
    contentView->setVisible(true);
    // The cells and layoutButtons look at is_default, not at defaultIndex, so the flag is set
    // before the table reloads.
    serials[static_cast<size_t>(defaultIndex)].set_is_default(1);

    // The serial found again goes first, then the one the page was opened for, then the default.
    const int shown = reselect >= 0 ? reselect : pick >= 0 ? pick : defaultIndex;
    // Set before reloadData, as each cell compares its serial with this id to choose its title
    // colour.
    selectedSerialId = serials[static_cast<size_t>(shown)].id();
    tableView->reloadData();
    showDetail(shown, true);
    // A row outside the visible part has no cell and so gets no focus. Focus on a cell starts the
    // rest timer, but onFocusRested then finds the serial already selected and does nothing.
    if (Button* button = cellButton(shown)) FocusManager::setFocus(button);
    if (reselect >= 0) offerDefault();
}

void SaveMarketLayer::offerDefault() {
    DialogMessage* box =
        offer(this, Utils::getString("saveserial_setdefault_tips1"), "common_cancel", "setdefault_save_lab",
              [this](DialogMessage*) {
                  // The index is read when the button is pressed, not when the box is built, so
                  // the serial on show at that moment becomes the default.
                  if (shownIndex >= 0) setDefaultSerial(serials[static_cast<size_t>(shownIndex)], shownIndex);
              });
    if (!box) return;
    box->setDismissCallback(&FirestBuySaveDialog::showOnce);
    box->show();
}

cocos2d::Size SaveMarketLayer::cellSizeForTable(TableView*) { return Size(kCellWidth, kCellHeight); }

ssize_t SaveMarketLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(serials.size()); }

// The children are made once per cell and found by tag afterwards. A dequeued cell comes from
// another row, so everything that depends on the serial, the listeners included, is set again on
// every call.
TableViewCell* SaveMarketLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        // An invisible copy of the title in the same font size. The button has a fixed width, so
        // this text is what tells how wide the name is.
        auto* measure = cocos2d::ui::Text::create("", "", 36);
        measure->setTextColor(cocos2d::Color4B(0, 0, 0, 0));
        measure->setPosition(Vec2(kCellCentre, 42.5f));
        cell->addChild(measure, 0, kTagMeasure);
        auto* button = Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
        button->setTitleFontSize(36);
        button->setScale9Enabled(true);
        button->setCapInsets(cocos2d::Rect(60, 0, 300, 75));
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(kCellWidth, 75));
        button->setPosition(Vec2(kCellCentre, 40.5f));
        // Lets a touch that begins on the button reach the table too, so the list can be dragged
        // by its rows.
        button->setSwallowTouches(false);
        cell->addChild(button, 0, kTagButton);
        auto* mark = cocos2d::ui::ImageView::create("serial_default_item_icon.png", Widget::TextureResType::PLIST);
        mark->setAnchorPoint(Vec2(1, 0.5f));
        cell->addChild(mark, 0, kTagDefaultMark);
        auto* dot = cocos2d::ui::ImageView::create("redpoint_img.png", Widget::TextureResType::PLIST);
        dot->setAnchorPoint(Vec2(0, 0.5f));
        cell->addChild(dot, 0, kTagRedDot);
    }
    const int at = static_cast<int>(index);
    const ptc::serial_entity& serial = serials.at(static_cast<size_t>(index));
    auto* button = static_cast<Button*>(cell->getChildByTag(kTagButton));
    auto* measure = static_cast<cocos2d::ui::Text*>(cell->getChildByTag(kTagMeasure));
    button->setName(Utils::format("%d", serial.id()));
    button->addClickEventListener([this, at](cocos2d::Ref*) { selectCell(at, false); });
    button->onFocusChanged = [this, at, button](Widget*, Widget* gained) {
        // The callback also comes when the button loses the focus; only a gain starts the timer.
        if (gained == button) onCellFocused(at, button);
    };
    const bool selected = serial.id() == selectedSerialId;
    button->setTitleColor(selected ? kSelectedTitle : kPlainTitle);
    if (selected) selectedButton = button;
    else if (selectedButton == button) selectedButton = nullptr;
    button->setTitleText(serial.short_name());
    measure->setString(serial.short_name());
    // The marks sit at either side of the centred name. For a name 100 wide, half is 50: the
    // default mark ends at 175 and the red dot starts at 281.
    const float half = measure->getContentSize().width / 2;
    cocos2d::Node* mark = cell->getChildByTag(kTagDefaultMark);
    mark->setPosition(Vec2(kCellCentre - half - 5, 42.5f));
    mark->setVisible(serial.is_default() == 1);
    cocos2d::Node* dot = cell->getChildByTag(kTagRedDot);
    dot->setPosition(Vec2(kCellCentre + half + 1, 42.5f));
    dot->setVisible(serial.is_reddot() == 1);
    return cell;
}

// The table keeps cells only for the rows in view, so null is a normal result for a valid index
// and callers have to check it.
cocos2d::Node* SaveMarketLayer::cellChild(int index, int tag) const {
    TableViewCell* cell = index >= 0 ? tableView->cellAtIndex(index) : nullptr;
    return cell ? cell->getChildByTag(tag) : nullptr;
}

Button* SaveMarketLayer::cellButton(int index) const { return static_cast<Button*>(cellChild(index, kTagButton)); }

// ----- selection -----

void SaveMarketLayer::markSelected(Button* button) {
    if (selectedButton) selectedButton->setTitleColor(kPlainTitle);
    selectedButton = button;
    if (button) button->setTitleColor(kSelectedTitle);
}

// The way of a click. Unlike onFocusRested it goes on even when the serial is already selected,
// since with keepFocus false the click also moves the focus into the panel.
void SaveMarketLayer::selectCell(int index, bool keepFocus) {
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    cancelPending();
    markSelected(cellButton(index));
    selectedSerialId = serials[static_cast<size_t>(index)].id();
    showDetail(index, keepFocus);
}

void SaveMarketLayer::onCellFocused(int index, Button* button) {
    // Dropping the running timer makes the rest time start anew for each cell, so moving quickly
    // down the list loads no details on the way.
    cancelPending();
    pendingIndex = index;
    pendingButton = button;
    scheduleOnce([this](float) { onFocusRested(); }, kFocusRestSeconds, kPendingKey);
}

void SaveMarketLayer::onFocusRested() {
    const int index = pendingIndex;
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    // Avoids loading the cover and the description again when the focus comes back to the selected
    // row.
    if (serials[static_cast<size_t>(index)].id() == selectedSerialId) return;
    selectedSerialId = serials[static_cast<size_t>(index)].id();
    markSelected(pendingButton);
    showDetail(index, true);
}

void SaveMarketLayer::cancelPending() { unschedule(kPendingKey); }

// ----- red dots and the default -----

void SaveMarketLayer::readRedDot(int index) {
    const ptc::serial_entity& serial = serials[static_cast<size_t>(index)];
    // The id is copied out because the list may be replaced before the answer arrives; the
    // callback then looks for the serial by id.
    const int serialId = serial.id();
    ptc::ReadRedDot::request request;
    fillRequestIdentity(request, "GameSave", "move_reddot");
    request.set_game_id(gameInfo.game_id());
    request.set_chargepoint_id(serial.chargepoint_id());
    requestWithWaiting(
        request,
        [this, serialId](int code, const std::string&, ptc::ReadRedDot::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            for (ptc::serial_entity& entry : serials) {
                // Clears the stored flag as well, so a cell built later for this row does not show
                // the dot again.
                if (entry.id() == serialId) entry.set_is_reddot(0);
            }
            // The game's status is set once no dots are left: with two dots the first answer
            // leaves 1 and the second reaches 0.
            if (--redDotCount <= 0) ReddotManager::getInstance()->setNewSerialStatus(gameInfo.game_id(), true);
        },
        kRequestErrorSilent, this, this);
}

std::string SaveMarketLayer::serialStatistic(int serialId) const {
    return Utils::format("gameid=%d-serialid=%d", gameInfo.game_id(), serialId);
}

// The serial comes by value, so it does not depend on the list staying as it is; the callback
// keeps just its id and index.
void SaveMarketLayer::setDefaultSerial(ptc::serial_entity serial, int index) {
    ptc::setDefaultSerial::request request;
    fillRequestIdentity(request, "GameSave", "serial_def");
    request.set_gameid(gameInfo.game_id());
    request.set_serialid(serial.id());
    const int serialId = serial.id();
    requestWithWaiting(
        request,
        [this, serialId, index](int code, const std::string& body, ptc::setDefaultSerial::response* response) {
            onSetDefaultResult(code, body, response, serialId, index);
        },
        kRequestErrorRetry, this, this);
}

void SaveMarketLayer::onSetDefaultResult(int code, const std::string& body, ptc::setDefaultSerial::response* response,
                                         int serialId, int index) {
    // Logged before the checks, so failed answers appear in the log too.
    LOG(INFO) << "SetDefault Result=" << body;
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    Utils::reportAction(kReportSetDefault, serialStatistic(serialId));
    // The list may have been reloaded meanwhile: the serial is found by id.
    if (index < 0 || index >= static_cast<int>(serials.size()) || serials[static_cast<size_t>(index)].id() != serialId) {
        index = indexOf(serialId, -1);
        // The serial is no longer in the list, so there is no row to mark and nothing to show.
        if (index < 0) return;
    }
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(serials.size())) {
        serials[static_cast<size_t>(defaultIndex)].set_is_default(0);
        if (cocos2d::Node* mark = cellChild(defaultIndex, kTagDefaultMark)) mark->setVisible(false);
    }
    // A serial the server sent as default besides the newest loses it too.
    for (ptc::serial_entity& entry : serials) entry.set_is_default(0);
    for (size_t i = 0; i < serials.size(); ++i) {
        // Only rows in view have a mark to hide; the others read the cleared flag when their cell
        // is next built.
        if (cocos2d::Node* mark = cellChild(static_cast<int>(i), kTagDefaultMark)) mark->setVisible(false);
    }
    defaultIndex = index;
    serials[static_cast<size_t>(index)].set_is_default(1);
    if (cocos2d::Node* mark = cellChild(index, kTagDefaultMark)) mark->setVisible(true);
    // The buttons depend on the default flag, so the panel is laid out again. The focus moves too,
    // because the button that was pressed is hidden for a default serial.
    showDetail(index, false);
}

// A negative charge point matches any, so indexOf(7, -1) finds the first serial with id 7. The
// result is -1 when there is none.
int SaveMarketLayer::indexOf(int serialId, int chargepointId) const {
    for (size_t i = 0; i < serials.size(); ++i) {
        if (serials[i].id() == serialId && (chargepointId < 0 || serials[i].chargepoint_id() == chargepointId)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
