/*
 * Runs the recharge page: a column of payment methods on the left and one panel per method on the
 * right. The method list's answer fills three parallel lists, methods, rowTypes and panels, so a
 * row number means the same in each; showPanel() and focusPanel() rely on that. A page opened for
 * a charge point also asks for its price on entering, then either buys with gold or pushes the
 * chosen channel's order page, depending on the mode. Balance changes arrive as user events and
 * redraw the balance line.
 */
#include "recharge/RechargeLayer.h"

#include <new>
#include <utility>

#include "api/social/PaymentPrice.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/RechargeSuccessScene.h"
#include "recharge/WeiXinRechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/DialogClose.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "platform/System.h"
#include "recharge/ExchangeLayer.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargeHooks.h"
#include "recharge/RechargeSelectGoldLayer.h"
#include "recharge/RechargeUsePhoneCardLayout.h"
#include "recharge/TabColumn.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/PageHeader.h"
#include "ui/PageRegistry.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// Ten seconds, for the shop picture request alone; the other requests go through the waiting
// helper.
constexpr int kTimeoutMs = 10000;
// Two answers of a purchase that onPurchased() handles specially: one leads to an order page, the
// other to the VIP offer.
constexpr int kBalanceShort = -108;
constexpr int kNeedsVip = 100000003;
// The VIP purchase page's action number.
constexpr int kOpenBuyVip = 5;
// Panel places are lower-left corners, since the panels are anchored at (0, 0). The grid therefore
// covers x 515 to 1871 and y 66 to 990.
const Vec2 kGridOrigin(515, 66);
const Size kGridSize(1356, 924);
const Vec2 kPhoneCardOrigin(516, 131);
const Vec2 kExchangeOrigin(461, 165);
const Vec2 kShopOrigin(460, 122);
const Size kShopSize(1371, 898);
constexpr float kBalanceY = 123;

// The price entry's key of a requested method type; only the channels
// with an order page of their own (for a charge point) have one.
const char* priceKeyOf(int type) {
    // A null key has two effects: no price is looked up, and pushOrderPage() opens nothing. A new
    // channel needs an entry here as well as a branch there.
    switch (type) {
        case recharge::kPayAlipay:
            return "alipay";
        case recharge::kPayWeChat:
            return "wxpay";
        case recharge::kPayQQ:
            return "qqpay";
        case recharge::kPayPayPal:
            return "paypal";
        default:
            return nullptr;
    }
}

}  // namespace

// The fields are set before init(), which sends the method request whose answer reads them. The
// code goes to the exchange panel.
RechargeLayer* RechargeLayer::create(int payType, std::string code) {
    return createNodeWith<RechargeLayer>([&](RechargeLayer* layer) {
        layer->payType = payType;
        layer->code = std::move(code);
        return layer->init();
    });
}

// The charge point is known by id, price and name only, so the stored record stays default and
// mode 0 compares the gold with rmb.
RechargeLayer* RechargeLayer::create(int chargepointId, int payType, int rmb, int mode, std::string name) {
    return createNodeWith<RechargeLayer>([&](RechargeLayer* layer) {
        layer->chargepointId = chargepointId;
        // The pending copy is what triggers the price request in onEnter(); it is reset once
        // answered, while chargepointId stays for the order.
        layer->pendingChargepointId = chargepointId;
        layer->payType = payType;
        layer->rmb = rmb;
        layer->mode = mode;
        layer->name = std::move(name);
        return layer->init();
    });
}

RechargeLayer* RechargeLayer::create(int payType, int mode, ptc::chargepoint_entity chargepoint) {
    return createNodeWith<RechargeLayer>([&](RechargeLayer* layer) {
        layer->payType = payType;
        layer->mode = mode;
        layer->chargepointId = chargepoint.chargepoint_id();
        layer->pendingChargepointId = chargepoint.chargepoint_id();
        // The raw price is preferred when the record has one. These fields are read before the
        // record is moved away below.
        layer->rmb = chargepoint.has_raw_rmb() ? chargepoint.raw_rmb() : chargepoint.rmb();
        layer->name = chargepoint.name();
        layer->chargepoint = std::move(chargepoint);
        return layer->init();
    });
}

