/*
 * Shows the gold amounts of one payment method in a three-column grid and opens the order page for
 * a pressed tile. setPayMethod and setData fill the fields and reload the grid, which asks this
 * layer for its cells again. A press on an ordinary amount reads the pay kind and currency at that
 * moment, while the custom entry goes through a dialog and confirmCustom with values copied when
 * the dialog opens. Apart from Google Pay, both routes end in pushOrderPage.
 */
#include "recharge/RechargeSelectGoldLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/CustomGoldDialog.h"
#include "recharge/GooglePayHelper.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/RechargeListItemLayout.h"
#include "recharge/RechargePanels.h"
#include "recharge/WeiXinRechargeScene.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DialogClose.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

const Size kViewSize(1356, 924);
// Marks the tile inside a cell, so that tableCellAtIndex can reuse it and itemAt can find it.
constexpr int kItemTag = 1;

// A null scene is skipped, which leaves the running scene in place.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

// The order page of an amount or a custom price: pay kinds 0, 1, 5 and 7
// take (amount, second text), PayPal the currency as well.
void pushOrderPage(int payKind, const std::string& amountText, const std::string& currency,
                   const std::string& second) {
    switch (payKind) {
        case recharge::kPayAlipay:
            push(AliPayRechargeScene::create(amountText, second));
            break;
        case recharge::kPayWeChat:
            push(WeiXinRechargeScene::create(amountText, second));
            break;
        case recharge::kPayQQ:
            push(QQPayRechargeScene::create(amountText, second));
            break;
        case recharge::kPayPayPal:
            push(PayPalRechargeScene::create(amountText, currency, second));
            break;
        case recharge::kPayPartner:
            push(ChannelRechargeScene::create(amountText, second));
            break;
        default:
            break;
    }
}

}  // namespace

RechargeSelectGoldLayer* RechargeSelectGoldLayer::create() {
    return createNode<RechargeSelectGoldLayer>();
}

RechargeSelectGoldLayer::~RechargeSelectGoldLayer() {
    // The grid holds plain pointers to this layer. Clearing them keeps a grid that is still
    // referenced elsewhere from calling into a destroyed layer.
    if (grid) {
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
    }
}

bool RechargeSelectGoldLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(kViewSize);
    grid = recharge::threeColumnGrid(this, this, kViewSize);
    addChild(grid);
    return true;
}

void RechargeSelectGoldLayer::setMethodList(TableView* list) {
    // The pointer is not retained here, so the list has to live as long as this grid builds cells.
    if (!methodList) methodList = list;
}

void RechargeSelectGoldLayer::setPayMethod(int kind, int row) {
    payKind = kind;
    methodRow = row;
    // The first column's link to the method row is made while a cell is built, so a new row takes
    // effect only through a reload.
    if (grid) grid->reloadData();
}

void RechargeSelectGoldLayer::setData(std::vector<ptc::payment_num_entity> entries, std::string code,
                                      std::string pemText) {
    amounts = std::move(entries);
    currencyCode = std::move(code);
    pem = std::move(pemText);
    // An empty key skips the billing setup. With a key, the setup runs again on each call, unlike
    // the listener below.
    if (!pem.empty()) {
        UserProfile* profile = UserProfile::getInstance();
        System::initGooglePay(pem, GooglePayHelper::verifyUrl(), profile->getAccountLoginToken(),
                              profile->getDeviceId(), Utils::isEnglishChannel() ? "en" : "zh");
        // One listener for the layer's life, however often the data comes.
        if (!listeningForPayments) GooglePayHelper::listenPaymentPush(this);
        listeningForPayments = true;
    }
    if (grid) grid->reloadData();
}

// Works only while the first cell is on screen: with the grid scrolled away from it, itemAt gives
// null and the focus stays where it was.
bool RechargeSelectGoldLayer::focusFirstItem() {
    RechargeListItemLayout* first = itemAt(0);
    if (!first) return false;
    FocusManager::setFocus(first);
    return true;
}

RechargeListItemLayout* RechargeSelectGoldLayer::itemAt(size_t index) const {
    TableViewCell* cell = grid ? grid->cellAtIndex(static_cast<ssize_t>(index)) : nullptr;
    return cell ? dynamic_cast<RechargeListItemLayout*>(cell->getChildByTag(kItemTag)) : nullptr;
}

Size RechargeSelectGoldLayer::tableCellSizeForIndex(TableView*, ssize_t) { return Size(kCellWidth, kCellHeight); }

ssize_t RechargeSelectGoldLayer::numberOfCellsInTableView(TableView*) {
    return static_cast<ssize_t>(amounts.size());
}

