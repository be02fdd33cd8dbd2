// A press whose request fails on the way says so: whichever page sent it,
// a link that refuses or resets before the answer ends in the one toast of
// the failed transfer, and the page stands as it was, ready to be pressed
// again. The pages are reached as the demo player meets them, against the
// local service.
#include <functional>
#include <string>
#include <vector>

#include "DemoServiceFixture.h"
#include "account/RegisterBindLayer.h"
#include "account/RegisterScene.h"
#include "account/RegisterSetQuestionLayer.h"
#include "account/VerifyCodeThrottle.h"
#include "api_support/PageLoadFailures.h"
#include "api_support/WebApiTestSupport.h"
#include "2d/CCLayer.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/all.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "detail/SaveUploadFaileDialog.h"
#include "purchase/PackageScene.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/WeiXinRechargeScene.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/ZervaScene.h"

namespace {

constexpr int kDemoPlayer = 10001;
// The demo player's temporary save of 星际突击 (tests/data/demo/saves.json).
constexpr int kTemporarySave = 3901;
constexpr int kStarRaid = 1001;
// An hour of a game in the demo catalogue: 6 gold.
constexpr int kHourChargepoint = 10012;

// The demo player on a page of his own, with the program's pictures, texts
// and focus navigation.
class PressFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override {
        setUp(webapi_test::ProfileKeys::SignedIn);
        if (HasFatalFailure()) return;
        MyUser::setAccountId(kDemoPlayer);
        MyUser::setGold(300);
        VerifyCodeThrottle::reset();
        runPage(ZervaScene::create());
    }
    // Back on the fixture's page, with no page over it and no dialog shown.
    void backToThePage() {
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
        for (Dialog* dialog : shownOf<Dialog>()) {
            if (dialog->isShowing()) dialog->dismiss();
        }
        pump.frames(2);
    }
    void TearDown() override {
        backToThePage();
        leavePage();
        VerifyCodeThrottle::reset();
        ZervaScene::resetProcessState();
        MyUser::reset();
        tearDown();
    }
};

class PressFailure : public localservice::DemoServiceFixture<PressFixture> {
protected:
    bool pumpUntilNoWaiting() {
        return pumpUntil([this] { return shownOf<DialogWaiting>().empty(); });
    }
    // Pushes the page and waits until it runs and its own requests are answered.
    template <class Page>
    Page* push(Page* page) {
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        cocos2d::Director::getInstance()->pushScene(page);
        EXPECT_TRUE(pumpUntil([page] { return page->isRunning(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        EXPECT_TRUE(webapi_test::pumpUntilAnswered(pump));
        return page;
    }
    RegisterScene* registration() {
        return dynamic_cast<RegisterScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    template <class Step>
    Step* step() {
        RegisterScene* page = registration();
        if (!page) return nullptr;
        cocos2d::LayerMultiplex* steps = page->getSteps();
        return dynamic_cast<Step*>(steps->getLayer(steps->getEnabledLayer()));
    }
    size_t sent(const std::string& module, const std::string& action) {
        size_t count = 0;
        for (const auto& request : service.webApi().requests()) {
            if (request.module() == module && request.action() == action) ++count;
        }
        return count;
    }
};

class PressFailureTable;

// Where the press is made, and the press itself.
struct Press {
    const char* name;
    const char* module;
    const char* action;
    std::function<void(PressFailureTable&)> ready;
    std::function<void(PressFailureTable&)> press;
};

class PressFailureTable : public PressFailure {
protected:
    // Each press of the table on a link that fails the way `fail` makes it
    // (before the press; `restore` after), then the one toast `told`.
    void pressEach(const std::vector<Press>& presses, const std::function<void(const Press&)>& fail,
                   const std::function<void()>& restore, const std::string& told, bool reaches) {
        for (const Press& p : presses) {
            SCOPED_TRACE(p.name);
            clearToasts();
            if (p.ready) p.ready(*this);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(pumpUntilNoWaiting());
            ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
            clearToasts();
            const size_t before = sent(p.module, p.action);
            fail(p);
            p.press(*this);
            ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); })) << "the failure is said";
            restore();
            ASSERT_TRUE(pumpUntilNoWaiting());
            ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
            pump.frames(2);
            EXPECT_EQ(toasts(), std::vector<std::string>{told});
            EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 0u) << "and only once";
            EXPECT_EQ(sent(p.module, p.action), before + (reaches ? 1 : 0));
            // Back where the press began, for the next one.
            backToThePage();
        }
    }

    static std::vector<Press> presses();
};

