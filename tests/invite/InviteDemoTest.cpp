// The demo player's invitation page against the local service and its demo
// data, as `scripts/run --local` shows it to him (a VIP): the points in large
// figures stand clear of his name row, the buttons' plates hold their titles,
// the rows' status words stand clear of their steps, and the rewards he
// collects and the points he exchanges reach his account's balance, which the
// pages read.
#include <string>
#include <vector>

#include "DemoServiceFixture.h"
#include "InviteTestSupport.h"
#include "api_support/LayoutChecks.h"
#include "2d/CCLabel.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/PurchasedAccount.h"
#include "core/Utils.h"
#include "profile/InviteGetAwardUserDialog.h"
#include "profile/InviteListItem.h"
#include "profile/InvitePointExchangeDialog.h"
#include "profile/InviteScene.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace invite_test {
namespace {

class InviteDemo : public localservice::DemoServiceFixture<InvitePage> {
protected:
    void SetUp() override {
        DemoServiceFixture::SetUp();
        if (HasFatalFailure()) return;
        // The demo player (tests/data/demo/accounts.json).
        MyUser::setNickname("演示玩家");
        MyUser::setVip(true);
        MyUser::setVipLevel(1);
    }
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

TEST_F(InviteDemo, ThePointsStandClearOfTheNameAndTheButtonsHoldTheirTitles) {
    InviteScene* page = openDemoPage();
    const InviteScene::Widgets& ui = page->widgets();
    ASSERT_EQ(ui.pointNumber->getString(), "200");
    const WorldFrame points = NodeUtils::getWorldFrame(ui.pointNumber);
    const WorldFrame panel = NodeUtils::getWorldFrame(ui.accountPanel);
    const std::pair<const char*, cocos2d::Node*> neighbours[] = {
        {"the name", ui.nickname}, {"the badge", ui.vipBadge}, {"the points line", ui.pointLine},
        {"the exchange button", ui.exchangeButton}};
    for (const auto& [what, other] : neighbours) {
        EXPECT_FALSE(webapi_test::framesOverlap(points, NodeUtils::getWorldFrame(other))) << "the points lie over " << what;
    }
    EXPECT_FALSE(webapi_test::framesOverlap(NodeUtils::getWorldFrame(ui.pointLine), NodeUtils::getWorldFrame(ui.exchangeButton)));
    for (const WorldFrame& part : {points, NodeUtils::getWorldFrame(ui.nicknameRow), NodeUtils::getWorldFrame(ui.pointLine),
                                   NodeUtils::getWorldFrame(ui.exchangeButton)}) {
        EXPECT_TRUE(part.left >= panel.left && part.right <= panel.right && part.bottom >= panel.bottom &&
                    part.top <= panel.top)
            << "a part of the account panel stands out of it";
    }
    for (cocos2d::ui::Button* button : {ui.exchangeButton, ui.inviteButton}) {
        SCOPED_TRACE(button->getTitleText());
        const WorldFrame plate = NodeUtils::getWorldFrame(button);
        const WorldFrame title = NodeUtils::getWorldFrame(button->getTitleRenderer());
        EXPECT_LE(plate.left, title.left - 20) << "the plate is narrower than its title";
        EXPECT_GE(plate.right, title.right + 20);
    }
    EXPECT_FALSE(webapi_test::framesOverlap(NodeUtils::getWorldFrame(ui.inviteButton), NodeUtils::getWorldFrame(ui.codeLine)))
        << "the invite button over the code";
}

// Each invited friend's row ends in its status words (有奖励可领取, 查看奖励,
// 查看好友): whole, clear of the steps' plates before them and of the arrow
// after them.
TEST_F(InviteDemo, EachRowsStatusStandsClearOfTheStepsAndTheArrow) {
    InviteScene* page = openDemoPage();
    const std::vector<InviteListItem*> items = rows(page);
    ASSERT_GE(items.size(), 4u);
    bool collectable = false;
    for (InviteListItem* item : items) {
        const InviteListItem::Widgets& row = item->widgets();
        const std::string words = row.status->getString();
        ASSERT_FALSE(words.empty());
        collectable = collectable || words == Utils::getString("invite_get_award_lab");
        const WorldFrame status = NodeUtils::getWorldFrame(row.status->getVirtualRenderer());
        for (cocos2d::ui::ImageView* step : row.steps) {
            EXPECT_FALSE(webapi_test::framesOverlap(status, NodeUtils::getWorldFrame(step))) << words << " over a step's plate";
        }
        EXPECT_FALSE(webapi_test::framesOverlap(status, NodeUtils::getWorldFrame(row.arrow))) << words << " over the arrow";
        EXPECT_GE(row.status->getFontSize(), 24) << words << " too small to read";
    }
    EXPECT_TRUE(collectable) << "the demo has a reward to collect no more; the case needs another row";
}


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
}  // namespace invite_test
