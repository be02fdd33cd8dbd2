/*
 * Builds a panel with two tabs over a PageView, then fills it from one offers answer. init lays
 * out the empty frame; onEnter asks for the offers, and the answer goes to onVipChargepoints,
 * which decides from the user's membership which pages exist, builds their cards and links their
 * focus. The lists array and the PageView must agree on page indexes, since the tab methods and
 * linkPages rely on both. A card click runs buyChargepoint, whose answer goes to onPurchased:
 * success or too little gold closes the dialog, another refusal leaves it open.
 */
#include "purchase/GameBuySVIPDialog.h"

#include <new>
#include <utility>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/BuyVipChargePointItemLayout.h"
#include "purchase/DiscountCouponDialog.h"
#include "purchase/InGamePurchase.h"
#include "purchase/VipOffers.h"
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

constexpr float kCellWidth = 254;
constexpr float kCellHeight = 307;
constexpr float kPageHeight = 410;
// Midway between the two bars' places in init: (250 + 575) / 2 = 412.5.
constexpr float kLoneTabX = 412.5f;
// cardsOf finds the card in a cell by this tag, so the coupon button in the same cell needs a
// different one.
constexpr int kCardTag = 0;
constexpr int kCouponTag = 2;
const cocos2d::Color3B kBalanceColour(247, 224, 50);

// Hands back the layout through page and the list as the result, not yet connected: the caller
// joins them once there is something to sell. Both are autoreleased, so a pair that is never added
// to a parent is freed by cocos2d.
cocos2d::ui::ListView* emptyPage(cocos2d::ui::Layout*& page) {
    page = cocos2d::ui::Layout::create();
    page->ignoreContentAdaptWithSize(false);
    page->setAnchorPoint(Vec2(0.5f, 0));
    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    list->setScrollBarEnabled(false);
    list->ignoreContentAdaptWithSize(false);
    list->setAnchorPoint(Vec2(0.5f, 0));
    // Half of the PageView's width of 1059.
    list->setPosition(Vec2(529.5f, 0));
    return list;
}

}  // namespace

GameBuySVIPDialog* GameBuySVIPDialog::create(cocos2d::Node* parent, bool svipOnly) {
    return createNode<GameBuySVIPDialog>(parent, svipOnly);
}

bool GameBuySVIPDialog::init() {
    if (!Dialog::init()) return false;
    content = DialogPanel::makePanel(Size(kWidth, kHeight));
    DialogPanel::setTitle(content, Utils::getString("game_menu_move_game_buy_svip"));
    setContent(content);

    pages = cocos2d::ui::PageView::create();
    pages->ignoreContentAdaptWithSize(false);
    pages->setContentSize(Size(1059, kPageHeight));
    pages->setAnchorPoint(Vec2(0.5f, 0));
    pages->setPosition(Vec2(573.5f, 128));
    // Pages turn through the tabs, the focus and the triggers, not by dragging.
    pages->setTouchEnabled(false);
    content->addChild(pages);

    // Each bar stands 12 to the left of its tab.
    leftTabUnderline = vip_offers::makeTabBar(true, Vec2(250, 591));
    content->addChild(leftTabUnderline);
    leftTab = vip_offers::makeTab(Utils::getString("game_menu_move_game_buy_svip"), true, Vec2(262, 592));
    content->addChild(leftTab);
    rightTabUnderline = vip_offers::makeTabBar(false, Vec2(575, 591));
    content->addChild(rightTabUnderline);
    rightTab = vip_offers::makeTab(Utils::getString("game_menu_upto_svip"), false, Vec2(587, 592));
    content->addChild(rightTab);

    setBackKeys({ZervaScene::kKeyB});
    // Each tab is its own neighbour on the outer side, so a move in that direction keeps the focus
    // where it is.
    leftTab->setLeftFocusWidget(leftTab);
    rightTab->setRightFocusWidget(rightTab);
    leftTab->addClickEventListener([this](cocos2d::Ref*) { selectLeftTab(); });
    rightTab->addClickEventListener([this](cocos2d::Ref*) { selectRightTab(); });
    // The callback also runs when the tab loses the focus, hence the check of which widget gained
    // it.
    leftTab->onFocusChanged = [this](Widget*, Widget* gained) {
        if (gained == leftTab) selectLeftTab();
    };
    rightTab->onFocusChanged = [this](Widget*, Widget* gained) {
        if (gained == rightTab) selectRightTab();
    };
    return true;
}

