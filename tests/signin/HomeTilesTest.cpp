// The home page's tiles: the class each "function" gets, their size class
// and place, the marks, the zoom while pressed or focused with the mirrored
// copy kept joined, the shade that keeps to the screen's middle, the red-dot
// rules of each picture tile, the new mark that goes after one click, and
// what a locked tile and the controller editor do with a click.
#include "HomeTestSupport.h"
#include "api_support/DatabaseWriterHold.h"
#include "api_support/WorkerTurnHold.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <thread>
#include <typeinfo>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCUserDefault.h"
#include "base/CCEventKeyboard.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/ReddotManager.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "signin/HomepageImageViewTabItem.h"
#include "signin/HomepageLastGameTabItem.h"
#include "signin/HomepagePersionTabItem.h"
#include "signin/HomepageSigninTabItem.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabWidget.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"
#include "ui/ZervaScene.h"

namespace {

using namespace home_test;
using cocos2d::Director;
using cocos2d::Size;
using cocos2d::Vec2;

// The check is EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
// A failed decode therefore marks the test as failed, but the caller still gets whatever was
// filled in.
ptc::homepage_item_entity record(const Json::Value& json) {
    ptc::homepage_item_entity out;
    EXPECT_TRUE(out.decode(json));
    return out;
}

// The background picture is set through a static of MyUser and outlives a single page, so it is
// put back to none before the base class tears down. Otherwise the picture one test sets could
// hide the mirrored copies in the next.
class HomeTilesTest : public HomeTest {
protected:
    void TearDown() override {
        MyUser::setBackgroundImage("");
        HomeTest::TearDown();
    }

    // The red-dot answer, told to the tiles as the page tells them.
    void tellReddots(const std::string& json) {
        // The answer lives on this stack frame and goes out by pointer. dispatchCustomEvent calls
        // its listeners before it returns, so the pointer holds for the length of the dispatch and
        // must not be kept after it.
        ptc::get_reddot_list::response answer;
        Json::Value root;
        // A failed ASSERT leaves only this helper: the event is then not sent, and the calling
        // test goes on with the tiles in their earlier state.
        ASSERT_TRUE(Json::Reader().parse(json, root)) << json;
        ASSERT_TRUE(answer.decode(root));
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            HomepageImageViewTabItem::kRedDotEvent, &answer);
    }

    // A mark that was never added and one that is hidden both give false, so a tile without the
    // child needs no special case.
    static bool visible(HomepageTabItem* tile, int tag) {
        cocos2d::Node* mark = tile->getChildByTag(tag);
        return mark && mark->isVisible();
    }
    // The empty string stands for no badge on show, whether the child is absent, is not a button
    // or is hidden. An expected "" therefore means that the user sees no number.
    static std::string badgeText(HomepageTabItem* tile) {
        auto* badge = dynamic_cast<cocos2d::ui::Button*>(tile->getChildByTag(HomepageTabItem::kBadgeTag));
        return badge && badge->isVisible() ? badge->getTitleText() : std::string();
    }

};

TEST_F(HomeTilesTest, TheFunctionPicksTheTileClass) {
    const struct {
        int function;  // -1: absent
        // A type_info cannot be copied, so the table keeps a reference. The objects that typeid
        // names last as long as the program.
        const std::type_info& type;
    } cases[] = {
        {-1, typeid(HomepageImageViewTabItem)},  {0, typeid(HomepageImageViewTabItem)},
        {1, typeid(HomepageImageViewTabItem)},   {4, typeid(HomepageSigninTabItem)},
        {21, typeid(HomepagePersionTabItem)},    {24, typeid(HomepageLastGameTabItem)},
        {7, typeid(HomepageTestSpeedTabItem)},   {22, typeid(HomepageTaskTabItem)},
        {26, typeid(HomepageSystemMessageTabItem)}, {39, typeid(HomepageBattleTabItem)},
        {47, typeid(HomepageCardTabItem)},       {48, typeid(HomepageYaoyueTabItem)},
        {54, typeid(HomepageChatMessageTabItem)}, {55, typeid(HomepageJiliTabItem)},
        {999, typeid(HomepageImageViewTabItem)},
    };
    showModule(module(700, {}));
    for (const auto& c : cases) {
        // The record is built with a function in each case, and the -1 row then loses the member,
        // so absent is tried apart from 0. Both must end in the plain picture tile, as does the
        // unknown 999.
        Json::Value json = item(1, 0, 0, 200, 200, c.function);
        if (c.function < 0) json.removeMember("function");
        for (bool copy : {HomepageTabItem::kTile, HomepageTabItem::kReflection}) {
            HomepageTabItem* tile = HomepageTabItem::createForItem(record(json), copy);
            ASSERT_NE(tile, nullptr);
            // typeid on the dereferenced pointer gives the object's own class and asks for an
            // exact match. A dynamic_cast would also accept a class derived from the expected one.
            EXPECT_TRUE(typeid(*tile) == c.type) << c.function << " gave " << typeid(*tile).name();
            EXPECT_EQ(tile->isReflectionCopy(), copy);
        }
    }
}

