// The game tile and the discount badge every price list shares.
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "2d/CCLabel.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameDiscount.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/TileParts.h"
#include "core/Global.h"
#include "core/LanguageManager.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/ReddotManager.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace catalogue_test;

// Checks the discount arithmetic, the start parameters of arcade games and the look of a single
// game tile. The discount tests need no scene: point() builds price points, leaving a current
// price unset when it is given a negative one, and the results are compared with a table. The tile
// tests decode a JSON record into a game entity, hand it to a tile under the fixture's root and
// read the tile's parts back. Channel, language texts, membership and red dots are held in shared
// objects, so a test sets what it depends on before it builds anything.
ptc::chargepoint_entity point(int originGold, int rawGold, int originCoin = 0, int rawCoin = -1) {
    ptc::chargepoint_entity price;
    price.set_origin_gold(originGold);
    if (rawGold >= 0) price.set_raw_gold(rawGold);
    price.set_origin_coin(originCoin);
    if (rawCoin >= 0) price.set_raw_coin(rawCoin);
    return price;
}

// Replaces the whole version info, not the channel alone, so the version code is 100 after any
// call. The setting is global and stays until the next call.
void useChannel(const std::string& channel) {
    Global::VersionInfo info;
    info.channelName = channel;
    info.versionCode = 100;
    Global::applyVersionInfo(info);
}

// The result is the reduction, not the remaining price. 794 of 1000 leaves 20.6 percent off, which
// becomes 21; 795 leaves exactly 20.5, which becomes 20. Gold and coin pairs compete and the
// largest reduction wins: 20 from gold against 35 from coins gives 35. 120 of 100 would be minus
// 20 and is held at 0.
TEST(GameDiscount, TheBestReductionOfAllPricePairsRoundedHalfDown) {
    const struct {
        const char* what;
        std::vector<ptc::chargepoint_entity> points;
        int best;
    } cases[] = {
        {"80 of 100 gold", {point(100, 80)}, 20},
        {"79.4 % of the origin", {point(1000, 794)}, 21},
        {"79.5 % rounds down", {point(1000, 795)}, 20},
        {"the coin pair counts too", {point(0, -1, 500, 350)}, 30},
        {"the larger of two points", {point(100, 80), point(0, -1, 100, 65)}, 35},
        {"a price above its origin labels nothing", {point(100, 120)}, 0},
        {"no origin price: skipped", {point(0, 70)}, 0},
        {"no current price given: skipped", {point(100, -1)}, 0},
        {"unreduced", {point(50, 50, 500, 500)}, 0},
        {"no price points", {}, 0},
    };
    // The table's own description is printed on failure, since the loop has one check for all
    // rows.
    for (const auto& c : cases) EXPECT_EQ(GameDiscount::bestPercent(c.points), c.best) << c.what;
}

// The text and the channel have to change together. The first text takes a fraction (%.1f), the
// second a whole number (%d), and the channel decides which kind of number label() passes to it.
TEST(GameDiscount, TheLabelShowsTenthsOrWholePercentByEdition) {
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
        R"(<resources><string name="game_discount_lab">%.1f折</string></resources>)"));
    // Here the label gives the remaining price in tenths: a reduction of 20 leaves 80 percent,
    // written 8.0, and 21 leaves 79, written 7.9. Zero and negative reductions give an empty text.
    useChannel("zerva");
    EXPECT_EQ(GameDiscount::label(20), "8.0折");
    EXPECT_EQ(GameDiscount::label(21), "7.9折");
    EXPECT_EQ(GameDiscount::label(0), "") << "no reduction, no badge";
    EXPECT_EQ(GameDiscount::label(-20), "");
    // The English and partner editions write whole percent with their own texts.
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
        R"(<resources><string name="game_discount_lab">%d%% off</string></resources>)"));
    // Both channels write the remaining percent without a fraction, 100 - 20 = 80; the doubled
    // percent sign in the text prints as one.
    for (const char* channel : {"zervaen_steam", "saltero"}) {
        useChannel(channel);
        EXPECT_EQ(GameDiscount::label(20), "80% off") << channel;
    }
    // The channel outlasts this test, so the last one of the loop is not left in place for the
    // tests that follow.
    useChannel("");
}

