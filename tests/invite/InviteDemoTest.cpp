// The demo player's invitation page against the local service and its demo
// data, as `scripts/run --local` shows it: the rewards he collects and the
// points he exchanges reach his account's balance, which the pages read.
#include <string>
#include <vector>

#include "DemoServiceFixture.h"
#include "InviteTestSupport.h"
#include "core/MyUser.h"
#include "core/PurchasedAccount.h"
#include "core/Utils.h"
#include "profile/InviteGetAwardUserDialog.h"
#include "profile/InvitePointExchangeDialog.h"
#include "profile/InviteScene.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"

namespace {

using namespace invite_test;

class InviteDemo : public localservice::DemoServiceFixture<InvitePage> {
protected:
    InviteScene* openDemoPage() {
        InviteScene* page = InviteScene::create();
        director()->pushScene(page);
        EXPECT_TRUE(pumpUntil([&] { return page->hasAnswer(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return page;
    }
    Json::Value account() {
        return service.withState([](const Json::Value& state) {
            for (const Json::Value& each : state["accounts"]["accounts"]) {
                if (each["user"]["id"].asInt() == 10001) return each["user"];
            }
            return Json::Value();
        });
    }
    // An option of the exchange dialog by its name, confirmed.
    void exchange(InviteScene* page, const std::string& name) {
        click(page->widgets().exchangeButton);
        ASSERT_TRUE(pumpUntil([&] { return shown<InvitePointExchangeDialog>() != nullptr; }));
        InvitePointExchangeDialogItem* chosen = nullptr;
        for (auto* option : webapi_test::descendantsOf<InvitePointExchangeDialogItem>(
                 shown<InvitePointExchangeDialog>()->getOptions())) {
            if (option->getOption().name() == name) chosen = option;
        }
        ASSERT_NE(chosen, nullptr) << name;
        click(chosen);
        ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() != nullptr; }));
        click(shown<ExchangeTipsDilaog>()->getConfirmButton());
        ASSERT_TRUE(toastShows(Utils::getString("exchanget_success_tips")));
        ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() == nullptr; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        shown<InvitePointExchangeDialog>()->dismiss();
        pump.frames(3);
    }
};

TEST_F(InviteDemo, CollectedRewardsAndExchangedPointsReachTheAccountsBalance) {
    const int coins = account()["coin"].asInt();
    ASSERT_EQ(coins, 5000);
    InviteScene* page = openDemoPage();
    ASSERT_EQ(rows(page).size(), 4u);

    // 新手玩家 bound his phone: 10 coins and 20 points to collect.
    click(rows(page)[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    click(shown<InviteGetAwardUserDialog>()->getCollectButton());
    ASSERT_TRUE(toastShows(Utils::getString("get_award_success_tips")));
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() == nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(account()["coin"].asInt(), coins + 10);
    ASSERT_TRUE(pumpUntil([&] { return page->accountInfo().usable_point() == 220; }));

    // 50 points for 100 coins, 20 for a day of SVIP.
    ASSERT_NO_FATAL_FAILURE(exchange(page, "云币"));
    EXPECT_EQ(account()["coin"].asInt(), coins + 110);
    ASSERT_NO_FATAL_FAILURE(exchange(page, "SVIP日卡"));
    const Json::Value after = account();
    EXPECT_EQ(after["is_svip_expire"].asInt(), 0);
    EXPECT_GE(after["svip_valid_time"].asInt64(), Utils::getTime() + 86400 - 60);

    // What the pages show of the account, as they read it again.
    purchased_account::refresh();
    EXPECT_TRUE(pumpUntil([&] { return MyUser::getCoin() == coins + 110 && MyUser::isSvip(); }))
        << MyUser::getCoin();
}

}  // namespace
