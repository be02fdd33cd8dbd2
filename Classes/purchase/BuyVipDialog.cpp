#include "purchase/BuyVipDialog.h"

#include <glog/logging.h>

#include <new>
#include <utility>

#include "account/GuestRegisterPrompt.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "chat/FriendListDialog.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "platform/System.h"
#include "purchase/BuyVipDialogItem.h"
#include "purchase/DialogInfoBk.h"
#include "purchase/DiscountCouponDialog.h"
#include "ui/DismissLater.h"
#include "purchase/VipOffers.h"
#include "recharge/PurchaseHelper.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

namespace {

constexpr int kOpenAction = 124;
constexpr int kGiftAction = 125;
constexpr float kTabY = 592;
constexpr float kCardWidth = 254;
constexpr float kCardHeight = 193;
constexpr float kListX = 529.5f;
// A VIP term; every other type (SVIP terms, upgrades) ends at the SVIP date.
constexpr int kVipTermType = 6;

// Where the shown tabs stand, left to right, by how many there are.
std::vector<float> tabXs(size_t count) {
    switch (count) {
    case 3: return {89, 414, 739};
    case 2: return {248.5f, 573.5f};
    default: return {411};
    }
}

cocos2d::ui::Button* bottomButton(const std::string& title, float x) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                               Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size(320, 86));
    button->setTitleText(title);
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(Vec2(0.5f, 0));
    button->setPosition(Vec2(x, 39));
    return button;
}

}  // namespace

// ----- creation ---------------------------------------------------------------

BuyVipDialog* BuyVipDialog::create(cocos2d::Node* parent, bool svipOnly, bool noInitialFocus) {
    return createNode<BuyVipDialog>(parent, svipOnly, noInitialFocus);
}

BuyVipDialog* BuyVipDialog::create(cocos2d::Node* parent, bool svipOnly) { return create(parent, svipOnly, true); }

BuyVipDialog* BuyVipDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svipList,
                                   std::vector<ptc::chargepoint_entity> vipList, ptc::userinfo giftFriend) {
    return createNodeWith<BuyVipDialog>(
        [&](BuyVipDialog* dialog) {
            dialog->gift = true;
            dialog->svipChargepoints = std::move(svipList);
            dialog->vipChargepoints = std::move(vipList);
            dialog->giftTarget = std::move(giftFriend);
            return dialog->init();
        },
        parent, false, true);
}

BuyVipDialog::BuyVipDialog(cocos2d::Node* parent, bool svip, bool noFocus)
    : Dialog(parent), noInitialFocus(noFocus), svipOnly(svip) {}

BuyVipDialog::~BuyVipDialog() {
    if (chargepointsRequest) {
        HttpClient::cancel(chargepointsRequest);
        chargepointsRequest->release();
        chargepointsRequest = nullptr;
    }
}

// ----- building ---------------------------------------------------------------