TEST_F(CatalogueFixture, ArcadeStartsGoToTheChosenRegionAndRoomsKeepTheirTextsOnlyForSvip) {
    // The start parameters take their server from the profile, so the region has to be chosen
    // before they are built.
    UserProfile::getInstance()->setAccountSelectServer(12, false);
    const GLS::StartGameParam alone = ArcadeStart::alone(1001);
    EXPECT_EQ(alone.serverId, 12);
    EXPECT_EQ(alone.gameId, 1001);
    EXPECT_EQ(alone.singlePackId, 0);
    // The enums are compared as plain numbers. Mode 2 is a start alone; the room below has mode 4.
    EXPECT_EQ(static_cast<int>(alone.gameMode), 2);
    EXPECT_EQ(static_cast<int>(alone.gamePayment), 1);
    EXPECT_EQ(static_cast<int>(alone.inputDevice), 0);
    // The ids that a start alone has no use for are -1, while the pack id above is 0; the two are
    // not interchangeable here.
    EXPECT_EQ(alone.saveId, -1);
    EXPECT_EQ(alone.serialId, -1);
    EXPECT_FALSE(alone.extraFlag);
    EXPECT_EQ(alone.text1, "");
    EXPECT_EQ(alone.fightGameId, -1);
    EXPECT_EQ(alone.number, -1);
    EXPECT_EQ(alone.modId, -1);
    // Without SVIP the room is still built with its mode, and just the two texts come out empty.
    // Nothing is refused, so a caller gets no sign that they were dropped.
    for (bool svip : {false, true}) {
        MyUser::setSvip(svip);
        const GLS::StartGameParam room = ArcadeStart::room(1001, "周末开黑", "ABXY");
        EXPECT_EQ(static_cast<int>(room.gameMode), 4);
        EXPECT_EQ(room.text1, svip ? "周末开黑" : "") << svip;
        EXPECT_EQ(room.text2, svip ? "ABXY" : "") << svip;
    }
}

class GameTileTest : public CatalogueFixture {
protected:
    // Makes a tile the way a service record reaches one: added to the root, then filled from a
    // decoded entity. The root keeps the tile alive, so the returned pointer is good for as long
    // as the tile stays there.
    GameListItemLayout* tile(const Json::Value& record) {
        GameListItemLayout* made = GameListItemLayout::create();
        root->addChild(made);
        ptc::game_entity game;
        game.decode(record);
        made->setGameEntity(game);
        return made;
    }
};

// An SVIP level outranks a VIP level: the second row has both, 3 and 1, and shows the SVIP
// picture. With a mark the name starts 32 further right (42 instead of 10) and is 30 narrower (370
// instead of 400).
TEST_F(GameTileTest, VipMarksMoveTheName) {
    const struct {
        int vip, svip;
        bool marked;
        const char* picture;
        float nameX, nameWidth;
    } cases[] = {
        {1, 0, true, "vip_icon.png", 42, 370},
        {3, 1, true, "svip_icon.png", 42, 370},
        {0, 0, false, nullptr, 10, 400},
    };
    for (const auto& c : cases) {
        Json::Value record = game(501, "星海远征");
        record["vip_level"] = c.vip;
        record["svip_level"] = c.svip;
        GameListItemLayout* t = tile(record);
        EXPECT_EQ(t->getVipMark()->isVisible(), c.marked) << c.vip;
        // A row without a picture expects a hidden mark, whose file name and size are then of no
        // interest.
        if (c.picture) {
            EXPECT_EQ(t->getVipMark()->getFileName(), c.picture);
            // Drawn whole at its small size: nine slices of it would leave
            // only its corners, a plain square without its word.
            EXPECT_FALSE(t->getVipMark()->isScale9Enabled()) << c.picture;
            // At the size of its place, clear of the name beside it.
            const cocos2d::Rect mark = t->getVipMark()->getBoundingBox();
            EXPECT_FLOAT_EQ(mark.size.width, 27) << c.picture;
            EXPECT_FLOAT_EQ(mark.size.height, 27) << c.picture;
            EXPECT_LT(mark.getMaxX(), c.nameX) << c.picture;
        }
        EXPECT_EQ(t->getTitle()->getPositionX(), c.nameX) << c.vip;
        EXPECT_EQ(t->getTitle()->getDimensions().width, c.nameWidth) << c.vip;
        EXPECT_EQ(t->getTitle()->getString(), "星海远征");
    }
}

// Measures after a frame has run, unlike the test before it, so a size that is reset while the
// tile is laid out or drawn is noticed too. Both pictures are tried, as either could bring its own
// size along.
TEST_F(GameTileTest, AVipMarkIsDrawnAtItsSmallSizeClearOfTheName) {
    for (int svip : {0, 1}) {
        SCOPED_TRACE(svip);
        Json::Value record = game(501, "星海远征");
        record["vip_level"] = 1;
        record["svip_level"] = svip;
        GameListItemLayout* t = tile(record);
        pump.frames(1);
        const cocos2d::Rect mark = t->getVipMark()->getBoundingBox();
        EXPECT_EQ(mark.size, cocos2d::Size(27, 27)) << "the picture took its own size back";
        EXPECT_LT(mark.getMaxX(), t->getTitle()->getPositionX()) << "the mark reaches into the name";
    }
    // The played list's and the recommendations' marks keep their sizes too.
    EXPECT_EQ(TileParts::vipMark(cocos2d::Size(30, 30), cocos2d::Vec2::ZERO)->getBoundingBox().size,
              cocos2d::Size(30, 30));
}

