// The tiles with live content of their own: the game played last, the
// user's card and the daily sign-in with the dialog that makes up missed
// days, on a page of their own against the local service, whose answers a
// test replaces where it needs a state.
#include "HomeTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "api_support/PageLoadFailures.h"
#include "api_support/PictureWords.h"
#include "2d/CCLabelAtlas.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "battle/BattlePages.h"
#include "battle/MultGameDialog.h"
#include "catalogue/ArcadeStart.h"
#include "account/RegisterScene.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "api/records/calls_signin.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailScene.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "purchase/SignWardDialog.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargeScene.h"
#include "ui/FaithIconTable.h"
#include "ui/UIText.h"
#include "signin/HomePageLayer.h"
#include "signin/HomepageLastGameTabItem.h"
#include "signin/HomepagePersionTabItem.h"
#include "signin/HomepageSigninTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/WelcomScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/SpriteBlur.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/ZervaScene.h"

namespace {

using namespace home_test;
using cocos2d::Director;
using cocos2d::Vec2;
using webapitest::WebApiReply;

// Adds to the shared home page fixture what the tiles with live content need: lookups of a shown
// tile by its type, ready answers for the played list and the wallet, and a clean user afterwards.
// A test usually sets its answers first, shows a module, then pumps frames until the tile has
// taken the answer in.
class HomeTileContentTest : public HomeTest {
protected:
    // A fatal failure in the base set-up returns from the base method alone, so it is looked for
    // here before anything more is built on a fixture that is not ready.
    void SetUp() override {
        HomeTest::SetUp();
        if (HasFatalFailure()) return;
        // An arcade tile's room choice asks for the room in the battle
        // rooms' dialog.
        registerBattlePages();
    }
    // The user's fields, the icon table and the picture hosts are reached through static calls and
    // outlive the test object. They are put back here so that a level, a bound phone or a faith
    // icon from one test does not change the card or the guest check of the next. This comes
    // before the base fixture is taken down.
    void TearDown() override {
        MyUser::setLevel(0);
        MyUser::setExp(0);
        MyUser::setCurrLevelExp(0);
        MyUser::setNextLevelExp(0);
        MyUser::setSvip(false);
        MyUser::setBindEmail("");
        MyUser::setBindPhone("");
        MyUser::setVip(false);
        MyUser::setFaithLevel(0);
        MyUser::setFaithIcon("");
        FaithIconTable::clear();
        HttpSettings::setPictureHosts(savedPictureHost, savedPartnerHost);
        HomeTest::TearDown();
    }

    // Gives null for a tile of another type as well as for no tile, so a test that asserts on the
    // result also checks that the item's type number made the expected class.
    template <class Tile>
    Tile* shown(int itemId) const {
        return dynamic_cast<Tile*>(shownTile(itemId));
    }

    // Takes the games as a raw JSON array and sets it into the answer unescaped, so "[]" is the
    // empty list. A tile asks when it enters the page, so the call belongs before the module is
    // shown or the tile is added again.
    void servePlayed(const std::string& games) {
        service.webApi().answer("GameList", "played_games", WebApiReply::ok("\"games\":" + games));
    }
    // Only the four values that decide the tile's state and its number vary; the price and the
    // gifts stay fixed. With isContinue 1 the tile counts lastDays, otherwise days: days 2 and
    // lastDays 4 show "4" for missed days and "2" in the other two states.
    void serveWallet(int isContinue, int isSignToday, int days, int lastDays) {
        service.webApi().answer(
            "Signin", "my_wallet",
            WebApiReply::ok("\"my_wallet_info\":{\"is_continue\":" + std::to_string(isContinue) +
                            ",\"is_sign_today\":" + std::to_string(isSignToday) +
                            ",\"continuously_day\":" + std::to_string(days) +
                            ",\"last_continuously_day\":" + std::to_string(lastDays) +
                            ",\"interrupt_day\":3,\"renew_gold\":60,\"gift_coin\":30,\"gift_exp\":90}"));
    }

    // Both hosts are read while the fixture is constructed, before a test body can replace them,
    // so the tear-down restores the earlier values even when a failed assertion ends the test
    // early.
    const std::string savedPictureHost = HttpSettings::getPictureHost();
    const std::string savedPartnerHost = HttpSettings::getPartnerPictureHost();
};

// Runs one tile through both answers: a game first, then an empty list. The order matters, because
// the tile must drop the id, the category and the caption bar it has already shown, not merely
// start without them.
TEST_F(HomeTileContentTest, TheLastGameTileFollowsThePlayedListAndFallsBackToItsDefaultPicture) {
    servePlayed("[{\"game_id\":7,\"category\":0,\"screenshot\":\"\",\"title_pic\":\"https://127.0.0.1/t7.png\"}]");
    showModule(module(700, {item(1, 0, 100, 390, 290, 24)}));
    auto* tile = shown<HomepageLastGameTabItem>(1);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tile->getLastGameId() == 7; }));
    // The address may stand in the requested or in the pending field, depending on how far the
    // image view has come. Joining the two makes the check independent of that moment, and it
    // would also fail if both were filled.
    EXPECT_EQ(tile->getRequestUrl() + tile->getPendingUrl(), "https://127.0.0.1/t7.png")
        << "an empty screenshot gives the title picture";
    EXPECT_TRUE(tile->getCaptionBar()->isVisible());
    EXPECT_FALSE(tile->getDefaultPicture()->isVisible());

    // The next entry finds the list empty: back to the default picture.
    servePlayed("[]");
    // Taking the tile off its parent drops the parent's reference, so the test holds one of its
    // own until the tile is added again. Entering the page a second time is what makes the tile
    // ask for the played list anew.
    tile->retain();
    cocos2d::Node* parent = tile->getParent();
    tile->removeFromParent();
    parent->addChild(tile);
    tile->release();
    // The tile held 7 until now, so -1 can come only from the second answer and the wait cannot
    // end on the old state.
    ASSERT_TRUE(pumpUntil([&] { return tile->getLastGameId() == -1; }));
    EXPECT_EQ(tile->getLastGameCategory(), -1);
    EXPECT_FALSE(tile->getCaptionBar()->isVisible());
    EXPECT_TRUE(tile->getDefaultPicture()->isVisible());

    tapOn(tile);
    pump.frames(2);
    // Asserted rather than expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), Utils::getString("homepage_has_no_games"));
}

// A guest of the demo has played nothing: the tile says what it is for and
// that there is no game in it yet, rather than stand as an empty frame.
TEST_F(HomeTileContentTest, AGuestsLastGameTileSaysThereIsNoGameYet) {
    // Signs a guest in by device id alone, straight through the web interface. The outcome object
    // is filled by the callback while the frames are pumped, so it has to stay alive until the
    // wait below ends.
    ptc::user_login::request login;
    login.set_m("User");
    login.set_a("login");
    login.set_deviceid("guest-device-home");
    webapi_test::Outcome<ptc::user_login::response> signedIn;
    login.send(signedIn.callback(), HTTP_REQUEST_TIMEOUT);
    ASSERT_TRUE(pumpUntil([&] { return signedIn.called; }));
    ASSERT_TRUE(signedIn.response && signedIn.response->ret() == 0) << signedIn.body;
    // The device id and the token go into the profile before the module is shown, since the tile
    // sends its request on entering and has to do so as this guest.
    UserProfile::getInstance()->setDeviceId("guest-device-home");
    UserProfile::getInstance()->setAccountLoginToken(signedIn.response->user_info().device_info().login_token());

    showModule(module(700, {item(1, 0, 100, 390, 290, 24)}));
    auto* tile = shown<HomepageLastGameTabItem>(1);
    ASSERT_NE(tile, nullptr);
    // The label may not exist until the answer has come, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(pumpUntil([&] { return tile->getNoGameWords() && tile->getNoGameWords()->isVisible(); }))
        << "the guest's tile says nothing";
    EXPECT_EQ(tile->getLastGameId(), -1);
    EXPECT_TRUE(tile->getDefaultPicture()->isVisible());
    EXPECT_TRUE(tile->getNoGameCaption()->isVisible());
    EXPECT_EQ(tile->getNoGameCaption()->getString(), Utils::getString("homepage_last_game"));
    EXPECT_EQ(tile->getNoGameWords()->getString(), Utils::getString("homepage_has_no_games"));
    // Both stand on the tile, the caption above the words.
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    const WorldFrame caption = NodeUtils::getWorldFrame(tile->getNoGameCaption());
    const WorldFrame words = NodeUtils::getWorldFrame(tile->getNoGameWords());
    // Compared in world coordinates, because the labels and the tile may have different parents.
    // All four edges are checked, so a text that is too wide fails just as one that is misplaced
    // does.
    for (const WorldFrame& part : {caption, words}) {
        EXPECT_TRUE(part.left >= frame.left && part.right <= frame.right && part.bottom >= frame.bottom &&
                    part.top <= frame.top);
    }
    // The words may reach into the caption by one unit at most, which leaves room for rounding in
    // the label sizes.
    EXPECT_LE(words.top, caption.bottom + 1);
}

