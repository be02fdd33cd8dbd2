// The store's buy dialogs as a user meets them: the soul-chip dialog's two
// prices, which currency and charge point a purchase sends, the new prices
// after it, and the recharge and task prompts of a balance that is too low.
#include "NinjaTestSupport.h"

#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStroeBuyChipDialog.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "recharge/RechargeScene.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"

namespace ninja_test {
namespace {

// The currency and amount a price line shows: "20 gold", "300 coin" or "".
std::string priceOf(NinjaStroeCoinLayout* line) {
    if (!line->isVisible()) return "";
    if (line->getChildByTag(NinjaStroeCoinLayout::kGoldIcon)->isVisible()) {
        return static_cast<cocos2d::Label*>(line->getChildByTag(NinjaStroeCoinLayout::kGoldAmount))->getString() +
               " gold";
    }
    return static_cast<cocos2d::Label*>(line->getChildByTag(NinjaStroeCoinLayout::kCoinAmount))->getString() + " coin";
}

ptc::ninja_info_entity offer(int goldOne, int coinOne, int goldTen, int coinTen) {
    ptc::ninja_info_entity record;
    Json::Value json;
    json["id"] = 7;
    json["ninja_name"] = "疾风";
    json["img"] = "";
    json["buy_one"]["gold"] = goldOne;
    json["buy_one"]["coin"] = coinOne;
    json["buy_ten"]["gold"] = goldTen;
    json["buy_ten"]["coin"] = coinTen;
    EXPECT_TRUE(record.decode(json));
    return record;
}

class NinjaStoreDialogsTest : public NinjaFixture {
protected:
    NinjaStroeBuyChipDialog* openChips(const ptc::ninja_info_entity& record) {
        NinjaStroeBuyChipDialog* dialog = NinjaStroeBuyChipDialog::create(&record, 11, 12, 13, 14);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // The new prices the service answers a purchase with.
    void serveBought(int goldOne, int goldTen) {
        api.answer("G16", "buy_today_ninja",
                   webapitest::WebApiReply::ok(Utils::format(
                       R"("data":{"ninja_price":{"ninja_id":7,"buy_one":{"gold":%d,"coin":-1,"rmb":1},"buy_ten":{"gold":%d,"coin":-1,"rmb":9}}})",
                       goldOne, goldTen)));
    }
};

TEST_F(NinjaStoreDialogsTest, AChipPurchasePaysInGoldWhenThereIsAGoldPriceElseInCoins) {
    struct Case {
        const char* name;
        bool ten;
        int type;
        int chargepoint;
        const char* report;
        int action;
    };
    const Case cases[] = {
        {"one chip in gold", false, 1, 11, "price:ninjaid=7&gold=20&coin=-1", 130},
        {"ten chips in coins", true, 4, 14, "price:ninjaid=7&gold=-1&coin=300", 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveBought(25, 240);
        const size_t before = callsOf("G16", "buy_today_ninja").size();
        const size_t reportsBefore = reports().size();
        NinjaStroeBuyChipDialog* dialog = openChips(offer(20, 200, -1, 300));
        EXPECT_EQ("20 gold", priceOf(dialog->getPrice(false))) << "gold before coins";
        EXPECT_EQ("300 coin", priceOf(dialog->getPrice(true)));
        int announced = 0;
        auto* listener = cocos2d::EventListenerCustom::create(kNinjaStoreBuyChipSuccess, [&](cocos2d::EventCustom* e) {
            ++announced;
            EXPECT_EQ(25, static_cast<ptc::NinjaStoreBuySoul::response*>(e->getUserData())->data().ninja_price().buy_one().gold());
        });
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        clearToasts();

        pressWidget(static_cast<cocos2d::ui::Widget*>(dialog->getBuyButton(c.ten)));
        ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "buy_today_ninja").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        const webapitest::WebApiRequest sent = callsOf("G16", "buy_today_ninja").back();
        EXPECT_EQ(c.type, sent.intParam("type", 0));
        EXPECT_EQ(c.chargepoint, sent.intParam("chargepointid", 0));
        EXPECT_EQ(7, sent.intParam("ninja_id", 0));
        EXPECT_EQ(1, announced);
        ASSERT_TRUE(pumpUntil([&] { return reports().size() == reportsBefore + 1; }));
        EXPECT_EQ(std::make_pair(c.action, std::string(c.report)), reports().back());
        const std::string toast = Utils::formatLocalized("ninja_store_buy_chip_success", c.ten ? 10 : 1);
        EXPECT_EQ(std::vector<std::string>{toast}, toasts());
        EXPECT_EQ(dialog, shown<NinjaStroeBuyChipDialog>()) << "the dialog stays for more";
        EXPECT_EQ("25 gold", priceOf(dialog->getPrice(false)));
        EXPECT_EQ("240 gold", priceOf(dialog->getPrice(true)));
        EXPECT_EQ(240, dialog->getRecord().buy_ten().gold()) << "the next purchase uses the new prices";
        director()->getEventDispatcher()->removeEventListener(listener);
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(NinjaStoreDialogsTest, ABalanceTooLowOffersRechargeForGoldAndTasksForCoins) {
    api.answer("G16", "buy_today_ninja", webapitest::WebApiReply::failure(-108, "余额不足"));
    struct Case {
        const char* name;
        ptc::ninja_info_entity record;
        const char* prompt;  // null: no prompt
    };
    const Case cases[] = {
        {"gold", offer(20, -1, -1, -1), "blance_to_recharge_tips"},
        {"coins", offer(-1, 50, -1, -1), "ninja_store_no_coin"},
        {"no price", offer(0, 0, -1, -1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NinjaStroeBuyChipDialog* dialog = openChips(c.record);
        if (!c.prompt) {
            EXPECT_EQ("", priceOf(dialog->getPrice(false))) << "no amount, no price line";
        }
        pressWidget(static_cast<cocos2d::ui::Widget*>(dialog->getBuyButton(false)));
        ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStroeBuyChipDialog>() == nullptr; })) << "the dialog closes";
        ASSERT_TRUE(pumpUntilNoWaiting());
        if (!c.prompt) {
            EXPECT_TRUE(messages().empty());
            continue;
        }
        ASSERT_EQ(1u, messages().size());
        DialogMessage* prompt = messages()[0];
        EXPECT_EQ(Utils::getString(c.prompt), webapi_test::messageOf(prompt));
        ASSERT_EQ(2u, prompt->getButtonCount());
        pressWidget(prompt->getButton(1));
        if (std::string(c.name) == "gold") {
            ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<RechargeScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<TasksScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        }
        director()->popToRootScene();
        pump.frames(3);
        clearToasts();
    }
}

}  // namespace
}  // namespace ninja_test
