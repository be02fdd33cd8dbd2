// The spectate list's tiles and rows: what a tile shows of a running game
// or an advert entry, the order and cap of the grid, rows reused from the
// top, a full game's click and a pick that watches the game on the test
// game server.
#include <gtest/gtest.h>

#include <memory>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "SpectateTestSupport.h"
#include "battle/ObverseListLayer.h"
#include "battle/ObverseSeries.h"
#include "core/Global.h"
#include "core/LanguageManager.h"
#include "core/Utils.h"
#include "game/GameScene.h"
#include "game/GameServices.h"
#include "gameserver/GameServer.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "ui/CocosGUI.h"
#include "ui/LabelFadeout.h"
#include "ui/ToastManager.h"

namespace {

using namespace spectate_test;
using lobby_test::kGame;
using lobby_test::kOtherRegion;
using lobby_test::kRegion;

// Operation names the tests look up in the scripted server's request log: an empty result shows
// that a click started no watching.
constexpr char kRunningGamesOp[] = "RequestRunningGame";
constexpr char kObserveOp[] = "RequestObserveGame";

// A tile on the page as the list makes them.
class SpectateTile : public SpectateFixture {
protected:
    // A fatal assertion in the base SetUp returns from that function only, so it has to be checked
    // for before this one builds on a fixture that is half ready.
    void SetUp() override {
        SpectateFixture::SetUp();
        if (HasFatalFailure()) return;
        page = cocos2d::ZervaVirtualScene::create();
        // The tile's page joins the running scene so that taps sent through the input path can
        // reach the tile.
        cocos2d::Director::getInstance()->getRunningScene()->addChild(page);
        item = ObverseGameItem::create();
        ASSERT_NE(item, nullptr);
        item->setPosition(cocos2d::Vec2(400, 300));
        page->addChild(item);
        pump.frames(1);
    }
    // TearDown also runs when SetUp stopped early, so page can still be null. The page goes before
    // the base takes down what it stands on.
    void TearDown() override {
        if (page) page->removeFromParent();
        SpectateFixture::TearDown();
    }

    cocos2d::Node* child(int tag) const { return item->getChildByTag(tag); }
    // The time label and its shade are children of the cover, not of the tile, so child() would
    // not find them.
    cocos2d::Node* onCover(int tag) const { return child(ObverseGameItem::kTagCover)->getChildByTag(tag); }
    // Reads the child's own flag only; a hidden parent does not make it false.
    bool shown(int tag) const { return child(tag)->isVisible(); }
    std::string timeText() const {
        return static_cast<cocos2d::Label*>(onCover(ObverseGameItem::kTagTimeLabel))->getString();
    }
    std::string vipFrame() const {
        return static_cast<cocos2d::ui::ImageView*>(child(ObverseGameItem::kTagVip))->getFileName();
    }
    std::string qualityFrame() const {
        return static_cast<cocos2d::ui::ImageView*>(child(ObverseGameItem::kTagQuality))->getFileName();
    }