void GameBuySVIPDialog::onEnter() {
    Dialog::onEnter();
    // The offers are asked until they are shown: an answer that came while
    // the dialog was off the stage (a page over the game) was dropped, so
    // the next entry asks again.
    if (offersShown || offersRequested) return;
    // Set before the call because the callback clears it; set afterwards, it could overwrite the
    // result of an answer that came at once.
    offersRequested = true;
    const bool sent = vip_offers::requestOffers(this, life.share(), [this](const ptc::vip_info_entity* offers) {
        offersRequested = false;
        // A null answer builds nothing and leaves offersShown false, so a later onEnter can ask
        // again.
        if (offers) onVipChargepoints(*offers);
    }) != nullptr;
    // Without a request no callback will come to clear the flag, and it would block later entries.
    if (!sent) offersRequested = false;
}

// Adds labels and pages to content without removing earlier ones, so it may run just once per
// dialog; the offersShown check in onEnter sees to that.
void GameBuySVIPDialog::onVipChargepoints(const ptc::vip_info_entity& offers) {
    // The caption ends and the number begins at x 550, whatever their lengths. The coin follows
    // the number: a balance 90 wide puts it at 640. The balance is read once here and does not
    // follow later changes.
    auto* caption = cocos2d::Label::createWithSystemFont(Utils::getString("game_menu_buy_svip_mymoney"), "", 36);
    caption->setAnchorPoint(Vec2(1, 0.5f));
    caption->setPosition(Vec2(550, 535));
    content->addChild(caption);
    auto* balance = cocos2d::Label::createWithSystemFont(Utils::format("%d", MyUser::getGold()), "", 36);
    balance->setTextColor(cocos2d::Color4B(kBalanceColour));
    balance->setAnchorPoint(Vec2(0, 0.5f));
    balance->setPosition(Vec2(550, 535));
    content->addChild(balance);
    auto* coin = cocos2d::Sprite::createWithSpriteFrameName("zerva_gcoin.png");
    if (coin) {
        coin->setAnchorPoint(Vec2(0, 0.5f));
        coin->setPosition(Vec2(550 + balance->getContentSize().width, 535));
        content->addChild(coin);
    }

    cocos2d::ui::Layout* firstPage = nullptr;
    cocos2d::ui::Layout* secondPageLayout = nullptr;
    lists[0] = emptyPage(firstPage);
    lists[1] = emptyPage(secondPageLayout);

    int counter = 0;
    // An SVIP user gets no first page. A page joins the PageView only once it is filled, and the
    // pointer of an unused list is cleared because that list is about to be freed.
    if (!MyUser::isSvip() && !offers.svip_chargepoint_arr().empty()) {
        counter = 1;
        buildPage(lists[0], offers.svip_chargepoint_arr());
        firstPage->addChild(lists[0]);
        firstPage->setContentSize(lists[0]->getContentSize());
        pages->addPage(firstPage);
    } else {
        lists[0] = nullptr;
    }
    const std::vector<ptc::chargepoint_entity>* second = nullptr;
    // A user with neither membership gets the VIP terms, unless svipOnly is set; a VIP gets the
    // upgrades whether it is set or not. With svipOnly and no membership both conditions fail, and
    // at most the SVIP page remains.
    if (!MyUser::isSvip() && !MyUser::isVip() && !offers.vip_chargepoint_arr().empty() && !svipOnly) {
        // init gave this tab the upgrade title, so only the VIP terms have to change it.
        rightTab->setTitleText(Utils::getString("game_menu_buy_vip"));
        second = &offers.vip_chargepoint_arr();
        secondPage = kVipTerms;
    } else if (MyUser::isVip() && !offers.update_vip_chargepoint_arr().empty()) {
        second = &offers.update_vip_chargepoint_arr();
        secondPage = kUpgrades;
    }
    if (second) {
        ++counter;
        buildPage(lists[1], *second);
        secondPageLayout->addChild(lists[1]);
        secondPageLayout->setContentSize(lists[1]->getContentSize());
        pages->addPage(secondPageLayout);
    } else {
        lists[1] = nullptr;
    }
    // With only a second page it is the one page, and its tab the left one.
    if (!lists[0] && lists[1]) {
        // The PageView already holds this page at index 0. Moving the pointer makes cardsOf(0),
        // selectLeftTab and linkPages agree with it, while secondPage goes on telling what it
        // sells.
        lists[0] = lists[1];
        lists[1] = nullptr;
        leftTab->setTitleText(rightTab->getTitleText());
    }

    leftTab->setVisible(true);
    leftTabUnderline->setVisible(true);
    if (counter == 2) {
        rightTab->setVisible(true);
        rightTabUnderline->setVisible(true);
    } else {
        // Also reached when there are no offers at all; selectLeftTab then leaves the empty
        // PageView alone.
        selectLeftTab();
        leftTab->setPositionX(kLoneTabX);
        leftTabUnderline->setPosition(Vec2(kLoneTabX, 591));
    }
    // The left tab takes the focus (its bar is no widget that could hold
    // it), which shows the first page.
    FocusManager::setFocus(leftTab);
    // Reads the lists, so it has to come after a lone second page has been moved to the first
    // place.
    linkPages();
    offersShown = true;
}