// The category decides what a tap does: 2 opens the choice between playing alone and in a room,
// while the game of category 0 in the second half goes to its detail page. Both ways of starting
// are taken in turn on the same tile, so the collected starts have a known order.
TEST_F(HomeTileContentTest, AnArcadeGameStartsAloneOrInARoomAndAnyOtherOpensItsDetailPage) {
    std::vector<GLS::StartGameParam> started;
    // Stands in for the real start and only records the parameters. It writes into a vector of
    // this test, so it is removed again once both starts are in.
    ArcadeStart::setStarter([&](const GLS::StartGameParam& param) { started.push_back(param); });
    servePlayed("[{\"game_id\":9,\"category\":2,\"screenshot\":\"https://127.0.0.1/s9.png\"}]");
    showModule(module(700, {item(1, 0, 100, 390, 290, 24)}));
    auto* tile = shown<HomepageLastGameTabItem>(1);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tile->getLastGameId() == 9; }));
    EXPECT_EQ(tile->getRequestUrl() + tile->getPendingUrl(), "https://127.0.0.1/s9.png");

    // Alone: mode 2 at once; in a room: the room dialog first, then mode 4
    // with both texts empty for a user without SVIP.
    tapOn(tile);
    pump.frames(2);
    ArcadeGameDialog* choice = findDialog<ArcadeGameDialog>();
    ASSERT_NE(choice, nullptr);
    tapOn(choice->getSingleButton());
    // Closing takes some frames. Without this wait the second tap could land on the old dialog,
    // and the next lookup could return that one instead of a new choice.
    ASSERT_TRUE(pumpUntil([&] { return findDialog<ArcadeGameDialog>() == nullptr; }));
    tapOn(tile);
    pump.frames(2);
    choice = findDialog<ArcadeGameDialog>();
    ASSERT_NE(choice, nullptr);
    tapOn(choice->getMultiButton());
    ASSERT_TRUE(pumpUntil([&] { return findDialog<MultGameDialog>() != nullptr; }));
    tapOn(findDialog<MultGameDialog>()->getCreateButton());
    ASSERT_TRUE(pumpUntil([&] { return findDialog<MultGameDialog>() == nullptr; }));
    ArcadeStart::setStarter(nullptr);
    ASSERT_EQ(started.size(), 2u);
    const int modes[] = {2, 4};
    // The size was asserted to be 2 just before, so the index stays within the table of modes.
    // Entry 0 is the start alone with mode 2, entry 1 the room with mode 4; everything else is the
    // same for both.
    for (size_t i = 0; i < started.size(); ++i) {
        EXPECT_EQ(started[i].gameId, 9);
        EXPECT_EQ(static_cast<int>(started[i].gameMode), modes[i]);
        EXPECT_EQ(static_cast<int>(started[i].gamePayment), 1);
        EXPECT_EQ(started[i].serverId, UserProfile::getInstance()->getAccountSelectServer());
        EXPECT_TRUE(started[i].text1.empty());
        EXPECT_TRUE(started[i].text2.empty());
    }

    // The new module uses item id 2, so the lookup cannot return the tile of the first half, which
    // still carried game 9.
    servePlayed("[{\"game_id\":11,\"category\":0,\"screenshot\":\"https://127.0.0.1/s11.png\"}]");
    showModule(module(700, {item(2, 0, 100, 390, 290, 24)}));
    auto* other = shown<HomepageLastGameTabItem>(2);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return other->getLastGameId() == 11; }));
    tapOn(other);
    EXPECT_TRUE(pumpUntil(
        [&] { return dynamic_cast<GameDetailScene*>(Director::getInstance()->getRunningVirtualScene()) != nullptr; }));
}

// The ratio is the experience gained within the level over the level's span. 150 between 100 and
// 200 gives 50/100 = 0.5; 300 would give 2 and is cut to 1; 50 would give -0.5 and is raised to
// 0.05. The last two rows have a span of 0 and of -100, and both count as full.
TEST_F(HomeTileContentTest, TheCardsBarIsAtLeastFivePercentAtMostFullAndFullWithoutASpan) {
    const struct {
        int exp, current, next;
        float ratio;
    } cases[] = {
        {100, 100, 200, 0.05f}, {150, 100, 200, 0.5f}, {300, 100, 200, 1.0f},
        {50, 100, 200, 0.05f},  {100, 100, 100, 1.0f}, {100, 200, 100, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(HomepagePersionTabItem::barRatio(c.exp, c.current, c.next), c.ratio)
            << c.exp << " " << c.current << " " << c.next;
    }
}

// Everything is measured from the badge's width. Level 5 has a badge of 55, so the bar starts at
// 20 + 55 + 10 = 85 and is 390 - 85 - 20 = 285 wide. Level 12 has one of 70, which moves the bar
// to 100 and leaves it 270.
TEST_F(HomeTileContentTest, TheLevelBadgeGrowsWithItsDigitsAndTheBarStartsTenPastIt) {
    showModule(module(700, {item(1, 0, 0, 390, 590, 21)}));
    auto* tile = shown<HomepagePersionTabItem>(1);
    ASSERT_NE(tile, nullptr);
    pump.frames(2);
    EXPECT_FALSE(tile->getChildByTag(HomepageTabItem::kPlaceholderTag)->isVisible()) << "the card is the picture";
    for (const auto& c : {std::pair<int, float>{5, 55}, {12, 70}}) {
        MyUser::setLevel(c.first);
        tile->updateUserCard();
        // Looked up again in each round, because an update rebuilds what is on the card and
        // pointers from the round before may be stale.
        cocos2d::Node* card = tile->getChildByTag(HomepagePersionTabItem::kCardTag);
        cocos2d::Node* badge = card->getChildByTag(HomepagePersionTabItem::kLevelTag);
        cocos2d::Node* bar = card->getChildByTag(HomepagePersionTabItem::kBarBackgroundTag);
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(badge->getContentSize().width, c.second) << "level " << c.first;
        EXPECT_FLOAT_EQ(bar->getPositionX(), 20 + c.second + 10);
        EXPECT_FLOAT_EQ(bar->getContentSize().width, 390 - bar->getPositionX() - 20);
    }
}

// Missed days win over the sign-in of today: the first row has both flags set and still gives the
// missed state. The two states that allow a sign-in are also the two that show the mark on the
// tile.
TEST_F(HomeTileContentTest, TheWalletPicksTheStateTheFrameAndTheNumberForBothWidths) {
    const struct {
        int isContinue, isSignToday;
        int state;
        bool canSignin;
        const char* number;
    } cases[] = {
        {1, 1, HomepageSigninTabItem::kMissedDays, true, "4"},
        {0, 0, HomepageSigninTabItem::kNotSignedToday, true, "2"},
        {0, 1, HomepageSigninTabItem::kSignedToday, false, "2"},
    };
    // 290 and 291 lie on either side of the border between the two geometries, so an off-by-one in
    // the choice shows. The width also serves as the item's id, which lets the lookup find the
    // tile of the current width.
    for (int width : {290, 291}) {
        const HomepageSigninTabItem::Geometry geometry = HomepageSigninTabItem::geometryFor(width);
        for (const auto& c : cases) {
            serveWallet(c.isContinue, c.isSignToday, 2, 4);
            showModule(module(700, {item(width, 0, 100, width, 290, 4)}));
            auto* tile = shown<HomepageSigninTabItem>(width);
            ASSERT_NE(tile, nullptr);
            ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == c.state; })) << width << " " << c.state;
            EXPECT_EQ(tile->getCanSignin(), c.canSignin);
            EXPECT_EQ(tile->hasVisibleMark(), c.canSignin);
            // Picks the frame from the geometry of the same width, so the tile is checked against
            // its own table rather than against numbers repeated here.
            const cocos2d::Rect expected = c.state == HomepageSigninTabItem::kMissedDays ? geometry.missedFrame
                                           : c.state == HomepageSigninTabItem::kSignedToday ? geometry.signedFrame
                                                                                             : geometry.notSignedFrame;
            EXPECT_TRUE(tile->getShownFrame().equals(expected)) << width << " " << c.state;
            // The counter is not a direct child of the tile but sits in a holder, so it takes two
            // lookups by tag.
            auto* counter = dynamic_cast<cocos2d::LabelAtlas*>(
                tile->getChildByTag(HomepageSigninTabItem::kCounterHolderTag)
                    ->getChildByTag(HomepageSigninTabItem::kCounterTag));
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->getString(), c.number);
        }
    }
    // Shows that the two widths really take different geometries; were both the same, the loop
    // above would still pass.
    EXPECT_FLOAT_EQ(HomepageSigninTabItem::geometryFor(290).gainFrom.y, 210);
    EXPECT_FLOAT_EQ(HomepageSigninTabItem::geometryFor(291).gainFrom.y, 95);
}

