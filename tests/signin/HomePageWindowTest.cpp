// The home page in a real window (under Xvfb with Mesa's software OpenGL):
// the header row with gold, coins and the message icon, the tab titles with
// the selected one in green, and a big and a little tile of the first page;
// the demo's own first tab scrolled by the wheel until its ALL GAMES tile
// stands whole, under the key hints with their key caps and words; and the
// demo's battle tab with the tiles of its pages.
// Compared at chosen pixels; the picture is kept beside the test for a look.
#include "HomeTestSupport.h"
#include "api_support/ChatAsks.h"

#include "api_support/ScreenPixels.h"
#include "core/ChatStore.h"
#include "core/IdQueue.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "signin/HomePageLayer.h"
#include "signin/HomepageLastGameTabItem.h"
#include "signin/HomepagePersionTabItem.h"
#include "signin/HomepageSigninTabItem.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabWidget.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "signin/HomepageTabPage.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace home_test;

using webapi_test::Pixel;
using webapi_test::nearColour;

class HomePageWindow : public HomeTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("home page"));
        HomeTest::SetUp();
    }
    void TearDown() override {
        if (!window.isOpen()) return;
        HomeTest::TearDown();
    }

    void capture(const std::string& name) {
        pump.frames(2);
        ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/" + name));
    }
    Pixel at(float x, float y) const { return window.at(x, y); }

    // Pixels of a design rectangle, sampled every 1.5 design pixels (one
    // window pixel), whose colour is near `want`.
    int countNear(const WorldFrame& box, Pixel want, int tolerance) const {
        int found = 0;
        for (float y = box.bottom; y < box.top; y += 1.5f) {
            for (float x = box.left; x < box.right; x += 1.5f) {
                if (nearColour(at(x, y), want, tolerance)) ++found;
            }
        }
        return found;
    }

    webapi_test::TestWindow window;
};

