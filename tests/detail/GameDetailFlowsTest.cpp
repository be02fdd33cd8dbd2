// The detail page's press flows as a user meets them against the test web
// API: the favourites button, the lock messages and the free-game button.
#include <string>
#include <vector>

#include "DetailTestSupport.h"
#include "base/CCEventMouse.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/StartGameTipsDialog.h"
#include "purchase/BuyGameScene.h"
#include "saves/SaveMarketScene.h"
#include "saves/SaveScene.h"
#include "signin/WebViewScene.h"
#include "ui/CheckBoxItem.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "core/UserProfile.h"
#include "ui/DialogMessage.h"
#include "ui/UIImageView.h"

namespace {

using namespace detail_test;
using cocos2d::Director;
using cocos2d::Vec2;

// Searches the scene running at the moment of the call, so it has to be called again after each
// press: a list taken earlier does not show a box opened since.
std::vector<DialogMessage*> boxes() { return descendantsOf<DialogMessage>(Director::getInstance()->getRunningScene()); }

// What the flow tests share: a press made with the pointer, as against pressWidget, the record of
// a game on free offer, and the user's level put back after each test, so that a test may set any
// level it needs.
class GameDetailFlows : public DetailFixture {
protected:
    // The level is static state of MyUser and outlives the page. Without this a test that sets
    // level 0 would leave the next one with locked buttons.
    void TearDown() override {
        MyUser::setLevel(savedLevel);
        DetailFixture::TearDown();
    }
    // A left mouse click on the button, as the window delivers it: the mouse
    // event and, the left button being the interface's finger, touch 0.
    void pointerPress(cocos2d::Node* node) {
        // The events carry a position, not a target, so the press reaches whatever lies at the
        // centre of the node's world frame. The node must already stand at its place on the
        // screen.
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        const Vec2 centre(frame.centerX, frame.centerY);
        cocos2d::InputInjector* input = cocos2d::InputInjector::getInstance();
        input->mouseDown(centre, cocos2d::EventMouse::MouseButton::BUTTON_LEFT);
        input->touchBegan(0, centre);
        // The frame between press and release lets the page handle the button going down before it
        // goes up; the second frame delivers the release, so a caller can check the result at
        // once.
        pump.frames(1);
        input->mouseUp(centre, cocos2d::EventMouse::MouseButton::BUTTON_LEFT);
        input->touchEnded(0, centre);
        pump.frames(1);
    }
    // The record of a game that is free and within its offer time. The offer box shows free_msg as
    // its text; a test changes is_free to 0 for the record as it stands after the claim.
    Json::Value freeGame() const {
        Json::Value game = baseGame();
        game["is_free"] = 1;
        game["is_in_time_interval"] = 1;
        game["free_msg"] = "free this week";
        game["free_rules"] = "http://127.0.0.1:1/rules";
        return game;
    }
    // Read while the fixture object is constructed, which is before SetUp and the test body, so it
    // holds the level from before the test changed anything.
    int savedLevel = MyUser::getLevel();
};

// The two steps depend on their order: the first press collects the game, and only from that state
// does the second press ask for the cancel. The page is opened once and keeps its state between
// them.
TEST_F(GameDetailFlows, FavouritesFlipIconSubTextAndToastBothWays) {
    GameDetailLayer* layer = openPage(baseGame());
    ASSERT_NE(layer, nullptr);
    GameDetailSceneBtn* favourites = layer->getFavoritesBtn();
    ASSERT_NE(favourites, nullptr);
    struct Step {
        const char* action;
        const char* icon;
        const char* subText;
        int kept;
    };
    // The icon shows the state reached, the sub text the action the next press would take: after
    // collect_game the icon is the selected one and the text is the one for cancelling.
    const Step steps[] = {
        {"collect_game", "gamd_favorites_select.png", "gameinfo_cancel_favorites_btn_desc", 1},
        {"cancel_collect_game", "gamd_favorites_normal.png", "gameinfo_favorites_btn_desc", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        clearToasts();
        // The answer must be queued before the press that asks for it. The action's name is part
        // of the message, so the toast "done collect_game" also proves which answer was shown.
        api.answerOnce("GameList", step.action, std::string(R"({"ret":0,"msg":"done )") + step.action + "\"}");
        pressWidget(favourites);
        ASSERT_TRUE(pumpUntilNoWaiting());
        const std::vector<webapitest::WebApiRequest> asked = callsOf("GameList", step.action);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].params.at("game_id"), std::to_string(kGameId));
        EXPECT_EQ(layer->getGame().is_favorites(), step.kept);
        EXPECT_EQ(favourites->getIconView()->getFileName(), step.icon);
        EXPECT_EQ(favourites->getSubText(), Utils::getString(step.subText));
        EXPECT_EQ(toastTexts(), (std::vector<std::string>{std::string("done ") + step.action}));
    }