bool BuyVipDialog::init() {
    if (!Dialog::init()) return false;
    buildContent();
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});
    if (gift) {
        panel->setVisible(true);
        giftConfirmButton = bottomButton(Utils::getString("buy_vip_gift_friend_lab"), 574.5f);
        giftConfirmButton->addClickEventListener([this](cocos2d::Ref*) { handGift(); });
        panel->addChild(giftConfirmButton);
        title->setString(Utils::formatLocalized("buy_vip_dialog_gift_friend_title", giftTarget.nickname().c_str()));
        refreshChargepoints();
    } else {
        requestChargepoints();
        giftButton = bottomButton(Utils::getString("buy_vip_gift_friend_lab"), 349);
        panel->addChild(giftButton);
        buyButton = ZervaButton::create("button_normal.png", "button_select.png", "button_normal.png",
                                        Widget::TextureResType::PLIST, cocos2d::Color3B::GREEN,
                                        cocos2d::Color3B::WHITE);
        buyButton->setScale9Enabled(true);
        buyButton->setContentSize(Size(320, 86));
        buyButton->setTitleColor(cocos2d::Color3B::WHITE);
        buyButton->setTitleFontSize(32);
        buyButton->setTitleText(Utils::getString("buy_now_lab"));
        buyButton->setAnchorPoint(Vec2(0.5f, 0));
        buyButton->setPosition(Vec2(801, 39));
        panel->addChild(buyButton);
    }
    auto* couponChanged = cocos2d::EventListenerCustom::create(kCouponChangedEvent, [this](cocos2d::EventCustom* e) {
        const auto* point = static_cast<const ptc::chargepoint_entity*>(e->getUserData());
        if (!point) return;
        selectedChargepoint = *point;
        refreshPrice();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(couponChanged, this);
    Utils::reportAction(kOpenAction, "");
    return true;
}

void BuyVipDialog::buildContent() {
    content = DialogPanel::makePanel(Size(kWidth, kHeight));
    DialogPanel::setTitle(content, Utils::getString("buy_vip_dialot_title"));
    title = dynamic_cast<Text*>(content->getChildByTag(DialogPanel::kTagTitle));
    setContent(content);

    panel = cocos2d::ui::Layout::create();
    panel->setContentSize(Size(kWidth, kHeight));
    panel->setVisible(false);
    content->addChild(panel);

    pages = cocos2d::ui::PageView::create();
    pages->ignoreContentAdaptWithSize(false);
    pages->setContentSize(Size(1092, kCardHeight));
    pages->setAnchorPoint(Vec2(0.5f, 0));
    pages->setPosition(Vec2(592.5f, 387.5f));
    // The tabs and keys turn the pages; a swipe would leave the tabs behind.
    pages->setTouchEnabled(false);
    panel->addChild(pages);

    loadingWidget = ProcessWidget::create(1);
    loadingWidget->setAnchorPoint(Vec2(0.5f, 0.5f));
    loadingWidget->setPosition(Vec2(574.5f, 393));
    content->addChild(loadingWidget);

    const struct {
        Page page;
        const char* title;
        float x;
        bool selected;
    } tabRows[] = {{kSvipPage, "game_menu_move_game_buy_svip", 89, true},
                   {kUpgradePage, "game_menu_upto_svip", 414, false},
                   {kVipPage, "buy_vip_lab", 739, false}};
    for (const auto& row : tabRows) {
        tabUnderlines[row.page] = vip_offers::makeTabBar(row.selected, Vec2(row.x, kTabY));
        panel->addChild(tabUnderlines[row.page]);
        tabs[row.page] = vip_offers::makeTab(Utils::getString(row.title), row.selected, Vec2(row.x, kTabY));
        panel->addChild(tabs[row.page]);
        if (row.page == kUpgradePage) {
            // The frame draws over the upgrade tab's bar, under the VIP tab's.
            priceFrame = DialogInfoBk::create();
            priceFrame->setTag(kPriceFrameTag);
            priceFrame->setAnchorPoint(Vec2::ZERO);
            priceFrame->setPosition(Vec2(89, 167));
            panel->addChild(priceFrame);
        }
    }
    tabs[kSvipPage]->setLeftFocusWidget(tabs[kSvipPage]);
    tabs[kVipPage]->setRightFocusWidget(tabs[kVipPage]);
    priceLines.build(panel);
}

// ----- the offers -------------------------------------------------------------

void BuyVipDialog::requestChargepoints() {
    if (chargepointsRequest) {
        HttpClient::cancel(chargepointsRequest);
        chargepointsRequest->release();
        chargepointsRequest = nullptr;
    }
    HttpGet* request = vip_offers::requestOffers(this, life.share(), [this](const ptc::vip_info_entity* offers) {
        // Whatever the answer, the request is done with.
        if (chargepointsRequest) {
            chargepointsRequest->release();
            chargepointsRequest = nullptr;
        }
        if (offers) onVipChargepoints(*offers);
    });
    // The request answers on a later frame, so it is still ours to hold.
    chargepointsRequest = request;
    if (chargepointsRequest) chargepointsRequest->retain();
}

void BuyVipDialog::onVipChargepoints(const ptc::vip_info_entity& offers) {
    panel->setVisible(true);
    svipChargepoints = offers.svip_chargepoint_arr();
    vipChargepoints = offers.vip_chargepoint_arr();
    upgradeChargepoints = offers.update_vip_chargepoint_arr();
    refreshChargepoints();
}

void BuyVipDialog::onEnter() {
    Dialog::onEnter();
    // Back on the stage after a page covered it while the offers loaded:
    // that request was dropped, so ask again.
    if (!gift && !panel->isVisible() && !chargepointsRequest) requestChargepoints();
}

void BuyVipDialog::onExit() {
    // Closed while the offers load: the answer is not wanted any more.
    if (chargepointsRequest) {
        HttpClient::cancel(chargepointsRequest);
        chargepointsRequest->release();
        chargepointsRequest = nullptr;
    }
    Dialog::onExit();
}

void BuyVipDialog::refreshChargepoints() {
    if (loadingWidget) {
        loadingWidget->setVisible(false);
        loadingWidget->removeFromParentAndCleanup(true);
        loadingWidget = nullptr;
    }
    if (!svipChargepoints.empty()) buildPage(kSvipPage, svipChargepoints);
    if (MyUser::isVip() && !upgradeChargepoints.empty()) buildPage(kUpgradePage, upgradeChargepoints);
    if (!svipOnly && !vipChargepoints.empty()) {
        tabs[kVipPage]->setTitleText(Utils::getString("buy_vip_lab"));
        buildPage(kVipPage, vipChargepoints);
    }
    placeTabs();

    // The first shown tab's first term is selected; without SVIP terms that
    // is the upgrade or VIP page's.
    Page first = kSvipPage;
    for (Page page : {kSvipPage, kUpgradePage, kVipPage}) {
        if (pageIndex[page] >= 0) {
            first = page;
            break;
        }
    }
    const std::vector<BuyVipDialogItem*> firstCards = cardsOf(first);
    if (!firstCards.empty()) {
        selectTab(first);
        float x = NodeUtils::getWorldFrame(firstCards.front()).centerX -
                  (cocos2d::Director::getInstance()->getVisibleSize().width - 1147) * 0.5f - 65 - 24;
        if (x < 0) x = 127 - (kListX - static_cast<float>(firstCards.size()) * kCardWidth * 0.5f);
        priceFrame->setEnabled(offersCoupons());
        priceFrame->setArrowTarget(firstCards.front(), x);
        if (!gift) {
            giftButton->addClickEventListener([this](cocos2d::Ref*) { giftToFriend(); });
            buyButton->addClickEventListener([this](cocos2d::Ref*) { buyChargepoint(selectedChargepoint); });
        }
    }
    for (Page page : {kSvipPage, kUpgradePage, kVipPage}) {
        BuyTitlteBtn* tab = tabs[page];
        if (pageIndex[page] < 0) continue;
        tab->onFocusChanged = [this, tab, page](Widget*, Widget* gained) {
            if (gained == tab) selectTab(page);
        };
        tab->addClickEventListener([this, page](cocos2d::Ref*) {
            selectTab(page);
            const std::vector<BuyVipDialogItem*> cards = cardsOf(page);
            if (!cards.empty()) FocusManager::setFocus(cards.front());
        });
    }
    linkPages();
    if (!noInitialFocus && pageIndex[kVipPage] >= 0) FocusManager::setFocus(tabs[kVipPage]);
}

cocos2d::ui::ListView* BuyVipDialog::buildPage(Page page, std::vector<ptc::chargepoint_entity> points) {
    tabs[page]->setVisible(true);
    tabUnderlines[page]->setVisible(true);
    auto* list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    list->setScrollBarEnabled(false);
    list->ignoreContentAdaptWithSize(false);
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(kListX, 0));
    for (size_t i = 0; i < points.size(); ++i) {
        ptc::chargepoint_entity point = points[i];
        if (gift) {
            // Coupons are not offered for gifts.
            point.set_less_gold(-1);
            point.set_buy_way("gold");
        }
        BuyVipDialogItem* card = BuyVipDialogItem::create();
        if (!card) continue;
        card->setChargepoint(point);
        card->setTag(static_cast<int>(i));
        card->addClickEventListener([this, card, point](cocos2d::Ref*) {
            selectCard(card, point);
            if (Widget* focused = FocusManager::getFocusedWidget()) FocusManager::clearFocus(focused);
            FocusManager::setFocus(buyButton);
        });
        card->onFocusChanged = [this, card, point](Widget*, Widget* gained) {
            if (gained == card) selectCard(card, point);
        };
        card->setRightFocusWidget(nullptr);
        list->pushBackCustomItem(card);
    }
    const Size size(static_cast<float>(list->getItems().size()) * kCardWidth, kCardHeight);
    list->setContentSize(size);
    auto* holder = cocos2d::ui::Layout::create();
    holder->ignoreContentAdaptWithSize(false);
    holder->setAnchorPoint(Vec2(0.5f, 0));
    holder->setContentSize(size);
    holder->addChild(list);
    pageIndex[page] = static_cast<int>(pages->getItems().size());
    pages->addPage(holder);
    lists[page] = list;
    return list;
}