    // Plain pointers without ownership: the running scene holds the page and the page holds the
    // tile.
    cocos2d::ZervaVirtualScene* page = nullptr;
    ObverseGameItem* item = nullptr;
};

TEST_F(SpectateTile, TheRunningTimeShowsMinutesBelowAnHourAndHoursWithMinutesFromThere) {
    // The expected texts are built from the language's own patterns, so the test does not depend
    // on their wording. The long form is the hour pattern followed directly by the minute pattern,
    // filled with two numbers.
    const std::string minutes = Utils::getString("minute_lab");
    const std::string both = Utils::getString("hour_lab") + minutes;
    // Parts of a minute are dropped: 59 s gives 0 minutes and 3599 s gives 59. At 3600 s the text
    // changes to 1 hour 0 minutes. 7325 s is 2 hours and 125 s over, so 2 and 2. A negative time
    // shows as 0 minutes.
    const std::pair<int, std::string> cases[] = {
        {0, Utils::format(minutes.c_str(), 0)},       {59, Utils::format(minutes.c_str(), 0)},
        {3599, Utils::format(minutes.c_str(), 59)},   {3600, Utils::format(both.c_str(), 1, 0)},
        {7325, Utils::format(both.c_str(), 2, 2)},    {-1, Utils::format(minutes.c_str(), 0)},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        const ObservableGame game = makeGame(1, kGame, kRegion, seconds);
        item->setData(&game);
        EXPECT_EQ(timeText(), text);
    }
}

TEST_F(SpectateTile, MembershipMarksQualityAndTheFullAndRoomMarksFollowTheEntry) {
    // The four positive speeds, from 20000 down to 500, stand for the four quality pictures 0 to
    // 3. Region 5 with -1, like region 99 that is not in this list, gets the empty picture.
    RegionManager::getInstance()->setRegions(
        {region(1, 20000), region(2, 6000), region(3, 2000), region(4, 500), region(5, -1)});
    // One row is an entry and the marks it must produce. vipFrame also decides the title's place
    // and width, as the icon takes room in front of it.
    struct Case {
        const char* name;
        int vip, svip, region, maxObservers, observers, mode;
        const char* vipFrame;  // null: hidden
        const char* quality;
        bool full, room;
    };
    // svip 1 wins over vip 2, so the kind of membership counts and not the larger level; 0 and -1
    // both mean no icon. A limit of -1 is never full, limit 0 is full with nobody watching, 2 of 2
    // is full and 2 of 3 is not. The room mark shows for modes 3 and 4 but not for 1 and 2.
    const Case cases[] = {
        {"svip wins", 2, 1, 1, 10, 0, 3, "svip_icon.png", "obverse_server_quality_0.png", false, true},
        {"vip", 1, -1, 2, -1, 0, 4, "vip_icon.png", "obverse_server_quality_1.png", false, true},
        {"none, no limit", -1, -1, 3, -1, 0, 1, nullptr, "obverse_server_quality_2.png", false, false},
        {"limit 0 is full", 0, 0, 4, 0, 0, 2, nullptr, "obverse_server_quality_3.png", true, false},
        {"as many as the limit", -1, -1, 5, 2, 2, 1, nullptr, "general_empty.png", true, false},
        {"unknown region", -1, -1, 99, 3, 2, 1, nullptr, "general_empty.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObservableGame game = makeGame(1, kGame, c.region);
        game.game.vipLevel = c.vip;
        game.game.svipLevel = c.svip;
        game.maxObservers = c.maxObservers;
        // The number of watchers is the size of otherPlayers, so default elements are enough.
        game.otherPlayers.resize(static_cast<size_t>(c.observers));
        game.gameMode = c.mode;
        // The same tile is filled again for every row, so a mark left over from the row before
        // would fail the next one, as when "none, no limit" follows two rows with an icon.
        item->setData(&game);
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(shown(ObverseGameItem::kTagVip), c.vipFrame != nullptr);
        // The icon's picture is compared only while it is shown; for a hidden icon the test makes
        // no demand on it.
        if (c.vipFrame) {
            EXPECT_EQ(vipFrame(), c.vipFrame);
        }
        const cocos2d::Node* title = child(ObverseGameItem::kTagTitle);
        // With the icon the title starts 40 further on and is 40 narrower: 50 + 360 and 10 + 400
        // both give 410.
        EXPECT_EQ(title->getPosition(), c.vipFrame ? cocos2d::Vec2(50, 16) : cocos2d::Vec2(10, 16));
        EXPECT_EQ(title->getContentSize().width, c.vipFrame ? 360 : 400);
        EXPECT_EQ(qualityFrame(), c.quality);
        EXPECT_EQ(shown(ObverseGameItem::kTagFull), c.full);
        EXPECT_EQ(shown(ObverseGameItem::kTagRoom), c.room);
    }
}

TEST_F(SpectateTile, AnAdvertEntryShowsItsBadgeCountsEachClickAndAGameEntryRestoresTheTile) {
    // An entry with id 0 and game id 0 is what the tile has to treat as an advert.
    ObservableGame advert = makeGame(0, 0, kRegion);
    advert.maxObservers = 0;  // would be "full" for a game
    item->setData(&advert);
    EXPECT_TRUE(shown(ObverseGameItem::kTagBadge));
    for (int tag : {ObverseGameItem::kTagFull, ObverseGameItem::kTagRoom, ObverseGameItem::kTagQuality,
                    ObverseGameItem::kTagVip}) {
        EXPECT_FALSE(shown(tag)) << tag;
    }
    EXPECT_FALSE(onCover(ObverseGameItem::kTagTimeLabel)->isVisible());
    EXPECT_FALSE(onCover(ObverseGameItem::kTagTimeShade)->isVisible());
    const cocos2d::Node* badge = child(ObverseGameItem::kTagBadge);
    // The badge's text is taken as its first child, so a child added before it would break the
    // width check below.
    const cocos2d::Node* badgeText = badge->getChildren().at(0);
    EXPECT_FLOAT_EQ(badge->getContentSize().width, badgeText->getContentSize().width + 20) << "10 on each side";

    // Activated by key before any touch: the hook gets no positions; each
    // click counts once and nothing is watched.
    EXPECT_FALSE(item->getTouch().has_down_x() || item->getTouch().has_up_y());
    tap(item);
    tap(item);
    ASSERT_TRUE(pumpUntil([&] {
        size_t counted = 0;
        // The log holds every web request, so the clicks are counted by their action. Two taps
        // have to give two of them.
        for (const auto& request : api.requests()) counted += request.action() == "ad_flow_stat" ? 1 : 0;
        return counted == 2;
    }));
    EXPECT_GE(item->getTouch().down_x(), 0) << "the tap's positions are kept";
    EXPECT_TRUE(server.requests(kRunningGamesOp).empty());
    EXPECT_TRUE(toasts().empty());

    const ObservableGame game = makeGame(2, kGame, kRegion, 600);
    // The same tile now gets a game, so everything the advert hid must come back and the badge
    // must go; setData has to set each part both ways.
    item->setData(&game);
    EXPECT_FALSE(shown(ObverseGameItem::kTagBadge));
    EXPECT_TRUE(onCover(ObverseGameItem::kTagTimeLabel)->isVisible());
    EXPECT_TRUE(onCover(ObverseGameItem::kTagTimeShade)->isVisible());
    EXPECT_TRUE(shown(ObverseGameItem::kTagQuality));

    item->setData(nullptr);
    EXPECT_FALSE(item->isVisible());
    // A hidden tile still returns an old entry from getGame(), so code that walks tiles must look
    // at isVisible() first.
    EXPECT_EQ(item->getGame().id, 2) << "hiding keeps the last entry";
}

TEST_F(SpectateTile, AFullGamesClickOnlySaysSo) {
    ObservableGame game = makeGame(3, kGame, kRegion);
    // One watcher with a limit of one makes the game full.
    game.maxObservers = 1;
    game.otherPlayers.resize(1);
    item->setData(&game);
    tap(item);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().front(), Utils::getString("obverselist_game_full"));
    // The toast alone does not prove that nothing else follows. These frames give a watch request
    // or a game record request time to appear before the checks for their absence.
    pump.frames(3);
    EXPECT_TRUE(server.requests(kRunningGamesOp).empty());
    for (const auto& request : api.requests()) EXPECT_NE(request.action(), "game_info") << "no game record is asked";
}

// The grid on its own: order, cap and rows.
class SpectateGrid : public SpectateTile {
protected:
    // Adds a grid to the page of the tile fixture, after the same check for a failed base SetUp.
    void SetUp() override {
        SpectateTile::SetUp();
        if (HasFatalFailure()) return;
        list = ObverseGameList::create();
        page->addChild(list);
    }
    // The watch ids in reading order: rows from the top and, within a row, the tiles with tags 1
    // to 3. Hidden tiles are skipped because they keep their last entry and would add ids that are
    // no longer shown.
    std::vector<int> ids() const {
        std::vector<int> shown;
        for (cocos2d::ui::Widget* row : list->getItems()) {
            for (int tag = 1; tag <= 3; ++tag) {
                ObverseGameItem* tile = static_cast<ObverseGameListItem*>(row)->getTile(tag);
                if (tile->isVisible()) shown.push_back(tile->getGame().id);
            }
        }
        return shown;
    }
    ObverseGameList* list = nullptr;
};

TEST_F(SpectateGrid, TheBetterRegionThenTheLongerGameThenTheLargerGameIdComesFirst) {
    RegionManager::getInstance()->setRegions({region(1, 20000), region(3, 2000)});
    std::vector<ObservableGame> games = {
        makeGame(1, 10, 3, 9000),   // level 3, long
        makeGame(2, 10, 1, 400),    // level 1, short
        makeGame(3, 10, 1, 800),    // level 1, longer
        makeGame(4, 20, 1, 800),    // same level and time, larger game
        makeGame(5, 30, 77, 9999),  // unmeasured region: after the measured ones
    };
    list->setGames(games, true);
    // The region outranks the time: entry 1 has run 9000 s but comes after entry 2 with 400 s.
    // Entries 4 and 3 tie on region and on 800 s, so game id 20 goes before 10. The unmeasured
    // region is last in spite of the longest time.
    EXPECT_EQ(ids(), (std::vector<int>{4, 3, 2, 1, 5}));
}

TEST_F(SpectateGrid, TwoHundredOfTheFirstArrivedAreShownAndRowsAreReusedFromTheTop) {
    std::vector<ObservableGame> many;
    // The running time falls as the id rises, so sorting by time keeps the order of arrival and id
    // 200 is the last one shown.
    for (int i = 1; i <= 250; ++i) many.push_back(makeGame(i, kGame, kRegion, 10000 - i));
    list->setGames(many, true);
    ASSERT_EQ(list->getGames().size(), 200u);
    EXPECT_EQ(list->getGames().front().id, 1);
    EXPECT_EQ(list->getGames().back().id, 200) << "the last 50 that arrived never show";
    // Three tiles to a row: 66 rows hold 198 games and one more row holds the other two.
    EXPECT_EQ(list->getItems().size(), 67);

    std::vector<ObservableGame> seven;
    for (int i = 1; i <= 7; ++i) seven.push_back(makeGame(i, kGame, kRegion, 1000 - i));
    list->setGames(seven, false);
    // Seven games fill two rows and one tile of a third; the 64 rows above that must be gone, and
    // the two spare tiles hidden.
    ASSERT_EQ(list->getItems().size(), 3);
    const auto* last = static_cast<ObverseGameListItem*>(list->getItems().at(2));
    EXPECT_TRUE(last->getTile(1)->isVisible());
    EXPECT_FALSE(last->getTile(2)->isVisible());
    EXPECT_FALSE(last->getTile(3)->isVisible());
    // A copy of the row pointers, since the list's own container changes with the next setGames.
    const std::vector<cocos2d::ui::Widget*> before(list->getItems().begin(), list->getItems().end());

    // Four games need two rows. Those must be the same objects as before, so the rows are cut from
    // the end and refilled, not built anew. In the second row only the first tile stays visible.
    seven.resize(4);
    list->setGames(seven, false);
    ASSERT_EQ(list->getItems().size(), 2);
    EXPECT_EQ(list->getItems().at(0), before[0]);
    EXPECT_EQ(list->getItems().at(1), before[1]);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SpectateGrid, CategoriesGroupByGameAndPutTheLargerCountFirst) {
    std::vector<ObservableGame> games;
    // Game 30 arrives first but has two entries against five of game 12, so the expected order can
    // only come from the counts. Its two entries carry different descriptions, which shows that
    // the first one that arrived names the category.
    games.push_back(makeGame(1, 30, kRegion));
    for (int i = 2; i <= 6; ++i) games.push_back(makeGame(i, 12, kRegion));
    games.push_back(makeGame(7, 30, kRegion));
    games[0].game.description = "先来";
    games[6].game.description = "后到";
    const std::vector<GameCategory> categories = ObverseGameCateList::categoriesOf(games);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].gameId, 12);
    EXPECT_EQ(categories[0].gameCount, 5);
    EXPECT_EQ(categories[1].gameId, 30);
    EXPECT_EQ(categories[1].gameCount, 2);
    EXPECT_EQ(categories[1].gameTitle, "先来");
    EXPECT_EQ(categories[1].gamePicture, games[0].game.picture);

    // An unfilled tile ignores clicks; setData(null) hides a filled one.
    ObverseGameCateItem* tile = ObverseGameCateItem::create();
    page->addChild(tile);
    // The listener has to be there before the first tap, or an event from the unfilled tile would
    // go unnoticed.
    listenFor(obverse_events::kUpdate);
    tap(tile);
    EXPECT_TRUE(heard.empty());
    tile->setData(&categories[0]);
    tap(tile);
    EXPECT_EQ(heard.size(), 1u);
    tile->setData(nullptr);
    EXPECT_FALSE(tile->isVisible());
}