TEST_F(HomePageWindow, TheHeaderTheTabTitlesAndABigAndALittleTile) {
    // One page of a big tile and a little one; the second tab is the default.
    serveIndex(index({tab("推荐", 1, {module(900, {item(1, 0, 0, 400, 400), item(2, 500, 200, 150, 150)})}),
                      tab("赛车", 2, {module(900, {item(3, 0, 0, 400, 400)})})},
                     1));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_EQ(selectedTab(), 0);
    capture("home_page.png");

    // The header row for balances of narrow text: W = 189 + 28 + 189, so the
    // gold button ends at 1827, the coin field at 1827 - 189 - 13 and the
    // head picture is centred at x0 = 1776 - W.
    const float w = 189 + 28 + 189;
    const float x0 = 1776 - w;
    EXPECT_TRUE(nearColour(at(1827 - 189 - 16 + 20, 1000), {0xF1, 0xC4, 0x0F}, 30)) << "the gold coin";
    EXPECT_TRUE(nearColour(at(1827 - w + (w - 189 - 13) - 189, 1000), {0x3D, 0x8B, 0xFF}, 30)) << "the coin";
    // The message icon: an envelope drawn in grey lines, not a filled block.
    const WorldFrame messageIcon{x0 - 198 + 24 - 24, 1000 - 20, x0 - 198 + 24 + 24, 1000 + 20, 0, 0};
    EXPECT_GT(countNear(messageIcon, {0xBC, 0xBC, 0xBC}, 30), 40) << "the message icon";
    EXPECT_LT(countNear(messageIcon, {0xBC, 0xBC, 0xBC}, 30), 400) << "the envelope's lines, not a block (of 860 samples)";

    // The titles: the selected one drawn green, the other white.
    auto* first = tabs()->getTab(0);
    auto* second = tabs()->getTab(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(countNear(NodeUtils::getWorldFrame(first), {0, 255, 0}, 60), 20) << "the selected title in green";
    EXPECT_EQ(countNear(NodeUtils::getWorldFrame(second), {0, 255, 0}, 60), 0);
    EXPECT_GT(countNear(NodeUtils::getWorldFrame(second), {255, 255, 255}, 40), 20) << "the other title in white";

    // The tiles: the background picture fills each tile's frame; the big
    // one is 400 wide, the little one 150; beside them lies the page.
    HomepageTabItem* big = tile(1);
    HomepageTabItem* little = tile(2);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(little, nullptr);
    for (HomepageTabItem* one : {big, little}) {
        const WorldFrame frame = NodeUtils::getWorldFrame(one);
        const float midY = (frame.bottom + frame.top) / 2;
        EXPECT_TRUE(nearColour(at(frame.left + 12, midY), {0x2B, 0x2F, 0x3A}, 24)) << "left inside of a tile";
        EXPECT_TRUE(nearColour(at(frame.right - 12, midY), {0x2B, 0x2F, 0x3A}, 24)) << "right inside of a tile";
        EXPECT_FALSE(nearColour(at(frame.right + 6, midY), {0x2B, 0x2F, 0x3A}, 6)) << "beside a tile";
    }
    // The big tile lies on the bottom row: its mirrored copy shows beneath,
    // under a shade that lets more of it through further down.
    const WorldFrame under = NodeUtils::getWorldFrame(big);
    EXPECT_FALSE(nearColour(at(under.centerX, under.bottom - 90), at(1700, under.bottom - 90), 4)) << "the reflection";
    EXPECT_NEAR(NodeUtils::getWorldFrame(big).right - NodeUtils::getWorldFrame(big).left, 400, 1);
    EXPECT_NEAR(NodeUtils::getWorldFrame(little).right - NodeUtils::getWorldFrame(little).left, 150, 1);
}

// A crowd of new senders, the partner list announced many times a turn:
// the badge says "..." in red beside the message icon, and every sender's
// record is asked for once, in batches the service takes.
TEST_F(HomePageWindow, TheBadgeOfACrowdOfNewSendersAndTheirRecordsAskedOnce) {
    ASSERT_NE(landOnHome(), nullptr);
    listNewSenders(700000, 3 * static_cast<int>(ChatStore::kIdsPerRequest));
    const size_t askedBefore = requestsOf("User", "get_users_info").size();
    for (int event = 0; event < 30; ++event) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomePageLayer::kChatListEvent);
    }
    // The badge and its asks follow at the next turn.
    pump.frames(1);
    ASSERT_TRUE(pumpUntil(chat_asks::recordsAnswered));
    capture("home_page_badge.png");

    cocos2d::ui::Button* badge = layer()->getUnreadBadge();
    ASSERT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getTitleText(), "...");
    const WorldFrame frame = NodeUtils::getWorldFrame(badge);
    const Pixel red{0xE7, 0x4C, 0x3C};
    EXPECT_TRUE(nearColour(at(frame.left + 6, frame.centerY), red, 30)) << "the badge's left end";
    EXPECT_TRUE(nearColour(at(frame.right - 6, frame.centerY), red, 30)) << "the badge's right end";
    EXPECT_GT(countNear(frame, {255, 255, 255}, 40), 2) << "its dots in white";
    EXPECT_FALSE(nearColour(at(frame.right + 8, frame.centerY), red, 30)) << "beside it";

    const std::vector<webapitest::WebApiRequest> asked = requestsOf("User", "get_users_info");
    EXPECT_EQ(asked.size() - askedBefore, 3u) << "three batches, each sender once";
    for (size_t i = askedBefore; i < asked.size(); ++i) {
        EXPECT_EQ(IdQueue::parseList(asked[i].param("account_ids")).size(), ChatStore::kIdsPerRequest);
    }
}

