// The home page's advert pop-up on the pumped director's clock, as a user
// meets it: how a normal and a compulsory advert can be closed, the
// countdown, a click on the picture, and the picture's address.
#include <string>

#include "CouponTestSupport.h"
#include "api/records/account.h"
#include "base/CCInputInjector.h"
#include "base/CCRefPtr.h"
#include "net/HttpSettings.h"
#include "purchase/AdvertDialog.h"
#include "purchase/PurchasePages.h"
#include "signin/HomePages.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;
using webapitest::WebApiReply;

// pictureAddress treats addresses on the configured hosts differently from others, so the tests
// fix both hosts themselves.
constexpr const char* kHost = "pic.zerva.test";
constexpr const char* kPartnerHost = "img.partner.test";

// Shows adverts built from JSON on the coupon fixture's pumped clock and tries to close them. The
// countdown moves with pump.advance, so no test waits in real time.
class AdvertDialogTest : public CouponFixture {
protected:
    void SetUp() override {
        CouponFixture::SetUp();
        // The picture hosts are settings shared by the whole process; TearDown puts the old values
        // back so that later tests do not run with these.
        savedHost = HttpSettings::getPictureHost();
        savedPartnerHost = HttpSettings::getPartnerPictureHost();
        HttpSettings::setPictureHosts(kHost, kPartnerHost);
        // A click on the picture is reported through this action, so the answer is ready for any
        // test that clicks.
        api.answer("banner", "advert_entrance_click", WebApiReply::ok());
    }
    void TearDown() override {
        HttpSettings::setPictureHosts(savedHost, savedPartnerHost);
        CouponFixture::TearDown();
    }
    // Takes bare JSON members, so a case names just the fields it varies. A null dialog is
    // recorded as a failure and returned, and callers assert on the result before using it.
    AdvertDialog* show(const std::string& members) {
        AdvertDialog* dialog = AdvertDialog::create(decoded<ptc::homepage_ad_entity>("{" + members + "}"));
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    bool up() const { return shown<AdvertDialog>() != nullptr; }
    void tapBeside() {
        // A point beside the pop-up. The frame between began and ended lets the press be handled
        // before the release.
        cocos2d::InputInjector::getInstance()->touchBegan(0, cocos2d::Vec2(60, 60));
        pump.frames(1);
        cocos2d::InputInjector::getInstance()->touchEnded(0, cocos2d::Vec2(60, 60));
        pump.frames(1);
    }
    // One of the ways a user tries to close the pop-up.
    void tryToClose(int way, AdvertDialog* dialog) {
        // The numbers are those of kWaysOut. Nothing is checked here, because during a countdown
        // the attempt is meant to fail; callers look at up() afterwards.
        if (way == 0) click(dialog->getCloseIcon());
        if (way == 1) padStroke(ZervaScene::kKeyB);
        if (way == 2) tapBeside();
        pump.frames(2);
    }

    std::string savedHost;
    std::string savedPartnerHost;
};

// way selects the branch in tryToClose and name goes into the failure trace, so a new way needs a
// row here and a branch there.
const struct {
    const char* name;
    int way;
} kWaysOut[] = {{"close icon", 0}, {"B", 1}, {"touch beside", 2}};

TEST_F(AdvertDialogTest, ANormalAdvertShowsItsCloseIconAtOnceAndClosesEachWay) {
    for (const auto& c : kWaysOut) {
        SCOPED_TRACE(c.name);
        AdvertDialog* dialog = show(R"("id":1,"action":47,"advert_img":"","is_compulsion":0)");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->getCloseIcon()->isVisible());
        EXPECT_FALSE(dialog->getTimeBackground()->isVisible());
        // 685 and 745 are each 38 short of the content's 723 and 783, half of the 76 by which the
        // picture is smaller than the content in either direction.
        EXPECT_EQ(dialog->getCloseIcon()->getPosition(), cocos2d::Vec2(685, 745));
        EXPECT_EQ(dialog->getContent()->getContentSize(), cocos2d::Size(723, 783));
        EXPECT_EQ(dialog->getPicture()->getContentSize(), cocos2d::Size(647, 707));
        tryToClose(c.way, dialog);
        EXPECT_FALSE(up());
        // The requests are not marked anew between the ways, so this also covers the rounds
        // before.
        EXPECT_TRUE(sent("advert_entrance_click").empty()) << "closing is no click";
    }
}

TEST_F(AdvertDialogTest, ACompulsoryAdvertCountsThreeSecondsDownAndOnlyThenCloses) {
    for (const auto& c : kWaysOut) {
        SCOPED_TRACE(c.name);
        AdvertDialog* dialog = show(R"("id":2,"action":47,"advert_img":"","is_compulsion":1)");
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->getCloseIcon()->isVisible());
        ASSERT_TRUE(dialog->getTimeBackground()->isVisible());
        EXPECT_EQ(dialog->getTimeLabel()->getString(), "3");
        for (const char* left : {"2", "1"}) {
            pump.advance(1.0);
            EXPECT_EQ(dialog->getTimeLabel()->getString(), left);
            // The close icon is hidden while the count runs, so way 0 has nothing to click. B and
            // a touch beside are tried at 2 and again at 1, and the dialog must stay up.
            if (c.way != 0) tryToClose(c.way, dialog);
            ASSERT_TRUE(up()) << "still counting at " << left;
            EXPECT_FALSE(dialog->getCloseIcon()->isVisible());
        }
        // The third second takes the count from 1 to 0, and the close icon replaces the timer.
        pump.advance(1.0);
        EXPECT_TRUE(dialog->getCloseIcon()->isVisible());
        EXPECT_FALSE(dialog->getTimeBackground()->isVisible());
        EXPECT_EQ(dialog->getCountdown(), 0);
        tryToClose(c.way, dialog);
        EXPECT_FALSE(up());
    }
}