// A count pattern that wants a text shows its key instead of reading a
// number as an address.
TEST_F(SpectateGrid, ACountPatternOfAnotherKindShowsItsKey) {
    // Replaces the count pattern with one that asks for a text (%s), while the tile has the number
    // 3 to put into it. The tile must notice the mismatch before formatting.
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
        R"(<resources><string name="obverselist_game_count">%s场正在进行</string></resources>)"));
    GameCategory category;
    category.gameId = 12;
    category.gameTitle = "太空";
    category.gameCount = 3;
    ObverseGameCateItem* tile = ObverseGameCateItem::create();
    page->addChild(tile);
    tile->setData(&category);
    auto* count = dynamic_cast<cocos2d::ui::Text*>(tile->getChildByTag(ObverseGameCateItem::kTagCount));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "obverselist_game_count");
}

// A pick on the page watches the game on the test game server.
class SpectateWatch : public SpectateFixture {
protected:
    // Adds a real game server on a local port and a web reply for the game's record, both ready
    // before the page opens and a tile is picked.
    void SetUp() override {
        SpectateFixture::SetUp();
        if (HasFatalFailure()) return;
        registerGameServices();
        game = std::make_unique<zerva_test::GameServer>();
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
        // The reply to the request for a game's record, which a full game's click does not make.
        api.answer("GameList", "game_info",
                   webapitest::WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空"})"));
    }
    void TearDown() override {
        // The page closes while the game server still runs. After that the makers and the factory,
        // which are static in System and would outlast this test, are cleared, and only then does
        // the server stop. It is null if the base SetUp failed.
        close();
        System::setStreamSinkMakers(nullptr, nullptr);
        System::setVirtualCursorFactory(nullptr);
        if (game) game->stop();
        SpectateFixture::TearDown();
    }
    std::unique_ptr<zerva_test::GameServer> game;
};