    clearToasts();
    // The game is no favourite after the second step, so this press asks to collect again. The
    // refusal leaves is_favorites at 0, and the toast joins message and code: "no" with ret 5
    // gives "no(5)".
    api.answerOnce("GameList", "collect_game", R"({"ret":5,"msg":"no"})");
    pressWidget(favourites);
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(layer->getGame().is_favorites(), 0) << "a refusal changes nothing";
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"no(5)"}));
}

// Presses a masked start button under three records and compares the whole toast list, so a second
// message would fail the test as much as a missing one.
TEST_F(GameDetailFlows, LockedButtonsSayWhyInOrderAndStartNothing) {
    struct Case {
        const char* name;
        int userLevel;
        int gameLevel;
        int action;
        std::vector<std::string> toasts;
    };
    // User level 1 against game level 5 gives the level tip, filled with the game's 5. User level
    // 9 passes that check, and then action 2 gives the permission tip, while action 3 gives no
    // toast at all.
    const std::vector<Case> cases = {
        {"level too low comes first", 1, 5, 1, {Utils::format(Utils::getString("gameinfo_level_less_tips").c_str(), 5)}},
        {"then the permission", 9, 5, 2, {Utils::getString("gameinfo_group_no_permission_tips")}},
        {"else nothing", 9, 5, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page opens, so that the page is built for this user as well as pressed by
        // him.
        MyUser::setLevel(c.userLevel);
        Json::Value game = baseGame();
        game["level"] = c.gameLevel;
        game["action"] = c.action;
        GameDetailLayer* layer = openPage(game);
        ASSERT_NE(layer, nullptr);
        // The page may have masked the button itself, depending on the record. Either way it is
        // masked before the press, so each case tests the locked path.
        if (!layer->getStartBtn()->isMasked()) layer->getStartBtn()->setMasked(true);
        clearToasts();
        pressWidget(layer->getStartBtn());
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_TRUE(boxes().empty()) << "no start dialog behind a lock";
        // Each case opens a page of its own. The layer belongs to the scene popped here and is not
        // used after this.
        Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// The same button behaves differently by input: a pointer press leads to the video, which here
// ends in a toast, while the confirm key opens the offer box. Both are tried on one page, then the
// claim is carried through to the reload.
TEST_F(GameDetailFlows, FreeGameByMouseAsksForAVideoAndByKeysOffersTheClaim) {
    // A user below the game's level gets only the level tip from this button, so the level is set
    // before the page opens.
    MyUser::setLevel(10);
    GameDetailLayer* layer = openPage(freeGame());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getIdleBtn(), nullptr);

    clearToasts();
    pointerPress(layer->getIdleBtn());
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{Utils::getString("video_not_support_tips")}));
    EXPECT_TRUE(boxes().empty()) << "a pointer press offers no box";

    clearToasts();
    pressWidget(layer->getIdleBtn());
    std::vector<DialogMessage*> offer = boxes();
    ASSERT_EQ(offer.size(), 1u) << "the confirm key offers the claim";
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(webapi_test::messageOf(offer[0]), "free this week");

    // Opening the page has already asked for the record, so the reload is recognised by the count
    // growing beyond this number, not by a call being there.
    const size_t loads = callsOf(kModule, kAction).size();
    api.answerOnce("GameList", "get_free_game", R"({"ret":0,"msg":"yours"})");
    Json::Value claimed = freeGame();
    claimed["is_free"] = 0;
    // Queued together with the claim's answer, before the click, because the page reloads by
    // itself once the claim succeeds. The new record says is_free 0, as the service would after a
    // claim.
    api.answerOnce(kModule, kAction, answerOf(claimed));
    // Button 1 of the box is the one that claims. Its listener is called directly, so this step
    // does not depend on where the focus is.
    offer[0]->getButton(1)->getClickEventListener()(offer[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return callsOf(kModule, kAction).size() > loads; })) << "a claim reloads the page";
    ASSERT_TRUE(pumpUntilNoWaiting());
    const std::vector<webapitest::WebApiRequest> claims = callsOf("GameList", "get_free_game");
    ASSERT_EQ(claims.size(), 1u);
    // The claim names the game in "gameid", whereas the favourites requests use "game_id".
    EXPECT_EQ(claims[0].params.at("gameid"), std::to_string(kGameId));
    const std::vector<std::string> toasts = toastTexts();
    // Looks for the message among the toasts instead of comparing the list, since the reload also
    // runs before this check.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "yours"), toasts.end());
}

