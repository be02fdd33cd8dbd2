// The profile shop's two dialogs: buying a title or a skin with gold,
// wearing it at once or not, the recharge offer when the gold is short, and
// the skin's try-on.
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "profile/UserProfileScene.h"
#include "recharge/RechargeScene.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "userinfo/ShopDialog.h"
#include "userinfo/ShopSkipDialog.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;

constexpr char kBought[] = R"({"ret":0,"msg":"ok","content":{"gain_coupon":{"coupon":[]}}})";
// The refusal names no amount, so the missing gold in the offer has to come from the price and the
// balance held in MyUser.
constexpr char kShort[] = R"({"ret":-108,"msg":"金币不足"})";

// The two ids differ so that a mix-up shows: 77 must turn up as the purchase's chargepointid, 5 in
// the bought event and as account_title_id. The still and the animated picture have different
// addresses for the same reason.
ptc::goods_entity titleGoods(int gold) {
    ptc::goods_entity goods;
    ptc::chargepoint_entity chargepoint;
    chargepoint.set_gold(gold);
    chargepoint.set_chargepoint_id(77);
    goods.set_chargepoint(chargepoint);
    ptc::goods_info_entity info;
    info.set_id(5);
    info.set_name("勇者");
    info.set_image("http://pictures.test/brave.png");
    info.set_gif_image("http://pictures.test/brave.gif");
    goods.set_goods_info(info);
    return goods;
}

// Starts from the title goods, so id 5 and chargepoint 77 stay and skin id 42 comes on top. The
// info is changed as a copy and has to be set back to take effect. The colour text goes in
// unparsed, which lets a test pass broken JSON.
ptc::goods_entity skinGoods(int gold, const std::string& colour) {
    ptc::goods_entity goods = titleGoods(gold);
    ptc::goods_info_entity info = goods.goods_info();
    info.set_skin_id(42);
    info.set_skin_name("星空");
    info.set_color(colour);
    info.set_pic_url("http://pictures.test/stars.png");
    info.set_plist_url("http://pictures.test/stars.plist");
    goods.set_goods_info(info);
    return goods;
}

// Prepares the answers to the two wearing calls and records the dialogs' bought events. The
// purchase itself has no standing answer here: each test that buys queues one with answerOnce
// before it clicks.
class ShopDialogs : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        // A fatal assertion in the base's SetUp returns only from that function, so without this
        // line the set-up would go on with a fixture that is half ready.
        if (HasFatalFailure()) return;
        api.answer("User", "set_account_info", webapitest::WebApiTestServer::success());
        api.answer("Skin", "checkout_user_skin", webapitest::WebApiTestServer::success());
        MyUser::setAccountTitleImage("http://pictures.test/old.png");
        for (const char* event : {ShopDialog::kBoughtEvent, ShopSkipDialog::kBoughtEvent}) {
            const std::string name = event;
            // The name is captured by value because the listener runs long after the loop variable
            // is gone. The fixture is captured by pointer, which is why TearDown has to remove the
            // listeners.
            Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, [this, name](cocos2d::EventCustom* e) {
                // The event carries a bare pointer to the goods. Only its id is kept, as text, so
                // nothing here depends on how long the goods live. A title bought gives
                // \"updata_title_status 5\".
                const auto* goods = static_cast<const ptc::goods_entity*>(e->getUserData());
                bought.push_back(name + " " + (goods ? std::to_string(goods->goods_info().id()) : "null"));
            });
        }
    }
    void TearDown() override {
        // Removal goes by event name and takes every listener of that name with it. It comes
        // before the base's TearDown, while the fixture the listeners point to is still whole.
        for (const char* event : {ShopDialog::kBoughtEvent, ShopSkipDialog::kBoughtEvent}) {
            Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(event);
        }
        UserInfoFixture::TearDown();
    }
    // Creates and shows a dialog of either type and runs two frames before the test touches it. A
    // failed creation is recorded and returned as null, so callers assert on the result before
    // using it.
    template <class D>
    D* open(ptc::goods_entity goods) {
        D* dialog = D::create(std::move(goods));
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // The buy click: the dialog goes at once, the purchase follows.
    template <class D>
    void buy(cocos2d::ui::Button* button) {
        // Counted before the click, so that a purchase left from an earlier round is not taken for
        // this one. The assertion below returns only from buy(), hence the ASSERT_NO_FATAL_FAILURE
        // around its calls.
        const size_t before = requestsOf("purchase").size();
        click(button);
        EXPECT_EQ(shown<D>(), nullptr);
        ASSERT_TRUE(waitForRequests("purchase", before + 1));
        EXPECT_TRUE(settle());
    }

    // One entry for each event, as its name, a space and the goods id. Tests that loop clear it at
    // the start of a round.
    std::vector<std::string> bought;
};