// A new save alone and a new mode alone each have their own picture. With both dots set the tile
// shows no mark, unless the record carries its own flag, which brings the new mode picture.
TEST_F(GameTileTest, TheNewMarkFollowsTheRedDotsAndTheRecordsOwnFlag) {
    const struct {
        int newGame, newSerial, reddot;
        const char* picture;  // null: no mark
    } cases[] = {
        {0, 1, 0, "new_save_flag_icon.png"},
        {1, 0, 0, "is_new_mode_icon.png"},
        {1, 1, 0, nullptr},
        {1, 1, 1, "is_new_mode_icon.png"},
    };
    int id = 600;
    for (const auto& c : cases) {
        // The red dots are stored by game id and outlast the tile, so each row gets an id of its
        // own, 601 to 604. With a shared id a row could see what the row before it had set.
        ++id;
        ReddotManager::getInstance()->setNewGameStatus(id, c.newGame != 0);
        ReddotManager::getInstance()->setNewSerialStatus(id, c.newSerial != 0);
        Json::Value record = game(id, "游戏");
        record["is_reddot"] = c.reddot;
        GameListItemLayout* t = tile(record);
        EXPECT_EQ(t->getNewMark()->isVisible(), c.picture != nullptr) << id;
        if (c.picture) {
            EXPECT_EQ(t->getNewMark()->getFileName(), c.picture) << id;
        }
        if (c.reddot) {
            // The record's own flag counts only while the record is first shown.
            t->removeFromParent();
            // Adding the tile back makes it enter the scene a second time. No frame may run
            // between making the tile and this line: once it has left the root, the autorelease
            // pool holds the last reference to it, and a finished frame empties that pool.
            root->addChild(t);
            EXPECT_FALSE(t->getNewMark()->isVisible());
        }
    }
}

// Grids reuse their tiles, so setGameEntity() has to undo whatever the previous game left behind.
// The expired look consists of a grey cover in place of the normal one and a badge with its own
// text.
TEST_F(GameTileTest, ARecycledTileShowsNothingOfTheExpiredGameBeforeIt) {
    GameListItemLayout* t = tile(game(701, "旧游戏"));
    // The expired state is set on the tile and is not part of the record, so decoding the next
    // record can't clear it; the tile has to do that itself.
    t->setExpired(true);
    EXPECT_TRUE(t->getGreyCover()->isVisible());
    EXPECT_FALSE(t->getCover()->isVisible());
    EXPECT_TRUE(t->getBadge()->isVisible());
    EXPECT_EQ(t->getBadgeText()->getString(), Utils::getString("game_expiration_lab"));

    ptc::game_entity next;
    next.decode(game(702, "新游戏"));
    t->setGameEntity(next);
    EXPECT_TRUE(t->getCover()->isVisible());
    EXPECT_FALSE(t->getGreyCover()->isVisible());
    EXPECT_FALSE(t->getBadge()->isVisible());
    EXPECT_FALSE(t->getBadgeText()->isVisible());
}

TEST_F(GameTileTest, TheBadgeGrowsWithItsTextAndHangsFromTheTopLeft) {
    GameListItemLayout* t = tile(game(801, "游戏"));
    t->setSuperscriptText("限时八折优惠中");
    // The width is read from the label, because it depends on the font. The badge adds 20 to it: a
    // text 140 wide makes a badge of 160, while the height stays 40.
    const float textWidth = t->getBadgeText()->getContentSize().width;
    EXPECT_EQ(t->getBadge()->getContentSize().width, textWidth + 20);
    EXPECT_EQ(t->getBadge()->getContentSize().height, 40);
    // With the anchor at the top left, the position names that corner. The badge covers heights
    // 245 to 285 and grows to the right, so a longer text does not move its left edge.
    EXPECT_EQ(t->getBadge()->getAnchorPoint(), cocos2d::Vec2(0, 1));
    EXPECT_EQ(t->getBadge()->getPosition(), cocos2d::Vec2(5, 285));
    EXPECT_TRUE(t->getBadge()->isVisible());
}

TEST_F(GameTileTest, PressingAndReleasingReportsBothLooks) {
    GameListItemLayout* t = tile(game(901, "游戏"));
    t->setPosition(cocos2d::Vec2(200, 200));
    std::vector<bool> looks;
    // The callback is given the tile as well as the look, so one handler can serve many tiles and
    // still tell which one was pressed.
    t->setPressCallback([&](bool pressed, GameListItemLayout* which) {
        EXPECT_EQ(which, t);
        looks.push_back(pressed);
    });
    // The point lies on the tile placed at (200, 200). The release comes at the same point, so
    // this covers a plain press and not a finger that slides off.
    touchDown(cocos2d::Vec2(400, 300));
    EXPECT_EQ(t->getBackground()->getFileName(), "image/gamelist_item_select.png");
    touchUp(cocos2d::Vec2(400, 300));
    // Comparing the whole list also fixes the order and the number of calls: one press, then one
    // release, with no repeats.
    EXPECT_EQ(looks, (std::vector<bool>{true, false}));
    EXPECT_EQ(t->getBackground()->getFileName(), "image/gamelist_item_normal.png");
}

}  // namespace