// The level check comes before the split by input: with user level 0 and game level 3, mouse and
// key both give the same level tip, and neither the video toast nor the offer box appears.
TEST_F(GameDetailFlows, AUserBelowTheLevelNeverReachesTheVideoOrTheOffer) {
    MyUser::setLevel(0);
    Json::Value game = freeGame();
    game["level"] = 3;
    GameDetailLayer* layer = openPage(game);
    ASSERT_NE(layer, nullptr);
    // The page may leave the button out for such a user. There is then nothing to press, and the
    // test counts as skipped, not failed.
    if (!layer->getIdleBtn()) GTEST_SKIP() << "the page hides the free game from this user";
    for (bool byMouse : {true, false}) {
        clearToasts();
        if (byMouse) {
            pointerPress(layer->getIdleBtn());
        } else {
            pressWidget(layer->getIdleBtn());
        }
        EXPECT_EQ(toastTexts(),
                  (std::vector<std::string>{Utils::format(Utils::getString("gameinfo_level_less_tips").c_str(), 3)}));
        EXPECT_TRUE(boxes().empty());
    }
}

// The hints come one by one, in reverse order of the record, and the purchase opens only after the
// last is confirmed. A hint ticked on the way is left out at the next press, even though the page
// has loaded its record again.
TEST_F(GameDetailFlows, BuyShowsTheHintsLastFirstThenThePurchaseAndATickedHintStaysAway) {
    Json::Value game = baseGame();
    for (int id : {501, 502, 503}) {
        Json::Value hint;
        hint["id"] = id;
        // Markup on purpose: the dialog shows "<p>hint 501</p>&ldquo;x&rdquo;" as four spaces,
        // hint 501 and "x" in straight quotes.
        hint["content"] = "<p>hint " + std::to_string(id) + "</p>&ldquo;x&rdquo;";
        game["hint"].append(hint);
    }
    // The switches live in the shared profile, not in the page. A hint switched off before would
    // not be shown, so all three are turned on first.
    for (int id : {501, 502, 503}) UserProfile::getInstance()->setStartGameTipsSwitch(id, 1);
    GameDetailLayer* layer = openPage(game);
    ASSERT_NE(layer, nullptr);
    auto hints = [] { return descendantsOf<StartGameTipsDialog>(Director::getInstance()->getRunningScene()); };
    // The hint's text is the content layout's child with tag 2. The cast is unchecked, so this
    // must change along with the dialog if that tag is given to another kind of node.
    auto messageOf = [](StartGameTipsDialog* dialog) {
        return static_cast<cocos2d::ui::Text*>(dialog->getContentLayout()->getChildByTag(2))->getString();
    };

    pressWidget(layer->getBuyTimeBtn());
    for (int id : {503, 502, 501}) {
        SCOPED_TRACE(id);
        std::vector<StartGameTipsDialog*> shownNow = hints();
        ASSERT_EQ(shownNow.size(), 1u) << "one hint at a time";
        EXPECT_EQ(messageOf(shownNow[0]), "    hint " + std::to_string(id) + "\"x\"");
        EXPECT_FALSE(dynamic_cast<BuyGameScene*>(Director::getInstance()->getRunningVirtualScene()));
        // Only 502 is ticked, and before the sure button is pressed, since that closes the dialog.
        if (id == 502) shownNow[0]->getCheckBox()->getClickEventListener()(shownNow[0]->getCheckBox());
        cocos2d::ui::Button* sure = shownNow[0]->getButtons().at(0);
        sure->getClickEventListener()(sure);
        // Gives the confirmed dialog time to go and the next hint, or the purchase, time to appear
        // before the next round looks.
        pump.frames(2);
    }
    EXPECT_TRUE(hints().empty());
    auto* purchase = dynamic_cast<BuyGameScene*>(Director::getInstance()->getRunningVirtualScene());
    ASSERT_NE(purchase, nullptr) << "the first hint's sure opens the purchase";
    EXPECT_EQ(purchase->getGame().game_id(), kGameId);
    EXPECT_FALSE(UserProfile::getInstance()->getStartGameTipsSwitch(502)) << "the ticked hint is switched off";
    EXPECT_TRUE(UserProfile::getInstance()->getStartGameTipsSwitch(501));
    // Back on the page, which loads its record again.
    api.answerOnce(kModule, kAction, answerOf(game));
    Director::getInstance()->popScene();
    // The layer's parent is the detail scene itself, so this waits for the same page to return,
    // not for a new one.
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->getRunningVirtualScene() == layer->getParent(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    settle();

    // The reloaded record asks for the rank preview behind a waiting dialog
    // of its own; then the next press, with the keys again.
    ASSERT_TRUE(pumpUntilNoWaiting());
    pressWidget(layer->getBuyTimeBtn());
    pump.frames(1);
    std::vector<std::string> seen;
    // Confirms hints until none is left and notes their order, here 503 and then 501. The limit of
    // three ends the test if hints keep coming.
    for (std::vector<StartGameTipsDialog*> now = hints(); !now.empty(); now = hints()) {
        seen.push_back(messageOf(now[0]));
        cocos2d::ui::Button* sure = now[0]->getButtons().at(0);
        sure->getClickEventListener()(sure);
        pump.frames(2);
        ASSERT_LE(seen.size(), 3u);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"    hint 503\"x\"", "    hint 501\"x\""})) << "502 stays away";
    // Turns 502 on again in the shared profile, so the tick does not reach beyond this test.
    for (int id : {501, 502, 503}) UserProfile::getInstance()->setStartGameTipsSwitch(id, 1);
}

}  // namespace