TEST_F(ShopDialogs, TitleBoughtIsWornOnlyWithTheBoxTicked) {
    // The first round leaves the box ticked, the second unticks it. Requests and the title picture
    // outlive a round, so the picture is reset and the requests are counted anew each time.
    for (int wear = 1; wear >= 0; --wear) {
        SCOPED_TRACE(wear);
        bought.clear();
        MyUser::setAccountTitleImage("http://pictures.test/old.png");
        const size_t worn = requestsOf("set_account_info").size();
        api.answerOnce("money", "purchase", kBought);
        ShopDialog* dialog = open<ShopDialog>(titleGoods(500));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPriceText()->getString(), "勇者：500金币");
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getConfirmButton());
        EXPECT_TRUE(dialog->getWearBox()->isChecked());
        if (!wear) dialog->getWearBox()->setChecked(false, false);
        ASSERT_NO_FATAL_FAILURE(buy<ShopDialog>(dialog->getConfirmButton()));
        const auto purchase = requestsOf("purchase").back();
        EXPECT_EQ(purchase.param("chargepointid"), "77");
        EXPECT_EQ(purchase.param("money"), "gold");
        ASSERT_TRUE(pumpUntil([this] { return !bought.empty(); }));
        // Comparing the whole list also proves that the event came exactly once, and from the
        // title dialog rather than the skin one.
        EXPECT_EQ(bought, std::vector<std::string>{"updata_title_status 5"});
        if (wear) {
            ASSERT_TRUE(waitForRequests("set_account_info", worn + 1));
            EXPECT_TRUE(settle());
            EXPECT_EQ(requestsOf("set_account_info").back().param("account_title_id"), "5");
            // The still picture, not the animated one.
            EXPECT_EQ(MyUser::getAccountTitleImage(), "http://pictures.test/brave.png");
        } else {
            // A request that must not come cannot be waited for, so a few frames give a wrong one
            // the chance to show up before the count is compared.
            pump.frames(5);
            EXPECT_EQ(requestsOf("set_account_info").size(), worn);
            EXPECT_EQ(MyUser::getAccountTitleImage(), "http://pictures.test/old.png");
        }
    }
}