// One press on the make-up runs a chain: renew_signin adds 5, checkin follows by itself and adds
// 10, and a single label says "+15EXP". The bound phone keeps the account from counting as a
// guest, so no prompt to register comes up in between.
TEST_F(HomeTileContentTest, AMakeUpThenTheSignInShowOneGainOfBoth) {
    MyUser::setBindPhone("13800000000");
    serveWallet(1, 0, 0, 4);
    service.webApi().answer("Checkin", "renew_signin", WebApiReply::ok("\"record\":{\"add_exp\":5}"));
    service.webApi().answer("Checkin", "checkin", WebApiReply::ok("\"record\":{\"add_exp\":10}"));
    showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kMissedDays; }));
    tapOn(tile);
    pump.frames(2);
    auto* dialog = findDialog<RenewSigninDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getRenewButton()->isFocused());
    tapOn(dialog->getRenewButton());
    // The label stands for the end of the chain, as its sum needs both answers. By then both
    // requests have been sent, so their counts can be read without further waiting.
    ASSERT_TRUE(pumpUntil([&] { return tile->getChildByTag(HomepageSigninTabItem::kGainTag) != nullptr; }));
    auto* gain = dynamic_cast<cocos2d::Label*>(tile->getChildByTag(HomepageSigninTabItem::kGainTag));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getString(), "+15EXP");
    EXPECT_EQ(requestsOf("Checkin", "renew_signin").size(), 1u);
    EXPECT_EQ(requestsOf("Checkin", "checkin").size(), 1u);
}

// Every text under a node, depth first.
void collectTexts(cocos2d::Node* node, std::vector<std::string>& out) {
    // A ui::Text keeps its own label as a protected child, which getChildren() does not return.
    // Both kinds therefore need a cast of their own, and no text is collected twice.
    if (auto* text = dynamic_cast<cocos2d::ui::Text*>(node)) out.push_back(text->getString());
    if (auto* label = dynamic_cast<cocos2d::Label*>(node)) out.push_back(label->getString());
    for (cocos2d::Node* child : node->getChildren()) collectTexts(child, out);
}

// Compares whole texts, so a balance of 60 is not found inside "160".
bool holds(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// The demo player makes up his missed day from the home page's check-in
// tile: the service takes its gold and gives coins and experience, and the
// header, the card and the recharge page show the account the service
// holds afterwards, as after a purchase.
TEST_F(HomeTileContentTest, AMakeUpCheckInShowsTheServicesBalancesOnEveryPage) {
    // Uses the page as the service delivers it, not a module made by the test, so the tiles are
    // looked up by the ids they have there: 122 for the check-in and 121 for the card.
    ASSERT_NE(landOnHome(), nullptr);
    auto* checkin = dynamic_cast<HomepageSigninTabItem*>(tile(122));
    auto* card = dynamic_cast<HomepagePersionTabItem*>(tile(121));
    ASSERT_NE(checkin, nullptr);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return checkin->getSigninState() == HomepageSigninTabItem::kMissedDays; }));
    // Gold, coins and experience are compared as one value, so a wait ends only when all three
    // agree and not when the first of them has changed.
    struct Account {
        int gold, coin, exp;
        bool operator==(const Account& other) const {
            return gold == other.gold && coin == other.coin && exp == other.exp;
        }
    };
    // Reads the balances from the service's own state rather than from an answer, which gives the
    // test a source the client has no part in. If the demo player is not found, every field is -1,
    // so the comparison with the client's account fails instead of passing unnoticed.
    const auto atService = [&] {
        return service.withState([&](const Json::Value& state) {
            for (const Json::Value& each : state["accounts"]["accounts"]) {
                const Json::Value& user = each["user"];
                if (user["id"].asInt() == kDemoPlayer) {
                    return Account{user["gold"].asInt(), user["coin"].asInt(), user["exp"].asInt()};
                }
            }
            return Account{-1, -1, -1};
        });
    };
    const auto shown = [] { return Account{MyUser::getGold(), MyUser::getCoin(), MyUser::getExp()}; };
    const Account before = atService();
    // Client and service have to agree at the start, or agreement at the end would prove nothing
    // about the make-up.
    ASSERT_EQ(shown(), before);

    tapOn(checkin);
    pump.frames(2);
    auto* dialog = findDialog<RenewSigninDialog>();
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getRenewButton());
    // The check-in is sent once the make-up has been answered, so when it has been seen the
    // make-up is already part of the state read next.
    ASSERT_TRUE(waitForRequests("Checkin", "checkin", 1));
    const Account after = atService();
    ASSERT_EQ(after.gold, before.gold - 20) << "the service charged the missed day";
    ASSERT_EQ(after.coin, before.coin + 10);
    ASSERT_EQ(after.exp, before.exp + 15);
    ASSERT_TRUE(pumpUntil([&] { return shown() == after; })) << "the account is read again";
    settle();

    EXPECT_EQ(layer()->getGoldText()->getString(), std::to_string(after.gold)) << "the header";
    EXPECT_EQ(layer()->getCoinText()->getString(), std::to_string(after.coin));
    // Gathered after the page has settled, since the card builds its texts anew when the user's
    // data change. The old gold must be gone too, which rules out a second text left behind with
    // the former balance.
    std::vector<std::string> onCard;
    collectTexts(card, onCard);
    EXPECT_TRUE(holds(onCard, std::to_string(after.gold))) << "the card";
    EXPECT_TRUE(holds(onCard, std::to_string(after.coin)));
    EXPECT_FALSE(holds(onCard, std::to_string(before.gold)));
    // This page is created after the change, so it shows whether the new balance was stored for
    // pages to come and not only written into the labels of the home page.
    RechargeScene* recharge = RechargeScene::create();
    ASSERT_NE(recharge, nullptr);
    Director::getInstance()->pushScene(recharge);
    pump.frames(3);
    EXPECT_EQ(recharge->getLayer()->getBalanceValue()->getString(), std::to_string(after.gold)) << "the recharge page";
}