void BuyVipDialog::placeTabs() {
    std::vector<Page> shown;
    for (Page page : {kSvipPage, kUpgradePage, kVipPage}) {
        if (pageIndex[page] >= 0) shown.push_back(page);
    }
    if (shown.empty()) return;
    const std::vector<float> xs = tabXs(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        tabs[shown[i]]->setPositionX(xs[i]);
        tabUnderlines[shown[i]]->setPositionX(xs[i]);
    }
}

int BuyVipDialog::pageIndexOf(Page page) const { return pageIndex[page]; }

BuyVipDialog::Page BuyVipDialog::shownPage() const {
    const int current = static_cast<int>(pages->getCurrentPageIndex());
    for (Page page : {kSvipPage, kUpgradePage, kVipPage}) {
        if (pageIndex[page] == current) return page;
    }
    return kSvipPage;
}

BuyTitlteBtn* BuyVipDialog::getTab(Page page) const { return tabs[page]; }
cocos2d::ui::ImageView* BuyVipDialog::getTabUnderline(Page page) const { return tabUnderlines[page]; }

std::vector<BuyVipDialogItem*> BuyVipDialog::cardsOf(Page page) const {
    std::vector<BuyVipDialogItem*> cards;
    if (!lists[page]) return cards;
    for (Widget* item : lists[page]->getItems()) {
        if (auto* card = dynamic_cast<BuyVipDialogItem*>(item)) cards.push_back(card);
    }
    return cards;
}