TEST_F(ShopDialogs, ShortGoldOffersToRechargeTheAmountMissing) {
    struct Case {
        bool skin;
        int price, balance;
        const char* message;
    };
    // The amount is price minus balance: 500 - 120 = 380, and 300 - 299 = 1 for the smallest
    // possible gap.
    const Case cases[] = {
        {false, 500, 120, "金币不足，还差380金币，是否前往充值？"},
        {true, 300, 299, "金币不足，还差1金币，是否前往充值？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MyUser::setGold(c.balance);
        // buy() waits for a purchase request, so the dialog must ask the server even when the
        // balance already looks too small. The offer follows from the refusal.
        api.answerOnce("money", "purchase", kShort);
        if (c.skin) {
            ShopSkipDialog* dialog = open<ShopSkipDialog>(skinGoods(c.price, "{}"));
            ASSERT_NE(dialog, nullptr);
            ASSERT_NO_FATAL_FAILURE(buy<ShopSkipDialog>(dialog->getBuyButton()));
        } else {
            ShopDialog* dialog = open<ShopDialog>(titleGoods(c.price));
            ASSERT_NE(dialog, nullptr);
            ASSERT_NO_FATAL_FAILURE(buy<ShopDialog>(dialog->getConfirmButton()));
        }
        ASSERT_TRUE(pumpUntil([this, &c] {
            for (DialogMessage* m : messages()) {
                if (webapi_test::messageOf(m) == c.message) return true;
            }
            return false;
        }));
        // The wait only tells that the message is there, so the dialog itself is looked up again.
        // No frame runs in between, so it is still found.
        DialogMessage* offer = nullptr;
        for (DialogMessage* m : messages()) {
            if (webapi_test::messageOf(m) == c.message) offer = m;
        }
        EXPECT_EQ(webapi_test::buttonTitles(offer), (std::vector<std::string>{"取消", "充值"}));
        // A refused purchase must not announce anything as bought.
        EXPECT_TRUE(bought.empty());
        // Buttons count from 0 in the order of their titles, so this is the recharge button, not
        // the cancel one.
        click(offer->getButton(1));
        ASSERT_TRUE(pumpUntil([] { return dynamic_cast<RechargeScene*>(Director::getInstance()->getRunningVirtualScene()); }));
        // The recharge page's own requests end before it goes.
        EXPECT_TRUE(settle());
        Director::getInstance()->popScene();
        pump.frames(2);
        // A dialog left open here would be among the messages the next case searches.
        for (DialogMessage* m : messages()) m->dismiss();
        pump.frames(2);
    }
}

TEST_F(ShopDialogs, SkinBoughtIsReportedAsItsDecimalIdAndOffersTheProfile) {
    for (int wear = 1; wear >= 0; --wear) {
        SCOPED_TRACE(wear);
        bought.clear();
        const size_t reports = requestsOf("checkout_user_skin").size();
        // The balance equals the price exactly, which must be enough for a purchase.
        MyUser::setGold(300);
        api.answerOnce("money", "purchase", kBought);
        ShopSkipDialog* dialog = open<ShopSkipDialog>(skinGoods(300, "{}"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPriceText()->getString(), "星空：300金币");
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getBuyButton());
        if (!wear) dialog->getWearBox()->setChecked(false, false);
        ASSERT_NO_FATAL_FAILURE(buy<ShopSkipDialog>(dialog->getBuyButton()));
        ASSERT_TRUE(pumpUntil([this] { return !bought.empty(); }));
        // The event names the goods by id 5, while the report to the skin service further down
        // names the skin by id 42.
        EXPECT_EQ(bought, std::vector<std::string>{"updata_skip_status 5"});
        DialogMessage* offer = nullptr;
        // The condition stores the dialog it finds, so the search and the wait are one step and
        // the pointer is set once the wait succeeds.
        ASSERT_TRUE(pumpUntil([&] {
            for (DialogMessage* m : messages()) {
                if (webapi_test::messageOf(m) == "皮肤购买成功，去个人主页看看吧！") offer = m;
            }
            return offer != nullptr;
        }));
        if (wear) {
            ASSERT_TRUE(waitForRequests("checkout_user_skin", reports + 1));
            EXPECT_EQ(requestsOf("checkout_user_skin").back().param("skin_id"), "42");
        } else {
            // Same as for the title: some frames pass before the absence of a report counts as
            // proven.
            pump.frames(5);
            EXPECT_EQ(requestsOf("checkout_user_skin").size(), reports);
        }
        EXPECT_EQ(webapi_test::buttonTitles(offer), (std::vector<std::string>{"取消", "去看看"}));
        click(offer->getButton(1));
        ASSERT_TRUE(pumpUntil([] { return dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene()); }));
        EXPECT_EQ(dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene())->getAccountId(),
                  kPlayer);
        Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ShopDialogs, TryOnOpensTheProfileInTheSkinOnlyForAnObjectOfTexts) {
    struct Case {
        const char* colour;
        bool opens;
    };
    // An empty object is enough to open the page, and a comment inside the JSON is tolerated. A
    // number under a name such as \"other\" does no harm, but under base_info it refuses the whole
    // text. An array, an empty text and plain words are refused too.
    const Case cases[] = {
        {"{}", true},
        {R"({"base_info":"#FFCC00", /* the panel */ "btn_normal":"#112233","other":1})", true},
        {"[]", false},
        {"", false},
        {"not json", false},
        {R"({"base_info":5})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        ShopSkipDialog* dialog = open<ShopSkipDialog>(skinGoods(300, c.colour));
        ASSERT_NE(dialog, nullptr);
        click(dialog->getTryOnButton());
        pump.frames(2);
        auto* page = dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene());
        EXPECT_EQ(page != nullptr, c.opens);
        // On a refusal the very same dialog must still be open. The test closes it by hand so that
        // the next case starts without it.
        if (!page) {
            EXPECT_EQ(shown<ShopSkipDialog>(), dialog);
            dialog->dismiss();
            pump.frames(2);
            continue;
        }
        EXPECT_EQ(page->getAccountId(), kPlayer);
        EXPECT_EQ(page->getMode(), 1);
        // The id was set as the number 42 and arrives in the page's skin as decimal text.
        EXPECT_EQ(page->getSkin().skin_id(), "42");
        EXPECT_EQ(page->getSkin().skin_name(), "星空");
        EXPECT_EQ(page->getSkin().plist_url(), "http://pictures.test/stars.plist");
        EXPECT_EQ(page->getChargepoint().chargepoint_id(), 77);
        const std::string base = page->getSkin().color().base_info();
        // Of the two texts that open the page only the second names base_info. A colour that is
        // not given, like scene_title in both, reads as an empty text.
        EXPECT_EQ(base, std::string(c.colour) == "{}" ? "" : "#FFCC00");
        EXPECT_EQ(page->getSkin().color().scene_title(), "");
        // The tried-on skin's files load behind a waiting dialog that would
        // take the next case's touch until the load has ended.
        EXPECT_TRUE(settle());
        Director::getInstance()->popScene();
        pump.frames(2);
        // After a try-on that opened the page, going back must not bring the dialog up again.
        EXPECT_EQ(shown<ShopSkipDialog>(), nullptr);
    }
    // Checked after the loop, so it covers every case: trying on never buys.
    EXPECT_TRUE(requestsOf("purchase").empty());
}

TEST_F(ShopDialogs, ButtonBClosesWithoutBuying) {
    ShopDialog* title = open<ShopDialog>(titleGoods(500));
    ASSERT_NE(title, nullptr);
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([this] { return shown<ShopDialog>() == nullptr; }));
    ShopSkipDialog* skin = open<ShopSkipDialog>(skinGoods(300, "{}"));
    ASSERT_NE(skin, nullptr);
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([this] { return shown<ShopSkipDialog>() == nullptr; }));
    // Leaves time for a purchase wrongly started by the closing to reach the server before the
    // count is taken.
    pump.frames(3);
    EXPECT_TRUE(requestsOf("purchase").empty());
}

}  // namespace