// A check-in whose answer never comes is said; a make-up, which charges
// gold, then shows what the service holds: the account and the tile's
// wallet are asked again, whichever way it went.
TEST_F(HomeTileContentTest, ACheckInWhoseAnswerIsLostIsSaidAndAMakeUpShowsWhatTheServiceCharged) {
    ASSERT_NE(landOnHome(), nullptr);
    auto* checkin = dynamic_cast<HomepageSigninTabItem*>(tile(122));
    ASSERT_NE(checkin, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return checkin->getSigninState() == HomepageSigninTabItem::kMissedDays; }));
    // Lets the requests and toasts of the landing finish, so that the mark and the counts taken
    // below belong to the check-ins alone.
    settle();
    const std::string failed = "网络连接失败，请检查网络后重试";
    // The toasts shown since the mark.
    size_t mark = toasts().size();
    // Holds the mark by reference, so moving the mark later also moves where this starts. The list
    // is copied first so that both iterators come from the same vector.
    const auto toastsSince = [&] {
        const std::vector<std::string> all = toasts();
        return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
    };

    const int goldBefore = MyUser::getGold();
    const size_t wallets = requestsOf("Signin", "my_wallet").size();

    // The make-up: the service charges the missed day and the link resets.
    service.loseAnswers("Checkin", "renew_signin");
    tapOn(checkin);
    pump.frames(2);
    ASSERT_NE(findDialog<RenewSigninDialog>(), nullptr);
    tapOn(findDialog<RenewSigninDialog>()->getRenewButton());
    ASSERT_TRUE(pumpUntil([&] { return !toastsSince().empty(); })) << "the failure is said";
    // The number in brackets tells the kinds of failure apart: 52 here, where the answer is lost,
    // and 7 further down, where the port refuses the connection.
    EXPECT_EQ(toastsSince(), std::vector<std::string>{failed + "(52)"});
    service.keepAnswers("Checkin", "renew_signin");
    // The client got no answer to the make-up, so the 20 gold can only be missing here because the
    // account was read again from the service.
    ASSERT_TRUE(pumpUntil([&] { return MyUser::getGold() == goldBefore - 20; })) << "the account is read again";
    // A change from missed days to not signed today needs a fresh wallet as well, for the state
    // comes from there and not from the account.
    ASSERT_TRUE(pumpUntil([&] { return checkin->getSigninState() == HomepageSigninTabItem::kNotSignedToday; }))
        << "the tile's wallet: the day is made up";
    settle();
    EXPECT_GT(requestsOf("Signin", "my_wallet").size(), wallets);
    EXPECT_EQ(layer()->getGoldText()->getString(), std::to_string(goldBefore - 20)) << "the header";
    // A make-up that failed for the client ends the chain, so the sign-in that would follow a
    // successful one is not sent.
    EXPECT_EQ(requestsOf("Checkin", "checkin").size(), 0u) << "the day's check-in waits for the player";

    // The day's check-in on a link that refuses (one that resets is the
    // failed requests' case below).
    webapi_test::RefusedPort refused;
    showNextToastAtOnce();
    // Moves the start past the make-up's toast; otherwise the wait below would end at once on the
    // old failure.
    mark = toasts().size();
    UserProfile::getInstance()->setOptionWebURL("http://127.0.0.1:" + std::to_string(refused.port()));
    tapOn(checkin);
    ASSERT_TRUE(pumpUntil([&] { return !toastsSince().empty(); })) << "the failure is said";
    EXPECT_EQ(toastsSince(), std::vector<std::string>{failed + "(7)"});
    // Put back before settling, so that whatever the page asks from here on reaches the service
    // again.
    UserProfile::getInstance()->setOptionWebURL(service.webUrl());
    settle();
    EXPECT_EQ(checkin->getSigninState(), HomepageSigninTabItem::kNotSignedToday) << "ready for another press";
}

// What the make-up dialog's line says: its labels' texts in order, with
// "[60]" for a text in the number colour and "<icon>" for a picture.
std::string spoken(cocos2d::ui::RichText* line) {
    // RichText lays its elements out lazily, so without this call the rendered nodes could be
    // missing or belong to an earlier layout.
    line->formatText();
    std::string out;
    for (cocos2d::Node* node : line->getRenderedNodes()) {
        if (auto* label = dynamic_cast<cocos2d::Label*>(node)) {
            const cocos2d::Color4B colour = label->getTextColor();
            // The colour is the one thing that sets a number apart from the words around it. Alpha
            // is left out of the comparison, so a fading dialog reads the same.
            const bool number = colour.r == 247 && colour.g == 225 && colour.b == 49;
            out += number ? "[" + label->getString() + "]" : label->getString();
        } else {
            out += "<icon>";
        }
    }
    return out;
}

// The four arguments appear in the lines in this order: 3 days, 60 as the price, then 30 and 90 as
// what is given. Closing by the controller or by the close button must leave both callbacks alone,
// which one shared counter over two dialogs shows.
TEST_F(HomeTileContentTest, TheMakeUpDialogTellsItsNumbersAndItsCloseChoicesCallNoCallback) {
    showModule(module(700, {}));
    RenewSigninDialog* dialog = RenewSigninDialog::create(3, 60, 30, 90);
    ASSERT_NE(dialog, nullptr);
    // Its picture says what it stands for, not a plain green block.
    const webapi_test::PictureMarks picture = webapi_test::describedPicture("image/homepage_renew_signin.png");
    EXPECT_EQ(picture.icon, "tick");
    EXPECT_EQ(picture.words(), std::vector<std::string>{"找回签到"});
    int calls = 0;
    dialog->setDropCallback([&](cocos2d::Ref*) { ++calls; });
    dialog->setRenewCallback([&](cocos2d::Ref*) { ++calls; });
    dialog->show();
    pump.frames(2);
    EXPECT_EQ(spoken(dialog->getFirstLine()), Utils::formatLocalized("homepage_renew_signin_tips1", 3) + "[60]<icon>" +
                                                  Utils::getString("homepage_renew_signin_tips2"));
    EXPECT_EQ(spoken(dialog->getSecondLine()), Utils::getString("homepage_renew_signin_tips3") + "[30]<icon>" +
                                                   Utils::getString("homepage_renew_signin_tips4") + "[90]<icon>");
    EXPECT_TRUE(dialog->getRenewButton()->isFocused()) << "confirm picks making up";
    // Each button's plate holds its title with room at both ends.
    for (cocos2d::ui::Button* button : {dialog->getCloseButton(), dialog->getDropButton(), dialog->getRenewButton()}) {
        // The 40 is the room of both ends together, 20 on each side of a centred title. It is
        // measured on the rendered title, so a longer translation is caught as well.
        EXPECT_GE(button->getContentSize().width, button->getTitleRenderer()->getContentSize().width + 40)
            << button->getTitleText();
    }

    // The controller's B, then the close button of a second dialog.
    padKey(1005);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<RenewSigninDialog>() == nullptr; }));
    // The first dialog has closed, so the close button needs a new one. Its callbacks add to the
    // same counter, which is why a single check at the end covers both ways out.
    dialog = RenewSigninDialog::create(3, 60, 30, 90);
    dialog->setDropCallback([&](cocos2d::Ref*) { ++calls; });
    dialog->setRenewCallback([&](cocos2d::Ref*) { ++calls; });
    dialog->show();
    pump.frames(2);
    tapOn(dialog->getCloseButton());
    ASSERT_TRUE(pumpUntil([&] { return findDialog<RenewSigninDialog>() == nullptr; }));
    EXPECT_EQ(calls, 0);

    // A choice whose callback was never given only closes.
    dialog = RenewSigninDialog::create(1, 1, 1, 1);
    dialog->show();
    pump.frames(2);
    tapOn(dialog->getRenewButton());
    EXPECT_TRUE(pumpUntil([&] { return findDialog<RenewSigninDialog>() == nullptr; }));
}

