// The account-status overlay on a pumped director: the one tooltip each
// account state and page gets, where tooltips sit, what a click may open,
// and the regular new ask of the lobby.
#include "JoinTestSupport.h"

#include "core/Utils.h"
#include "lobby/AccountStatusLayer.h"
#include "lobby/DialogMoveGame.h"
#include "lobby/GameQueueScene.h"
#include "lobby/TooltipManage.h"
#include "lobby/TooltipWidget.h"
#include "tarnix/lobby/GlsEvents.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "ui/UIText.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;

Tarnix::GlsRunningGames valid() {
    Tarnix::GlsRunningGames games;
    games.result = 0;
    games.starting = 0;
    games.stopping = 0;
    return games;
}
Tarnix::GlsRunningGames playing() {
    Tarnix::GlsRunningGames games = valid();
    games.playing.regionId = 2;
    games.playing.roomId = 40;
    games.playing.gameId = 1001;
    return games;
}
Tarnix::GlsRunningGames watching() {
    Tarnix::GlsRunningGames games = valid();
    games.watching.id = 9;
    games.watching.game.gameId = 1001;
    return games;
}
Tarnix::GlsQueueEntry queueEntry(const char* name, int position) {
    Tarnix::GlsQueueEntry entry;
    entry.name = name;
    entry.position = position;
    return entry;
}
Tarnix::GlsMatchEntry match(const char* name) {
    Tarnix::GlsMatchEntry entry;
    entry.name = name;
    return entry;
}

class AccountStatus : public JoinFixture {
protected:
    void SetUp() override {
        JoinFixture::SetUp();
        api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空大战",
            "short_game_name":"太空"})"));
        const size_t answered = eventCount(Tarnix::GlsEvent_RunningGames);
        layer = AccountStatusLayer::create();
        cocos2d::Director::getInstance()->getRunningScene()->addChild(layer);
        // The layer asks as it arrives; its answer comes before the test's.
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_RunningGames, answered + 1));
    }
    void TearDown() override {
        for (DialogMoveGame* dialog : shown<DialogMoveGame>()) dialog->dismiss();
        if (layer) layer->removeFromParent();
        pump.frames(2);
        JoinFixture::TearDown();
    }
    void answer(const Tarnix::GlsRunningGames& games) { ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, games)); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (cocos2d::ui::Widget* tooltip : layer->getTooltips()->all()) found.push_back(tooltip->getName());
        return found;
    }
    std::string text() const {
        auto tips = layer->getTooltips()->all();
        if (tips.empty()) return "";
        cocos2d::Node* back = tips.front()->getChildByTag(TooltipWidget::kBackgroundTag);
        auto* label = dynamic_cast<cocos2d::ui::Text*>(back->getChildByTag(TooltipWidget::kTextTag));
        return label ? label->getString() : "";
    }

    AccountStatusLayer* layer = nullptr;
};

TEST_F(AccountStatus, EachStateAndPageGetsItsOneTooltip) {
    enum Page { Home, Queue };
    Tarnix::GlsRunningGames starting = playing();
    starting.starting = 1;
    Tarnix::GlsRunningGames stopping = playing();
    stopping.stopping = 1;
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    Tarnix::GlsRunningGames otherQueued = valid();
    otherQueued.queue.otherQueues = {queueEntry("华南二区", 3)};
    Tarnix::GlsRunningGames matchOne = valid();
    matchOne.queue.matches = {match("A区")};
    Tarnix::GlsRunningGames matchTwo = valid();
    matchTwo.queue.matches = {match("A区"), match("B区")};
    Tarnix::GlsRunningGames watchQueue = watching();
    watchQueue.queue.otherQueues = {queueEntry("华南二区", 3)};
    Tarnix::GlsRunningGames watchMatch = watching();
    watchMatch.queue.matches = {match("A区")};
    Tarnix::GlsRunningGames invalid = playing();
    invalid.result = -1;
    const std::string more = Utils::getString("gls_move_game_match_region_more");
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        Page page;
        const char* tooltip;  // null: none
        std::string text;
    };
    const Case cases[] = {
        {"nothing valid yet", invalid, Home, nullptr, ""},
        {"playing", playing(), Home, GameTooltip::kName, "太空"},
        {"starting", starting, Home, GameTooltip::kName, Utils::getString("gls_game_starting")},
        {"stopping", stopping, Home, GameTooltip::kName, Utils::getString("gls_game_stoping")},
        {"watching", watching(), Home, GameObverseTooltip::kName, "太空"},
        {"queueing", queued, Home, GameQueueTooltip::kName, "华东一区"},
        {"queueing in the second list", otherQueued, Home, GameQueueTooltip::kName, "华南二区"},
        {"queueing, on the queue scene", queued, Queue, nullptr, ""},
        {"one match", matchOne, Home, BattleMatchTooltip::kName, "A区"},
        {"two matches", matchTwo, Home, BattleMatchTooltip::kName, "A区" + more},
        {"watching and queueing", watchQueue, Home, ObverseGameAndQueueTooltip::kName, "华南二区"},
        {"watching and queueing, on the queue scene", watchQueue, Queue, GameObverseTooltip::kName, "太空"},
        {"watching and a match", watchMatch, Home, ObverseGameAndMatchTooltip::kName, "A区"},
        {"nothing", valid(), Home, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.page == Queue) cocos2d::Director::getInstance()->pushScene(GameQueueScene::create());
        pump.frames(2);
        answer(c.games);
        if (c.tooltip) {
            ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{c.tooltip} && text() == c.text; }))
                << (names().empty() ? "none" : names().front()) << " " << text();
        } else {
            pump.frames(3);
            EXPECT_TRUE(names().empty()) << names().front();
        }
        if (c.page != Home) {
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
        answer(valid());
        ASSERT_TRUE(pumpUntil([&] { return names().empty(); }));
    }
}

