// Buys a mystery scroll from the store's page: the scroll's picture and
// description, its price in coins and in gold, each with its own button
// (one centred column when only one currency has a price). The purchase's
// answer holds what the scroll brought: the scroll opening dialog shows it,
// and its again button buys the same scroll in the same currency. A balance
// that does not cover the price offers the tasks (coins) or the recharge
// page (gold).
#pragma once

#include "api/records/calls_shop.h"
#include "api/records/ninja.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class NinjaStroeCoinLayout;

class NinjaStroeBuyScrollDialog : public Dialog {
public:
    static NinjaStroeBuyScrollDialog* create(const ptc::mystery_scroll_entity* record);
    bool init() override;

    void buyByCoin();
    void buyByGold();

    const ptc::mystery_scroll_entity& getRecord() const { return record; }
    NinjaStroeCoinLayout* getPrice(bool gold) const { return prices[gold ? 1 : 0]; }
    cocos2d::ui::Button* getBuyButton(bool gold) const { return buttons[gold ? 1 : 0]; }

protected:
    friend struct ::CreateNodeAccess;
    explicit NinjaStroeBuyScrollDialog(const ptc::mystery_scroll_entity& record) : Dialog(nullptr), record(record) {}

private:
    void buildColumn(bool gold);
    void buy(bool gold);
    void onBought(bool gold, ptc::NinjaStoreBuyScroll::response* response);

    ptc::mystery_scroll_entity record;
    NinjaStroeCoinLayout* prices[2] = {nullptr, nullptr};
    cocos2d::ui::Button* buttons[2] = {nullptr, nullptr};
};
