// The compact dialog in which the user picks one charge point of a game
// and whether to pay it with gold or with coins: a gold and a coin tab,
// each with a row of tiles, the balance in the chosen currency, the SVIP
// line and, when allowed, the gift to a friend. It buys nothing itself: a
// tile hands its charge point to the opener and the dialog closes.
//
// The class also holds the program's one purchase call, used by nearly
// every page that sells something for the balance, and the price lookup of
// a charge point named by its id.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/calls_orders.h"
#include "api/records/commerce.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Event;
}  // namespace cocos2d

class BuyTitlteBtn;

class BuyGameDialog : public Dialog {
public:
    // (chosen charge point, true: pay with gold; false: with coins)
    using ChooseCallback = std::function<void(ptc::chargepoint_entity, bool)>;
    // (ret, ret == 0, msg, the whole answer)
    using PurchaseCallback = std::function<void(int, bool, std::string, ptc::purchase_chargepoint::response)>;
    using PriceCallback = std::function<void(int rmb, std::string name)>;

    static constexpr float kWidth = 1147;
    static constexpr float kHeight = 786;
    // Where the one remaining tab stands when the other currency offers
    // nothing.
    static constexpr float kLoneTabX = 412.5f;

    // parent null: the running scene. The opener shows the dialog.
    static BuyGameDialog* create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                 ChooseCallback onChoose, bool canGift);

    // Buys the charge point with coins (useCoin) or gold behind a waiting
    // dialog on `parent` (null: the running scene). With an answer the
    // callback runs first; then a purchase announces
    // "buy_chargepoint_success_action", records its statistic, shows
    // "buy_success_tips" and the coupons it gained, and a refusal shows the
    // server's message. A failed transfer calls nothing: it is said in a
    // toast, and the account's record and what it owns are asked again,
    // since the service may have charged it.
    static void purchaseChargepoint(ptc::chargepoint_entity chargepoint, cocos2d::Node* parent, bool useCoin,
                                    PurchaseCallback callback);
    // The money price (fen) and name of a charge point, behind a waiting
    // dialog on the running scene; failures show as toasts and the callback
    // runs only for an answer with ret 0.
    static void getRmbByChargepointId(int chargepointId, PriceCallback callback);

    ~BuyGameDialog() override;
    bool init() override;
    void onEnter() override;

    // 0 gold, 1 coin; the page view shows the tab's page.
    enum Tab { kGoldTab = 0, kCoinTab = 1 };
    void selectTab(Tab tab);
    Tab getSelectedTab() const { return selectedTab; }

    BuyTitlteBtn* getGoldTab() const { return goldTab; }
    BuyTitlteBtn* getCoinTab() const { return coinTab; }
    cocos2d::ui::ImageView* getGoldTabBar() const { return goldTabBar; }
    cocos2d::ui::ImageView* getCoinTabBar() const { return coinTabBar; }
    cocos2d::ui::Button* getGiftButton() const { return giftButton; }
    const std::vector<ptc::chargepoint_entity>& getChargepoints() const { return chargepoints; }
    cocos2d::ui::PageView* getPages() const { return pages; }
    cocos2d::ui::RichText* getBalanceLine() const { return balanceLine; }
    // The rows of tiles; null for a currency that offers nothing.
    cocos2d::ui::ListView* getGoldRow() const { return goldRow; }
    cocos2d::ui::ListView* getCoinRow() const { return coinRow; }

private:
    friend struct CreateNodeAccess;
    BuyGameDialog(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> points, ChooseCallback choose,
                  bool gift);

    void buildPanel();
    cocos2d::ui::ListView* buildRow(bool gold);
    void addGoldTile(cocos2d::ui::ListView* row, const ptc::chargepoint_entity& point, int index);
    void addCoinTile(cocos2d::ui::ListView* row, const ptc::chargepoint_entity& point, int index);
    void linkRows();
    void choose(const ptc::chargepoint_entity& point, bool payWithGold);
    void giftToFriend();
    void onControllerKeyUp(int key, cocos2d::Event* event);
    void showBalance(bool gold);
    void standAlone(BuyTitlteBtn* tab, cocos2d::ui::ImageView* bar);

    ChooseCallback onChoose;
    bool canGift = false;
    cocos2d::ui::Button* giftButton = nullptr;
    cocos2d::ui::Layout* panel = nullptr;
    BuyTitlteBtn* goldTab = nullptr;
    BuyTitlteBtn* coinTab = nullptr;
    cocos2d::ui::ImageView* goldTabBar = nullptr;
    cocos2d::ui::ImageView* coinTabBar = nullptr;
    std::vector<ptc::chargepoint_entity> chargepoints;
    cocos2d::ui::PageView* pages = nullptr;
    cocos2d::ui::ListView* goldRow = nullptr;
    cocos2d::ui::ListView* coinRow = nullptr;
    cocos2d::ui::RichText* balanceLine = nullptr;
    Tab selectedTab = kGoldTab;
    bool chosen = false;
};