TEST_F(HomeTilesTest, TheSizeClassAndTheWholeNumberCentreComeFromTheRecord) {
    const struct {
        int width, height;
        const char* frame;
    } sizes[] = {
        {190, 190, "homepage_little.png"}, {191, 190, "homepage_middle.png"}, {190, 400, "homepage_middle.png"},
        {390, 389, "homepage_middle.png"}, {390, 390, "homepage_big.png"},    {600, 500, "homepage_big.png"},
    };
    // The rows sit on the borders: "little" needs both sides at 190 or less, "big" needs both at
    // 390 or more, and the rest is "middle". So 191 by 190 leaves little through one side alone,
    // and 390 by 389 misses big by one pixel.
    for (const auto& c : sizes) {
        EXPECT_STREQ(HomepageTabItem::sizeClassFrame(c.width, c.height), c.frame) << c.width << "x" << c.height;
    }
    const struct {
        int x, y, width, height;
        Vec2 centre;
    } places[] = {
        {10, 0, 301, 190, Vec2(160, 215)},  // (301 + 20) / 2, (190 + 240) / 2
        {0, 5, 3, 3, Vec2(1, 126)},         // (3 + 10 + 240) / 2 = 126.5, cut
        {320, 190, 300, 400, Vec2(470, 510)},
    };
    // Twice the place is added to the size before halving, with 240 more in height, and the half
    // is cut to a whole number. For the last row that is (300 + 640) / 2 = 470 and (400 + 380 +
    // 240) / 2 = 510. Whole numbers also let the vectors be compared exactly.
    for (const auto& c : places) {
        EXPECT_EQ(HomepageTabItem::centreOf(record(item(1, c.x, c.y, c.width, c.height))), c.centre);
    }

    HomepageTabModule* shown = showModule(module(700, {item(1, 10, 0, 301, 190)}));
    // The height is 710 although the only tile is 190 high, so it does not shrink to fit the tile.
    EXPECT_EQ(shown->getContentSize(), Size(700, 710));
    HomepageTabItem* tile = shownTile(1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getPosition(), Vec2(160, 215));
    EXPECT_EQ(tile->getContentSize(), Size(301, 190));
    EXPECT_TRUE(tile->isFocusEnabled());
    // A touch on the tile is left to go on to listeners beneath it, which a page that scrolls
    // under the finger depends on.
    EXPECT_FALSE(tile->isSwallowTouches());
    auto* placeholder = dynamic_cast<cocos2d::Sprite*>(tile->getChildByTag(HomepageTabItem::kPlaceholderTag));
    ASSERT_NE(placeholder, nullptr);
    // 301 / 2 is 150.5, cut to 150, the same cut as for the tile's own centre.
    EXPECT_EQ(placeholder->getPosition(), Vec2(150, 95)) << "whole-number halves";
    EXPECT_TRUE(placeholder->isVisible()) << "no picture: the placeholder shows";
    auto* frame = dynamic_cast<cocos2d::ui::Scale9Sprite*>(tile->getChildByTag(HomepageTabItem::kFocusFrameTag));
    ASSERT_NE(frame, nullptr);
    // The focus frame is 70 pixels larger than the tile each way: 301 + 70 = 371 and 190 + 70 =
    // 260.
    EXPECT_EQ(frame->getContentSize(), Size(371, 260));
    // Only the 2 by 2 middle stretches in both directions, so the frame's corners keep their shape
    // at every tile size.
    EXPECT_EQ(frame->getCapInsets(), cocos2d::Rect(45, 45, 2, 2));
    EXPECT_FALSE(frame->isVisible());

    Json::Value pictured = item(2, 0, 0, 200, 200);
    pictured["image"] = service.mediaUrl() + "/pictures/home/tile_faq.png";
    showModule(module(700, {pictured}));
    // One step of no length is enough for the placeholder to go, and the test waits for no
    // download before it looks.
    pump.step(0);
    EXPECT_FALSE(shownTile(2)->getChildByTag(HomepageTabItem::kPlaceholderTag)->isVisible())
        << "a picture set: the placeholder goes";
}

