/*
 * Sends the balance purchase and the price lookup to the service, and builds the tabbed dialog in
 * which a charge point is chosen. The two request functions are static and need no dialog. init
 * builds the panel first, then a gold and a coin row from the same list, links them for keyboard
 * and gamepad, and selects a tab. selectTab keeps page, balance line and tab colours in step,
 * whether a click, the focus or a trigger asked for it. A tile click and the gift button share the
 * chosen flag, so one dialog leads to one of them at most.
 */
#include "purchase/BuyGameDialog.h"

#include <algorithm>
#include <new>
#include <utility>

#include "api/account/ChargepointPriceLookup.h"
#include "api/catalogue/ChargepointPurchase.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "chat/FriendListDialog.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameSceneItemBase.h"
#include "purchase/DiscountCouponDialog.h"
#include "purchase/FirestShowBuyGameDialog.h"
#include "purchase/PurchaseLines.h"
#include "core/PurchasedAccount.h"
#include "purchase/SignWardDialog.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

namespace {

constexpr int kPurchaseAction = 50;
// Button codes as the controller listeners deliver them, compared as plain ints in isKey and
// onControllerKeyUp.
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;
constexpr int kLeftTrigger = 1017;
constexpr int kRightTrigger = 1018;
// The channel whose build never explains the dialog on first use.
constexpr const char* kNoIntroChannel = "saltero";
constexpr const char* kSelectedBar = "buygame_type_select_bk.png";
constexpr const char* kNormalBar = "buygame_type_normal_bk.png";
const cocos2d::Color3B kUnselectedTitle(188, 188, 188);

constexpr float kRowHeight = 410;
constexpr float kBalanceBottom = 516;
// Gold cells are 10 narrower than coin cells; buildRow adds that 10 as a margin between them, so
// tiles stand 340 apart in both rows.
constexpr float kGoldCellWidth = 330;
constexpr float kCoinCellWidth = 340;
// Up to three tiles show whole; more scroll, with part of the fourth in
// view at the right edge.
constexpr float kCellPitch = 340;
constexpr float kScrollingRowWidth = 3 * 353;

// Width of the visible part of a row: 2 tiles give 680 and 3 give 1020, while 4 or more give 1059,
// the full width of the page view.
float rowWidth(size_t tiles) {
    return tiles > 3 ? kScrollingRowWidth : static_cast<float>(tiles) * kCellPitch;
}

// What a gold tile sells: the reduced price when there is one, with the
// first coupon offer that brings the charge point to exactly that price.
ptc::chargepoint_entity goldOffer(const ptc::chargepoint_entity& point) {
    // Works on a copy whose gold becomes the price to pay. With gold 100, less_gold 80 and coupons
    // at 90 and 80, the offer costs 80 and carries the second coupon's id and rmb. When no coupon
    // matches, the id stays -1 and rmb stays the point's own.
    ptc::chargepoint_entity offer = point;
    const int price = point.less_gold() > 0 ? point.less_gold() : point.gold();
    offer.set_gold(price);
    offer.set_user_coupon_id(-1);
    offer.set_rmb(point.rmb());
    for (const ptc::chargepoint_coupon_entity& coupon : point.coupon()) {
        if (coupon.gold() == price) {
            offer.set_user_coupon_id(coupon.user_coupon_id());
            offer.set_rmb(coupon.rmb());
            break;
        }
    }
    return offer;
}

// Keyboard and gamepad codes are all compared as ints, so one handler can serve both kinds of
// listener.
bool isKey(int key, KeyCode arrow, KeyCode dpad, int pad) {
    return key == static_cast<int>(arrow) || key == static_cast<int>(dpad) || key == pad;
}

// Runs `onRelease` when the keyboard key or gamepad button is released
// while the widget holds the focus. The handler moves the focus itself, so
// the focus manager's own move is stopped. The first key after touch input
// only shows where the focus is, and does nothing here either.
void onDirectionReleased(Widget* widget, KeyCode arrow, KeyCode dpad, int pad, std::function<void()> onRelease) {
    // Captures by value, onRelease included, because the listeners call this long after
    // onDirectionReleased has returned.
    const auto handle = [=](int key, cocos2d::Event* event) {
        if (!isKey(key, arrow, dpad, pad) || FocusInputState::skipNextMove) return;
        onRelease();
        event->stopPropagation();
    };
    // Keyboard and controller events reach different listener types in cocos2d, so the same
    // handler is registered twice for the widget.
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [handle](KeyCode key, cocos2d::Event* event) { handle(static_cast<int>(key), event); };
    FocusManager::getInstance()->addListener(widget, keys);
    auto* buttons = cocos2d::EventListenerController::create();
    buttons->onKeyUp = [handle](cocos2d::Controller*, int key, cocos2d::Event* event) { handle(key, event); };
    FocusManager::getInstance()->addListener(widget, buttons);
}

// With the zero anchor, x is the bar's left edge. The bar must stop adapting to its content before
// it is sized, or it would keep the size of its texture instead of 325 x 16.
cocos2d::ui::ImageView* tabBar(const char* frame, float x) {
    auto* bar = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    bar->setScale9Enabled(true);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(325, 16));
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(Vec2(x, 591));
    return bar;
}