RechargeLayer::~RechargeLayer() { dropShopRequest(); }

// Safe to call with no request under way. The destructor uses it, and so does buildShopPanel()
// before it sends a new one.
void RechargeLayer::dropShopRequest() {
    if (!shopIconHttp) return;
    // Cancelled, the request never calls back into this layer.
    HttpClient::cancel(shopIconHttp);
    // Gives back the reference taken after sending; clearing the pointer keeps it from being
    // released twice.
    shopIconHttp->release();
    shopIconHttp = nullptr;
}

bool RechargeLayer::init() {
    if (!Layer::init()) return false;
    requestMethodList();

    TabColumn::Hooks hooks;
    // Moving along the column only shows a panel; choosing the method for the checkout is left to
    // the click below.
    hooks.show = [this](int row, bool) { showPanel(row); };
    hooks.focusContent = [this](int row) {
        // A click on a row chooses its method (the type of its key, wherever
        // the server listed it) for the page's checkout.
        if (row >= 0 && static_cast<size_t>(row) < rowTypes.size()) payType = rowTypes[static_cast<size_t>(row)];
        return focusPanel(row);
    };
    column = TabColumn::create(Utils::getString("recharge_scene_title"), std::move(hooks));
    // Without the column the page cannot be used. onMethodList() also checks for it, because the
    // request above was sent first.
    if (!column) return false;
    addChild(column);

    accountIdText = cocos2d::ui::Text::create(Utils::format(Utils::getString("account_id_lab").c_str(),
                                                            MyUser::getAccountId()),
                                              "", 26);
    accountIdText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    accountIdText->setAnchorPoint(Vec2(0.5f, 0));
    accountIdText->setPosition(Vec2(230, 170));
    addChild(accountIdText);

    balanceLabel = cocos2d::ui::Text::create(Utils::getString("blance_lab"), "", 24);
    balanceValue = cocos2d::ui::Text::create(Utils::format("%d", MyUser::getGold()), "", 24);
    coinIcon = cocos2d::ui::ImageView::create("zerva_gcoin.png", Widget::TextureResType::PLIST);
    for (cocos2d::Node* part : {static_cast<cocos2d::Node*>(balanceLabel), static_cast<cocos2d::Node*>(balanceValue),
                                static_cast<cocos2d::Node*>(coinIcon)}) {
        part->setAnchorPoint(Vec2::ZERO);
        addChild(part);
    }
    layOutBalance();
    // A redeemed code or a paid phone card is credited while the page is up.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { showBalance(); }),
        this);

    page_header::addKeyHints(this, {1004, 1005, 1016});
    return true;
}

// Also runs when a page pushed above this one is popped, so the balance is read afresh after a
// payment there.
void RechargeLayer::onEnter() {
    Layer::onEnter();
    showBalance();
    // Answered prices set the pending id to -1, so coming back from an order page does not open
    // another; a failed request is tried again here.
    if (pendingChargepointId > 0) requestChargepointPrices();
}

void RechargeLayer::showBalance() {
    if (balanceValue) balanceValue->setString(Utils::format("%d", MyUser::getGold()));
    // The new number may be wider or narrower, so the line is centred again.
    layOutBalance();
}

void RechargeLayer::layOutBalance() {
    if (!balanceLabel || !balanceValue || !coinIcon) return;
    const float label = balanceLabel->getContentSize().width;
    const float value = balanceValue->getContentSize().width;
    const float icon = coinIcon->getContentSize().width;
    // Centres the three parts as one line. In a column 500 wide with widths 70, 60 and 30.5, the
    // sum is cut to 160 and x0 is 170; the value then starts at 240 and the icon at 300. Whole
    // pixels keep the text sharp.
    const int x0 = (static_cast<int>(TabColumn::kWidth) - static_cast<int>(label + value + icon)) / 2;
    balanceLabel->setPosition(Vec2(static_cast<float>(x0), kBalanceY));
    balanceValue->setPosition(Vec2(static_cast<float>(x0) + label, kBalanceY));
    coinIcon->setPosition(Vec2(static_cast<float>(x0) + label + value, kBalanceY));
}