TEST_F(AdvertDialogTest, AClickOnThePictureOpensTheTargetReportsTheClickAndCloses) {
    // The click opens another page, so the pages are registered first, and the coupon list gets an
    // empty result to load with.
    registerPurchasePages();
    registerHomePages();
    api.answer("Coupon", "coupon_center", WebApiReply::ok(R"("result":[])"));
    // The & that ends each expected parameter keeps id 9 from matching 90. An advert without an id
    // is reported as -1. The first case is clicked during its countdown, which bars closing but
    // not the click.
    const struct {
        const char* name;
        std::string members;
        std::string reported;
    } cases[] = {
        {"with an id, counting", R"("id":9,"action":47,"advert_img":"","is_compulsion":1)", "&advert_entrance_id=9&"},
        {"without an id", R"("action":47,"advert_img":"","is_compulsion":0)", "&advert_entrance_id=-1&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From here sent() is to see this case's requests alone; the count of one below relies on
        // it.
        markRequests();
        AdvertDialog* dialog = show(c.members);
        ASSERT_NE(dialog, nullptr);
        click(dialog->getPicture());
        ASSERT_TRUE(pumpUntil([this] { return !sent("advert_entrance_click").empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        EXPECT_NE(dynamic_cast<CardTickManagerScene*>(top()), nullptr) << "action 47 opens the cards and coupons";
        // The target page is on top now, so the pop-up is looked for under root, where it was
        // shown.
        EXPECT_TRUE(webapi_test::descendantsOf<AdvertDialog>(root).empty());
        const auto reported = sent("advert_entrance_click");
        ASSERT_EQ(reported.size(), 1u);
        // rfind from position 0 can match at the start alone, so this compares the prefix up to
        // the advert's id and leaves open what follows it.
        EXPECT_EQ(reported[0].rfind("m=banner&a=advert_entrance_click&deviceid=dev-1&logintoken=tok-1" + c.reported, 0),
                  0u)
            << reported[0];
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

TEST_F(AdvertDialogTest, LeavingTheScreenDuringTheCountdownEndsItForGood) {
    AdvertDialog* dialog = show(R"("id":3,"action":47,"advert_img":"","is_compulsion":1)");
    ASSERT_NE(dialog, nullptr);
    pump.advance(1.0);
    ASSERT_EQ(dialog->getTimeLabel()->getString(), "2");
    {
        // Off its scene and back, as when the window's scene is rebuilt.
        cocos2d::RefPtr<AdvertDialog> held(dialog);
        // The parent is read before the removal clears it. held keeps the dialog alive while it
        // has no parent, and removal without cleanup leaves its schedules in place, so the
        // countdown must be ended by leaving the scene itself.
        cocos2d::Node* parent = dialog->getParent();
        dialog->removeFromParentAndCleanup(false);
        pump.frames(2);
        parent->addChild(dialog);
        pump.frames(2);
    }
    ASSERT_TRUE(up());
    EXPECT_TRUE(dialog->getCloseIcon()->isVisible());
    EXPECT_FALSE(dialog->getTimeBackground()->isVisible());
    // Longer than the two seconds that were left, so a counter still running would have changed
    // the label.
    pump.advance(3.0);
    EXPECT_EQ(dialog->getTimeLabel()->getString(), "2") << "the counter does not run again";
    padStroke(ZervaScene::kKeyB);
    EXPECT_FALSE(up());
}

TEST_F(AdvertDialogTest, OnlyPicturesOfThePictureHostsAreAskedForAtTheFramesSizeOnce) {
    const std::string query = AdvertDialog::kPictureQuery;
    // The query is joined with ? when the address has none and with & when it has one. An address
    // that already carries it, one on another host and an empty one come back unchanged.
    const struct {
        const char* name;
        std::string address;
        std::string loaded;
    } cases[] = {
        {"another host", "https://cdn.other.test/a.png", "https://cdn.other.test/a.png"},
        {"picture host", "https://pic.zerva.test/a.png", "https://pic.zerva.test/a.png?" + query},
        {"partner host", "https://img.partner.test/a.png", "https://img.partner.test/a.png?" + query},
        {"with a query", "https://pic.zerva.test/a.png?v=2", "https://pic.zerva.test/a.png?v=2&" + query},
        {"already asked", "https://pic.zerva.test/a.png?" + query, "https://pic.zerva.test/a.png?" + query},
        {"no address", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdvertDialog::pictureAddress(c.address), c.loaded);
    }
    AdvertDialog* dialog = show(R"("id":4,"advert_img":"https://pic.zerva.test/a.png?v=2","is_compulsion":0)");
    ASSERT_NE(dialog, nullptr);
    // The view may not have started its request yet; the pending address is read then, so the
    // check does not depend on how far loading has got.
    const std::string requested = dialog->getPicture()->getRequestUrl().empty() ? dialog->getPicture()->getPendingUrl()
                                                                               : dialog->getPicture()->getRequestUrl();
    EXPECT_EQ(requested, "https://pic.zerva.test/a.png?v=2&" + query) << "no second resize of its own";

    // An empty host setting names no host.
    HttpSettings::setPictureHosts("", "");
    // The same address got the query while its host was set; now it stays as it is.
    EXPECT_EQ(AdvertDialog::pictureAddress("https://pic.zerva.test/a.png"), "https://pic.zerva.test/a.png");
}

}  // namespace