// The tab has no picture of its own, only a title; the bar from tabBar is a separate node at its
// foot. Whatever hides or moves a tab must therefore do the same to its bar, as init and
// standAlone do.
BuyTitlteBtn* tabButton(const std::string& title, const cocos2d::Color3B& colour, float x) {
    BuyTitlteBtn* tab = BuyTitlteBtn::create("", "", "", Widget::TextureResType::LOCAL);
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(325, 76));
    tab->setAnchorPoint(Vec2::ZERO);
    tab->setPosition(Vec2(x, 592));
    tab->setTitleFontSize(36);
    tab->setTitleText(title);
    tab->setTitleColor(colour);
    tab->frameWhileLit();
    return tab;
}

}  // namespace

// ----- the purchase call ------------------------------------------------------

void BuyGameDialog::purchaseChargepoint(ptc::chargepoint_entity chargepoint, cocos2d::Node* parent, bool useCoin,
                                        PurchaseCallback callback) {
    using ptc::ChargepointPurchase;
    // Used for the request and again for the statistic, so both name the same currency.
    const auto currency = useCoin ? ChargepointPurchase::Currency::Coin : ChargepointPurchase::Currency::Gold;
    requestWithWaiting(
        ChargepointPurchase::forPurchase(chargepoint, currency),
        [chargepoint, callback = std::move(callback), currency](int code, const std::string&,
                                                                 ptc::purchase_chargepoint::response* answer) {
            if (code != 0 || !answer) {
                // The request may have reached the service and been paid
                // for: the wallet and what the account owns are asked
                // again, so the player sees which way it went. The caller
                // hears nothing, as for any answer that never came.
                purchased_account::answerLost(code);
                BuyGameSceneItemBase::markOwnGamesStale();
                return;
            }
            // From here the service has answered, and ret tells whether it sold: 0 is a purchase,
            // anything else a refusal whose msg is shown to the player.
            const int ret = answer->ret();
            // The account shows what the service charged before anyone hears
            // of the purchase.
            if (ret == 0) purchased_account::take(*answer);
            // The caller hears first: everything below runs after its own
            // handling, still behind the waiting dialog.
            if (callback) callback(ret, ret == 0, answer->msg(), *answer);
            if (ret != 0) {
                ToastManager::showText(answer->msg());
                return;
            }
            // Made from the charge point that was asked for together with the answer, so listeners
            // to the action get the result of the purchase and not just the request.
            ptc::chargepoint_entity bought = ChargepointPurchase::boughtChargepoint(chargepoint, *answer);
            ui_thread::dispatch("buy_chargepoint_success_action", &bought);
            Utils::reportAction(kPurchaseAction, ChargepointPurchase::statisticsText(chargepoint, currency, false));
            ToastManager::showKey("buy_success_tips");
            // Null when the purchase brought no coupons; then no further dialog opens.
            if (const ptc::gain_coupon_entity* gained = ChargepointPurchase::gainedCoupons(*answer)) {
                if (SignWardDialog* coupons = SignWardDialog::create(*gained)) coupons->show();
            }
        },
        kRequestErrorToastFailedTransfer, parent);
}