TEST_F(HomeTilesTest, TheBadgeShowsNumbersFromOneAndTheMarksAreToldApart) {
    showModule(module(700, {item(1, 0, 0, 300, 300)}));
    HomepageTabItem* tile = shownTile(1);
    ASSERT_NE(tile, nullptr);
    for (int hidden : {0, -1}) {
        // Zero and a negative count must both leave the badge hidden, so a caller may pass a count
        // as it comes.
        tile->setRedPointNumber(hidden);
        EXPECT_EQ(badgeText(tile), "") << hidden;
    }
    tile->setRedPointNumber(1);
    EXPECT_EQ(badgeText(tile), "1");
    auto* badge = tile->getChildByTag(HomepageTabItem::kBadgeTag);
    // The badge grows with its text: the width is that of the digits at size 26 plus 27.5, while
    // the height stays 39.
    EXPECT_EQ(badge->getContentSize(), Size(Utils::getTextWidth("1", 26) + 27.5f, 39));
    // The badge sits 20 pixels inside the top right corner of the 300 by 300 tile. The new mark,
    // checked further down, sits on the corner itself.
    EXPECT_EQ(badge->getPosition(), Vec2(280, 280));
    EXPECT_TRUE(tile->hasVisibleMark());
    EXPECT_FALSE(tile->isNewMarkVisible());
    tile->setRedPointNumber(0);
    EXPECT_FALSE(tile->hasVisibleMark());
    // The child is shown directly, past the tile's own rules, to prove that hasVisibleMark() reads
    // what is on show and not only the number last set.
    tile->getChildByTag(HomepageTabItem::kNewMarkTag)->setVisible(true);
    EXPECT_TRUE(tile->hasVisibleMark()) << "the new mark alone";
    EXPECT_TRUE(tile->isNewMarkVisible());
    EXPECT_EQ(tile->getChildByTag(HomepageTabItem::kNewMarkTag)->getPosition(), Vec2(300, 300));
}

