// When the detail page loads its game: on every entry but the return from a
// short video, again after a purchase, never for a game id of 0, and never
// into a page that has been closed meanwhile.
#include <algorithm>
#include <string>

#include "DetailTestSupport.h"
#include "testing/Patience.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/ReddotManager.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailScene.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"
#include "video/GameDetailShortVideoScene.h"

namespace {

using namespace detail_test;
using cocos2d::Director;

// The query the first load must send, without its end: the test appends
// webapi_test::commonSuffix() and compares the whole string, so a changed parameter order fails as
// surely as a changed value.
const std::string kQuery = "m=GameList&a=game_info_with_point&gameid=7&logintoken=tok-1&deviceid=dev-1";

// Each test scripts the service's answers through api, pushes a page, pumps frames until the work
// has settled and then judges by two things: the queries that were sent and what the layer shows.
class GameDetailLoading : public DetailFixture {
protected:
    // The queries of the detail call, in order.
    std::vector<std::string> loads() const {
        // The page sends other calls too, such as the one for the rank list, so the plain number
        // of queries would not tell how often the game itself was loaded. Filtering by the action
        // name does.
        std::vector<std::string> found;
        for (const std::string& query : api.queries()) {
            if (query.find("a=game_info_with_point") != std::string::npos) found.push_back(query);
        }
        return found;
    }
    // Covers the page with another one and comes back.
    void visit(cocos2d::ZervaVirtualScene* other) {
        // pushScene and popScene just note the next scene, and the director switches at the
        // following frame. The frames between the two calls make the page really leave and enter
        // again; without them nothing would be covered.
        Director::getInstance()->pushScene(other);
        pump.frames(2);
        Director::getInstance()->popScene();
        pump.frames(2);
        // A failed ASSERT returns from this helper alone, not from the calling test, which then
        // fails at its own checks.
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
};

TEST_F(GameDetailLoading, LoadsOnEntryNotAfterTheShortVideoAndAgainAfterAPurchase) {
    // This one standing answer serves all three loads of the test, while answerOnce covers a
    // single request.
    api.answer(kModule, kAction, answerOf(baseGame()));
    GameDetailLayer* layer = openPage(baseGame());
    EXPECT_EQ(layer->getTitleText()->getString(), "星际远征");
    // Stops the test here on failure, since the next line indexes the first load.
    ASSERT_EQ(loads().size(), 1u);
    EXPECT_EQ(loads()[0], kQuery + webapi_test::commonSuffix());
    EXPECT_EQ(layer->getChargepoints().size(), 1u);

    visit(GameDetailShortVideoScene::create("http://video.test/a.mp4"));
    // A request that must not come cannot be waited for, so extra frames give it the time to show
    // up before the count is taken.
    pump.frames(5);
    EXPECT_EQ(loads().size(), 1u) << "back from the short video: no reload";
    EXPECT_TRUE(GameDetailLayer::s_reloadOnEnter) << "the next entry loads again";

    // The skip holds for one return: the flag is true again by now, so coming back from this plain
    // scene sends load number two.
    visit(ZervaScene::create());
    ASSERT_TRUE(api.waitForQueries(2, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(loads().size(), 2u) << "back from any other page: reload";

    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("buy_chargepoint_success_action");
    ASSERT_TRUE(api.waitForQueries(3, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(loads().size(), 3u) << "a purchase reloads the shown page";
}

TEST_F(GameDetailLoading, GameIdZeroOrBelowSendsNothing) {
    // Zero and a negative id take the same path: no waiting dialog, an empty title and no query.
    for (int id : {0, -3}) {
        GameDetailScene* scene = pushPage(id);
        pump.frames(5);
        EXPECT_TRUE(descendantsOf<DialogWaiting>(Director::getInstance()->getRunningScene()).empty());
        EXPECT_EQ(scene->getLayer()->getTitleText()->getString(), "");
        Director::getInstance()->popScene();
        pump.frames(2);
    }
    EXPECT_TRUE(loads().empty());
}

TEST_F(GameDetailLoading, AFailedLoadKeepsTheFixedFrameAndSaysWhy) {
    const std::string httpError = "网络连接失败，请检查网络后重试";
    // The body is what the service answers; the toast is the message inside it, which the page
    // must show word for word.
    struct Case {
        const char* name;
        std::string body;
        std::string toast;
    };
    // A body that cannot be read is a failed transfer: see
    // AFailedTransferOfTheFirstLoadOffersToTryAgain.
    const Case cases[] = {
        {"refused", answerOf(baseGame(), 5, "游戏已下架"), "游戏已下架"},
        {"banned account", answerOf(baseGame(), 100000005, "账号已被封禁"), "账号已被封禁"},
    };
    // The server's list of queries grows through the whole test, so the wait is for a running
    // total: 1 in the first case, 2 in the second.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the toast state of the case before, so that exactly one toast can be expected
        // below.
        ToastManager::destroyInstance();
        api.answerOnce(kModule, kAction, c.body);
        GameDetailScene* scene = pushPage(kGameId);
        ASSERT_TRUE(api.waitForQueries(++sent, cocos2d::testing::kPatience));
        ASSERT_TRUE(pumpUntilNoWaiting());
        GameDetailLayer* layer = scene->getLayer();
        // The frame of a page without a record: empty title, no carousel, hidden intro panel, and
        // a game record whose id was not set.
        EXPECT_EQ(layer->getTitleText()->getString(), "");
        EXPECT_EQ(layer->getCarousel(), nullptr);
        EXPECT_FALSE(layer->getIntroPanel()->isVisible());
        EXPECT_FALSE(layer->getGame().has_game_id());
        // The first of the request's toasts says why.
        std::vector<Toast*> toasts = descendantsOf<Toast>(Director::getInstance()->getRunningScene());
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(webapi_test::textOf(toasts[0]), c.toast);
        // The running scene is searched again in the next case, which must find its own toast
        // alone.
        toasts[0]->removeFromParent();
        Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// A page opened while the service cannot be reached would keep its empty
// frame: the failure offers to try again, and the record that comes then
// fills the page. Once a record is shown, a failed reload only says so.
TEST_F(GameDetailLoading, AFailedTransferOfTheFirstLoadOffersToTryAgain) {
    const std::string httpError = "网络连接失败，请检查网络后重试";
    for (const std::string& broken : {std::string("dropped"), std::string("not JSON")}) {
        SCOPED_TRACE(broken);
        ToastManager::destroyInstance();
        if (broken == "dropped") {
            api.answerOnce(kModule, kAction, webapitest::WebApiReply::dropped());
        } else {
            api.answerOnce(kModule, kAction, webapitest::WebApiTestServer::malformed());
        }
        // The broken reply above is used up by the first request; this standing one then answers
        // the retry.
        api.answer(kModule, kAction, answerOf(baseGame()));
        GameDetailScene* scene = pushPage(kGameId);
        DialogMessage* failed = nullptr;
        // The dialog appears some frames after the failure, so it is polled for. The lambda leaves
        // the last one found in failed, which the checks below use.
        ASSERT_TRUE(pumpUntil([&] {
            const auto shown = descendantsOf<DialogMessage>(Director::getInstance()->getRunningScene());
            failed = shown.empty() ? nullptr : shown.back();
            return failed != nullptr;
        }));
        if (broken == "not JSON") {
            // An unreadable body adds its code to the message. The dropped transfer is checked by
            // its dialog and buttons, not by its text.
            EXPECT_EQ(webapi_test::messageOf(failed), httpError + "(-5)");
        }
        // The order matters: the press below takes button 0, which has to be the retry.
        EXPECT_EQ(webapi_test::buttonTitles(failed),
                  (std::vector<std::string>{Utils::getString("common_retry"), Utils::getString("common_sure")}));
        GameDetailLayer* layer = scene->getLayer();
        EXPECT_FALSE(layer->getGame().has_game_id());

        pressWidget(failed->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return layer->getGame().has_game_id(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_FALSE(layer->getTitleText()->getString().empty());
        EXPECT_TRUE(descendantsOf<DialogMessage>(Director::getInstance()->getRunningScene()).empty());
        Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(GameDetailLoading, LeavingRemovesOnlyThePagesOwnListeners) {
    int heardElsewhere = 0;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // A listener that does not belong to the page, on the same event. It shows whether leaving
    // removes the page's own listener or everybody's.
    cocos2d::EventListenerCustom* other =
        dispatcher->addCustomEventListener("buy_chargepoint_success_action", [&](cocos2d::EventCustom*) { ++heardElsewhere; });
    openPage(baseGame());
    // The page stays on the stack under this scene, so it still exists but has left the stage when
    // the purchase is announced.
    Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    dispatcher->dispatchCustomEvent("buy_chargepoint_success_action");
    pump.frames(2);
    EXPECT_EQ(heardElsewhere, 1) << "another subsystem still hears purchases";
    EXPECT_EQ(loads().size(), 1u) << "the covered page does not";
    // The listener's lambda refers to a local counter, so it has to go before the test returns.
    dispatcher->removeEventListener(other);
}

TEST_F(GameDetailLoading, APageClosedWhileItsRequestRunsIsNeverFilled) {
    webapi_test::LogCapture log;
    api.answer(kModule, kAction, answerOf(baseGame()));
    GameDetailScene* scene = pushPage(kGameId);
    // The page goes before the answer is back; only the request keeps it.
    scene->getLayer()->retain();
    // The extra reference keeps the layer readable after the pop has dropped its scene; release()
    // below gives it back.
    GameDetailLayer* layer = scene->getLayer();
    Director::getInstance()->popScene();
    pump.frames(1);
    // Arrival is read from the log, because the page itself must show no sign of it. Result and
    // game id have to stand in the same line.
    auto answered = [&log] {
        const std::vector<std::string> lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("HTTPGETRESULT:0") != std::string::npos && line.find("\"game_id\":7") != std::string::npos;
        });
    };
    ASSERT_TRUE(pumpUntil(answered));
    // Gives a late handler the frames it would need to fill the page, so that the empty title
    // means something.
    pump.frames(3);
    EXPECT_EQ(layer->getTitleText()->getString(), "") << "the answer never reached the closed page";
    layer->release();
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("game info 7:") != std::string::npos; }));
}

TEST_F(GameDetailLoading, EntryMarksASeenGameOnlyWhenItHasARedDotEntry) {
    ReddotManager* redDots = ReddotManager::getInstance();
    // Status 2 stands for a game without an entry. Opening the page leaves it at 2; after an entry
    // has been written below, opening the page ends with status 1.
    EXPECT_EQ(redDots->getNewGameStatus(kGameId), 2);
    openPage(baseGame());
    EXPECT_EQ(redDots->getNewGameStatus(kGameId), 2) << "no entry is written for a game without one";
    Director::getInstance()->popScene();
    pump.frames(2);
    redDots->setNewGameStatus(kGameId, false);
    openPage(baseGame());
    EXPECT_EQ(redDots->getNewGameStatus(kGameId), 1);
}

}  // namespace