void BuyGameDialog::getRmbByChargepointId(int chargepointId, PriceCallback callback) {
    UserProfile* profile = UserProfile::getInstance();
    requestWithWaiting(
        ptc::ChargepointPriceLookup::request(profile->getDeviceId(), profile->getAccountLoginToken(), chargepointId,
                                             Global::getChannelName()),
        [callback = std::move(callback)](int code, const std::string&, ptc::get_chargepoint_info::response* answer) {
            // Both the transfer code and the service's own ret must be 0, so the callback never
            // receives a price from a refused lookup.
            if (code == 0 && answer && answer->ret() == 0 && callback) {
                callback(answer->data().rmb(), answer->data().name());
            }
        },
        kRequestErrorToast, nullptr);
}

// ----- the dialog -------------------------------------------------------------

BuyGameDialog* BuyGameDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                     ChooseCallback onChoose, bool canGift) {
    return createNode<BuyGameDialog>(parent, std::move(chargepoints), std::move(onChoose), canGift);
}

BuyGameDialog::BuyGameDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points,
                             ChooseCallback choose, bool gift)
    : Dialog(parent), onChoose(std::move(choose)), canGift(gift), chargepoints(std::move(points)) {}

BuyGameDialog::~BuyGameDialog() = default;

bool BuyGameDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});
    // Has to come before the rows: the code below adds pages to the page view and hides or moves
    // tabs that buildPanel creates.
    buildPanel();

    // Gold goes first so that it becomes page 0 and coins page 1. If there is no gold row, the
    // coin page takes index 0, which selectTab allows for. Changing this order means changing the
    // index there.
    goldRow = buildRow(true);
    if (goldRow) {
        // buildRow returns the list itself; its parent is the page layout that the page view has
        // to hold.
        pages->addPage(static_cast<Widget*>(goldRow->getParent()));
    } else {
        // Nothing for gold: the coin tab stands alone in the middle.
        goldTab->setVisible(false);
        goldTabBar->setVisible(false);
        // Overrides canGift: without a gold tile the gift button stays hidden even if the opener
        // allowed gifts, and selecting a tab does not bring it back.
        giftButton->setVisible(false);
        standAlone(coinTab, coinTabBar);
    }
    coinRow = buildRow(false);
    if (coinRow) {
        pages->addPage(static_cast<Widget*>(coinRow->getParent()));
    } else {
        coinTab->setVisible(false);
        coinTabBar->setVisible(false);
        standAlone(goldTab, goldTabBar);
    }
    // Needs both row pointers in their final state, since a null row decides which links are made.
    linkRows();
    selectTab(goldRow ? kGoldTab : kCoinTab);
    // With nothing on sale there is nothing to focus: B closes the dialog.
    if (goldRow || coinRow) FocusManager::setFocus(goldRow ? goldTab : coinTab);

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) { onControllerKeyUp(key, event); };
    setControllerListener(pad);
    return true;
}