TEST_F(HomeTilesTest, APressedTileGrowsByTwentyPixelsAndItsMirroredCopyStaysJoined) {
    HomepageTabModule* shown = showModule(module(700, {item(1, 0, 0, 300, 200), item(2, 0, 220, 300, 200)}));
    HomepageTabItem* tile = shownTile(1);
    ASSERT_NE(tile, nullptr);
    auto* copy = dynamic_cast<HomepageTabItem*>(tile->getReflection());
    ASSERT_NE(copy, nullptr) << "a bottom-row tile gets its copy";
    // The second tile starts at y = 220, above the bottom row, so it has nothing to mirror and
    // must not appear in the module's list of copies either.
    EXPECT_EQ(shownTile(2)->getReflection(), nullptr);
    EXPECT_EQ(shown->getReflections(), std::vector<HomepageTabItem*>{copy});
    const Vec2 at = tile->getPosition();
    // The copy lies one tile height lower. The tile's centre is at y = 220 and its bottom edge at
    // 120; the copy's centre is at 20, so its top edge is at 120 too and the two meet without a
    // gap.
    EXPECT_EQ(copy->getPosition(), Vec2(at.x, at.y - 200));
    // The copy is a tile of the same class, so focus and touch must both be off, or the mirrored
    // picture could be chosen and clicked like the real one.
    EXPECT_FALSE(copy->isFocusEnabled());
    EXPECT_FALSE(copy->isTouchEnabled());
    EXPECT_TRUE(copy->isFlippedY());
    EXPECT_EQ(shown->getFirstItem(), shownTile(2)) << "the top row first";
    EXPECT_EQ(shown->getLastItem(), shownTile(2));

    // d = min(20 / 150, 20 / 100): 20 pixels on the shorter side's half.
    const float d = 20.0f / 150.0f;
    // The half sides are 150 and 100, so the smaller ratio is 20 / 150, about 0.133. The width
    // gains 20 pixels at each end and the height about 13.3, which keeps the tile's proportions.
    tile->setHighlighted(true);
    pump.advance(0.2);
    EXPECT_FLOAT_EQ(tile->getScale(), 1 + d);
    // A local Z order sorts a node only among its siblings. The tile needs it to cover its
    // neighbours in the module, and the module needs it to let the enlarged tile cover the modules
    // beside it.
    EXPECT_EQ(tile->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(shown->getLocalZOrder(), INT_MAX);
    EXPECT_TRUE(tile->getChildByTag(HomepageTabItem::kFocusFrameTag)->isVisible());
    EXPECT_FLOAT_EQ(copy->getScale(), 1 + d);
    EXPECT_EQ(copy->getLocalZOrder(), 1);
    // The tile's bottom edge sinks by 100 * d and the copy's own growth lifts its top edge by as
    // much, so the copy has to move down by 200 * d, about 26.7 pixels, to stay joined.
    EXPECT_FLOAT_EQ(copy->getPositionY(), at.y - 200 - 200 * d);
    // Joined: the copy's top edge is the enlarged tile's bottom edge.
    EXPECT_NEAR(copy->getPositionY() + 100 * (1 + d), at.y - 100 * (1 + d), 0.01);

    // Letting go must undo everything the press changed, on the tile, the module and the copy. A Z
    // order left behind would keep this tile above the next one pressed.
    tile->setHighlighted(false);
    pump.advance(0.2);
    EXPECT_FLOAT_EQ(tile->getScale(), 1);
    EXPECT_EQ(tile->getLocalZOrder(), 0);
    EXPECT_EQ(shown->getLocalZOrder(), 0);
    EXPECT_FALSE(tile->getChildByTag(HomepageTabItem::kFocusFrameTag)->isVisible());
    EXPECT_EQ(copy->getPosition(), Vec2(at.x, at.y - 200));
    EXPECT_EQ(copy->getLocalZOrder(), 0);
}

TEST_F(HomeTilesTest, TheShadeKeepsToTheScreensMiddleAndTheCopiesHideBehindACustomPicture) {
    HomepageTabModule* shown = showModule(module(700, {item(1, 40, 0, 300, 200)}));
    auto* copy = dynamic_cast<HomepageTabItem*>(shownTile(1)->getReflection());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getInvertShade(), nullptr);
    // Only the mirrored copy carries a shade; the real tile has none.
    EXPECT_EQ(shownTile(1)->getInvertShade(), nullptr);
    pump.step(0);
    // The shade is a child of the copy, so its x is the distance from the copy's centre to 960 on
    // the screen. Moving the page by +250 must therefore change it by -250.
    EXPECT_FLOAT_EQ(copy->getInvertShade()->getPositionX(), 960 - NodeUtils::getWorldFrame(copy).centerX);
    const float before = copy->getInvertShade()->getPositionX();
    shown->setPositionX(shown->getPositionX() + 250);
    // The shade's place is worked out anew as frames pass, so a step has to run after the move
    // before the new value can be read.
    pump.step(0);
    EXPECT_FLOAT_EQ(copy->getInvertShade()->getPositionX(), before - 250) << "the page scrolled; the shade did not";
    EXPECT_TRUE(copy->isVisible());

    MyUser::setBackgroundImage("http://127.0.0.1/own.jpg");
    // The module is shown again after each change of the picture, so the copy that is checked was
    // made with the setting already in place.
    showModule(module(700, {item(1, 40, 0, 300, 200)}));
    EXPECT_FALSE(shownTile(1)->getReflection()->isVisible()) << "a picture of the user's own behind the page";
    MyUser::setBackgroundImage("");
    showModule(module(700, {item(1, 40, 0, 300, 200)}));
    EXPECT_TRUE(shownTile(1)->getReflection()->isVisible());
}