// Two refusals with different outcomes: code 1 on the sign-in shows the service's own text as a
// toast, while -108 on the make-up brings a message with a recharge button. In neither case does
// the chain go on.
TEST_F(HomeTileContentTest, ARefusedSignInOnlyToastsAndTooLittleGoldOffersRechargingInstead) {
    MyUser::setBindPhone("13800000000");
    serveWallet(0, 0, 2, 2);
    service.webApi().answer("Checkin", "checkin", WebApiReply::failure(1, "今天已经签到过了"));
    showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kNotSignedToday; }));
    // Counted before the tap, because the tile read the wallet once on entering and that request
    // must not be taken for a refresh.
    const size_t wallets = requestsOf("Signin", "my_wallet").size();
    tapOn(tile);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty() && toasts().back() == "今天已经签到过了"; }));
    settle();
    EXPECT_EQ(requestsOf("Signin", "my_wallet").size(), wallets) << "no wallet refresh after a refusal";
    EXPECT_EQ(findDialog<VisitorRegisterTipsDialog>(), nullptr);
    EXPECT_EQ(tile->getChildByTag(HomepageSigninTabItem::kGainTag), nullptr);

    // Both answers are replaced before the second tile is shown, so its first wallet already puts
    // it in the missed state.
    serveWallet(1, 0, 0, 4);
    service.webApi().answer("Checkin", "renew_signin", WebApiReply::failure(-108, "金币不足"));
    showModule(module(700, {item(2, 0, 100, 290, 290, 4)}));
    tile = shown<HomepageSigninTabItem>(2);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kMissedDays; }));
    tapOn(tile);
    pump.frames(2);
    ASSERT_NE(findDialog<RenewSigninDialog>(), nullptr);
    tapOn(findDialog<RenewSigninDialog>()->getRenewButton());
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(onlyMessage()), Utils::getString("blance_to_recharge_tips"));
    EXPECT_EQ(webapi_test::buttonTitles(onlyMessage()),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("recharge_lab")}));
    EXPECT_EQ(requestsOf("Checkin", "checkin").size(), 1u) << "only the first tile's sign-in";
    EXPECT_TRUE(onlyMessage()->getButton(1)->isFocused());
    tapOn(onlyMessage()->getButton(1));
    // Waits for the page and for the message to go together, since the scene change and the
    // closing of the dialog may end in different frames.
    EXPECT_TRUE(pumpUntil([&] {
        return dynamic_cast<RechargeScene*>(Director::getInstance()->getRunningVirtualScene()) != nullptr &&
               messages().empty();
    })) << "the recharge page, and the offer gone";
    EXPECT_EQ(requestsOf("Checkin", "checkin").size(), 1u);
}

// The account has neither phone nor mail bound, so it counts as a guest. The wallet's answer goes
// on saying not signed today, which lets the same tile be pressed in both rounds, and the prompt
// has to come each time and not just once.
TEST_F(HomeTileContentTest, AGuestIsInvitedToRegisterAfterEverySignIn) {
    serveWallet(0, 0, 2, 2);
    service.webApi().answer("Checkin", "checkin", WebApiReply::ok("\"record\":{\"add_exp\":0}"));
    showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kNotSignedToday; }));
    for (int round = 0; round < 2; ++round) {
        // The sign-in's waiting dialog closes from its worker, which may come
        // after the prompt: until then it takes the tap.
        ASSERT_TRUE(pumpUntil([&] { return findDialog<DialogWaiting>() == nullptr; }));
        tapOn(tile);
        ASSERT_TRUE(pumpUntil([&] { return findDialog<VisitorRegisterTipsDialog>() != nullptr; })) << round;
        EXPECT_EQ(tile->getChildByTag(HomepageSigninTabItem::kGainTag), nullptr) << "no gain without experience";
        VisitorRegisterTipsDialog* prompt = findDialog<VisitorRegisterTipsDialog>();
        // Button 0 is the cancel button, so the prompt closes without leaving the page and the
        // tile can be pressed again.
        tapOn(prompt->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return findDialog<VisitorRegisterTipsDialog>() == nullptr; }));
    }
}

// The tile starts as signed today and nothing is pressed, so a further wallet request can only
// come from one of the pushes.
TEST_F(HomeTileContentTest, OnlyALobbyPushOfCodeSixReadsTheWalletAgain) {
    serveWallet(0, 1, 2, 2);
    showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kSignedToday; }));
    const size_t before = requestsOf("Signin", "my_wallet").size();
    // Six is sent last. If 5 or 7 also led to a read, that request would be under way before the
    // awaited one, and the count would come out above one.
    for (int code : {5, 7, 6}) {
        GLSEventData* data = GLSEventData::create(code, nullptr);
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GLS::EventCuscomName, data);
    }
    ASSERT_TRUE(waitForRequests("Signin", "my_wallet", before + 1));
    // The wait above ends as soon as one more request is there; these frames give a surplus one
    // time to show before the exact count is taken.
    pump.frames(5);
    EXPECT_EQ(requestsOf("Signin", "my_wallet").size(), before + 1);
}

// The answer is held back long enough for the page to be left first. Two tiles are tried: one the
// test keeps alive, which still takes the answer, and one freed with its module, for which the
// answer has nowhere to go.
TEST_F(HomeTileContentTest, AnAnswerAfterThePageWasLeftReachesATileStillHeldAndIsDroppedForOneGone) {
    service.webApi().answer(
        "GameList", "played_games",
        WebApiReply::ok("\"games\":[{\"game_id\":7,\"category\":0,\"screenshot\":\"https://127.0.0.1/s7.png\"}]")
            .delayed(200));
    HomepageTabModule* shownModule = showModule(module(700, {item(1, 0, 100, 390, 290, 24)}));
    auto* tile = shown<HomepageLastGameTabItem>(1);
    ASSERT_NE(tile, nullptr);
    tile->retain();
    // With the module gone the test's own reference is the last one. A request that kept the tile
    // would make it 2, so the same count is checked before and after the answer.
    const unsigned int ours = 1;
    shownModule->removeFromParent();
    EXPECT_EQ(tile->getReferenceCount(), ours) << "the request in flight does not hold the tile";
    EXPECT_TRUE(pumpUntil([&] { return tile->getLastGameId() == 7; })) << "the answer still reached the tile";
    EXPECT_EQ(tile->getReferenceCount(), ours);
    tile->release();

    // A tile freed before its answer: the answer is dropped (a touch of the
    // freed tile would be caught by the sanitizers).
    shownModule = showModule(module(700, {item(2, 0, 100, 390, 290, 24)}));
    ASSERT_NE(shown<HomepageLastGameTabItem>(2), nullptr);
    const size_t asked = requestsOf("GameList", "played_games").size();
    shownModule->removeFromParent();
    pump.step(0);
    ASSERT_TRUE(waitForRequests("GameList", "played_games", asked));
    // Nothing visible tells that a dropped answer has come, so the end of the transfer is read
    // from the worker itself: none running and none pending. The two frames that follow let work
    // handed to the main thread run.
    EXPECT_TRUE(pumpUntil([] {
        return HttpWorker::getInstance()->transferCount() == 0 && HttpWorker::getInstance()->pendingCount() == 0;
    }));
    pump.frames(2);
}