// A dequeued cell may still carry the tile of another index, so the data and the click listener
// are set anew on both paths. A fresh cell gets a new tile under kItemTag.
TableViewCell* RechargeSelectGoldLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    RechargeListItemLayout* item = cell ? dynamic_cast<RechargeListItemLayout*>(cell->getChildByTag(kItemTag)) : nullptr;
    if (!cell) cell = CustomTableViewCell::create();
    if (!item) {
        item = RechargeListItemLayout::create();
        item->setTag(kItemTag);
        item->setAnchorPoint(Vec2::ZERO);
        cell->addChild(item);
    }
    // Guards the vector access below. The table still gets a cell, but its tile is given no data.
    if (index < 0 || static_cast<size_t>(index) >= amounts.size()) return cell;
    const ptc::payment_num_entity& entry = amounts[static_cast<size_t>(index)];
    item->onFocusChanged = [this, item](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        if (gained == item) keepInView(item);
    };
    if (RechargeListItemLayout::isCustomEntry(entry)) {
        item->setData(entry);
        // The lambda copies the entry, so a press does not depend on the amounts vector, which
        // setData may have replaced.
        item->addClickEventListener([this, entry](cocos2d::Ref*) { openCustomDialog(entry); });
        return cell;
    }
    item->addClickEventListener([this, entry](cocos2d::Ref*) { openOrderPage(entry); });
    item->setData(entry);
    recharge::linkFirstColumn(item, index, methodList, methodRow);
    return cell;
}

// Scrolls just far enough to show a focused tile whole. A tile whose bottom lies 50 below the
// view's bottom raises the offset by 50, and one whose top sticks out by 50 lowers it by 50. The
// container's limits cap both moves, and a tile already inside the view changes nothing.
void RechargeSelectGoldLayer::keepInView(RechargeListItemLayout* item) {
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const WorldFrame view = NodeUtils::getWorldFrame(grid);
    const Vec2 offset = grid->getContentOffset();
    float y = offset.y;
    if (frame.bottom < view.bottom) {
        y = std::min(offset.y + (view.bottom - frame.bottom), grid->maxContainerOffset().y);
    } else if (frame.top > view.top) {
        y = std::max(offset.y - (frame.top - view.top), grid->minContainerOffset().y);
    } else {
        return;
    }
    grid->setContentOffset(Vec2(offset.x, y), false);
}

void RechargeSelectGoldLayer::openOrderPage(const ptc::payment_num_entity& entry) const {
    // Google Pay has no order page here: the product code alone starts the order, so no price text
    // is made.
    if (payKind == recharge::kPayGoogle) {
        GooglePayHelper::requestOrder(entry.code());
        return;
    }
    // Two decimals are kept, so 4.5 becomes "4.50".
    const std::string amountText = Utils::format("%.2f", entry.currency_value());
    // A partner channel's page takes the amount's product code.
    pushOrderPage(payKind, amountText, currencyCode,
                  payKind == recharge::kPayPartner ? entry.code() : entry.currency_string());
}

void RechargeSelectGoldLayer::openCustomDialog(const ptc::payment_num_entity& entry) {
    CustomGoldDialog* dialog = CustomGoldDialog::create(nullptr, entry.payment_explanation(), entry.payment_unit());
    if (!dialog) return;
    // The dialog keeps copies of what it needs: it stands on the running
    // scene, not on this layer.
    const int kind = payKind;
    const std::string currency = currencyCode;
    dialog->setConfirmCallback([kind, currency, dialog, entry](std::string typed) {
        const CustomResult result = confirmCustom(kind, currency, entry, typed);
        // An amount off the step returns before the close, so the dialog stays open for another
        // try. The other two results go on to close it.
        if (result == CustomResult::kOffStep) {
            ToastManager::showText(
                Utils::format(Utils::getString("custom_recharge_gold_tips").c_str(), entry.payment_unit()));
            return;
        }
        if (result == CustomResult::kNotANumber) {
            ToastManager::showKey("custom_recharge_gold_error_tips");
        }
        closeAfterThisHandler(dialog);
    });
    dialog->show();
    FocusManager::setFocus(dialog->getInput());
}

// Writes value only on success, so the caller's number is untouched after a false. "+12" gives 12
// and "007" gives 7, while an empty text, a lone sign, a space or a decimal point fails.
bool RechargeSelectGoldLayer::parseWholeNumber(const std::string& text, int* value) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size()) return false;
    long long number = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        number = number * 10 + (text[at] - '0');
        // Checking after each digit keeps the long long far from overflow. The limit is one above
        // INT_MAX because "-2147483648" is valid: its digits pass here, and the test after the
        // sign is applied turns down the same digits without a minus.
        if (number > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) number = -number;
    if (number > INT_MAX || number < INT_MIN) return false;
    *value = static_cast<int>(number);
    return true;
}

RechargeSelectGoldLayer::CustomResult RechargeSelectGoldLayer::confirmCustom(int kind, const std::string& currency,
                                                                             const ptc::payment_num_entity& entry,
                                                                             const std::string& typed) {
    int gold = 0;
    if (!parseWholeNumber(typed, &gold)) return CustomResult::kNotANumber;
    const int unit = entry.payment_unit();
    const double rate = entry.currency_gold_rate();
    // A method without a positive step or rate takes no custom amount: the
    // step check and the price divide by them.
    if (unit <= 0 || !(rate > 0) || gold < unit || gold % unit != 0) return CustomResult::kOffStep;
    // The rate is gold per unit of currency: 1000 gold at a rate of 100 costs 10, which gives
    // "10.00" as the amount and "10.00 USD" as the price text when the currency is USD.
    const double price = static_cast<double>(static_cast<float>(gold)) / rate;
    const std::string amountText = Utils::format("%.2f", price);
    const std::string priceText = Utils::format("%.2f ", price) + currency;
    // Google Pay and unknown kinds take no custom amount: nothing opens.
    pushOrderPage(kind, amountText, currency, priceText);
    return CustomResult::kOpened;
}