// Marks already seen are stored under this key, so a change in member order, spacing or defaults
// would give every tile a new key and bring back marks the user has clicked away. The fixed
// digests guard against that.
TEST_F(HomeTilesTest, TheNewMarkKeyIsTheMd5OfTheRecordsJsonText) {
    Json::Value base = item(7, 10, 0, 301, 190, 3);
    base["image"] = "http://pictures.test/tile.png";
    base["param"] = R"({"game_id":1})";
    base["red_x"] = 1;
    base["red_y"] = 2;
    base["lock_limit"] = 0;
    base["lock_image"] = "";
    base["lock_tips"] = "";
    Json::Value defaults(Json::objectValue);
    defaults["hide_after"] = 0;
    // Golden digests of the sorted, compact JSON text with a final line feed.
    const struct {
        Json::Value json;
        const char* key;
    } cases[] = {
        {with(base, "hide_after", 600), "a7550aaa551440dfe76629bf940d0cd0"},
        {with(base, "hide_after", 601), "54cd09a869391389cb2625a82ba1476a"},  // a changed record: a new key
        {defaults, "90b6e0c8f6111d546585295f02529580"},                        // absent keys at their defaults
        {with(with(base, "hide_after", 600), "show_after", 0), ""},
        {base, ""},
    };
    // Presence decides, not value: "hide_after" at 0 still gives a key and a record without it
    // gives none, while "show_after" takes the key away even at 0.
    for (const auto& c : cases) {
        EXPECT_EQ(HomepageImageViewTabItem::newMarkKeyOf(record(c.json)), c.key) << compact(c.json);
    }
}

TEST_F(HomeTilesTest, TheNewMarkGoesAfterOneClick) {
    Json::Value fresh = with(item(31, 0, 0, 300, 300, 19), "hide_after", 3600);
    Json::Value later = with(with(item(32, 320, 0, 300, 300, 19), "hide_after", 3600), "show_after", 60);
    serveIndex(index({tab("新", 3, {module(700, {fresh, later})})}));
    ASSERT_NE(landOnHome(), nullptr);
    HomepageTabItem* tile = this->tile(31);
    ASSERT_NE(tile, nullptr);
    // The mark is not there at once when the page lands, so frames are run until it shows. The
    // second tile is checked only afterwards, when it has had the same time to show one.
    ASSERT_TRUE(pumpUntil([&] { return tile->isNewMarkVisible(); }));
    EXPECT_FALSE(this->tile(32)->isNewMarkVisible()) << "a tile with \"show_after\" never shows it";
    auto* title = tabs()->getTabTitles().at(3);
    EXPECT_TRUE(title->getRedDot()->isVisible());

    // The page has already asked for red dots by now, so the count before the click is kept and
    // later requests are measured against it.
    const size_t dots = requestsOf("Banner", "get_reddot_list").size();
    tapOn(tile);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].first, 19);
    ASSERT_TRUE(waitForRequests("Banner", "banner_click", 1));
    EXPECT_EQ(requestsOf("Banner", "banner_click")[0].param("banner_item_id"), "31");
    const std::string key = dynamic_cast<HomepageImageViewTabItem*>(tile)->getNewMarkKey();
    // The click itself stores the record's key as seen. The mark on screen goes later, once the
    // red dots have been asked for again.
    EXPECT_TRUE(DBUtils::getInstance()->hasHomepageNewFlag(key));
    ASSERT_TRUE(waitForRequests("Banner", "get_reddot_list", dots + 1));
    ASSERT_TRUE(pumpUntil([&] { return !tile->isNewMarkVisible(); }));
    // The tab's dot stands for the marks of its tiles. The other tile never shows one, so the dot
    // has no reason left.
    EXPECT_FALSE(title->getRedDot()->isVisible());

    tapOn(tile);
    EXPECT_EQ(routed.size(), 2u);
    // A few frames give an unwanted request the time to be sent; without them the equal count
    // would prove nothing.
    pump.frames(3);
    EXPECT_EQ(requestsOf("Banner", "get_reddot_list").size(), dots + 1) << "no mark, no new request";
}