void GameBuySVIPDialog::buildPage(cocos2d::ui::ListView* list, const std::vector<ptc::chargepoint_entity>& points) {
    for (const ptc::chargepoint_entity& point : points) {
        auto* cell = cocos2d::ui::Layout::create();
        cell->setContentSize(Size(kCellWidth, kCellHeight));
        BuyVipChargePointItemLayout* card = BuyVipChargePointItemLayout::create();
        // The cell is dropped together with its missing card. The width below counts the items
        // really added, so no gap is left.
        if (!card) continue;
        card->setAnchorPoint(Vec2(0.5f, 0.5f));
        card->setPosition(Vec2(127, 194));
        card->setChargepoint(point);
        card->setTag(kCardTag);
        // The charge point is captured by value: the click comes long after this call, when the
        // offers record may be gone.
        card->addClickEventListener([this, point](cocos2d::Ref*) { buyChargepoint(point); });
        // No neighbour on the right to begin with; linkPages gives one to the last card of the
        // first page.
        card->setRightFocusWidget(nullptr);
        auto* coupons = cocos2d::ui::Button::create("use_coupont_btn_normal.png", "use_coupont_btn_select.png",
                                                    "use_coupont_btn_normal.png", Widget::TextureResType::PLIST);
        coupons->setTitleFontSize(28);
        coupons->setTitleText(Utils::getString("card_tick_use_dialog_title"));
        coupons->setAnchorPoint(Vec2(0.5f, 0));
        coupons->setPosition(Vec2(127, 0));
        coupons->setTag(kCouponTag);
        coupons->setVisible(!point.coupon().empty());
        coupons->addClickEventListener([this, point](cocos2d::Ref*) {
            if (auto* choice = DiscountCouponDialog::create(cocos2d::Director::getInstance()->getRunningScene(),
                                                            point, static_cast<Dialog*>(this))) {
                choice->show();
            }
        });
        cell->addChild(card);
        cell->addChild(coupons);
        list->pushBackCustomItem(cell);
    }
    // Three cards make a list 3 * 254 = 762 wide.
    const Size size(static_cast<float>(list->getItems().size()) * kCellWidth, kPageHeight);
    list->setContentSize(size);
}

// An index other than 0 or 1, or a page that was not built, gives an empty vector, which linkPages
// takes as no neighbour. The pointers are borrowed; the cells own the cards.
std::vector<BuyVipChargePointItemLayout*> GameBuySVIPDialog::cardsOf(int page) const {
    std::vector<BuyVipChargePointItemLayout*> cards;
    cocos2d::ui::ListView* list = page >= 0 && page < 2 ? lists[page] : nullptr;
    if (!list) return cards;
    for (Widget* cell : list->getItems()) {
        if (auto* card = dynamic_cast<BuyVipChargePointItemLayout*>(cell->getChildByTag(kCardTag))) {
            cards.push_back(card);
        }
    }
    return cards;
}