void BuyGameDialog::buildPanel() {
    panel = DialogPanel::makePanel(Size(kWidth, kHeight));
    DialogPanel::setTitle(panel, Utils::getString("buy_gametime_lab"));
    if (auto* title = dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(DialogPanel::kTagTitle))) {
        title->setFontSize(40);
    }
    setContent(panel);

    // Shown only until the end of init, where selectTab replaces it through showBalance.
    balanceLine = PurchaseLines::balanceLine(true, "%d", kBalanceBottom);
    panel->addChild(balanceLine);
    panel->addChild(PurchaseLines::svipLine());

    pages = cocos2d::ui::PageView::create();
    pages->ignoreContentAdaptWithSize(false);
    // As wide as the widest row, 1059, and centred in the panel: 573.5 is half of 1147.
    pages->setContentSize(Size(1059, kRowHeight));
    pages->setAnchorPoint(Vec2(0.5f, 0));
    pages->setPosition(Vec2(573.5f, 104));
    // The tabs turn the pages; a swipe would leave the tabs behind.
    pages->setTouchEnabled(false);
    panel->addChild(pages);

    goldTabBar = tabBar(kSelectedBar, 250);
    panel->addChild(goldTabBar);
    goldTab = tabButton(Utils::getString("buy_with_gold_lab"), cocos2d::Color3B::WHITE, 262);
    panel->addChild(goldTab);
    coinTabBar = tabBar(kNormalBar, 575);
    panel->addChild(coinTabBar);
    coinTab = tabButton(Utils::getString("buy_with_coin_lab"), kUnselectedTitle, 587);
    panel->addChild(coinTab);
    // Left and right move between the tabs only; the ways between the tiles of the two rows are
    // laid in linkRows.
    goldTab->setRightFocusWidget(coinTab);
    coinTab->setLeftFocusWidget(goldTab);
    for (auto [tab, which] : {std::pair{goldTab, kGoldTab}, std::pair{coinTab, kCoinTab}}) {
        // A structured binding can't be captured by a lambda before C++20, hence the plain copy.
        const Tab selected = which;
        tab->addClickEventListener([this, selected](cocos2d::Ref*) { selectTab(selected); });
        // Moving the focus to a tab runs the same selectTab as a click, so keyboard and gamepad
        // users see the page turn without pressing the tab.
        FocusManager::getInstance()->addFocusInterceptor(tab, [this, selected](Widget*, Widget*) {
            selectTab(selected);
            return false;
        });
    }

    giftButton = PurchaseLines::giftButton();
    giftButton->setAnchorPoint(Vec2(1, 0));
    // Anchored at its right bottom corner, so it stands 24 from the panel's right edge (1147 -
    // 1123) and 24 from the bottom, however wide the button is.
    giftButton->setPosition(Vec2(1123, 24));
    giftButton->setVisible(canGift);
    giftButton->addClickEventListener([this](cocos2d::Ref*) { giftToFriend(); });
    panel->addChild(giftButton);
}

// Makes the row for one currency and returns null when nothing is sold for it. A charge point with
// both a gold and a coin price gets a tile in each row. The index in chargepoints becomes the
// tile's tag, so tags may have gaps: with gold prices at 0 and 2 only, the gold tiles are tagged 0
// and 2.
cocos2d::ui::ListView* BuyGameDialog::buildRow(bool gold) {
    auto* row = cocos2d::ui::ListView::create();
    row->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    row->ignoreContentAdaptWithSize(false);
    row->setAnchorPoint(Vec2(0.5f, 0));
    // Half of the page view's 1059, with the anchor at the row's middle, so a short row stands
    // centred.
    row->setPosition(Vec2(529.5f, 0));
    if (gold) row->setItemsMargin(kCellPitch - kGoldCellWidth);
    for (size_t i = 0; i < chargepoints.size(); ++i) {
        const ptc::chargepoint_entity& point = chargepoints[i];
        if (gold && point.gold() > 0) addGoldTile(row, point, static_cast<int>(i));
        if (!gold && point.coin() > 0) addCoinTile(row, point, static_cast<int>(i));
    }
    // Counts the tiles really added, not the charge points: those without a price in this
    // currency, or whose tile could not be created, leave no gap. Since an empty row becomes null,
    // the other methods can take front() and back() of a non-null row without checking.
    const size_t tiles = row->getItems().size();
    if (tiles == 0) return nullptr;
    row->setContentSize(Size(rowWidth(tiles), kRowHeight));
    auto* page = cocos2d::ui::Layout::create();
    page->ignoreContentAdaptWithSize(false);
    page->setContentSize(Size(rowWidth(tiles), kRowHeight));
    page->addChild(row);
    return row;
}