// The database's worker holds the file while the home page shows its tiles:
// in the open of a start (its first write, the writer's lock held), and in
// a long write of the open file (its transaction open). Frames go on
// meanwhile; a tile whose record was opened in an earlier run shows no new
// mark and another shows one, and a click takes its mark away while the
// write still holds the file.
TEST_F(HomeTilesTest, TheNewMarksShowWhileTheDatabasesWriterHoldsTheFile) {
    const Json::Value opened = with(item(41, 0, 0, 300, 300, 19), "hide_after", 3600);
    DBUtils::addHomepageNewFlagAsync(HomepageImageViewTabItem::newMarkKeyOf(record(opened)));
    DBUtils::close(); // kept in the file, as an earlier run left it
    const struct {
        const char* what;
        bool openFirst;
    } cases[] = {{"the open's first write", false}, {"a long write of the open file", true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        // The first round's click stores this tile's key as seen. Adding the round, 3601 and then
        // 3602, changes the record and so its key, and the tile is new again in the second round.
        const Json::Value fresh = with(item(42, 320, 0, 300, 300, 19), "hide_after", 3600 + round);
        DBUtils::close();
        // Opening before the hold begins puts the held write in a file that is already open. In
        // the other case the open is asked for only after the hold is set, so the hold catches the
        // open's own first write.
        if (c.openFirst) DBUtils::getInstance();
        DatabaseWriterHold hold;
        // Something to write: the worker takes it and stays inside the write.
        DBUtils::saveUserInfoAsync(500 + round, R"({"id":)" + std::to_string(500 + round) + "}");
        if (!c.openFirst) DBUtils::openAsync();
        // The tiles may be shown only once the worker is inside the write. Any earlier, they could
        // read the file before it is held and the test would pass without trying anything.
        ASSERT_TRUE(pumpUntil([&] { return hold.entered(); }));

        showModule(module(700, {opened, fresh}));
        tellReddots(R"({"ret":0})");
        pump.frames(30);
        HomepageTabItem* openedTile = shownTile(41);
        HomepageTabItem* freshTile = shownTile(42);
        ASSERT_NE(openedTile, nullptr);
        ASSERT_NE(freshTile, nullptr);
        EXPECT_FALSE(openedTile->isNewMarkVisible());
        EXPECT_TRUE(freshTile->isNewMarkVisible());
        tapOn(freshTile);
        // The answer is sent again because the tiles look at their marks anew when one arrives;
        // the click alone is not expected to redraw this one.
        tellReddots(R"({"ret":0})");
        pump.frames(2);
        EXPECT_FALSE(freshTile->isNewMarkVisible()) << "clicked while the file is being written";
        EXPECT_FALSE(hold.outwaited()) << "a frame waited for the database's writer";
    }
}

// A first start whose worker is busy with another task when the open is
// asked (a first open makes the file and its tables, each a wait for the
// disk): the page's tiles go on without it, no statement of the file runs
// on the UI thread, and the new mark shows once the worker's open has read
// the marks seen, the tab's red dot with it.
TEST_F(HomeTilesTest, AFirstStartsTilesLeaveTheFileToTheWorkerAndShowTheirMarksOnceItIsRead) {
    // The hook runs on whichever thread commits, so the count is atomic, and commits by the worker
    // are let through uncounted.
    std::atomic<int> uiCommits{0};
    const std::thread::id uiThread = std::this_thread::get_id();
    DBUtils::setCommitHookForTesting([&] {
        if (std::this_thread::get_id() == uiThread) ++uiCommits;
    });
    WorkerTurnHold busy;
    // The worker's turn is taken before the open is asked for, so the open has to queue behind it
    // and the file stays unread until release().
    busy.hold();
    DBUtils::openAsync();
    serveIndex(index({tab("新", 3, {module(700, {with(item(31, 0, 0, 300, 300, 19), "hide_after", 3600)})})}));
    ASSERT_NE(landOnHome(), nullptr);
    HomepageTabItem* tile = this->tile(31);
    ASSERT_NE(tile, nullptr);
    pump.frames(30);
    // Until the stored marks are known, the tile shows none. Showing it early could flash a mark
    // that the user has already clicked away.
    EXPECT_FALSE(tile->isNewMarkVisible()) << "the marks seen are not read yet";
    busy.release();
    EXPECT_TRUE(pumpUntil([&] { return tile->isNewMarkVisible(); }));
    EXPECT_TRUE(tabs()->getTabTitles().at(3)->getRedDot()->isVisible());
    // The hook refers to locals of this test, so it is taken out before they go.
    DBUtils::setCommitHookForTesting(nullptr);
    EXPECT_EQ(uiCommits, 0) << "commits to the database on the UI thread";
}

TEST_F(HomeTilesTest, EachPictureTileFollowsItsOwnRedDotRule) {
    Json::Value jili = item(55, 0, 0, 150, 150, 55);
    jili["param"] = R"({"advert_type":3})";
    showModule(module(1300, {item(22, 0, 0, 150, 150, 22), item(26, 160, 0, 150, 150, 26),
                             item(39, 320, 0, 150, 150, 39), item(47, 480, 0, 150, 150, 47),
                             item(48, 640, 0, 150, 150, 48), item(7, 800, 0, 150, 150, 7),
                             with(jili, "x", 960), item(1, 1120, 0, 150, 150)}));
    // Region 6 is recorded as having nothing new, while region 5 has no record. A list that holds
    // 5 therefore lights the dot, and one with 6 alone does not.
    ReddotManager::getInstance()->SetRegionStatus(6, false);
    // The rows run in order on the same tiles, and some lean on the state left by the row before.
    // Tile 55 is lit by the first "type11" row and must stay lit through "show_red" 0 and through
    // an answer without a list.
    const struct {
        const char* answer;
        int itemId;
        bool dot;
        const char* badge;
    } cases[] = {
        {R"({"ret":0,"red_dot_list":{"type5":{"grow_task_unreward_count":2,"daily_task_unreward_count":0,
            "activity_task_unreward_count":0}}})", 22, false, "2"},
        {R"({"ret":0,"red_dot_list":{"type5":{"grow_task_unreward_count":0,"daily_task_unreward_count":0,
            "activity_task_unreward_count":0,"grow_task_unread":0,"daily_task_unread":1,"activity_task_unread":0}}})",
         22, true, ""},
        {R"({"ret":0,"red_dot_list":{"type5":{}}})", 22, false, ""},  // six absent counts add up to -3
        {R"({"ret":0,"red_dot_list":{"type6":0}})", 26, false, ""},
        {R"({"ret":0,"red_dot_list":{"type6":12}})", 26, false, "12"},
        {R"({"ret":0,"red_dot_list":{"type7":1}})", 39, true, ""},
        {R"({"ret":0,"red_dot_list":{"type7":0}})", 39, false, ""},
        {R"({"ret":0,"red_dot_list":{"type8":2}})", 47, true, ""},
        {R"({"ret":0,"red_dot_list":{"type9":1}})", 48, true, ""},
        {R"({"ret":0,"red_dot_list":{"type2":[{"id":6},{"id":5}]}})", 7, true, ""},  // 5 never seen
        {R"({"ret":0,"red_dot_list":{"type2":[{"id":6}]}})", 7, false, ""},
        {R"({"ret":0,"red_dot_list":{"type11":[{"video_type":2,"show_red":1},{"video_type":3,"show_red":1}]}})",
         55, true, ""},
        {R"({"ret":0,"red_dot_list":{"type11":[{"video_type":3,"show_red":0}]}})", 55, true, ""},  // keeps its state
        {R"({"ret":0})", 22, false, ""},
        {R"({"ret":0})", 55, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        tellReddots(c.answer);
        // Each answer goes to all the tiles at once, but only the tile whose rule the row is about
        // is checked.
        HomepageTabItem* tile = shownTile(c.itemId);
        EXPECT_EQ(visible(tile, HomepageTabItem::kRedDotTag), c.dot);
        EXPECT_EQ(badgeText(tile), c.badge);
    }
    // Written by the video pages once the user has seen the adverts.
    cocos2d::UserDefault::getInstance()->setBoolForKey(UserProfile::CustomVideoAdRedPointTips, true);
    // The dot is still lit from the rows above and the answer asks for it again, so this shows
    // that the stored flag takes the dot off and outranks the answer.
    tellReddots(R"({"ret":0,"red_dot_list":{"type11":[{"video_type":3,"show_red":1}]}})");
    EXPECT_FALSE(visible(shownTile(55), HomepageTabItem::kRedDotTag)) << "dismissed for good";
    EXPECT_FALSE(shownTile(1)->hasVisibleMark()) << "the plain picture tile has no red-dot rule";
}