void RechargeLayer::requestMethodList() {
    ptc::GetPaymentListConfig::request request;
    fillRequestIdentity(request, "payment", "get_payment_methods");
    requestWithWaiting(
        request,
        [this](int status, const std::string& body, ptc::GetPaymentListConfig::response* answer) {
            onMethodList(status, body, answer);
        },
        kRequestErrorToast, this, this);
}

// Builds the right side from the server's list. On a failed or refused answer nothing is built,
// and the page keeps its empty column.
void RechargeLayer::onMethodList(int status, const std::string&, ptc::GetPaymentListConfig::response* answer) {
    if (status != 0 || !answer || answer->ret() != 0 || !column) return;
    methods = answer->data().paymend_methods();
    rowTypes.clear();
    // One slot per method, null until a panel is made. A method that gets no panel keeps its null,
    // so row numbers still match.
    panels.assign(methods.size(), nullptr);
    std::vector<std::string> titles;
    for (const ptc::payment_method_entity& method : methods) {
        rowTypes.push_back(recharge::payTypeOfKey(method.payment_method()));
        titles.push_back(method.payment_name());
    }
    // The rows first: the panels' left edges lead to them.
    column->setTitles(std::move(titles));
    int preselected = -1;
    for (size_t i = 0; i < methods.size(); ++i) {
        const ptc::payment_method_entity& method = methods[i];
        const int type = rowTypes[i];
        // Amounts decide before the type: a method that lists any gets the grid, whatever its key.
        // Only methods without amounts are matched against the special panels.
        if (!method.num_list().empty()) {
            addAmountGrid(i, method);
        } else if (type == recharge::kPayPhoneCard) {
            phoneCardPanel = RechargeUsePhoneCardLayout::create(column->getTable());
            phoneCardPanel->setMethodRow(static_cast<int>(i));
            phoneCardPanel->setAnchorPoint(Vec2::ZERO);
            phoneCardPanel->setPosition(kPhoneCardOrigin);
            addChild(phoneCardPanel);
            panels[i] = phoneCardPanel;
        } else if (type == recharge::kPayExchangeCode) {
            exchangePanel = ExchangeLayer::create(code);
            exchangePanel->setMethodRow(static_cast<int>(i));
            exchangePanel->setMethodList(column->getTable());
            exchangePanel->setAnchorPoint(Vec2::ZERO);
            exchangePanel->setPosition(kExchangeOrigin);
            addChild(exchangePanel);
            panels[i] = exchangePanel;
        } else if (type == recharge::kPayShop) {
            buildShopPanel(i);
        }
        // Only the first row's panel starts visible, so the panels do not lie over each other.
        if (panels[i]) panels[i]->setVisible(i == 0);
        // The requested method's row is found by its key, not by its place.
        if (preselected < 0 && payType >= 0 && type == payType) preselected = static_cast<int>(i);
    }
    showPanel(0);
    // Row 0 is already on show, so only a later row has to be selected. With row 0, or no match,
    // the focus goes into the first panel, but only if that is an amount grid.
    if (preselected > 0) {
        column->select(preselected, true);
    } else if (!methods.empty() && dynamic_cast<RechargeSelectGoldLayer*>(panels[0])) {
        focusPanel(0);
    }
}

