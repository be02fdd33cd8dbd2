// The VIP privilege pages: the list from the test web API, the preselected
// row and the list's scroll to it, the privilege pages of a test site in the
// web view on the right (the focused row's after a rest, a clicked row's at
// once), the waiting dialog over every page the view starts, and the buy
// button's up and down that page the page; a page that does not load, its
// notice and the retry that loads it once it is there.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "WebViewTestSupport.h"
#include "api_support/PageLoadFailures.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "http/HttpTestServer.h"
#include "platform/System.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/VipPrerogativeLayer.h"
#include "purchase/VipPrerogativeListItem.h"
#include "purchase/VipPrerogativeScene.h"
#include "ui/CocosGUI.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UIWebView.h"

namespace {

using namespace purchase_test;
using cocos2d::experimental::ui::WebView;

// The bar colour of privilege page i.
webviewtest::Colour barOf(int i) { return webviewtest::stripeColour(i); }

class VipPages : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        System::setSpawner([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv.back());
            return true;
        });
        ASSERT_TRUE(site.start());
        for (int i = 0; i < 10; ++i) {
            const std::string bar = webviewtest::show(barOf(i));
            testserver::HttpTestReply page = testserver::HttpTestReply::text(
                200, webviewtest::bandsPage("#1C1F27", "#3B2F14", "#14303B", bar.c_str()) +
                         "<a id='next' href='/vip/" + std::to_string((i + 1) % 10) + "'></a>");
            page.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
            site.setReply("/vip/" + std::to_string(i), page);
        }
    }
    void TearDown() override {
        System::setSpawner(nullptr);
        PurchaseFixture::TearDown();
    }
    std::string pageUrl(int i) const { return site.url("/vip/" + std::to_string(i)); }
    std::string pagesBody(int n) const {
        std::string list;
        for (int i = 0; i < n; ++i) {
            list += (i ? "," : "") + std::string("{\"page_info_id\":") + std::to_string(40 + i) + ",\"name\":\"p" +
                    std::to_string(i) + "\",\"img_url\":\"\",\"html_url\":\"" + pageUrl(i) + "\"}";
        }
        return "{\"ret\":0,\"msg\":\"ok\",\"content\":[" + list + "]}";
    }
    VipPrerogativeLayer* open(int pageId, int pages = 10) {
        api.answer("VipPage", "get_vip_page_info", pagesBody(pages));
        VipPrerogativeScene* scene = VipPrerogativeScene::create(pageId);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        VipPrerogativeLayer* layer = scene->getLayer();
        EXPECT_TRUE(pumpUntil([&] { return !layer->getPages().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return layer;
    }
    VipPrerogativeListItem* row(VipPrerogativeLayer* layer, size_t i) {
        return dynamic_cast<VipPrerogativeListItem*>(layer->getListView()->getItems().at(i));
    }
    // The page shows the privilege's bar, its load has ended and no
    // waiting dialog is left.
    ::testing::AssertionResult shows(VipPrerogativeLayer* layer, int i) {
        if (!webviewtest::waitForPixel(pump, layer->getWebView(), 20, 60, barOf(i))) {
            return ::testing::AssertionFailure() << "page " << i << "'s bar is not drawn (" << layer->getWebView()->getURL()
                                                 << " is, loading: " << layer->isLoading() << ")";
        }
        if (!pumpUntil([&] { return !layer->isLoading(); })) {
            return ::testing::AssertionFailure() << "page " << i << "'s load does not end";
        }
        if (!pumpUntilNoWaiting()) return ::testing::AssertionFailure() << "the waiting dialog stays over page " << i;
        return ::testing::AssertionSuccess();
    }
    // Counts the waiting dialogs that enter while it lives. A page may load,
    // and its wait end, before the step that started it returns, so the
    // dialog is caught as it enters rather than looked for afterwards.
    class WaitCounter {
    public:
        WaitCounter() {
            listener = cocos2d::EventListenerCustom::create(Dialog::kEnterEvent, [this](cocos2d::EventCustom* event) {
                if (dynamic_cast<DialogWaiting*>(static_cast<Dialog*>(event->getUserData()))) ++entered;
            });
            dispatcher()->addEventListenerWithFixedPriority(listener, 1);
        }
        ~WaitCounter() { dispatcher()->removeEventListener(listener); }
        WaitCounter(const WaitCounter&) = delete;
        WaitCounter& operator=(const WaitCounter&) = delete;
        int count() const { return entered; }

    private:
        static cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }
        cocos2d::EventListenerCustom* listener = nullptr;
        int entered = 0;
    };
    // Whether a waiting dialog came while `action` ran and page i loaded.
    ::testing::AssertionResult waitsWhile(VipPrerogativeLayer* layer, int i, const std::function<void()>& action) {
        const WaitCounter waits;
        action();
        const ::testing::AssertionResult loaded = shows(layer, i);
        if (waits.count() == 0) return ::testing::AssertionFailure() << "no waiting dialog came";
        return loaded;
    }

    testserver::HttpTestServer site;
    std::vector<std::string> spawned;
};

TEST_F(VipPages, ThePreselectedRowTakesTheFocusAndTheListScrollsToIt) {
    struct Case {
        int pageId;
        int index;
        float percent;  // -1: no scroll
    };
    // Index 6 of ten: (6 x 155 + 145 - 818) / (1540 - 818) = 257 / 722.
    const Case cases[] = {{46, 6, 257.0f / 722.0f * 100.0f}, {43, 3, -1}, {-1, 0, -1}, {99, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageId);
        VipPrerogativeLayer* layer = open(c.pageId);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getCurrentIndex(), c.index);
        EXPECT_EQ(layer->getFocusItem(), row(layer, c.index));
        EXPECT_EQ(FocusManager::getFocusedWidget(), row(layer, c.index));
        EXPECT_EQ(row(layer, c.index)->isSelected(), c.pageId == 40 + c.index);
        EXPECT_NEAR(layer->getPreselectScrollPercent(), c.percent, 0.01f);
        if (c.percent > 0) {
            EXPECT_NEAR(c.percent, 35.6f, 0.05f);
        }
        EXPECT_EQ(layer->getWebView()->getURL(), pageUrl(c.index));
        EXPECT_TRUE(shows(layer, c.index));
        EXPECT_FALSE(layer->isLoading());
        EXPECT_TRUE(spawned.empty()) << "nothing opens in a browser";
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    // The request asks no type.
    const std::string query = queriesOf("get_vip_page_info").at(0);
    EXPECT_EQ(query.find("type="), std::string::npos) << query;
}

// The list shows six of its ten rows (818 high, 155 a row): the rows out
// of its view are not drawn, wherever it is scrolled.
TEST_F(VipPages, TheRowsOutOfTheListsViewAreNotDrawn) {
    VipPrerogativeLayer* layer = open(40);
    ASSERT_NE(layer, nullptr);
    pump.frames(2);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(row(layer, i)->isCulled(), i >= 6) << i;
    layer->getListView()->jumpToBottom();
    pump.frames(2);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(row(layer, i)->isCulled(), i < 4) << i;
}

// The rows under the list's lower edge come into view as the keys and the
// pad reach them, and the wheel over the list scrolls it.
TEST_F(VipPages, RowsBelowTheListsEdgeComeIntoViewByKeysPadAndWheel) {
    VipPrerogativeLayer* layer = open(40);
    ASSERT_NE(layer, nullptr);
    cocos2d::ui::ListView* list = layer->getListView();
    pump.frames(2);
    const WorldFrame view = NodeUtils::getWorldFrame(list);
    auto inView = [&](cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return frame.bottom >= view.bottom - 1 && frame.top <= view.top + 1;
    };
    ASSERT_EQ(FocusManager::getFocusedWidget(), row(layer, 0));
    ASSERT_FALSE(inView(row(layer, 6)));
    for (size_t i = 1; i < 10; ++i) {
        if (i % 2) {
            release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        } else {
            padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
        }
        pump.frames(2);
        ASSERT_EQ(FocusManager::getFocusedWidget(), row(layer, i));
        EXPECT_TRUE(inView(row(layer, i))) << "row " << i;
        EXPECT_FALSE(row(layer, i)->isCulled()) << "row " << i;
    }
    EXPECT_FALSE(inView(row(layer, 0)));

    // The wheel: a notch up over the list shows the rows above; over the page beside it, nothing moves.
    const float bottom = list->getInnerContainerPosition().y;
    cocos2d::InputInjector::getInstance()->mouseScrolled(cocos2d::Vec2(view.right + 200, view.centerY), 0, -1);
    pump.frames(2);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, bottom);
    cocos2d::InputInjector::getInstance()->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, -1);
    pump.frames(2);
    EXPECT_LT(list->getInnerContainerPosition().y, bottom - 60) << "a notch moves the rows";
    cocos2d::InputInjector::getInstance()->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, -20);
    pump.frames(2);
    EXPECT_TRUE(inView(row(layer, 0))) << "the first row, and never past it";
    EXPECT_NEAR(NodeUtils::getWorldFrame(row(layer, 0)).top, view.top, 1.0f);
}