namespace {

using namespace detail_test;
using cocos2d::Director;

// A keyboard user who comes back from the purchase keeps a focus on the page,
// also when a start hint came before it.
TEST_F(GameDetailFlows, BackFromThePurchaseTheFocusStandsOnThePage) {
    // Both ways to the purchase are tried, since with a hint the focus has been on a dialog in
    // between and has to find its way back to the page.
    for (bool hinted : {false, true}) {
        SCOPED_TRACE(hinted ? "after a hint" : "straight");
        Json::Value game = baseGame();
        if (hinted) {
            Json::Value hint;
            hint["id"] = 611;
            hint["content"] = "read me";
            game["hint"].append(hint);
            UserProfile::getInstance()->setStartGameTipsSwitch(611, 1);
        }
        GameDetailLayer* layer = openPage(game);
        ASSERT_NE(layer, nullptr);
        pressWidget(layer->getBuyTimeBtn());
        if (hinted) {
            auto hints = descendantsOf<StartGameTipsDialog>(Director::getInstance()->getRunningScene());
            ASSERT_EQ(hints.size(), 1u);
            pressWidget(hints[0]->getButtons().at(0));
        }
        ASSERT_TRUE(
            pumpUntil([] { return dynamic_cast<BuyGameScene*>(Director::getInstance()->getRunningVirtualScene()); }));
        api.answerOnce(kModule, kAction, answerOf(game));
        // Counted before the pop, because returning to the page is what sets off the reload.
        const size_t loads = callsOf(kModule, kAction).size();
        Director::getInstance()->popScene();
        ASSERT_TRUE(pumpUntil([&] { return callsOf(kModule, kAction).size() > loads; })) << "the page reloads";
        ASSERT_TRUE(pumpUntilNoWaiting());
        settle();
        // The reloaded record starts a further request with a waiting dialog of its own. The focus
        // is judged only once that is gone too.
        ASSERT_TRUE(pumpUntilNoWaiting()) << "the rank preview's own wait";
        cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        ASSERT_NE(focused, nullptr) << "no focus after the reload";
        // Any focus is not enough: it must be on a widget inside this page's layer, not on one
        // left from the purchase or the hint.
        EXPECT_TRUE(NodeUtils::isDescendant(layer, focused));
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

}  // namespace

namespace {

using namespace detail_test;

// The presses of the start and multi-player buttons are counted also while
// the buttons are locked.
TEST_F(GameDetailFlows, LockedStartAndRoomButtonsStillReportTheirPress) {
    Json::Value game = baseGame();
    game["action"] = 1;
    GameDetailLayer* layer = openPage(game);
    ASSERT_NE(layer, nullptr);
    // Both locks are set by hand, so the presses meet locked buttons whatever the record would
    // have allowed.
    layer->getStartBtn()->setMasked(true);
    layer->getMultiPlayBtn()->setLocked(true);
    // Searches all the reports made so far, as the page may send others as well. The lookup uses
    // find because a report without an action_id is passed over, where at would throw.
    auto reported = [&](const std::string& id) {
        for (const webapitest::WebApiRequest& request : callsOf("record", "action_record")) {
            const auto found = request.params.find("action_id");
            if (found != request.params.end() && found->second == id) return true;
        }
        return false;
    };
    pressWidget(layer->getStartBtn());
    EXPECT_TRUE(pumpUntil([&] { return reported("72"); })) << "the start button's press";
    pressWidget(layer->getMultiPlayBtn());
    EXPECT_TRUE(pumpUntil([&] { return reported("73"); })) << "the multi-player button's press";
    // The list covers both presses, and only one permission tip is in it: one of the two locked
    // buttons reports its press without saying anything.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{Utils::getString("gameinfo_group_no_permission_tips")});
    EXPECT_TRUE(boxes().empty());
}

}  // namespace

namespace {

using namespace detail_test;
using cocos2d::Director;

// The save button opens the save market of a game with saves on sale, else
// its saves; the plug-in button its web page.
TEST_F(GameDetailFlows, SaveAndPlugInButtonsOpenTheirPages) {
    // With 3 saves on sale the button opens the market, with 0 the game's own saves. The button is
    // the same; the count in the record decides.
    for (int onSale : {3, 0}) {
        SCOPED_TRACE(onSale);
        Json::Value game = baseGame();
        game["onsale_save_count"] = onSale;
        game["chargepoint_id"] = 44;
        GameDetailLayer* layer = openPage(game);
        ASSERT_NE(layer, nullptr);
        // Unlocks the button whatever the page made of the record, since a locked one would not
        // get as far as opening a page.
        layer->getSaveBtn()->setLocked(false);
        pressWidget(layer->getSaveBtn());
        pump.frames(2);
        cocos2d::ZervaVirtualScene* shown = Director::getInstance()->getRunningVirtualScene();
        if (onSale > 0) {
            auto* market = dynamic_cast<SaveMarketScene*>(shown);
            ASSERT_NE(market, nullptr);
            EXPECT_EQ(market->getGameId(), kGameId);
            EXPECT_EQ(market->getChargepointId(), 44);
        } else {
            auto* saves = dynamic_cast<SaveScene*>(shown);
            ASSERT_NE(saves, nullptr);
            EXPECT_EQ(saves->getGameId(), kGameId);
        }
        // Clears both the opened page and the detail page, so the next round starts from the root
        // scene.
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }

    Json::Value game = baseGame();
    // The plug-in button takes its address from this field, and the web page must receive it
    // unchanged.
    game["xiaoge_url"] = "http://127.0.0.1:1/plugin";
    GameDetailLayer* layer = openPage(game);
    ASSERT_NE(layer->getPluginBtn(), nullptr);
    pressWidget(layer->getPluginBtn());
    ASSERT_TRUE(pumpUntil([] { return dynamic_cast<WebViewScene*>(Director::getInstance()->getRunningVirtualScene()); }));
    EXPECT_EQ(static_cast<WebViewScene*>(Director::getInstance()->getRunningVirtualScene())->getUrl(),
              "http://127.0.0.1:1/plugin");
}

}  // namespace