TEST_F(SpectateWatch, APickedGameIsWatchedInTheGameSceneOnTheServerTheLobbyNames) {
    ObservableGame watched = makeGame(21, kGame, kRegion, 700);
    // The lobby's entry carries this server's port, and the check on tcpPort at the end shows that
    // the scene was given that same port.
    addGame(watched, game->port());
    ASSERT_NE(open(), nullptr);
    // The tile to tap exists only after the series have arrived and the first cycle has filled the
    // grid.
    ASSERT_TRUE(waitForSeries(3));
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(shownWatchIds(), (std::vector<int>{21}));
    tap(tile(0, 1));
    ASSERT_TRUE(pumpUntil([&] { return !server.requests(kObserveOp).empty(); }));
    const Json::Value asked = server.requests(kObserveOp).back().args;
    EXPECT_EQ(asked["watchId"].asInt(), 21);
    EXPECT_EQ(asked["gameId"].asInt(), kGame);
    // One pick asks for the running game once, besides the request to observe it.
    EXPECT_EQ(server.requests(kRunningGamesOp).size(), 1u);
    GameScene* scene = nullptr;
    // The game scene comes some frames after the request. The cast gives null for whatever page is
    // running until then.
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    EXPECT_TRUE(scene->getParam().isObserving());
    EXPECT_EQ(scene->getParam().getObservableGame().id, 21);
    EXPECT_EQ(scene->getParam().getObserveGsInfo().tcpPort, game->port());
    cocos2d::Director::getInstance()->popScene();
    // The observing state is static in Global, so the test waits until it is back to 0 and does
    // not hand it on to the next test.
    EXPECT_TRUE(pumpUntil([] { return Global::getOvserveState() == 0; }));
}

}  // namespace
