// The VIP purchase dialog outside a game: the SVIP terms, the upgrades of a
// running VIP and the VIP terms as cards on up to three pages with a tab
// each, the price panel of the selected card (before discount, discount,
// to pay, the coupon in use) and the buy button, which buys the selected
// term with gold at once. A success names the new expiry date, then asks a
// guest to register.
//
// Gift mode sells to a friend: the offers and the friend come from the
// friend list, nothing is loaded, no coupon is offered, and the one button
// hands the selected term and the friend to the purchase callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/calls_orders.h"
#include "api/records/commerce.h"
#include "api/records/account.h"
#include "core/LivenessToken.h"
#include "purchase/BuyVipPriceLines.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyTitlteBtn;
class BuyVipDialogItem;
class DialogInfoBk;
class HttpGet;
class ProcessWidget;
class ZervaButton;

class BuyVipDialog : public Dialog {
public:
    using GiftCallback = std::function<void(ptc::chargepoint_entity, ptc::userinfo)>;

    static constexpr float kWidth = 1149;
    static constexpr float kHeight = 786;
    static constexpr int kPriceFrameTag = 9527;
    static constexpr const char* kCouponChangedEvent = "update_buyvip_dialog_coupon";

    // Purchase mode. svipOnly: no VIP page; noInitialFocus false: the VIP
    // tab takes the focus once the pages are built. parent null: the
    // running scene; the caller shows the dialog.
    static BuyVipDialog* create(cocos2d::Node* parent, bool svipOnly, bool noInitialFocus);
    static BuyVipDialog* create(cocos2d::Node* parent, bool svipOnly);
    // Gift mode for the friend.
    static BuyVipDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svipList,
                                std::vector<ptc::chargepoint_entity> vipList, ptc::userinfo giftFriend);

    void setCallback(GiftCallback callback) { purchaseCallback = std::move(callback); }

    ~BuyVipDialog() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    enum Page { kSvipPage, kUpgradePage, kVipPage };
    // Shows the page of the tab and selects its first term.
    void selectTab(Page page);
    // The page a tab shows, or -1 when it was not built.
    int pageIndexOf(Page page) const;
    // The kind of page `pages` shows.
    Page shownPage() const;

    bool isGift() const { return gift; }
    bool isSvipOnly() const { return svipOnly; }
    bool hasNoInitialFocus() const { return noInitialFocus; }
    bool isLoading() const { return chargepointsRequest != nullptr; }
    const ptc::chargepoint_entity& getSelectedChargepoint() const { return selectedChargepoint; }
    BuyTitlteBtn* getTab(Page page) const;
    cocos2d::ui::ImageView* getTabUnderline(Page page) const;
    // The cards of a page, in order; empty when it was not built.
    std::vector<BuyVipDialogItem*> cardsOf(Page page) const;
    cocos2d::ui::PageView* getPages() const { return pages; }
    cocos2d::ui::Layout* getPanel() const { return panel; }
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getOriginPriceText() const { return priceLines.originPrice(); }
    cocos2d::ui::Text* getDiscountText() const { return priceLines.discount(); }
    cocos2d::ui::Text* getPayText() const { return priceLines.pay(); }
    cocos2d::ui::Text* getCouponText() const { return priceLines.coupon(); }
    DialogInfoBk* getPriceFrame() const { return priceFrame; }
    cocos2d::ui::Button* getGiftButton() const { return giftButton; }
    cocos2d::ui::Button* getGiftConfirmButton() const { return giftConfirmButton; }
    ZervaButton* getBuyButton() const { return buyButton; }

private:
    friend struct CreateNodeAccess;
    BuyVipDialog(cocos2d::Node* parent, bool svipOnly, bool noInitialFocus);

    void buildContent();
    void requestChargepoints();
    void onVipChargepoints(const ptc::vip_info_entity& offers);
    void refreshChargepoints();
    cocos2d::ui::ListView* buildPage(Page page, std::vector<ptc::chargepoint_entity> points);
    void selectCard(BuyVipDialogItem* card, const ptc::chargepoint_entity& point);
    void refreshPrice();
    bool offersCoupons() const;
    void placeTabs();
    void linkPages();
    void onTrigger(int key);
    void buyChargepoint(ptc::chargepoint_entity chargepoint);
    void onPurchased(const ptc::chargepoint_entity& chargepoint, const ptc::purchase_chargepoint::response& answer);
    void giftToFriend();
    void handGift();

    bool noInitialFocus = true;
    GiftCallback purchaseCallback;
    ptc::userinfo giftTarget;
    cocos2d::ui::Button* giftButton = nullptr;
    cocos2d::ui::Button* giftConfirmButton = nullptr;
    ZervaButton* buyButton = nullptr;
    BuyVipPriceLines priceLines;
    std::vector<ptc::chargepoint_entity> svipChargepoints;
    std::vector<ptc::chargepoint_entity> vipChargepoints;
    std::vector<ptc::chargepoint_entity> upgradeChargepoints;
    bool gift = false;
    ptc::chargepoint_entity selectedChargepoint;
    bool svipOnly = false;
    BuyTitlteBtn* tabs[3] = {nullptr, nullptr, nullptr};
    cocos2d::ui::ImageView* tabUnderlines[3] = {nullptr, nullptr, nullptr};
    // The page index of each kind, -1 when not built.
    int pageIndex[3] = {-1, -1, -1};
    cocos2d::ui::ListView* lists[3] = {nullptr, nullptr, nullptr};
    cocos2d::ui::PageView* pages = nullptr;
    HttpGet* chargepointsRequest = nullptr;
    LivenessToken life;
    ProcessWidget* loadingWidget = nullptr;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Text* title = nullptr;
    DialogInfoBk* priceFrame = nullptr;
    // One purchase or hand-over per dialog.
    bool purchasing = false;
};
