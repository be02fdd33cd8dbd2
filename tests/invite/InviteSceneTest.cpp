// The invitation page as the user meets it: the centre's answer from the
// scripted web API, touches on the rows and buttons, the reward and exchange
// dialogs, and the award rules page paged by keys and the left stick.
#include <json/json.h>
#include <json/writer.h>

#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "platform/CCGLView.h"
#include "platform/System.h"
#include "profile/AwardRuleScene.h"
#include "profile/InviteGetAwardUserDialog.h"
#include "profile/InviteListItem.h"
#include "profile/InvitePointExchangeDialog.h"
#include "profile/InviteScene.h"
#include "profile/UserProfileScene.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "video/TvShareVideoQrDialog.h"

namespace {

const char* const kPad = "invite pad";
constexpr int kPadId = 31;

std::string text(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

Json::Value invited(int id, int account, const std::string& nickname, std::vector<int> states) {
    Json::Value user;
    user["id"] = id;
    user["account_id"] = account;
    user["nickname"] = nickname;
    user["bind_mobile"] = states[0];
    user["level"] = states[1];
    user["vip"] = states[2];
    user["buy_game"] = states[3];
    user["avatar"] = "";
    return user;
}

Json::Value option(int id, int svip, int exp, int coin, int point, int usable) {
    Json::Value entry;
    entry["id"] = id;
    entry["name"] = "option " + std::to_string(id);
    entry["svip"] = svip;
    entry["exp"] = exp;
    entry["coin"] = coin;
    entry["point"] = point;
    entry["usable"] = usable;
    return entry;
}

// The centre's answer: the account with its figures and options, n users
// (every one with all rewards collected unless `users` is given).
Json::Value centre(const std::string& code, const Json::Value& users) {
    Json::Value body;
    body["ret"] = 0;
    body["msg"] = "ok";
    Json::Value& account = body["result"]["account_info"];
    account["invite_code"] = code;
    account["got_coin"] = 120;
    account["not_have_coin"] = 40;
    account["usable_point"] = 200;
    account["got_point"] = 260;
    account["rule"] = "https://www.zerva.example/invite/rules";
    account["invate_url"] = "https://www.zerva.example/invite?code=" + code;
    account["exchange"].append(option(1, 2678400, 0, 0, 300, 0));
    account["exchange"].append(option(2, 604800, 0, 0, 100, 1));
    body["result"]["users_info"]["data"] = users;
    Json::Value& reward = body["result"]["users_info"]["reward"];
    for (const char* step : {"bind_mobile", "level", "vip", "buy_game"}) {
        reward[step]["desc"] = std::string("step ") + step;
        reward[step]["coin"] = 10;
        reward[step]["point"] = 20;
    }
    reward["buy_game"]["coin"] = 0;
    return body;
}

Json::Value collectedUsers(int count) {
    Json::Value users(Json::arrayValue);
    for (int i = 0; i < count; ++i) users.append(invited(100 + i, 20000 + i, "user" + std::to_string(i), {2, 2, 2, 2}));
    return users;
}

class InvitePage : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override {
        setUp(webapi_test::ProfileKeys::SignedIn);
        if (HasFatalFailure()) return;
        director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
        cocos2d::InputInjector::getInstance()->reset();
        FocusInputState::inputMode = 1;
        MyUser::setAccountId(10001);
        System::setSpawner([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
        runPage(cocos2d::ZervaVirtualScene::create());
        cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "invite-pad");
    }
    void TearDown() override {
        director()->popToRootScene();
        pump.frames(2);
        leavePage();
        cocos2d::Controller::removeAllControllers();
        System::setSpawner(nullptr);
        MyUser::setAccountId(-1);
        tearDown();
    }

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    size_t centreCalls() const {
        size_t count = 0;
        for (const auto& request : api.requests()) count += request.module() == "Yue" && request.action() == "center";
        return count;
    }
    std::vector<webapitest::WebApiRequest> callsOf(const std::string& action) const {
        std::vector<webapitest::WebApiRequest> found;
        for (const auto& request : api.requests()) {
            if (request.module() == "Yue" && request.action() == action) found.push_back(request);
        }
        return found;
    }
    bool pumpUntilNoWaiting() {
        return pumpUntil([this] { return shownOf<DialogWaiting>().empty(); });
    }

    InviteScene* openPage(const Json::Value& answer) {
        api.answer("Yue", "center", text(answer));
        const size_t before = centreCalls();
        InviteScene* page = InviteScene::create();
        director()->pushScene(page);
        EXPECT_TRUE(pumpUntil([&] { return centreCalls() > before && page->hasAnswer(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return page;
    }

    std::vector<InviteListItem*> rows(InviteScene* page) const {
        return webapi_test::descendantsOf<InviteListItem>(page->widgets().list);
    }

    bool toastShows(const std::string& wanted) {
        return pumpUntil([&] {
            for (const std::string& shown : toasts()) {
                if (shown == wanted) return true;
            }
            return false;
        });
    }

    std::vector<std::vector<std::string>> opened;
};

TEST_F(InvitePage, TheAnswerFillsTheCountersCodeAndPointsAndTheRulesButtonOpensTheRules) {
    InviteScene* page = openPage(centre("ZV8K2Q", collectedUsers(1)));
    const InviteScene::Widgets& ui = page->widgets();
    EXPECT_EQ(ui.pointNumber->getString(), "200");
    EXPECT_EQ(ui.pointLine->getString(), Utils::formatLocalized("invite_point_count_lab", 200));
    EXPECT_EQ(ui.gotText->getString(), Utils::formatLocalized("invite_get_count_lab", 120));
    EXPECT_EQ(ui.notGotText->getString(), Utils::formatLocalized("invite_can_get_count_lab", 40));
    EXPECT_EQ(ui.codeLine->getString(), Utils::formatLocalized("invite_code_lab", "ZV8K2Q"));
    EXPECT_TRUE(ui.gotIcon->isVisible());
    // The coin stands 8 past its row's text, and the row is as wide as both.
    EXPECT_FLOAT_EQ(ui.gotIcon->getPositionX(), ui.gotText->getContentSize().width + 8);
    EXPECT_FLOAT_EQ(ui.gotRow->getContentSize().width,
                    ui.gotText->getContentSize().width + ui.gotIcon->getContentSize().width + 8);
    EXPECT_FALSE(ui.emptyPicture->isVisible());
    const webapitest::WebApiRequest request = callsOf("center").front();
    EXPECT_EQ(request.param("deviceid"), UserProfile::getInstance()->getDeviceId());
    EXPECT_EQ(request.param("logintoken"), UserProfile::getInstance()->getAccountLoginToken());

    click(ui.rulesButton);
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<AwardRuleScene*>(runningPage()) != nullptr; }));
    auto* rules = dynamic_cast<AwardRuleScene*>(runningPage());
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getWebView()->getUrl(), "https://www.zerva.example/invite/rules");
    // The page was handed to the browser once.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened.front().back().find("www.zerva.example/invite/rules"), std::string::npos);
}

TEST_F(InvitePage, RowsAreSizedAndPlacedByTheirCount) {
    struct Case {
        int users;
        std::vector<float> heights;
        std::vector<float> itemY;
    };
    const Case cases[] = {
        {1, {140}, {70}},
        {2, {175, 175}, {107, 142}},
        {5, {175, 140, 140, 140, 175}, {107, 107, 107, 107, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.users);
        InviteScene* page = openPage(centre("C", collectedUsers(c.users)));
        cocos2d::extension::TableView* list = page->widgets().list;
        ASSERT_EQ(page->numberOfCellsInTableView(list), c.users);
        for (int i = 0; i < c.users; ++i) {
            EXPECT_FLOAT_EQ(page->tableCellSizeForIndex(list, i).height, c.heights[i]);
            auto* cell = list->cellAtIndex(i);
            ASSERT_NE(cell, nullptr);
            auto* item = dynamic_cast<InviteListItem*>(cell->getChildByTag(1));
            ASSERT_NE(item, nullptr);
            EXPECT_FLOAT_EQ(item->getPositionY(), c.itemY[i]);
            EXPECT_FLOAT_EQ(item->getPositionX(), 35);
        }
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(InvitePage, AnEmptyListShowsThePictureAndALaterAnswerWithUsersHidesIt) {
    InviteScene* page = openPage(centre("C", Json::Value(Json::arrayValue)));
    EXPECT_TRUE(page->widgets().emptyPicture->isVisible());
    EXPECT_TRUE(rows(page).empty());

    api.answer("Yue", "center", text(centre("C", collectedUsers(2))));
    director()->getEventDispatcher()->dispatchCustomEvent(InviteScene::kExchangeSuccessEvent);
    ASSERT_TRUE(pumpUntil([&] { return page->users().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_FALSE(page->widgets().emptyPicture->isVisible());
}

TEST_F(InvitePage, AFullyCollectedUserOpensHisProfileAndAnyOtherTheRewardDialog) {
    Json::Value users(Json::arrayValue);
    users.append(invited(11, 10002, "done", {2, 2, 2, 2}));
    users.append(invited(12, 10003, "pending", {1, 0, 2, 0}));
    InviteScene* page = openPage(centre("C", users));
    std::vector<InviteListItem*> items = rows(page);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->widgets().status->getString(), Utils::getString("invite_frient_info_lab"));
    EXPECT_EQ(items[1]->widgets().status->getString(), Utils::getString("invite_get_award_lab"));
    EXPECT_EQ(items[1]->widgets().status->getTextColor(), cocos2d::Color4B(49, 237, 77, 255));

    click(items[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    auto* dialog = shown<InviteGetAwardUserDialog>();
    EXPECT_TRUE(dialog->getCollectButton()->isVisible());
    // The states table, step by step.
    const char* const wanted[] = {"invite_no_get_award_lab", "invite_nopass_award_lab", "invite_geted_award_lab",
                                  "invite_nopass_award_lab"};
    auto stepRows = webapi_test::descendantsOf<InviteGetAwardUserDialogItem>(dialog->getSteps());
    ASSERT_EQ(stepRows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stepRows[i]->widgets().state->getString(), Utils::getString(wanted[i])) << i;
        EXPECT_EQ(stepRows[i]->widgets().state->getTextColor(),
                  i == 0 ? cocos2d::Color4B(49, 237, 77, 255) : cocos2d::Color4B(188, 188, 188, 255));
    }
    // The purchase step pays no coin: only its points show.
    EXPECT_FALSE(stepRows[3]->widgets().coin->isVisible());
    EXPECT_FLOAT_EQ(stepRows[3]->widgets().point->getPositionX(), 0);
    dialog->dismiss();
    pump.frames(3);

    click(items[0]);
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<UserProfileScene*>(runningPage()) != nullptr; }));
    EXPECT_EQ(shown<InviteGetAwardUserDialog>(), nullptr);
}

TEST_F(InvitePage, CollectingToastsClosesAndReloadsOnceAndARefusalStays) {
    Json::Value users(Json::arrayValue);
    users.append(invited(12, 10003, "pending", {1, 0, 2, 0}));
    users.append(invited(13, 10004, "seen", {2, 0, 0, 0}));
    InviteScene* page = openPage(centre("C", users));

    // A user with nothing to collect: only the profile button, centred.
    click(rows(page)[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    auto* seen = shown<InviteGetAwardUserDialog>();
    EXPECT_FALSE(seen->getCollectButton()->isVisible());
    EXPECT_EQ(seen->getProfileButton()->getPosition(), cocos2d::Vec2(574.5f, 56));
    EXPECT_EQ(FocusManager::getFocusedWidget(), seen->getProfileButton());
    seen->dismiss();
    pump.frames(3);

    click(rows(page)[0]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    auto* dialog = shown<InviteGetAwardUserDialog>();
    api.answerOnce("Yue", "get_reward", R"({"ret":3,"msg":"x"})");
    click(dialog->getCollectButton());
    EXPECT_TRUE(toastShows("x(3)"));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(shown<InviteGetAwardUserDialog>(), dialog);
    EXPECT_EQ(callsOf("get_reward").back().param("id"), "12");

    clearToasts();
    const size_t before = centreCalls();
    api.answerOnce("Yue", "get_reward", webapitest::WebApiTestServer::success());
    click(dialog->getCollectButton());
    EXPECT_TRUE(toastShows(Utils::getString("get_award_success_tips")));
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() == nullptr && centreCalls() == before + 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);
    EXPECT_EQ(centreCalls(), before + 1);
}

TEST_F(InvitePage, ExchangeOptionsShowTheirKindAndOnlyAffordableOnesAskToConfirm) {
    struct Case {
        int svip, exp, coin;
        std::string picture, text;
    };
    const Case cases[] = {
        {2678400, 0, 0, "svip_icon.png", Utils::getString("invite_award_month_lab")},
        {604800, 0, 0, "svip_icon.png", Utils::getString("invite_award_week_lab")},
        {86400, 0, 0, "svip_icon.png", Utils::getString("invite_award_day_lab")},
        {1209600, 0, 0, "svip_icon.png", Utils::getString("invite_award_day_lab")},
        {0, 50, 100, "zerva_exp.png", "x50"},
        {0, 0, 100, "zerva_yuncoin.png", "x100"},
    };
    for (const Case& c : cases) {
        ptc::invite_exchange_entity entity;
        entity.set_svip(c.svip);
        entity.set_exp(c.exp);
        entity.set_coin(c.coin);
        const invite_exchange::Reward reward = invite_exchange::rewardOf(entity);
        EXPECT_EQ(reward.picture, c.picture) << c.svip << "/" << c.exp;
        EXPECT_EQ(reward.text, c.text) << c.svip << "/" << c.exp;
    }

    InviteScene* page = openPage(centre("C", collectedUsers(1)));
    click(page->widgets().exchangeButton);
    ASSERT_TRUE(pumpUntil([&] { return shown<InvitePointExchangeDialog>() != nullptr; }));
    auto* exchange = shown<InvitePointExchangeDialog>();
    auto options = webapi_test::descendantsOf<InvitePointExchangeDialogItem>(exchange->getOptions());
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0]->getPrice()->getTextColor(), cocos2d::Color4B(188, 188, 188, 255));
    EXPECT_EQ(options[1]->getPrice()->getTextColor(), cocos2d::Color4B(49, 237, 77, 255));

    click(options[0]);
    EXPECT_TRUE(toastShows(Utils::getString("invite_point_less_tips")));
    EXPECT_EQ(shown<ExchangeTipsDilaog>(), nullptr);

    click(options[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() != nullptr; }));
    auto* confirm = shown<ExchangeTipsDilaog>();
    api.answerOnce("Yue", "exchange", R"({"ret":7,"msg":"y"})");
    click(confirm->getConfirmButton());
    EXPECT_TRUE(toastShows("y(7)"));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(shown<ExchangeTipsDilaog>(), confirm);

    // A success closes the confirmation; the page reloads behind the
    // exchange dialog, which keeps the figures it was opened with.
    Json::Value after = centre("C", collectedUsers(1));
    after["result"]["account_info"]["usable_point"] = 100;
    api.answer("Yue", "center", text(after));
    api.answerOnce("Yue", "exchange", webapitest::WebApiTestServer::success());
    click(confirm->getConfirmButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() == nullptr && page->accountInfo().usable_point() == 100; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(callsOf("exchange").back().param("id"), "2");
    EXPECT_EQ(shown<InvitePointExchangeDialog>(), exchange);
    EXPECT_EQ(exchange->getUsablePoints()->getString(), Utils::formatLocalized("invite_can_use_point_lab", 200));
}

TEST_F(InvitePage, TheInviteButtonShowsTheQrWithTheCodeOnlyWhenThereIsOne) {
    for (const std::string code : {"ZV8K2Q", ""}) {
        SCOPED_TRACE(code);
        InviteScene* page = openPage(centre(code, collectedUsers(1)));
        click(page->widgets().inviteButton);
        ASSERT_TRUE(pumpUntil([&] { return shown<TvShareVideoQrDialog>() != nullptr; }));
        auto* qr = shown<TvShareVideoQrDialog>();
        EXPECT_EQ(qr->getLink(), "https://www.zerva.example/invite?code=" + code + "&type=qrcode");
        qr->dismiss();
        pump.frames(3);
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(InvitePage, AnotherPagesExchangeListenerStillHearsAfterThePageLeft) {
    int heard = 0;
    auto* other = director()->getEventDispatcher()->addCustomEventListener(
        InviteScene::kExchangeSuccessEvent, [&heard](cocos2d::EventCustom*) { ++heard; });
    openPage(centre("C", collectedUsers(1)));
    director()->popScene();
    pump.frames(2);
    const size_t before = centreCalls();
    director()->getEventDispatcher()->dispatchCustomEvent(InviteScene::kExchangeSuccessEvent);
    pump.frames(3);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(centreCalls(), before);
    director()->getEventDispatcher()->removeEventListener(other);
}

TEST_F(InvitePage, TheRulesPagePagesByKeysAndOncePerStickPush) {
    AwardRuleScene* rules = AwardRuleScene::create("https://www.zerva.example/invite/rules");
    director()->pushScene(rules);
    pump.frames(2);
    AwardRuleScene::WebView* view = rules->getWebView();
    // Releases never scroll: a stroke is a press and a release.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(view->getPagesUp(), 1);
    EXPECT_EQ(view->getPagesDown(), 1);

    // Held up past half way: one page until the stick comes back.
    const float steps[] = {0.6f, 0.9f, 0.7f, 0.2f, 0.8f};
    for (float value : steps) {
        cocos2d::Controller::triggerAxisEvent(kPad, kPadId, 1001, value * 32767, "invite-pad");
        pump.frames(1);
    }
    EXPECT_EQ(view->getPagesUp(), 3);
    // Fully up to fully down in one move pages down once.
    cocos2d::Controller::triggerAxisEvent(kPad, kPadId, 1001, -32767, "invite-pad");
    pump.frames(1);
    EXPECT_EQ(view->getPagesDown(), 2);
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
