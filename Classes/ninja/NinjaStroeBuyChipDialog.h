// Buys soul chips of one ninja from the store's daily soul page: one chip
// or ten, each with its price line and buy button, paid in gold when that
// quantity has a gold price, else in coins. A purchase announces itself to
// the page ("NINJASTORE_BUY_CHIP_SUCCESS"), shows the new prices and keeps
// the dialog open; a balance that does not cover the price offers the
// recharge page (gold) or the tasks (coins) and closes the dialog.
#pragma once

#include "api/records/calls_shop.h"
#include "api/records/ninja.h"
#include "ui/Dialog.h"

class NinjaStroeCoinLayout;

class NinjaStroeBuyChipDialog : public Dialog {
public:
    static constexpr int kOnePriceTag = 5000;
    static constexpr int kTenPriceTag = 5001;

    static NinjaStroeBuyChipDialog* create(const ptc::ninja_info_entity* record, int goldOneId, int goldTenId,
                                           int coinOneId, int coinTenId);
    bool init() override;

    const ptc::ninja_info_entity& getRecord() const { return record; }
    NinjaStroeCoinLayout* getPrice(bool ten) const;
    cocos2d::Node* getBuyButton(bool ten) const;

protected:
    friend struct CreateNodeAccess;
    NinjaStroeBuyChipDialog(const ptc::ninja_info_entity& record, int goldOneId, int goldTenId, int coinOneId,
                            int coinTenId)
        : Dialog(nullptr),
          record(record),
          goldOneId(goldOneId),
          goldTenId(goldTenId),
          coinOneId(coinOneId),
          coinTenId(coinTenId) {}

private:
    void buildColumn(bool ten);
    void buy(bool ten);
    void onBought(bool ten, int gold, int coin, int code, ptc::NinjaStoreBuySoul::response* response);

    ptc::ninja_info_entity record;
    int goldOneId;
    int goldTenId;
    int coinOneId;
    int coinTenId;
    cocos2d::Node* content = nullptr;
    cocos2d::Node* buyButtons[2] = {nullptr, nullptr};
};
