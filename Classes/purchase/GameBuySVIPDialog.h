// The membership dialog inside a running game: the SVIP terms and either
// the VIP terms or the upgrade of a running VIP, as cards on up to two
// pages with a tab each, and the gold balance. A click on a card buys it at
// once with gold; a card with coupon offers has a coupon button under it.
// svipOnly: the feature that sent the user here needs SVIP, so plain VIP
// is never offered.
#pragma once

#include <vector>

#include "api/records/calls_orders.h"
#include "api/records/commerce.h"
#include "core/LivenessToken.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyTitlteBtn;
class BuyVipChargePointItemLayout;

class GameBuySVIPDialog : public Dialog {
public:
    static constexpr float kWidth = 1147;
    static constexpr float kHeight = 786;
    // The id the not-enough-gold prompt is handed, telling it the charge
    // point is a membership bought in a game.
    static constexpr int kGoldLessId = -124211;

    // parent null: the running scene; the caller shows the dialog.
    static GameBuySVIPDialog* create(cocos2d::Node* parent, bool svipOnly);

    bool init() override;
    void onEnter() override;

    void selectLeftTab();
    void selectRightTab();

    bool isSvipOnly() const { return svipOnly; }
    // Whether the offers have arrived and the pages stand.
    bool hasOffers() const { return offersShown; }
    BuyTitlteBtn* getLeftTab() const { return leftTab; }
    BuyTitlteBtn* getRightTab() const { return rightTab; }
    cocos2d::ui::ImageView* getLeftTabUnderline() const { return leftTabUnderline; }
    cocos2d::ui::ImageView* getRightTabUnderline() const { return rightTabUnderline; }
    cocos2d::ui::PageView* getPages() const { return pages; }
    // The cards of the first (0) or second (1) page.
    std::vector<BuyVipChargePointItemLayout*> cardsOf(int page) const;
    // What the second page sells, when built.
    enum SecondPage { kNoSecondPage, kVipTerms, kUpgrades };
    SecondPage getSecondPage() const { return secondPage; }

private:
    friend struct CreateNodeAccess;
    GameBuySVIPDialog(cocos2d::Node* parent, bool svip) : Dialog(parent), svipOnly(svip) {}

    void onVipChargepoints(const ptc::vip_info_entity& offers);
    void buildPage(cocos2d::ui::ListView* list, const std::vector<ptc::chargepoint_entity>& points);
    void linkPages();
    void buyChargepoint(ptc::chargepoint_entity chargepoint);
    void onPurchased(const ptc::chargepoint_entity& chargepoint, const ptc::purchase_chargepoint::response& answer);

    bool svipOnly = false;
    BuyTitlteBtn* leftTab = nullptr;
    BuyTitlteBtn* rightTab = nullptr;
    cocos2d::ui::ImageView* leftTabUnderline = nullptr;
    cocos2d::ui::ImageView* rightTabUnderline = nullptr;
    cocos2d::ui::PageView* pages = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* lists[2] = {nullptr, nullptr};
    SecondPage secondPage = kNoSecondPage;
    bool offersRequested = false;  // an offer request is on its way
    bool offersShown = false;
    bool purchasing = false;
    LivenessToken life;
};