TEST_F(HomePageWindow, TheCardTheSignInStripAndTheLastGame) {
    // Three frames in the server's strip: the tile not signed today shows
    // the top one, so neither the green nor the blue band may show.
    const Pixel notSigned{0xC0, 0x39, 0x2B};
    const Pixel signedToday{0x1E, 0x8E, 0x3E};
    const Pixel missed{0x2E, 0x86, 0xC1};
    const Pixel game{0x8E, 0x44, 0xAD};
    service.media().setReply("/shots/strip.png", pngReply(bandsPng(290, 290, {notSigned, signedToday, missed})));
    service.media().setReply("/shots/last.png", pngReply(bandsPng(290, 290, {game})));
    service.webApi().answer("Signin", "my_wallet",
                            webapitest::WebApiReply::ok("\"my_wallet_info\":{\"is_continue\":0,\"is_sign_today\":0,"
                                                        "\"continuously_day\":7,\"last_continuously_day\":0}"));
    service.webApi().answer("GameList", "played_games",
                            webapitest::WebApiReply::ok("\"games\":[{\"game_id\":1001,\"category\":0,\"screenshot\":\"" +
                                                        service.mediaUrl() + "/shots/last.png\"}]"));
    serveIndex(index({tab("推荐", 1,
                          {module(710, {item(1, 0, 0, 390, 590, 21),
                                        with(item(2, 410, 300, 290, 290, 4), "image",
                                             service.mediaUrl() + "/shots/strip.png"),
                                        item(3, 410, 0, 290, 290, 24)})})},
                     1));
    ASSERT_NE(landOnHome(), nullptr);
    auto* card = dynamic_cast<HomepagePersionTabItem*>(tile(1));
    auto* signin = dynamic_cast<HomepageSigninTabItem*>(tile(2));
    auto* last = dynamic_cast<HomepageLastGameTabItem*>(tile(3));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(signin, nullptr);
    ASSERT_NE(last, nullptr);
    // Half-way through the level, so the bar shows both its fill and its
    // background.
    MyUser::setLevel(12);
    MyUser::setCurrLevelExp(100);
    MyUser::setNextLevelExp(300);
    MyUser::setExp(200);
    card->updateUserCard();
    const std::string before = last->getFileName();
    ASSERT_TRUE(pump.runUntil([&] {
        return signin->getSigninState() == HomepageSigninTabItem::kNotSignedToday &&
               signin->getChildByTag(HomepageSigninTabItem::kFrameTag)->isVisible() && last->getLastGameId() == 1001 &&
               service.media().hits("/shots/last.png") > 0 && last->getFileName() != before;
    }));
    capture("home_tiles.png");
    MyUser::setLevel(0);
    MyUser::setExp(0);
    MyUser::setCurrLevelExp(0);
    MyUser::setNextLevelExp(0);

    auto centre = [](cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return std::pair<float, float>{frame.centerX, (frame.bottom + frame.top) / 2};
    };
    auto colourAt = [&](cocos2d::Node* node) {
        const auto point = centre(node);
        return at(point.first, point.second);
    };

    // The card: the level badge, the bar's fill and the rest of its
    // background, and the two balance icons.
    cocos2d::Node* cardLayout = card->getChildByTag(HomepagePersionTabItem::kCardTag);
    ASSERT_NE(cardLayout, nullptr);
    cocos2d::Node* badge = cardLayout->getChildByTag(HomepagePersionTabItem::kLevelTag);
    cocos2d::Node* barBack = cardLayout->getChildByTag(HomepagePersionTabItem::kBarBackgroundTag);
    cocos2d::Node* barFill = cardLayout->getChildByTag(HomepagePersionTabItem::kBarFillTag);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(barBack, nullptr);
    ASSERT_NE(barFill, nullptr);
    const WorldFrame badgeFrame = NodeUtils::getWorldFrame(badge);
    EXPECT_TRUE(nearColour(at(badgeFrame.left + 8, (badgeFrame.bottom + badgeFrame.top) / 2), {0xE6, 0x7E, 0x22}, 30))
        << "the level badge";
    const WorldFrame fill = NodeUtils::getWorldFrame(barFill);
    const WorldFrame back = NodeUtils::getWorldFrame(barBack);
    EXPECT_NEAR(fill.right - fill.left, (back.right - back.left) / 2, 2) << "half the level's experience";
    // A pale fill, so the orange experience numbers over it stay readable.
    EXPECT_TRUE(nearColour(at(fill.left + 16, back.bottom + 8), {0xFF, 0xE9, 0xA8}, 30)) << "the bar's fill";
    EXPECT_TRUE(nearColour(at(back.right - 24, back.bottom + 8), {0x11, 0x13, 0x18}, 30)) << "the bar's background";
    const WorldFrame tileFrame = NodeUtils::getWorldFrame(card);
    const float scale = (tileFrame.right - tileFrame.left) / 390;
    EXPECT_TRUE(nearColour(at(tileFrame.left + 115 * scale, tileFrame.bottom + 120 * scale), {0xF1, 0xC4, 0x0F}, 40))
        << "the gold icon";
    EXPECT_TRUE(nearColour(at(tileFrame.left + 115 * scale, tileFrame.bottom + 182 * scale), {0x3D, 0x8B, 0xFF}, 40))
        << "the coin icon";

    // The sign-in tile: the strip's top frame only, and the counter's
    // (white) digits.
    const WorldFrame strip = NodeUtils::getWorldFrame(signin);
    for (auto point : {std::pair<float, float>{strip.left + 30, strip.bottom + 30}, {strip.right - 30, strip.top - 30}}) {
        EXPECT_TRUE(nearColour(at(point.first, point.second), notSigned, 24)) << "the frame of a day not signed";
    }
    cocos2d::Node* counter =
        signin->getChildByTag(HomepageSigninTabItem::kCounterHolderTag)->getChildByTag(HomepageSigninTabItem::kCounterTag);
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(nearColour(colourAt(counter), {0xFF, 0xFF, 0xFF}, 30)) << "the day counter";

    // The last game: its picture, darker under the caption bar.
    const WorldFrame lastFrame = NodeUtils::getWorldFrame(last);
    EXPECT_TRUE(nearColour(at(lastFrame.centerX, lastFrame.top - 40), game, 24)) << "the last game's picture";
    const Pixel underCaption = at(lastFrame.left + 12, lastFrame.bottom + 30);
    EXPECT_LT(underCaption[0] + underCaption[1] + underCaption[2], (game[0] + game[1] + game[2]) / 2)
        << "the caption bar";
}