void BuyVipDialog::selectTab(Page page) {
    if (pageIndex[page] < 0) return;
    pages->setCurrentPageIndex(pageIndex[page]);
    for (Page other : {kSvipPage, kUpgradePage, kVipPage}) {
        vip_offers::showTabSelected(tabs[other], tabUnderlines[other], other == page);
    }
    const std::vector<ptc::chargepoint_entity>& list =
        page == kSvipPage ? svipChargepoints : page == kUpgradePage ? upgradeChargepoints : vipChargepoints;
    if (list.empty()) return;
    selectedChargepoint = list.front();
    if (gift) {
        // A gift is bought at the full price: no coupon applies.
        selectedChargepoint.set_less_gold(-1);
        selectedChargepoint.set_buy_way("gold");
    }
    refreshPrice();
    // The tab's first term is the chosen one: the notch points at its card.
    const std::vector<BuyVipDialogItem*> cards = cardsOf(page);
    if (!cards.empty()) {
        priceFrame->setEnabled(offersCoupons());
        priceFrame->setArrowTarget(cards.front(), 0);
    }
}

// ----- cards and the price ------------------------------------------------------

void BuyVipDialog::selectCard(BuyVipDialogItem* card, const ptc::chargepoint_entity& point) {
    selectedChargepoint = point;
    refreshPrice();
    priceFrame->setEnabled(offersCoupons());
    priceFrame->setArrowTarget(card, 0);
}

bool BuyVipDialog::offersCoupons() const {
    return selectedChargepoint.buy_way() == "coupon" && !selectedChargepoint.coupon().empty() && !gift;
}

void BuyVipDialog::refreshPrice() {
    priceLines.show(selectedChargepoint, offersCoupons());
    priceFrame->addClickEventListener([this](cocos2d::Ref*) {
        if (!priceFrame->isEnabled()) return;
        if (auto* choice = DiscountCouponDialog::create(cocos2d::Director::getInstance()->getRunningScene(),
                                                        selectedChargepoint, true)) {
            choice->show();
        }
    });
}

// ----- keys -------------------------------------------------------------------

void BuyVipDialog::linkPages() {
    const auto lastOf = [this](Page page) -> Widget* {
        const auto cards = cardsOf(page);
        return cards.empty() ? nullptr : cards.back();
    };
    const auto firstOf = [this](Page page) -> Widget* {
        const auto cards = cardsOf(page);
        return cards.empty() ? nullptr : cards.front();
    };
    const auto clickTab = [this](Page page) {
        selectTab(page);
        if (Widget* first = cardsOf(page).empty() ? nullptr : cardsOf(page).front()) FocusManager::setFocus(first);
    };
    // Right from the last card of a page leads to the next page's first
    // card, left from the first card back to the previous page's last.
    for (Page page : {kSvipPage, kUpgradePage}) {
        Widget* last = lastOf(page);
        if (!last) continue;
        vip_offers::onDirectionKey(last, KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_DPAD_RIGHT, vip_offers::kPadRight,
                                   [this, page, clickTab] {
                                       const Page next = page == kSvipPage && pageIndex[kUpgradePage] >= 0
                                                             ? kUpgradePage
                                                             : kVipPage;
                                       if (shownPage() != page || pageIndex[next] < 0) return false;
                                       clickTab(next);
                                       return true;
                                   });
    }
    for (Page page : {kVipPage, kUpgradePage}) {
        Widget* first = firstOf(page);
        if (!first) continue;
        vip_offers::onDirectionKey(first, KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_DPAD_LEFT, vip_offers::kPadLeft,
                                   [this, page, lastOf] {
                                       const Page previous = page == kVipPage && pageIndex[kUpgradePage] >= 0
                                                                 ? kUpgradePage
                                                                 : kSvipPage;
                                       Widget* target = lastOf(previous);
                                       if (shownPage() != page || !target) return false;
                                       selectTab(previous);
                                       FocusManager::setFocus(target);
                                       return true;
                                   });
    }
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onTrigger(key); };
    setControllerListener(pad);
}