std::vector<Press> PressFailureTable::presses() {
    const auto registrationStep = [](PressFailureTable& t) {
        t.push(RegisterScene::create(RegisterScene::kModeRegister));
        ASSERT_NE(t.step<RegisterBindLayer>(), nullptr);
    };
    return {
        {"获取验证码 of a registration", "User", "get_verify_code",
         [registrationStep](PressFailureTable& t) {
             registrationStep(t);
             t.step<RegisterBindLayer>()->getAccountInput()->setString("13912345678");
         },
         [](PressFailureTable& t) { t.click(t.step<RegisterBindLayer>()->getCodeButton()); }},
        {"the security question's save", "User", "set_account_info",
         [registrationStep](PressFailureTable& t) {
             registrationStep(t);
             cocos2d::LayerMultiplex* steps = t.registration()->getSteps();
             RegisterSetQuestionLayer* question = RegisterSetQuestionLayer::create(steps);
             ASSERT_NE(question, nullptr);
             steps->addLayer(question);
             steps->switchTo(steps->getLayerCount() - 1);
             ASSERT_TRUE(t.pumpUntil([question] { return question->getQuestionList() != nullptr; }));
             // The list's waiting dialog takes a click until it has gone.
             ASSERT_TRUE(t.pumpUntilNoWaiting());
             question->getAnswerInput()->setString("猫");
             t.click(question->getNextButton());
             ASSERT_TRUE(t.pumpUntil([&t] { return !t.messages().empty(); })) << "the question asks first";
         },
         [](PressFailureTable& t) { t.click(t.messages().back()->getButton(1)); }},
        {"recovering a temporary save", "GameSave", "recovery_tmp_to_save",
         [](PressFailureTable& t) {
             ptc::save_entity save;
             save.set_id(kTemporarySave);
             ptc::gameinfo_entity game;
             game.set_game_id(kStarRaid);
             game.set_game_name("星际突击");
             SaveUploadFaileDialog* failure = SaveUploadFaileDialog::create(save, game);
             ASSERT_NE(failure, nullptr);
             failure->show();
             t.pump.frames(2);
             FocusManager::setInputMode(1);
             FocusInputState::skipNextMove = false;
         },
         [](PressFailureTable& t) { t.pressFocused(t.shown<SaveUploadFaileDialog>()->getRecoveryButton()); }},
        {"a game package page", "GameList", "game_pack", nullptr,
         [](PressFailureTable&) { cocos2d::Director::getInstance()->pushScene(PackageScene::create(1)); }},
        {"the not-enough-money dialog's payment methods", "payment", "get_payment_methods_for_cp", nullptr,
         [](PressFailureTable&) {
             ptc::chargepoint_entity hour;
             hour.set_id(kHourChargepoint);
             hour.set_chargepoint_id(kHourChargepoint);
             hour.set_gold(6);
             if (auto* dialog = GameNoEnoughMoneyDialog::create(true, hour, true, nullptr)) dialog->show();
         }},
        {"WeChat Pay's payment code", "WxPay", "get_pay_qrcode", nullptr,
         [](PressFailureTable&) { cocos2d::Director::getInstance()->pushScene(WeiXinRechargeScene::create("6.00", "")); }},
        {"QQ Wallet's payment code", "QPay", "get_pay_qrcode", nullptr,
         [](PressFailureTable&) { cocos2d::Director::getInstance()->pushScene(QQPayRechargeScene::create("6.00", "")); }},
        {"Alipay's payment code", "payment", "get_alipay_json_v2", nullptr,
         [](PressFailureTable&) { cocos2d::Director::getInstance()->pushScene(AliPayRechargeScene::create("6.00", "")); }},
    };
}

TEST_F(PressFailureTable, ALinkThatResetsAtTheRequestIsSaid) {
    pressEach(
        presses(),
        [this](const Press& p) { service.webApi().answerOnce(p.module, p.action, webapitest::WebApiReply::dropped()); },
        [] {}, "网络连接失败，请检查网络后重试(52)", true);
}

TEST_F(PressFailureTable, ALinkThatRefusesTheRequestIsSaid) {
    webapi_test::RefusedPort refused;
    pressEach(
        presses(),
        [&refused](const Press&) {
            UserProfile::getInstance()->setOptionWebURL("http://127.0.0.1:" + std::to_string(refused.port()));
        },
        [this] { UserProfile::getInstance()->setOptionWebURL(service.webUrl()); }, "网络连接失败，请检查网络后重试(7)",
        false);
}

}  // namespace