// Called only for a method that lists amounts, so the own-amount entry always follows at least one
// fixed amount.
void RechargeLayer::addAmountGrid(size_t row, const ptc::payment_method_entity& method) {
    std::vector<ptc::payment_num_entity> amounts = method.num_list();
    // The own-amount entry goes last, with the value -1 that no real amount has, and takes its
    // rate, picture and texts from the method. Six listed amounts thus give seven entries.
    if (method.custom_pay() == 1) {
        ptc::payment_num_entity custom;
        custom.set_currency_value(-1.0);
        custom.set_code("");
        custom.set_currency_gold_rate(method.currency_gold_rate());
        custom.set_bg_url(method.custom_pay_bg_url());
        custom.set_payment_unit(method.payment_unit());
        custom.set_payment_explanation(method.payment_explanation());
        amounts.push_back(std::move(custom));
    }
    RechargeSelectGoldLayer* grid = RechargeSelectGoldLayer::create();
    grid->setAnchorPoint(Vec2::ZERO);
    grid->setContentSize(kGridSize);
    grid->setPosition(kGridOrigin);
    grid->setMethodList(column->getTable());
    // The key is turned into the grid's own kind of payment here; the row tells the grid which
    // column button it belongs to.
    grid->setPayMethod(recharge::amountPayKind(recharge::payTypeOfKey(method.payment_method())), static_cast<int>(row));
    addChild(grid);
    grid->setData(std::move(amounts), method.currency_code(), method.pem());
    panels[row] = grid;
}

void RechargeLayer::buildShopPanel(size_t row) {
    shopQrImage = AnyImageView::create();
    // The bundled picture is shown at once and stays if the server's picture does not arrive.
    shopQrImage->loadTexture("image/recharge_taobao_qrcode.png", Widget::TextureResType::LOCAL);
    shopQrImage->setAnchorPoint(Vec2::ZERO);
    shopQrImage->setScale9Enabled(true);
    // Without this the widget would take the picture's own size and ignore the one set next.
    shopQrImage->ignoreContentAdaptWithSize(false);
    shopQrImage->setContentSize(kShopSize);
    shopQrImage->setPosition(kShopOrigin);
    shopQrImage->setTouchEnabled(true);
    shopQrImage->addClickEventListener([](cocos2d::Ref*) { System::openShopPage(); });
    addChild(shopQrImage);
    panels[row] = shopQrImage;

    // Keeps a single shop request: shopIconHttp holds one pointer, so an earlier request is
    // cancelled before it is overwritten.
    dropShopRequest();
    ptc::get_recharge_taobao_icon::request request;
    fillRequestIdentity(request, "User", "get_bonus_taobao");
    shopIconHttp = request.send(
        [this](int status, const std::string&, ptc::get_recharge_taobao_icon::response* answer) {
            onShopIcon(status, answer);
        },
        kTimeoutMs);
    // The layer holds its own reference, so the pointer is still valid when the destructor cancels
    // the request.
    if (shopIconHttp) shopIconHttp->retain();
}

void RechargeLayer::onShopIcon(int status, ptc::get_recharge_taobao_icon::response* answer) {
    if (status == 0 && answer && answer->ret() == 0 && shopQrImage && !answer->tb_url().empty()) {
        shopQrImage->loadImage(answer->tb_url(), nullptr, true);
    }
    // The request is over, so its reference is given back and the destructor finds nothing to
    // cancel.
    if (shopIconHttp) {
        shopIconHttp->release();
        shopIconHttp = nullptr;
    }
}

// A row outside the panels is ignored, which also covers an empty method list. A row without a
// panel hides the others and shows nothing.
void RechargeLayer::showPanel(int row) {
    if (row < 0 || static_cast<size_t>(row) >= panels.size()) return;
    for (cocos2d::Node* panel : panels) {
        if (panel) panel->setVisible(false);
    }
    if (cocos2d::Node* panel = panels[static_cast<size_t>(row)]) panel->setVisible(true);
}

// Returns whether the focus moved into the panel. The shop picture and rows without a panel give
// false, so the focus stays in the column.
bool RechargeLayer::focusPanel(int row) {
    if (row < 0 || static_cast<size_t>(row) >= panels.size()) return false;
    cocos2d::Node* panel = panels[static_cast<size_t>(row)];
    if (auto* grid = dynamic_cast<RechargeSelectGoldLayer*>(panel)) return grid->focusFirstItem();
    if (panel && panel == phoneCardPanel) return phoneCardPanel->focusFirstTab();
    if (panel && panel == exchangePanel) return exchangePanel->focusInput();
    return false;
}