TEST_F(HomeTilesTest, TheChatTileCountsTheUnreadMessagesLowThirtyTwoBits) {
    showModule(module(700, {item(54, 0, 0, 300, 300, 54)}));
    const struct {
        std::vector<int64_t> unread;  // -1: no count
        const char* badge;
    } cases[] = {
        {{3, -1, 0}, "3"},
        {{}, ""},
        {{0}, ""},
        {{(int64_t{1} << 32) + 5, 2}, "7"},
    };
    // In the last row 2^32 + 5 leaves 5 in its low 32 bits, and with the other partner's 2 the
    // badge reads 7. In the first row the partner without a count adds nothing, so 3 remains.
    for (const auto& c : cases) {
        auto& partners = ChatStore::get().partners;
        partners.clear();
        int id = 20000;
        for (int64_t count : c.unread) {
            ptc::userinfo user;
            user.set_id(++id);
            if (count >= 0) user.set_unreadnum(count);
            partners.push_back(user);
        }
        // The event carries no data: the tile reads the partners from the ChatStore, which must be
        // filled before the dispatch.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomepageImageViewTabItem::kChatListEvent);
        EXPECT_EQ(badgeText(shownTile(54)), c.badge);
    }
    // The store is shared by the whole process, so it is emptied again for the tests that follow.
    ChatStore::get().partners.clear();
}