TEST_F(VipPages, TheViewStandsWhereThePageIsAndTakesNoFocus) {
    VipPrerogativeLayer* layer = open(-1, 2);
    ASSERT_NE(layer, nullptr);
    WebView* view = layer->getWebView();
    EXPECT_EQ(view->getPosition(), cocos2d::Vec2(538, 240));
    EXPECT_EQ(view->getAnchorPoint(), cocos2d::Vec2::ZERO);
    EXPECT_EQ(view->getPageWidth(), 1340);
    EXPECT_EQ(view->getPageHeight(), 695);
    EXPECT_FALSE(view->isFocusEnabled());
    EXPECT_EQ(view->getLocalZOrder(), 0);
}

TEST_F(VipPages, AClickLoadsThePageAtOnceTheFocusRestLoadsItLaterAndTheBuyButtonPagesIt) {
    VipPrerogativeLayer* layer = open(-1, 4);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(shows(layer, 0));
    // The opening focus's rest on the first row is over before the clicks.
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    ASSERT_TRUE(shows(layer, 0));
    EXPECT_TRUE(waitsWhile(layer, 2, [&] {
        click(row(layer, 2));
        EXPECT_EQ(layer->getWebView()->getURL(), pageUrl(2));
    })) << "the page's wait";
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());

    // Resting on a row shows its page after a while.
    FocusManager::setFocus(row(layer, 3));
    EXPECT_EQ(layer->getPendingPage().page_info_id(), 43);
    pump.advance(0.5);
    EXPECT_EQ(layer->getWebView()->getURL(), pageUrl(2)) << "not before the rest is over";
    pump.advance(0.4);
    EXPECT_EQ(layer->getWebView()->getURL(), pageUrl(3));
    EXPECT_TRUE(shows(layer, 3));

    // A on the focused row loads it at once and hands the focus on.
    FocusManager::setFocus(row(layer, 1));
    keysInUse();
    padStroke(1004);
    EXPECT_EQ(layer->getWebView()->getURL(), pageUrl(1));
    // The rest on the row, begun as the focus came, finds its page up and
    // loads nothing.
    pump.advance(1.0);
    EXPECT_TRUE(shows(layer, 1));
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());

    // Up and down on the buy button stay on it and page the page, on the
    // release of the key or the D-pad.
    WebView* view = layer->getWebView();
    release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(webviewtest::scrollY(pump, view), 695);
    padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
    EXPECT_EQ(webviewtest::scrollY(pump, view), 2 * 695);
    release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(webviewtest::scrollY(pump, view), 695);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());
    EXPECT_TRUE(spawned.empty());
}