// The first row of the type, or -1 when the list lacks it or has not arrived yet.
int RechargeLayer::rowOfType(int type) const {
    for (size_t i = 0; i < rowTypes.size(); ++i) {
        if (rowTypes[i] == type) return static_cast<int>(i);
    }
    return -1;
}

void RechargeLayer::requestChargepointPrices() {
    ptc::GetPaymentConfigWithBlance::request request;
    fillRequestIdentity(request, "payment", "get_payment_methods_for_cp");
    request.set_chargepoint_id(pendingChargepointId);
    // Only mode 0 asks the server to count the balance in.
    request.set_use_balance(mode == 0 ? 1 : 0);
    requestWithWaiting(
        request,
        [this](int status, const std::string& body, ptc::GetPaymentConfigWithBlance::response* answer) {
            onChargepointPrices(status, body, answer);
        },
        kRequestErrorSilent, nullptr, this);
}

// Works in two steps: a good answer settles the price and then acts by mode, and after any answer
// the focus goes to the method's button in the column.
void RechargeLayer::onChargepointPrices(int status, const std::string&,
                                        ptc::GetPaymentConfigWithBlance::response* answer) {
    // A failed request stays pending: the next entry asks again.
    if (status == 0 && answer && answer->ret() == 0) {
        std::string priceText;
        std::string currencyCode;
        int answeredRmb = 0;
        if (const char* key = priceKeyOf(payType)) {
            for (const ptc::payment_method_cp_entity& entry : answer->data().paymend_methods()) {
                // The first entry with the channel's key is taken. Without a match both texts stay
                // empty and rmb keeps the price the page was opened with.
                if (entry.payment_method() != key) continue;
                priceText = entry.currency_string();
                currencyCode = entry.currency_code();
                // Rounded to whole fen: 3.5 is 350, 19.99 is 1999.
                answeredRmb = static_cast<int>(ptc::PaymentPrice::toHundredths(entry.currency_value()));
                // An answer of 0 does not overwrite the known price, so an order is not made out
                // for nothing.
                if (answeredRmb != 0) rmb = answeredRmb;
                break;
            }
        }
        switch (mode) {
            case 0: {
                // A full record brings its price in gold; a page opened by id has only rmb. An
                // exact match is enough: with 350 needed, 350 gold buys at once and 349 opens the
                // order page.
                const int needed = chargepoint.id() > 0 ? chargepoint.gold() : rmb;
                ptc::chargepoint_entity record;
                record.set_chargepoint_id(chargepointId);
                record.set_name(name);
                if (MyUser::getGold() >= needed) {
                    purchase(record);
                    break;
                }
                // The order page needs the price and the coupon, which the gold purchase above
                // goes without.
                record.set_rmb(rmb);
                record.set_user_coupon_id(chargepoint.user_coupon_id());
                if (payType == recharge::kPayAlipay) record.set_to_account_id(chargepoint.to_account_id());
                pushOrderPage(record, currencyCode, priceText);
                break;
            }
            case 1:
                if (rmb <= MyUser::getGold()) {
                    ptc::chargepoint_entity record;
                    record.set_name(name);
                    record.set_chargepoint_id(chargepointId);
                    record.set_user_coupon_id(chargepoint.user_coupon_id());
                    // The price text travels in the currency name, so onPurchased() can still show
                    // it if the server finds the gold too low.
                    record.set_currency_name(priceText);
                    purchase(record);
                } else {
                    openOrderPage(currencyCode, priceText);
                }
                break;
            // Mode 2 goes straight to the order page, whatever the balance.
            case 2:
                openOrderPage(currencyCode, priceText);
                break;
            default:
                break;
        }
        // Reset only after a good answer; this is what stops onEnter() from repeating the purchase
        // or the order.
        pendingChargepointId = -1;
    }
    const int row = rowOfType(payType);
    if (payType != recharge::kPayNone && column) {
        // The button is null when the method has no row yet, and the focus then stays where it is.
        if (Widget* button = recharge::columnButton(column->getTable(), row)) FocusManager::setFocus(button);
    }
}