void BuyGameDialog::addGoldTile(cocos2d::ui::ListView* row, const ptc::chargepoint_entity& point, int index) {
    // Tile, click and coupon dialog all use this one offer, so the price shown is also the price
    // and coupon id handed on.
    const ptc::chargepoint_entity offer = goldOffer(point);
    BuyChargePointItemLayout* tile = BuyChargePointItemLayout::createInCell(kGoldCellWidth, index, offer, true);
    if (!tile) return;
    // The offer is captured by value, as the local one is gone by the time of the click.
    tile->addClickEventListener([this, offer](cocos2d::Ref*) { choose(offer, true); });
    auto* cell = static_cast<Widget*>(tile->getParent());

    auto* coupons = cocos2d::ui::Button::create("use_coupont_btn_normal.png", "use_coupont_btn_select.png",
                                                "use_coupont_btn_normal.png", Widget::TextureResType::PLIST);
    coupons->setName("coupon");
    coupons->setTitleFontSize(28);
    coupons->setTitleText(Utils::getString("card_tick_use_dialog_title"));
    coupons->setAnchorPoint(Vec2(0.5f, 0));
    coupons->setPosition(Vec2(176, 1));
    // The button exists in every gold cell but shows only where there are coupons. linkRows finds
    // it by its name and treats a hidden one as absent.
    coupons->setVisible(!point.coupon().empty());
    coupons->addClickEventListener([this, offer](cocos2d::Ref*) {
        if (auto* choice = DiscountCouponDialog::create(nullptr, offer, this)) choice->show();
    });
    cell->addChild(coupons);
    // Linked only when visible, or the focus could move down to a button nobody sees.
    if (coupons->isVisible()) tile->setDownFocusWidget(coupons);
    row->pushBackCustomItem(cell);
}

void BuyGameDialog::addCoinTile(cocos2d::ui::ListView* row, const ptc::chargepoint_entity& point, int index) {
    // Coins know no reduced price or coupon here: the charge point is shown and handed on as it
    // came, without goldOffer.
    BuyChargePointItemLayout* tile = BuyChargePointItemLayout::createInCell(kCoinCellWidth, index, point, false);
    if (!tile) return;
    tile->addClickEventListener([this, point](cocos2d::Ref*) { choose(point, false); });
    row->pushBackCustomItem(static_cast<Widget*>(tile->getParent()));
}

// Keyboard and gamepad ways between the rows: the last gold tile leads to
// the first coin tile (turning to the coin page on the way) and back;
// neighbouring coupon buttons lead to each other.
void BuyGameDialog::linkRows() {
    // createInCell has put the tile into the cell before addGoldTile adds the coupon button, so
    // the tile is the first child. Adding anything ahead of it would break this and
    // onControllerKeyUp.
    const auto tileOf = [](Widget* cell) { return cell ? dynamic_cast<Widget*>(cell->getChildren().front()) : nullptr; };
    const auto couponOf = [](Widget* cell) {
        auto* button = cell ? dynamic_cast<Widget*>(cell->getChildByName("coupon")) : nullptr;
        return button && button->isVisible() ? button : nullptr;
    };
    if (goldRow) {
        auto& cells = goldRow->getItems();
        // Links direct neighbours only. With coupons on cells 0, 1 and 3, buttons 0 and 1 lead to
        // each other and 3 stays unlinked.
        for (ssize_t i = 0; i + 1 < cells.size(); ++i) {
            Widget* left = couponOf(cells.at(i));
            Widget* right = couponOf(cells.at(i + 1));
            if (left && right) {
                left->setRightFocusWidget(right);
                right->setLeftFocusWidget(left);
            }
        }
    }
    if (!goldRow || !coinRow) return;
    Widget* lastGold = tileOf(goldRow->getItems().back());
    Widget* firstCoin = tileOf(coinRow->getItems().front());
    lastGold->setRightFocusWidget(firstCoin);
    firstCoin->setLeftFocusWidget(lastGold);
    // Turns the page first and then moves the focus, so that the focused tile is on the page in
    // view. Shared by the last gold tile and its coupon button.
    const auto toCoins = [this, firstCoin] {
        selectTab(kCoinTab);
        FocusManager::setFocus(firstCoin);
    };
    onDirectionReleased(lastGold, KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_DPAD_RIGHT, kPadRight, toCoins);
    if (Widget* coupon = couponOf(goldRow->getItems().back())) {
        coupon->setRightFocusWidget(firstCoin);
        onDirectionReleased(coupon, KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_DPAD_RIGHT, kPadRight, toCoins);
    }
    // The way back always ends on the last gold tile, even if the user came from its coupon
    // button.
    onDirectionReleased(firstCoin, KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_DPAD_LEFT, kPadLeft, [this, lastGold] {
        selectTab(kGoldTab);
        FocusManager::setFocus(lastGold);
    });
}