// An avatar on the picture host is asked for with the blur in its address, while one from
// elsewhere is blurred by the client. The host is set by the test and restored in the tear-down.
TEST_F(HomeTileContentTest, TheBackgroundIsBlurredByThePictureHostOrByTheClientAndKeptWhileTheAvatarStays) {
    HttpSettings::setPictureHosts("pic.zerva.test", "");
    const std::string onHost = "http://pic.zerva.test/avatar/7.png";
    const std::string elsewhere = service.mediaUrl() + "/pictures/home/tile_faq.png";
    MyUser::setAvatar(onHost);
    showModule(module(700, {item(1, 0, 0, 390, 590, 21)}));
    auto* tile = shown<HomepagePersionTabItem>(1);
    ASSERT_NE(tile, nullptr);
    // Both backgrounds are children of the tile from the start and visibility picks between them,
    // so the two pointers stay good for the whole test.
    auto* clientBlur = dynamic_cast<SpriteBlur*>(tile->getChildByTag(HomepagePersionTabItem::kClientBlurTag));
    auto* hostBlur = dynamic_cast<AnyImageView*>(tile->getChildByTag(HomepagePersionTabItem::kHostBlurTag));
    ASSERT_NE(clientBlur, nullptr);
    ASSERT_NE(hostBlur, nullptr);
    const std::string blurredByHost = onHost + HomepagePersionTabItem::kHostBlurQuery;
    EXPECT_TRUE(hostBlur->isVisible());
    EXPECT_FALSE(clientBlur->isVisible());
    EXPECT_EQ(hostBlur->getRequestUrl() + hostBlur->getPendingUrl(), blurredByHost);

    // The user's data change but not the avatar: a new card, the same
    // background.
    cocos2d::Node* card = tile->getChildByTag(HomepagePersionTabItem::kCardTag);
    // Marks the present badge by name. A rebuilt card has a new badge without that name, which
    // tells a rebuild apart from a mere update of the digits.
    card->getChildByTag(HomepagePersionTabItem::kLevelTag)->setName("before the event");
    MyUser::setLevel(12);
    // The dispatcher calls its listeners before it returns, so the checks can follow without
    // pumping a frame.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(MyUser::EventCuscomName);
    cocos2d::Node* badge = card->getChildByTag(HomepagePersionTabItem::kLevelTag);
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(badge->getName(), "before the event") << "the card was rebuilt";
    EXPECT_FLOAT_EQ(badge->getContentSize().width, 70);
    EXPECT_TRUE(hostBlur->isVisible());
    EXPECT_EQ(clientBlur->getRequestedUrl(), "") << "the client blurred nothing";

    // An avatar elsewhere: the client blurs it.
    MyUser::setAvatar(elsewhere);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(MyUser::EventCuscomName);
    EXPECT_FALSE(hostBlur->isVisible());
    EXPECT_TRUE(clientBlur->isVisible());
    EXPECT_EQ(tile->getAvatarUrl(), elsewhere);
    // The switch of visibility is immediate, but the client asks for the picture later, so this
    // part has to be waited for.
    EXPECT_TRUE(pumpUntil([&] { return !clientBlur->getRequestedUrl().empty(); }));
    EXPECT_NE(clientBlur->getRequestedUrl().find("tile_faq.png"), std::string::npos);
}

// The same tile is updated three times by hand: a plain name, a member's name that is too long,
// and a short one again. The last step matters because the tail of the long name must not stay
// behind.
TEST_F(HomeTileContentTest, TheNameRowLeavesOutAFaithLevelOfNoneAndSplitsALongMembersName) {
    showModule(module(700, {item(1, 0, 0, 390, 590, 21)}));
    auto* tile = shown<HomepagePersionTabItem>(1);
    ASSERT_NE(tile, nullptr);
    // Functions rather than pointers, because every update rebuilds the row and a node kept from
    // before would be stale.
    auto card = [&] { return tile->getChildByTag(HomepagePersionTabItem::kCardTag); };
    auto row = [&] { return card()->getChildByTag(HomepagePersionTabItem::kNameRowTag); };

    // No faith level: no icon and the name alone makes the row.
    MyUser::setNickname("Ann");
    MyUser::setFaithLevel(0);
    // An icon is set on purpose, so that it is the level of 0 that hides it and not a missing
    // address.
    MyUser::setFaithIcon(service.mediaUrl() + "/shots/faith.png");
    tile->updateUserCard();
    ASSERT_NE(tile->getFaithIcon(), nullptr);
    EXPECT_FALSE(tile->getFaithIcon()->isVisible());
    EXPECT_FLOAT_EQ(row()->getChildByTag(HomepagePersionTabItem::kNameTag)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(row()->getContentSize().width,
                    row()->getChildByTag(HomepagePersionTabItem::kNameTag)->getContentSize().width);

    // An SVIP member whose name is too wide: the longest prefix under 240
    // in the row, the rest beneath at 285.
    // (The user store keeps the first 12 units of a name.)
    const std::string nickname = "云端游戏的超级会员玩家无";
    MyUser::setSvip(true);
    MyUser::setNickname(nickname);
    // The store cuts long names. If it had cut this one, joining the two labels could not give the
    // name back, and the fault would seem to lie in the split.
    ASSERT_EQ(MyUser::getNickname(), nickname);
    tile->updateUserCard();
    auto* name = dynamic_cast<cocos2d::Label*>(row()->getChildByTag(HomepagePersionTabItem::kNameTag));
    auto* tail = dynamic_cast<cocos2d::Label*>(card()->getChildByTag(HomepagePersionTabItem::kNameTailTag));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(name->getString() + tail->getString(), nickname);
    EXPECT_LT(Utils::getTextWidth(name->getString(), HomepagePersionTabItem::kNameFontSize),
              HomepagePersionTabItem::kNameLimit);
    // Each character of this name takes three bytes in UTF-8, so three more bytes are exactly one
    // more character. The shown prefix is under the limit and this one is not, which together
    // prove it the longest that fits.
    const std::string oneMore = nickname.substr(0, name->getString().size() + 3);
    EXPECT_GE(Utils::getTextWidth(oneMore, HomepagePersionTabItem::kNameFontSize), HomepagePersionTabItem::kNameLimit)
        << "the longest prefix";
    EXPECT_FLOAT_EQ(tail->getPositionY(), 285);
    EXPECT_NE(row()->getChildByTag(HomepagePersionTabItem::kMemberIconTag), nullptr);

    // A short member's name has no tail.
    MyUser::setNickname("Ann");
    tile->updateUserCard();
    EXPECT_EQ(card()->getChildByTag(HomepagePersionTabItem::kNameTailTag), nullptr);
}

// The name's place depends on the icon's width, which the table knows beforehand or the picture
// brings. The table says 50 and the served picture is 60 wide, so the position tells which of the
// two was used.
TEST_F(HomeTileContentTest, AFaithIconTheTableDoesNotKnowPlacesTheNameWhenItsPictureArrives) {
    service.media().setReply("/shots/faith.png", pngReply(bandsPng(60, 32, {{0xE6, 0x7E, 0x22}})));
    MyUser::setNickname("Ann");
    MyUser::setFaithLevel(3);
    MyUser::setFaithIcon(service.mediaUrl() + "/shots/faith.png");
    const struct {
        bool known;
        bool svip;
        // The sum of what stands before the name, with a gap of 8 after each icon: 50 + 8 = 58 for
        // a plain user, and 40 + 50 + 16 = 106 when the 40 wide member icon comes first. With the
        // picture's own width these become 68 and 116.
        float nameX;
    } cases[] = {
        // Known to the table as 50 wide: laid out at once, before the picture.
        {true, false, 50 + 8},
        {true, true, 40 + 50 + 16},
        // Unknown: laid out by the picture's own width (60) when it comes.
        {false, false, 60 + 8},
        {false, true, 40 + 60 + 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.known ? "known" : "unknown") + (c.svip ? " svip" : " plain"));
        // Emptied in each round, or the entry stored for the first two cases would still be known
        // in the last two.
        FaithIconTable::clear();
        if (c.known) {
            ptc::faith_icon_entity entry;
            entry.set_faith_icon(MyUser::getFaithIcon());
            entry.set_width(50);
            entry.set_height(24);
            FaithIconTable::store({entry});
        }
        MyUser::setSvip(c.svip);
        showModule(module(700, {item(1, 0, 0, 390, 590, 21)}));
        auto* tile = shown<HomepagePersionTabItem>(1);
        ASSERT_NE(tile, nullptr);
        AnyImageView* icon = tile->getFaithIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
        cocos2d::Node* row = icon->getParent();
        cocos2d::Node* name = row->getChildByTag(HomepagePersionTabItem::kNameTag);
        if (c.known) {
            EXPECT_FLOAT_EQ(name->getPositionX(), c.nameX);
        } else {
            // Waits for the picture's real width, since the name gets its final place only when
            // that is known.
            ASSERT_TRUE(pumpUntil([&] { return icon->getContentSize().width == 60; }));
            EXPECT_FLOAT_EQ(name->getPositionX(), c.nameX);
        }
        cocos2d::Node* digits = icon->getChildByTag(HomepagePersionTabItem::kFaithDigitsTag);
        ASSERT_NE(digits, nullptr);
        EXPECT_TRUE(digits->isVisible());
        EXPECT_FLOAT_EQ(digits->getPositionX(), icon->getContentSize().width / 2);
    }
}