// Passes on just the id and the price; the name and the coupon are not part of this record.
void RechargeLayer::openOrderPage(std::string currencyCode, std::string priceText) {
    ptc::chargepoint_entity record;
    record.set_chargepoint_id(chargepointId);
    record.set_rmb(rmb);
    pushOrderPage(record, currencyCode, priceText);
}

void RechargeLayer::pushOrderPage(const ptc::chargepoint_entity& record, const std::string& currencyCode,
                                  const std::string& priceText) const {
    // Lets through only the four channels with a key, which is why the last branch below can take
    // PayPal for granted.
    if (!priceKeyOf(payType)) return;
    cocos2d::ZervaVirtualScene* page = nullptr;
    // A partner build uses its own page for all four channels, so it is tested before the type.
    if (Utils::isPartnerPayChannel()) {
        page = ChannelRechargeScene::create(record);
    } else if (payType == recharge::kPayWeChat) {
        page = WeiXinRechargeScene::create(record, priceText);
    } else if (payType == recharge::kPayAlipay) {
        page = AliPayRechargeScene::create(record, priceText);
    } else if (payType == recharge::kPayQQ) {
        page = QQPayRechargeScene::create(record, priceText);
    } else {
        page = PayPalRechargeScene::create(record, currencyCode, priceText);
    }
    if (page) cocos2d::Director::getInstance()->pushScene(page);
}

void RechargeLayer::purchase(ptc::chargepoint_entity record) {
    const RechargeHooks& hooks = rechargeHooks();
    // The hook is empty until the purchase pages register; the page then stays as it is.
    if (!hooks.purchaseChargepoint) return;
    // The callback may come long after the player has left, so it holds the layer alive;
    // onPurchased() then checks whether it is still on screen.
    cocos2d::RefPtr<RechargeLayer> self(this);
    hooks.purchaseChargepoint(
        record, this, false,
        [self, record](int ret, bool success, std::string msg, ptc::purchase_chargepoint::response) {
            self->onPurchased(ret, success, std::move(msg), record);
        });
}

void RechargeLayer::onPurchased(int ret, bool success, std::string msg, const ptc::chargepoint_entity& record) {
    // A page that has left the screen meanwhile changes nothing on it.
    if (!isRunning()) return;
    if (success) {
        if (RechargeSuccessScene* done = RechargeSuccessScene::create(record.name(), "")) {
            // Replaces the page rather than pushing, so going back from the success page does not
            // return to a finished purchase.
            cocos2d::Director::getInstance()->replaceScene(done);
        }
        return;
    }
    // The server's view of the balance may differ from the one checked before; the player is then
    // led to pay for the same charge point. Other refusals change nothing here.
    if (ret == kBalanceShort) {
        openOrderPage(record.currency_code(), record.currency_name());
    } else if (ret == kNeedsVip) {
        offerVip(msg);
    }
}

void RechargeLayer::offerVip(const std::string& msg) {
    DialogMessage* offer = DialogMessage::create(this);
    if (!offer) return;
    offer->setBackKeys({1005});
    offer->setMessage(msg);
    offer->addButton(Utils::getString("giveup_buy_lab"), false);
    offer->addButton(
        Utils::getString("buyvip_scene_title"),
        [offer](cocos2d::Ref*) {
            openPage(kOpenBuyVip, PageParams{});
            // Closed after the handler, because the dialog owns the button whose callback is still
            // running.
            closeAfterThisHandler(offer);
        },
        true);
    offer->show();
}

// Hands the back key to the column; false, also without a column, means the focus was not taken
// back and the caller may leave the page.
bool RechargeLayer::returnToColumn() { return column && column->takeBack(); }