TEST_F(VipPages, EveryPageThePageOpensWaitsBehindTheDialogUntilItsLoadEnds) {
    VipPrerogativeLayer* layer = open(-1, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(shows(layer, 0));
    // The first row took the focus as the page opened: its rest is over
    // before the link is followed (a rest ending after the link would take
    // the view back to the first page).
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    ASSERT_TRUE(shows(layer, 0));
    // A link followed inside the page.
    EXPECT_TRUE(waitsWhile(layer, 1, [&] {
        webviewtest::evaluate(pump, layer->getWebView(), "document.getElementById('next').click()");
    }));
    EXPECT_FALSE(layer->isLoading());
    // A page that does not load ends its wait like one that does.
    site.stop();
    click(row(layer, 2));
    EXPECT_TRUE(pumpUntilNoWaiting());
    EXPECT_FALSE(layer->isLoading());
}

TEST_F(VipPages, ALinkFollowedInThePageStaysWhenTheFocusComesBackToItsRowAndRests) {
    // A player who came by keys or pad: the focus shows and follows dialogs.
    keysInUse();
    VipPrerogativeLayer* layer = open(-1, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(shows(layer, 0));
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    ASSERT_TRUE(shows(layer, 0));
    webviewtest::evaluate(pump, layer->getWebView(), "document.getElementById('next').click()");
    ASSERT_TRUE(shows(layer, 1));
    // The link's waiting dialog gave the focus back to the first row as it
    // closed, and the rest that began there passes: the page the user went
    // on to stays, and the row's page is not fetched again.
    EXPECT_EQ(FocusManager::getFocusedWidget(), row(layer, 0));
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(layer->getWebView()->getCurrentURL(), pageUrl(1));
    EXPECT_TRUE(shows(layer, 1));
    EXPECT_EQ(site.hits("/vip/0"), 1);
}

TEST_F(VipPages, APageLeftOnItsRowIsNotLoadedAgainAndTheBuyButtonTakesAClickAnyTime) {
    // A player who came by keys or pad: the focus shows and follows dialogs.
    keysInUse();
    auto waits = std::make_unique<WaitCounter>();
    VipPrerogativeLayer* layer = open(-1, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(shows(layer, 0));
    // The focus rests on the first row, whose page is up, from the page's
    // opening on, and comes back to it again and again (from the buy
    // button, or as a dialog over the page closes), resting each time.
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    ASSERT_TRUE(pumpUntilNoWaiting());
    for (int rest = 0; rest < 5; ++rest) {
        FocusManager::setFocus(layer->getBuyButton());
        pump.frames(1);
        FocusManager::setFocus(row(layer, 0));
        pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
    EXPECT_EQ(site.hits("/vip/0"), 1) << "the page up was loaded again";
    EXPECT_LE(waits->count(), 2) << "the list's request and the page's first load wait, nothing after them";
    waits.reset();
    EXPECT_EQ(FocusManager::getFocusedWidget(), row(layer, 0));
    EXPECT_FALSE(layer->isLoading());
    // Resting on another row and back again shows each row's page.
    FocusManager::setFocus(row(layer, 1));
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    EXPECT_TRUE(shows(layer, 1));
    FocusManager::setFocus(row(layer, 0));
    pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
    EXPECT_TRUE(shows(layer, 0));

    api.answer("money", "svip_vip_chargepoints", R"({"ret":0,"msg":"ok","vip_info":{}})");
    click(layer->getBuyButton());
    ASSERT_TRUE(pumpUntil([&] { return runningPage() == root; }));
    EXPECT_NE(shown<BuyVipDialog>(), nullptr);
}

TEST_F(VipPages, APageThatDoesNotLoadSaysSoAndTheRetryLoadsItOnceItIsThere) {
    using webapi_test::RetryWay;
    struct Case {
        RetryWay way;
        bool refused;  // else the site drops the request
    };
    const Case cases[] = {{RetryWay::Enter, true}, {RetryWay::PadA, false}, {RetryWay::Tap, false}};
    // A player who came by keys or pad: the focus shows and follows dialogs.
    keysInUse();
    for (const Case& c : cases) {
        SCOPED_TRACE(webapi_test::nameOf(c.way));
        testserver::HttpTestServer later;
        webapi_test::RefusedPort refused;
        const int port = refused.port();
        testserver::HttpTestServer& server = c.refused ? later : site;
        std::string body = pagesBody(2);
        if (c.refused) {
            const std::string first = pageUrl(0);
            body.replace(body.find(first), first.size(), "http://127.0.0.1:" + std::to_string(port) + "/vip/0");
        } else {
            site.setReply("/vip/0", webapi_test::droppedReply());
        }
        // The clock stands until the page has failed: the rest on the
        // first row, begun as the list came, is still to come.
        api.answer("VipPage", "get_vip_page_info", body);
        VipPrerogativeScene* scene = VipPrerogativeScene::create(-1);
        ASSERT_NE(scene, nullptr);
        cocos2d::Director::getInstance()->pushScene(scene);
        VipPrerogativeLayer* layer = scene->getLayer();
        PageLoadFailure* failure = layer->getLoadFailure();
        ASSERT_NE(failure, nullptr);
        ASSERT_TRUE(pump.settleUntil(
            [&] { return failure->isShowing() && !layer->isLoading() && shownOf<DialogWaiting>().empty(); },
            std::chrono::seconds(20)))
            << "the page that does not come says nothing";
        EXPECT_TRUE(webapi_test::showsLoadFailure(failure, layer->getWebView())) << "once the page's wait is over";
        // That rest does not ask for the page again behind the notice.
        const int asked = server.hits("/vip/0");
        pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
        ASSERT_TRUE(pumpUntil([&] { return !layer->getWebView()->isLoading(); }, std::chrono::seconds(20)));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(server.hits("/vip/0"), asked);
        EXPECT_EQ(FocusManager::getFocusedWidget(), failure->getRetryButton());
        // Up from the buy button, whose up and down page a page that is
        // there, reaches the retry.
        FocusManager::setFocus(layer->getBuyButton());
        release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
        EXPECT_EQ(FocusManager::getFocusedWidget(), failure->getRetryButton());

        if (c.refused) {
            refused.release();
            ASSERT_TRUE(later.start("127.0.0.1", port));
        }
        const int before = server.hits("/vip/0");
        const std::string bar = webviewtest::show(barOf(0));
        server.setReply("/vip/0", webapi_test::htmlPage(webviewtest::bandsPage("#1C1F27", "#3B2F14", "#14303B",
                                                                               bar.c_str())));
        webapi_test::pressRetry(pump, failure, c.way, [this] { padStroke(cocos2d::Controller::BUTTON_A); });
        EXPECT_TRUE(shows(layer, 0));
        EXPECT_FALSE(failure->isShowing());
        EXPECT_EQ(server.hits("/vip/0"), before + 1);
        // The retried page is the row's, and the buy button pages it again.
        pump.advance(VipPrerogativeLayer::kFocusRestSeconds + 0.1);
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(server.hits("/vip/0"), before + 1);
        ASSERT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());
        release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        EXPECT_EQ(webviewtest::scrollY(pump, layer->getWebView()), 695);
        release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
        EXPECT_EQ(webviewtest::scrollY(pump, layer->getWebView()), 0);
        EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
        later.stop();
    }
}

TEST_F(VipPages, TheBuyButtonOpensThePurchaseOverThePageBelowAndLeaves) {
    VipPrerogativeLayer* layer = open(-1, 2);
    ASSERT_NE(layer, nullptr);
    api.answer("money", "svip_vip_chargepoints", R"({"ret":0,"msg":"ok","vip_info":{}})");
    click(layer->getBuyButton());
    ASSERT_TRUE(pumpUntil([&] { return runningPage() == root; }));
    BuyVipDialog* dialog = shown<BuyVipDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isSvipOnly());
}

}  // namespace