// Joins the last card of the first page with the first card of the second, in both directions.
// With a single page one end is null and no page is turned from the other. The handlers capture
// bare card pointers, so replacing the cards would require linking them again.
void GameBuySVIPDialog::linkPages() {
    const auto firstCards = cardsOf(0);
    const auto secondCards = cardsOf(1);
    Widget* lastOfFirst = firstCards.empty() ? nullptr : firstCards.back();
    Widget* firstOfSecond = secondCards.empty() ? nullptr : secondCards.front();
    if (lastOfFirst) lastOfFirst->setRightFocusWidget(firstOfSecond);
    if (firstOfSecond) firstOfSecond->setLeftFocusWidget(lastOfFirst);
    // The key only turns the page; the focus manager's own move then
    // follows the link to the neighbouring card.
    if (lastOfFirst) {
        vip_offers::onDirectionKey(lastOfFirst, KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_DPAD_RIGHT,
                                   vip_offers::kPadRight, [this, firstOfSecond] {
                                       if (firstOfSecond) selectRightTab();
                                       return false;
                                   });
    }
    if (firstOfSecond) {
        vip_offers::onDirectionKey(firstOfSecond, KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_DPAD_LEFT,
                                   vip_offers::kPadLeft, [this, lastOfFirst] {
                                       if (lastOfFirst) selectLeftTab();
                                       return false;
                                   });
    }
    auto* pad = cocos2d::EventListenerController::create();
    // Unlike the direction keys, the triggers set the focus themselves. From page 1 the left
    // trigger leads to the last card of page 0; pressed on page 0 it does nothing and the event
    // travels on, as it is stopped only when a page turns.
    pad->onKeyUp = [this, lastOfFirst, firstOfSecond](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == vip_offers::kLeftTrigger && pages->getCurrentPageIndex() == 1 && lastOfFirst) {
            selectLeftTab();
            FocusManager::setFocus(lastOfFirst);
            event->stopPropagation();
        } else if (key == vip_offers::kRightTrigger && pages->getCurrentPageIndex() == 0 && firstOfSecond) {
            selectRightTab();
            FocusManager::setFocus(firstOfSecond);
            event->stopPropagation();
        }
    };
    setControllerListener(pad);
}

void GameBuySVIPDialog::selectLeftTab() {
    if (!pages->getItems().empty()) pages->setCurrentPageIndex(0);
    vip_offers::showTabSelected(leftTab, leftTabUnderline, true);
    vip_offers::showTabSelected(rightTab, rightTabUnderline, false);
}

void GameBuySVIPDialog::selectRightTab() {
    // Index 1 exists only with two pages; otherwise just the look of the tabs changes.
    if (pages->getItems().size() > 1) pages->setCurrentPageIndex(1);
    vip_offers::showTabSelected(rightTab, rightTabUnderline, true);
    vip_offers::showTabSelected(leftTab, leftTabUnderline, false);
}

void GameBuySVIPDialog::buyChargepoint(ptc::chargepoint_entity chargepoint) {
    // A second click while a purchase is under way is ignored, so one choice is not paid for
    // twice.
    if (purchasing) return;
    purchasing = true;
    ptc::chargepoint_entity copy = vip_offers::goldLessCopy(chargepoint);
    // Only the copy gets the special id; the charge point to be bought keeps its own.
    copy.set_id(kGoldLessId);
    vip_offers::buyPeriod(this, chargepoint, copy,
                          [this](const ptc::chargepoint_entity& prompt, const ptc::purchase_chargepoint::response* answer) {
                              // Cleared before the answer is looked at, and also without one, so
                              // that the user can try again.
                              purchasing = false;
                              // A failed transfer shows nothing; the dialog stays.
                              if (answer) onPurchased(prompt, *answer);
                          });
}

void GameBuySVIPDialog::onPurchased(const ptc::chargepoint_entity& chargepoint,
                                    const ptc::purchase_chargepoint::response& answer) {
    const int ret = answer.ret();
    if (ret == 0) {
        System::sendAnalyticsEvent("BuySvipSuccessWithGameScene");
        vip_offers::showBought(answer);
        dismissLater(this);
    } else if (ret == -108) {
        // The shortage dialog opens over the running scene, not inside this dialog, so this one
        // can close behind it.
        InGamePurchase::showGoldShortage(chargepoint);
        dismissLater(this);
    } else {
        // Other refusals show the server's message and keep the dialog open for another choice.
        ToastManager::showText(answer.msg());
    }
}