// The triggers switch rows without depending on which tile has the focus: left goes from coins to
// the last gold tile, right from gold to the first coin tile. In other cases the event is left to
// travel on.
void BuyGameDialog::onControllerKeyUp(int key, cocos2d::Event* event) {
    if (key == kLeftTrigger && selectedTab == kCoinTab && goldRow) {
        selectTab(kGoldTab);
        FocusManager::setFocus(dynamic_cast<Widget*>(goldRow->getItems().back()->getChildren().front()));
        event->stopPropagation();
    } else if (key == kRightTrigger && selectedTab == kGoldTab && goldRow && coinRow) {
        selectTab(kCoinTab);
        FocusManager::setFocus(dynamic_cast<Widget*>(coinRow->getItems().front()->getChildren().front()));
        event->stopPropagation();
    }
}

// Asking for a tab without a row gives the other one. With coins only, kGoldTab becomes kCoinTab
// and page 0 is shown; with neither row, both checks run and it ends on gold. Selecting the
// current tab again is allowed and just rebuilds the balance line.
void BuyGameDialog::selectTab(Tab tab) {
    if (tab == kGoldTab && !goldRow) tab = kCoinTab;
    if (tab == kCoinTab && !coinRow) tab = kGoldTab;
    selectedTab = tab;
    // Without gold tiles the coin page is the only one.
    pages->setCurrentPageIndex(tab == kCoinTab && goldRow ? 1 : 0);
    showBalance(tab == kGoldTab);
    const bool gold = tab == kGoldTab;
    goldTab->setTitleColor(gold ? cocos2d::Color3B::WHITE : kUnselectedTitle);
    coinTab->setTitleColor(gold ? kUnselectedTitle : cocos2d::Color3B::WHITE);
    goldTabBar->loadTexture(gold ? kSelectedBar : kNormalBar, Widget::TextureResType::PLIST);
    coinTabBar->loadTexture(gold ? kNormalBar : kSelectedBar, Widget::TextureResType::PLIST);
}

// The line is replaced, not updated, so a pointer from getBalanceLine must not be kept across a
// tab change.
void BuyGameDialog::showBalance(bool gold) {
    if (balanceLine) balanceLine->removeFromParent();
    balanceLine = PurchaseLines::balanceLine(gold, "%d ", kBalanceBottom);
    panel->addChild(balanceLine);
}

// kLoneTabX is midway between the two usual bar positions: (250 + 575) / 2 = 412.5.
void BuyGameDialog::standAlone(BuyTitlteBtn* tab, cocos2d::ui::ImageView* bar) {
    tab->setPositionX(kLoneTabX);
    bar->setPositionX(kLoneTabX);
}

void BuyGameDialog::choose(const ptc::chargepoint_entity& point, bool payWithGold) {
    // One choice per dialog: a second click before it has closed buys
    // nothing twice.
    if (chosen) return;
    // Set before the callback runs, so a click that arrives during it is ignored as well.
    chosen = true;
    if (onChoose) onChoose(point, payWithGold);
    dismissLater(this);
}

// Hands over the whole list of charge points, not one offer; what is given is settled outside this
// dialog.
void BuyGameDialog::giftToFriend() {
    if (chosen) return;
    chosen = true;
    if (auto* friends = FriendListDialog::create(nullptr, chargepoints, false)) friends->show();
    dismissLater(this);
}

void BuyGameDialog::onEnter() {
    Dialog::onEnter();
    // init chose the focus before the dialog entered the scene; the widget that holds it now is
    // given it once more.
    if (Widget* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
    if (!UserProfile::getInstance()->getCustomIsFirestShowBuyGameDialog() ||
        Global::getChannelName() == kNoIntroChannel) {
        return;
    }
    if (FirestShowBuyGameDialog* intro = FirestShowBuyGameDialog::create()) {
        // The flag is cleared when the introduction is dismissed, not when it is shown, so one
        // that was never dismissed appears again next time.
        intro->setDismissCallback([](Dialog*) {
            UserProfile::getInstance()->setCustomIsFirestShowBuyGameDialog(false);
            return true;
        });
        intro->show();
    }
}