// A sign-in here has three effects besides the experience: the coupon dialog opens, the red dots
// are asked for, and the wallet is read again by the tile and by its mirrored copy.
TEST_F(HomeTileContentTest, ASignInWithCouponsShowsThemAsksTheRedDotsAndRefreshesTheReflectionToo) {
    MyUser::setBindPhone("13800000000");
    serveWallet(0, 0, 2, 2);
    service.webApi().answer("Checkin", "checkin",
                            WebApiReply::ok("\"record\":{\"add_exp\":10,\"gain_coupon\":{\"title\":\"签到礼\","
                                            "\"coupon\":[{\"id\":3,\"title\":\"九折券\"}]}}"));
    // On the bottom row the tile has a mirrored copy beneath it.
    showModule(module(700, {item(1, 0, 0, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_NE(tile, nullptr);
    // The reflection is a tile of the same class with a state and a wallet request of its own, so
    // it has to be awaited and counted separately.
    auto* reflection = dynamic_cast<HomepageSigninTabItem*>(tile->getReflection());
    ASSERT_NE(reflection, nullptr);
    ASSERT_TRUE(pumpUntil([&] {
        return tile->getSigninState() == HomepageSigninTabItem::kNotSignedToday &&
               reflection->getSigninState() == HomepageSigninTabItem::kNotSignedToday;
    }));
    settle();
    // Taken after both first wallets are in, so that the two further requests expected below are
    // the refreshes.
    const size_t wallets = requestsOf("Signin", "my_wallet").size();
    const size_t reddots = requestsOf("Banner", "get_reddot_list").size();
    // Set before the tap, because the refresh follows the sign-in directly and should already find
    // the day signed, with 3 days in a row.
    serveWallet(0, 1, 3, 3);
    tapOn(tile);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SignWardDialog>() != nullptr; }));
    EXPECT_EQ(findDialog<SignWardDialog>()->getCoupons().coupon().size(), 1u);
    EXPECT_TRUE(waitForRequests("Banner", "get_reddot_list", reddots + 1));
    EXPECT_TRUE(waitForRequests("Signin", "my_wallet", wallets + 2)) << "the tile's wallet and its reflection's";
    EXPECT_TRUE(pumpUntil([&] {
        return tile->getSigninState() == HomepageSigninTabItem::kSignedToday &&
               reflection->getSigninState() == HomepageSigninTabItem::kSignedToday;
    }));
    EXPECT_EQ(findDialog<VisitorRegisterTipsDialog>(), nullptr) << "a bound account is no guest";
}

// Makes up for what the closing test leaves out: here a choice is made with the pad and its
// callback must run. The names are collected in a list, so a wrong button or a second call shows
// as well.
TEST_F(HomeTileContentTest, TheGamepadMovesBetweenTheMakeUpDialogsButtonsAndConfirmsTheFocusedOne) {
    showModule(module(700, {}));
    RenewSigninDialog* dialog = RenewSigninDialog::create(3, 60, 30, 90);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> calls;
    dialog->setDropCallback([&](cocos2d::Ref*) { calls.push_back("drop"); });
    dialog->setRenewCallback([&](cocos2d::Ref*) { calls.push_back("renew"); });
    dialog->show();
    pump.frames(2);
    ASSERT_TRUE(dialog->getRenewButton()->isFocused());
    // The user touched the screen last: the dialog shows its focus all the
    // same, so the first key already moves it left to the drop button, and
    // A runs its callback.
    FocusManager::setInputMode(0);
    EXPECT_TRUE(dialog->getRenewButton()->isHighlighted()) << "the focus shows";
    padKey(cocos2d::Controller::Key::BUTTON_DPAD_LEFT);
    pump.frames(2);
    EXPECT_TRUE(dialog->getDropButton()->isFocused());
    EXPECT_FALSE(dialog->getRenewButton()->isFocused());
    padKey(cocos2d::Controller::Key::BUTTON_A);
    EXPECT_TRUE(pumpUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"drop"}));
    dialog->closeAfterFrame();
    EXPECT_TRUE(pumpUntil([&] { return findDialog<RenewSigninDialog>() == nullptr; }));
}

// Unlike the request for the played list, a click keeps its tile alive until the chain is done.
// The make-up's answer is delayed so that the module can be removed while it is out; the sign-in
// must still follow and the gain must appear on the detached tile.
TEST_F(HomeTileContentTest, ATileLeftDuringItsClickFinishesTheChainAndIsThenLetGo) {
    MyUser::setBindPhone("13800000000");
    serveWallet(1, 0, 0, 4);
    service.webApi().answer("Checkin", "renew_signin", WebApiReply::ok("\"record\":{\"add_exp\":5}").delayed(200));
    service.webApi().answer("Checkin", "checkin", WebApiReply::ok("\"record\":{\"add_exp\":10}"));
    HomepageTabModule* shownModule = showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kMissedDays; }));
    settle();
    tapOn(tile);
    pump.frames(2);
    ASSERT_NE(findDialog<RenewSigninDialog>(), nullptr);
    tapOn(findDialog<RenewSigninDialog>()->getRenewButton());
    // The request has reached the service but its answer is still held back, which is the moment
    // in which the page is to disappear.
    ASSERT_TRUE(waitForRequests("Checkin", "renew_signin", 1));

    // The page goes while the make-up is on its way.
    tile->retain();
    shownModule->removeFromParent();
    ASSERT_TRUE(pumpUntil([&] { return tile->getChildByTag(HomepageSigninTabItem::kGainTag) != nullptr; }))
        << "the make-up and the sign-in still ran";
    EXPECT_EQ(dynamic_cast<cocos2d::Label*>(tile->getChildByTag(HomepageSigninTabItem::kGainTag))->getString(),
              "+15EXP");
    EXPECT_EQ(requestsOf("Checkin", "checkin").size(), 1u);
    // Only the test's own reference may be left. The chain lets go a little after the label
    // appears, so this is waited for rather than checked at once.
    EXPECT_TRUE(pumpUntil([&] { return tile->getReferenceCount() == 1; })) << "nothing holds the tile at the end";
    tile->release();
}