TEST_F(AccountStatus, TheFirstTooltipSitsTopRightAndADraggedOneStaysPut) {
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
    cocos2d::ui::Widget* tooltip = layer->getTooltips()->all().front();
    EXPECT_EQ(tooltip->getAnchorPoint(), cocos2d::Vec2(1, 1));
    EXPECT_EQ(tooltip->getPosition(), cocos2d::Vec2(1870, 1030));

    // A second tooltip takes the next free cell below the first.
    GameObverseTooltip* second = GameObverseTooltip::create();
    second->setText("太空");
    layer->getTooltips()->add(second);
    ASSERT_EQ(layer->getTooltips()->all().size(), 2u);
    const cocos2d::Size size = second->getContentSize();
    const float w = size.width + 100;
    const float h = size.height + 100;
    EXPECT_EQ(second->getPosition(), cocos2d::Vec2(1920 - w + 50 + size.width, 1080 - 2 * h + 50 + size.height));
    second->removeFromParent();
    layer->getTooltips()->removeAll();

    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
    tooltip = layer->getTooltips()->all().front();
    const cocos2d::Vec2 start = tooltip->convertToWorldSpace(cocos2d::Vec2(20, 20));
    auto* input = cocos2d::InputInjector::getInstance();
    input->touchBegan(0, start);
    pump.frames(1);
    input->touchMoved(0, start + cocos2d::Vec2(-300, -200));
    pump.frames(1);
    input->touchEnded(0, start + cocos2d::Vec2(-300, -200));
    pump.frames(1);
    EXPECT_EQ(tooltip->getPosition(), cocos2d::Vec2(1570, 830));
    queued.queue.queues.front().position = 6;
    answer(queued);
    pump.frames(2);
    ASSERT_EQ(layer->getTooltips()->all().front(), tooltip) << "refreshed in place";
    EXPECT_EQ(tooltip->getPosition(), cocos2d::Vec2(1570, 830));
}

TEST_F(AccountStatus, WithNoAnswerTheLobbyIsAskedAgainAfterThirtySeconds) {
    const size_t before = server.requests("RequestRunningGame").size();
    pump.advance(25.0);
    pump.frames(2);
    EXPECT_EQ(server.requests("RequestRunningGame").size(), before);
    pump.advance(10.0);
    EXPECT_TRUE(server.waitForRequests("RequestRunningGame", before + 1, 2s));
}

TEST_F(AccountStatus, AClickOpensTheMoveGameDialogOnlyWhenNothingIsUnderWay) {
    server.setRunningGames(kAccount, playing());
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        bool opens;
    };
    Tarnix::GlsRunningGames starting = playing();
    starting.starting = 1;
    Tarnix::GlsRunningGames stopping = playing();
    stopping.stopping = 1;
    const Case cases[] = {
        {"starting", starting, false},
        {"stopping", stopping, false},
        {"running", playing(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.games);
        ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
        tap(layer->getTooltips()->all().front());
        if (c.opens) {
            ASSERT_TRUE(pumpUntil([&] { return shown<DialogMoveGame>().size() == 1; }));
            // A second click while it is up (START, say: a touch would close
            // the dialog) opens nothing more.
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TooltipWidget::kMoveGameEvent);
            pump.frames(5);
            EXPECT_EQ(shown<DialogMoveGame>().size(), 1u);
        } else {
            pump.frames(5);
            EXPECT_TRUE(shown<DialogMoveGame>().empty());
        }
    }
}

}  // namespace