TEST_F(HomePageWindow, TheDemosAllGamesTileScrolledInUnderTheKeyHints) {
    // The demo's own index.
    ASSERT_NE(landOnHome(), nullptr);
    FocusManager::setInputMode(1);
    HomepageTabItem* allGames = tile(108);
    ASSERT_NE(allGames, nullptr);
    for (int notch = 0; notch < 10 && NodeUtils::getWorldFrame(allGames).right > 1920; ++notch) {
        cocos2d::InputInjector::getInstance()->mouseScrolled(cocos2d::Vec2(960, 500), 0, 1);
        pump.frames(2);
    }
    // The tile's picture: the demo's orange with its name in white letters.
    // It comes from the service and the wheel's scroll eases out, so the
    // tile is looked at once both have settled (a slow machine needs a few
    // frames more).
    auto letters = [&] { return countNear(NodeUtils::getWorldFrame(allGames), {0xFA, 0xFA, 0xFA}, 12); };
    auto colour = [&] { return countNear(NodeUtils::getWorldFrame(allGames), {0xD3, 0x54, 0x00}, 90); };
    pump.runUntil([&] {
        capture("home_all_games.png");
        return letters() > 300 && colour() > 2000;
    });
    const WorldFrame frame = NodeUtils::getWorldFrame(allGames);
    ASSERT_GE(frame.left, 0);
    ASSERT_LE(frame.right, 1920);
    EXPECT_GT(letters(), 300) << "ALL GAMES written on the tile";
    EXPECT_GT(colour(), 2000) << "the tile's own colour";

    // The key hints under the header: each a white key cap with its letters
    // and the key's word beside it, where a plain pill used to stand.
    auto* bar = dynamic_cast<JoystickTipsWidget*>(NodeUtils::findChildByName(layer(), "JOYSTICK_WIDGET_NAME"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->getGamepadTipsLayer()->isVisible());
    int hints = 0;
    for (cocos2d::Node* cell : bar->getGamepadTipsLayer()->getChildren()) {
        ASSERT_FALSE(cell->getChildren().empty());
        const WorldFrame icon = NodeUtils::getWorldFrame(cell->getChildren().at(0));
        const WorldFrame capSide{icon.left, icon.bottom, icon.left + (icon.right - icon.left) / 3, icon.top, 0, 0};
        const WorldFrame wordSide{icon.left + (icon.right - icon.left) / 2, icon.bottom, icon.right, icon.top, 0, 0};
        EXPECT_GT(countNear(capSide, {0xFF, 0xFF, 0xFF}, 40), 60) << "the key cap of hint " << hints;
        EXPECT_GT(countNear(wordSide, {0xFF, 0xFF, 0xFF}, 60), 15) << "the word of hint " << hints;
        ++hints;
    }
    EXPECT_EQ(hints, 5);
}

TEST_F(HomePageWindow, TheDemosBattleTabShowsItsTilesInTheirColoursWithTheirNames) {
    // The demo's own index: the tab of the rooms, the games to watch, the
    // arenas, the ninja store and the card arena, each a picture of its own.
    ASSERT_NE(landOnHome(), nullptr);
    const std::vector<std::string> shown = titles();
    const auto battle = std::find(shown.begin(), shown.end(), "对战");
    ASSERT_NE(battle, shown.end()) << "the tab is shown";
    const int at = static_cast<int>(battle - shown.begin());
    FocusManager::setInputMode(0);
    tapOn(tabs()->getTab(at));
    const struct {
        int itemId;
        Pixel colour;
    } tiles[] = {{501, {0x1E, 0x84, 0x49}},
                 {502, {0x28, 0x74, 0xA6}},
                 {503, {0xB0, 0x3A, 0x2E}},
                 {504, {0x6E, 0x2C, 0x00}},
                 {505, {0x4A, 0x23, 0x5A}}};
    auto painted = [&](int itemId, Pixel colour) {
        HomepageTabItem* one = tile(itemId);
        return one ? countNear(NodeUtils::getWorldFrame(one), colour, 60) : 0;
    };
    auto lettered = [&](int itemId) {
        HomepageTabItem* one = tile(itemId);
        return one ? countNear(NodeUtils::getWorldFrame(one), {0xFA, 0xFA, 0xFA}, 12) : 0;
    };
    auto onScreen = [&](int itemId) {
        HomepageTabItem* one = tile(itemId);
        if (!one) return false;
        const WorldFrame frame = NodeUtils::getWorldFrame(one);
        return frame.left >= 0 && frame.right <= 1920;
    };
    // The pictures come from the service; the tab's page slides in, and a
    // tile may be painted whole before the slide has brought it in.
    pump.runUntil([&] {
        capture("home_battle_tab.png");
        for (const auto& t : tiles) {
            if (!onScreen(t.itemId) || painted(t.itemId, t.colour) < 2000 || lettered(t.itemId) < 100) return false;
        }
        return selectedTab() == at;
    });
    ASSERT_EQ(selectedTab(), at);
    for (const auto& t : tiles) {
        SCOPED_TRACE("tile " + std::to_string(t.itemId));
        const WorldFrame frame = NodeUtils::getWorldFrame(tile(t.itemId));
        EXPECT_GE(frame.left, 0) << "on the screen";
        EXPECT_LE(frame.right, 1920) << "on the screen";
        EXPECT_GT(painted(t.itemId, t.colour), 2000) << "the tile's own colour";
        EXPECT_GT(lettered(t.itemId), 100) << "its name written on it";
    }
}

}  // namespace