TEST_F(HomeTilesTest, ALockedTileOnlyToldItsTipsAndTheControllerEditorWantsTouch) {
    Json::Value locked = item(61, 0, 0, 300, 300, 1);
    locked["image"] = "HTTP://127.0.0.1/Cover.PNG";
    locked["lock_limit"] = 1;
    locked["lock_image"] = "HTTP://127.0.0.1/Lock.PNG";
    locked["lock_tips"] = "升到5级解锁";
    Json::Value open = item(62, 320, 0, 300, 300, 1);
    open["image"] = "HTTP://127.0.0.1/Cover.PNG";
    open["lock_limit"] = 0;
    open["lock_image"] = "HTTP://127.0.0.1/Lock.PNG";
    Json::Value local = item(63, 640, 0, 300, 300, 40);
    local["image"] = "image/Zerva_Default_Image.png";
    showModule(module(1000, {locked, open, local}));
    // The address sits in one of the two fields, depending on whether its request has started, so
    // the two are joined to be compared. It comes out in small letters, unlike the mixed case of
    // the record.
    EXPECT_EQ(shownTile(61)->getRequestUrl() + shownTile(61)->getPendingUrl(), "http://127.0.0.1/lock.png");
    EXPECT_EQ(shownTile(62)->getRequestUrl() + shownTile(62)->getPendingUrl(), "http://127.0.0.1/cover.png")
        << "without the lock its picture is ignored";
    // Names of local files matter letter for letter on file systems that tell case apart, so only
    // web addresses are put in small letters.
    EXPECT_EQ(shownTile(63)->getFileName(), "image/Zerva_Default_Image.png") << "a local name keeps its letters";

    tapOn(shownTile(61));
    DialogMessage* tips = onlyMessage();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(webapi_test::messageOf(tips), "升到5级解锁");
    EXPECT_EQ(webapi_test::buttonTitles(tips), std::vector<std::string>{"确定"});
    EXPECT_TRUE(routed.empty());
    // The tips are closed first, so that the warning further down is the only message on the page
    // when it is looked for.
    tapOn(tips->getButton(0));
    pump.frames(3);
    EXPECT_TRUE(requestsOf("Banner", "banner_click").empty()) << "no report for a locked tile";

    // The on-screen controller's editor: clicked by keys, a warning; by touch, the editor.
    FocusManager::setInputMode(1);
    // A key press goes to whatever has the focus, so the tile is focused and a frame run before
    // the stroke.
    FocusManager::setFocus(shownTile(63));
    pump.step(0);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    DialogMessage* warning = onlyMessage();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(webapi_test::messageOf(warning), "虚拟手柄布局需要用鼠标或触摸来编辑");
    EXPECT_EQ(webapi_test::buttonTitles(warning), std::vector<std::string>{"知道了"});
    EXPECT_TRUE(routed.empty());
    // The warning has to be gone before the tap, or the touch would meet the dialog and not the
    // tile.
    warning->dismiss();
    pump.step(0);
    tapOn(shownTile(63));
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].first, 40);
    ASSERT_TRUE(waitForRequests("Banner", "banner_click", 1));
    // The requests are those of the whole test, so finding 63 first also shows that the locked
    // tile sent no late report.
    EXPECT_EQ(requestsOf("Banner", "banner_click")[0].param("banner_item_id"), "63");
}

}  // namespace