void BuyVipDialog::onTrigger(int key) {
    // The shown tabs in order; a trigger turns to the neighbouring one.
    std::vector<Page> shown;
    for (Page page : {kSvipPage, kUpgradePage, kVipPage}) {
        if (pageIndex[page] >= 0) shown.push_back(page);
    }
    const Page current = shownPage();
    size_t at = 0;
    while (at < shown.size() && shown[at] != current) ++at;
    if (at == shown.size()) return;
    size_t next = at;
    if (key == vip_offers::kLeftTrigger && at > 0) next = at - 1;
    if (key == vip_offers::kRightTrigger && at + 1 < shown.size()) next = at + 1;
    if (next == at) return;
    selectTab(shown[next]);
    const auto cards = cardsOf(shown[next]);
    if (!cards.empty()) FocusManager::setFocus(cards.front());
}

// ----- buying -----------------------------------------------------------------

void BuyVipDialog::buyChargepoint(ptc::chargepoint_entity chargepoint) {
    if (purchasing || chargepoint.name().empty()) return;
    purchasing = true;
    const ptc::chargepoint_entity copy = vip_offers::goldLessCopy(chargepoint);
    vip_offers::buyPeriod(this, chargepoint, copy,
                          [this](const ptc::chargepoint_entity& prompt, const ptc::purchase_chargepoint::response* answer) {
                              purchasing = false;
                              // A failed transfer shows nothing; the dialog stays.
                              if (answer) onPurchased(prompt, *answer);
                          });
}

void BuyVipDialog::onPurchased(const ptc::chargepoint_entity& chargepoint,
                               const ptc::purchase_chargepoint::response& answer) {
    const int ret = answer.ret();
    if (ret == -108) {
        PurchaseHelper::showBalanceTooLow(chargepoint);
        dismissLater(this);
        return;
    }
    if (ret != 0) {
        ToastManager::showText(answer.msg());
        return;
    }
    System::sendAnalyticsEvent("BuySvipSuccessWithGameScene");
    System::sendAnalyticsEvent("BuyVipSuccess");
    Utils::reportAction(vip_offers::kPurchaseAction, Utils::format("%s-ChargepointID=%d", "Gold",
                                                                   chargepoint.chargepoint_id()));
    const long long ends = chargepoint.type() == kVipTermType ? answer.account().vip_valid_time()
                                                        : answer.account().svip_valid_time();
    if (DialogMessage* done = DialogMessage::create(nullptr)) {
        done->setBackKeys({ZervaScene::kKeyB});
        done->setMessage(Utils::formatLocalized("buyvip_success_tips", chargepoint.name().c_str(),
                                                Utils::formatDate(static_cast<int32_t>(ends)).c_str()));
        done->addButton(Utils::getString("common_sure"), true);
        done->setDismissCallback([](Dialog*) {
            // A guest account (no e-mail, no phone) is asked to register.
            if (MyUser::getBindEmail().empty() && MyUser::getBindPhone().empty()) GuestRegisterPrompt::show();
            return true;
        });
        done->show();
    }
    // The toast and the gained coupons, over the message.
    vip_offers::showBought(answer);
    dismissLater(this);
}

void BuyVipDialog::giftToFriend() {
    if (purchasing) return;
    purchasing = true;
    Utils::reportAction(kGiftAction, "");
    if (auto* friends = FriendListDialog::create(nullptr, svipChargepoints, vipChargepoints)) friends->show();
    dismissLater(this);
}

void BuyVipDialog::handGift() {
    if (purchasing || selectedChargepoint.name().empty()) return;
    purchasing = true;
    if (purchaseCallback) {
        purchaseCallback(selectedChargepoint, giftTarget);
    } else {
        LOG(ERROR) << "BuyVipDialog: a gift dialog without its purchase callback";
    }
    dismissLater(this);
}