// Takes two ways out of the guest prompt one after the other, registering first, because signing
// in afresh replaces the page and ends the tile's life on it.
TEST_F(HomeTileContentTest, TheGuestPromptLeadsToRegisteringOrToSigningInAfreshWithTheChatsForgotten) {
    serveWallet(0, 0, 2, 2);
    service.webApi().answer("Checkin", "checkin", WebApiReply::ok("\"record\":{\"add_exp\":0}"));
    showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kNotSignedToday; }));
    // Each call is a new sign-in, possible because the wallet's answer stays at not signed today.
    // It uses EXPECT since the ASSERT macros return without a value and do not compile in a
    // function that returns one; the callers check the pointer.
    auto prompt = [&]() -> VisitorRegisterTipsDialog* {
        tapOn(tile);
        EXPECT_TRUE(pumpUntil([&] { return findDialog<VisitorRegisterTipsDialog>() != nullptr; }));
        return findDialog<VisitorRegisterTipsDialog>();
    };

    // Registering: the guest's own registration page.
    VisitorRegisterTipsDialog* tips = prompt();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(webapi_test::buttonTitlesOf(tips),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("welcom_login"),
                                        Utils::getString("common_register")}));
    EXPECT_TRUE(tips->getButton(2)->isFocused());
    tapOn(tips->getButton(2));
    ASSERT_TRUE(pumpUntil([&] {
        auto* page = dynamic_cast<RegisterScene*>(Director::getInstance()->getRunningVirtualScene());
        return page && page->getMode() == RegisterScene::kModeGuestUpgrade;
    }));
    EXPECT_EQ(findDialog<VisitorRegisterTipsDialog>(), nullptr);
    Director::getInstance()->popScene();
    // The page below runs again only after the scene change, and a tap before that would not reach
    // the tile.
    ASSERT_TRUE(pumpUntil([&] { return tile->isRunning(); }));

    // Signing in with an account: asked first, then the chats of the guest
    // go and the welcome scene takes the place of the page.
    ChatStore::get().partners.emplace_back();
    // One entry in each list, so that their being empty at the end shows they were cleared and not
    // that they were never filled.
    ChatStore::get().latestBatch.emplace_back();
    tips = prompt();
    ASSERT_NE(tips, nullptr);
    tapOn(tips->getButton(1));
    // The prompt closes on its own time while the question opens. Waiting for both makes sure the
    // question is the only dialog left to take the tap.
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1 && findDialog<VisitorRegisterTipsDialog>() == nullptr; }));
    DialogMessage* ask = onlyMessage();
    EXPECT_EQ(webapi_test::messageOf(ask), Utils::getString("visitor_to_login_tips"));
    EXPECT_EQ(webapi_test::buttonTitles(ask),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_sure")}));
    EXPECT_TRUE(ask->getButton(0)->isFocused());
    EXPECT_FALSE(ChatStore::get().partners.empty()) << "nothing forgotten before the answer";
    tapOn(ask->getButton(1));
    ASSERT_TRUE(pumpUntil(
        [&] { return dynamic_cast<WelcomScene*>(Director::getInstance()->getRunningVirtualScene()) != nullptr; }));
    EXPECT_TRUE(ChatStore::get().partners.empty());
    EXPECT_TRUE(ChatStore::get().latestBatch.empty());
}

// The wallet arrives as usual but the picture does not, so the tile knows its state and still has
// nothing to draw. It must keep the placeholder, and the failed download must not go on holding
// it.
TEST_F(HomeTileContentTest, AStripThatCannotBeDownloadedLeavesThePlaceholderAndLetsTheTileGo) {
    service.media().setReply("/shots/missing.png", testserver::HttpTestReply::text(404, "not here"));
    serveWallet(0, 0, 2, 2);
    HomepageTabModule* shownModule = showModule(
        module(700, {with(item(1, 0, 100, 290, 290, 4), "image", service.mediaUrl() + "/shots/missing.png")}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_NE(tile, nullptr);
    tile->retain();
    // Shows that the state does not wait for the picture, so the hidden frame and counter below
    // are due to the missing strip and not to a missing wallet.
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kNotSignedToday; }));
    ASSERT_TRUE(pumpUntil([&] { return service.media().hits("/shots/missing.png") > 0; }));
    shownModule->removeFromParent();
    EXPECT_TRUE(pumpUntil([&] { return tile->getReferenceCount() == 1; })) << "the download let the tile go";
    EXPECT_TRUE(tile->getChildByTag(HomepageTabItem::kPlaceholderTag)->isVisible());
    EXPECT_FALSE(tile->getChildByTag(HomepageSigninTabItem::kFrameTag)->isVisible());
    EXPECT_FALSE(tile->getChildByTag(HomepageSigninTabItem::kCounterHolderTag)
                     ->getChildByTag(HomepageSigninTabItem::kCounterTag)
                     ->isVisible());
    tile->release();
}

// The same transfer failure is treated in two ways. For the wallet, which the tile asks for by
// itself, the tile stays in the unknown state; for a sign-in the player pressed, exactly one toast
// appears.
TEST_F(HomeTileContentTest, AFailedWalletShowsNothingAClickBeforeOneDoesNothingAndAFailedSignInIsSaid) {
    MyUser::setBindPhone("13800000000");
    service.webApi().answer("Signin", "my_wallet", WebApiReply::dropped());
    service.webApi().answer("Checkin", "checkin", WebApiReply::dropped());
    showModule(module(700, {item(1, 0, 100, 290, 290, 4)}));
    auto* tile = shown<HomepageSigninTabItem>(1);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(waitForRequests("Signin", "my_wallet", 1));
    // The unknown state is also the one before an answer, so the failure has to have arrived
    // before it is checked; otherwise the checks would pass too early.
    settle();
    pump.frames(5);
    EXPECT_EQ(tile->getSigninState(), HomepageSigninTabItem::kUnknown);
    EXPECT_FALSE(tile->getCanSignin());
    EXPECT_TRUE(tile->getChildByTag(HomepageTabItem::kPlaceholderTag)->isVisible());
    tapOn(tile);
    pump.frames(5);
    EXPECT_TRUE(requestsOf("Checkin", "checkin").empty()) << "nothing known, nothing to do";
    EXPECT_EQ(findDialog<RenewSigninDialog>(), nullptr);

    // Back on the page with a wallet: the sign-in itself fails on the way.
    serveWallet(0, 0, 2, 2);
    showModule(module(700, {item(2, 0, 100, 290, 290, 4)}));
    tile = shown<HomepageSigninTabItem>(2);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kNotSignedToday; }));
    const size_t wallets = requestsOf("Signin", "my_wallet").size();
    // Earlier toasts are counted in, so the check below speaks of this press alone and also fails
    // if a second one is added.
    const size_t toastsBefore = toasts().size();
    tapOn(tile);
    ASSERT_TRUE(waitForRequests("Checkin", "checkin", 1));
    settle();
    pump.frames(5);
    // The player pressed: the failed transfer is said, and nothing else.
    ASSERT_EQ(toasts().size(), toastsBefore + 1);
    EXPECT_EQ(toasts().back(), "网络连接失败，请检查网络后重试(52)");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(requestsOf("Signin", "my_wallet").size(), wallets);
    EXPECT_EQ(tile->getChildByTag(HomepageSigninTabItem::kGainTag), nullptr);
}

}  // namespace
