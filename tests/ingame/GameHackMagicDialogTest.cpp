// The cheat item menu over a real game scene playing from the test game
// server: the lists it fills from the server's business status, what a
// chosen item does, the last-item panel, the no-confirmation switch and the
// focus between groups and items.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "api_support/WebApiTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "core/ZervaEventData.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "ingame/GameHackMagicDialog.h"
#include "ingame/GameHackMagicRows.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game_test;
using cocos2d::Controller;
using webapi_test::descendantsOf;

namespace {

const char* const kPad = "cheat pad";
const cocos2d::Color4B kGrey(188, 188, 188, 255);

// Two groups: lives (category 3) and weapons (category 4); 502 is on sale.
std::string cheatGame(int lastItem, int cheatCheck) {
    // Gives one "cheat_info" member without enclosing braces, so it has to be placed inside a
    // larger object. A lastItem of -1 stands for no last item, and a cheatCheck of 1 switches the
    // confirmation off. Item 501 costs its full 50, 502 costs 80 instead of 120, and 601 carries
    // no origin_gold at all.
    return R"("cheat_info":{"switch":1,"last_cheat_item_id":)" + std::to_string(lastItem) +
           R"(,"cheat_check":)" + std::to_string(cheatCheck) + R"(,"menu":[
        {"name":"生命","game_cate_id":3,"items":[
            {"name":"无敌","nickname":"","id":501,"cp_info":{"gold":50,"origin_gold":50}},
            {"name":"满血","nickname":"回满","id":502,"cp_info":{"gold":80,"origin_gold":120}}]},
        {"name":"武器","game_cate_id":4,"items":[
            {"name":"神剑","nickname":"","id":601,"cp_info":{"gold":30}}]}]})";
}

// Plays a scene with a connected gamepad and opens the menu over it. The helpers are used in the
// order playScene(), openMenu(), answerStatus(): the lists stay empty until the status arrives,
// and groups() and items() dereference menu() without a check, so they need an open menu.
class GameHackMagicDialogTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The device name and the id 9 have to match the ones padStroke() sends, or its button
        // events would belong to a different controller.
        Controller::triggerConnectEvent(kPad, 9, "cheat-pad");
        MyUser::setGold(1234);
        api.answer("video", "check_is_cheat", webapitest::WebApiTestServer::success());
    }
    void TearDown() override {
        Controller::removeAllControllers();
        // Touches in a case leave touch input on; the next case starts as the
        // program does, on the gamepad with the first move not held back.
        FocusManager::setInputMode(1);
        FocusInputState::skipNextMove = false;
        // Gold, input mode and the held-back move are static, so they outlive the fixture and are
        // put back by hand before the base class tears down.
        MyUser::setGold(0);
        GameSceneFixture::TearDown();
    }

    GameScene* playScene(const std::string& game) {
        GameScene* scene = open(record(2, false, game));
        if (!scene || !playing()) return nullptr;
        // The first value of the player entry, 2, is the number record() was given too and the
        // count a use_business command is expected to carry.
        scene->getParam().updateRoomPlayers({{2, lobby_test::kNickname, lobby_test::kAccount, 0, 5, 0, 1, 0, 0}});
        clearScreen();
        return scene;
    }
    // Opens the menu as the scene's command does, and waits for its status query.
    GameHackMagicDialog* openMenu() {
        // Counted before the command goes out: a case can open the menu several times, and the
        // queries of earlier openings are still in the server's log.
        const size_t queries = queriesSent();
        sceneCommand("GAMESCENE_STANDARD_GAME_BUSINESS");
        pumpUntil([&] { return menu() && menu()->isRunning(); });
        EXPECT_TRUE(gameServer->waitFor([&] { return queriesSent() > queries; }, cocos2d::testing::kPatience))
            << "the menu asks the game server on entry";
        return menu();
    }
    size_t queriesSent() const {
        size_t count = 0;
        for (const auto& op : commandOps()) count += op == "query_business" ? 1 : 0;
        return count;
    }
    // Looks only at direct children of the running scene, and gives nullptr once the dialog has
    // been removed; the cases wait on that to see it close.
    GameHackMagicDialog* menu() const {
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<GameHackMagicDialog*>(child)) return dialog;
        }
        return nullptr;
    }
    // The business status as the game server sends it: category and enabled flag in turn.
    void answerStatus(int status, std::vector<int> categories) {
        Json::Value notify(Json::objectValue);
        notify["code"] = 23;
        notify["ints"] = Json::Value(Json::arrayValue);
        for (int v : {7, 8, status}) notify["ints"].append(v);
        Json::Value list(Json::arrayValue);
        for (int v : categories) list.append(v);
        notify["lists"] = Json::Value(Json::arrayValue);
        notify["lists"].append(list);
        // Taken before the push, so that an answer from earlier in the case cannot end the wait.
        const int before = notifiedCount(23);
        gameServer->pushNotification(notify);
        EXPECT_TRUE(pumpUntil([&] { return notifiedCount(23) > before; })) << "notification 23";
        pump.frames(1);
    }
    std::vector<GameHackMagicFirstMenu*> groups() const {
        std::vector<GameHackMagicFirstMenu*> rows;
        for (auto* item : menu()->getGroupList()->getItems()) {
            // The group list holds nothing but group rows, which is what allows the static_cast;
            // the item list also has spacers and needs the dynamic_cast in items().
            rows.push_back(static_cast<GameHackMagicFirstMenu*>(item));
        }
        return rows;
    }
    std::vector<GameHackMagicSecondMenu*> items() const {
        std::vector<GameHackMagicSecondMenu*> rows;
        for (auto* item : menu()->getItemList()->getItems()) {
            if (auto* row = dynamic_cast<GameHackMagicSecondMenu*>(item)) rows.push_back(row);
        }
        return rows;
    }
    std::vector<int> itemIds() const {
        std::vector<int> ids;
        for (auto* row : items()) ids.push_back(row->getItem().id());
        return ids;
    }
    std::vector<Json::Value> uses() const {
        std::vector<Json::Value> found;
        for (const auto& c : gameServer->commands()) {
            if (c["op"].asString() == "use_business") found.push_back(c);
        }
        return found;
    }
    // The press and the release land in separate frames, and the two frames after the release let
    // the focus or the menu react before the caller looks.
    void padStroke(int key) {
        Controller::triggerButtonEvent(kPad, 9, key, true, "cheat-pad");
        pump.frames(1);
        Controller::triggerButtonEvent(kPad, 9, key, false, "cheat-pad");
        pump.frames(2);
    }
    // The first match wins, and nullptr means no text has that name. Searching under one row keeps
    // apart the price texts that other rows have under the same names.
    static cocos2d::ui::Text* textNamed(cocos2d::Node* root, const std::string& name) {
        for (auto* text : descendantsOf<cocos2d::ui::Text>(root)) {
            if (text->getName() == name) return text;
        }
        return nullptr;
    }
};

TEST_F(GameHackMagicDialogTest, TheServersStatusFillsTheListsAndAMissingCategoryIsUnusable) {
    ASSERT_NE(playScene(cheatGame(-1, 0)), nullptr);
    GameHackMagicDialog* dialog = openMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(groups().empty()) << "nothing before the answer";
    EXPECT_EQ(textNamed(dialog, "balance")->getString(), "1234");

    answerStatus(0, {3, 1});  // category 4 is not in the list
    ASSERT_EQ(groups().size(), 2u);
    EXPECT_TRUE(groups()[0]->isUsable());
    EXPECT_FALSE(groups()[1]->isUsable()) << "a category the list lacks";
    EXPECT_EQ(FocusManager::getFocusedWidget(), groups()[0]);
    EXPECT_EQ(groups()[0]->getState(), GameHackMagicFirstMenu::kSelected);
    EXPECT_EQ(itemIds(), (std::vector<int>{501, 502})) << "the first group's items";
    EXPECT_EQ(menu()->getItemList()->getItems().size(), 4u) << "between two spacers";
    EXPECT_EQ(groups()[0]->getRightFocusWidget(), items()[0]);
    EXPECT_EQ(items()[1]->getLeftFocusWidget(), groups()[0]);

    // The sale price is struck through; the item at its full price shows one price.
    EXPECT_FALSE(textNamed(items()[0], "oldPrice")->isVisible());
    EXPECT_TRUE(textNamed(items()[1], "oldPrice")->isVisible());
    EXPECT_EQ(textNamed(items()[1], "oldPrice")->getString(), "120");
    EXPECT_EQ(textNamed(items()[1], "price")->getString(), "80");

    // A second answer rebuilds: one copy of each group and item.
    answerStatus(0, {3, 1, 4, 0});
    EXPECT_EQ(groups().size(), 2u);
    EXPECT_EQ(itemIds(), (std::vector<int>{501, 502}));
    EXPECT_FALSE(groups()[1]->isUsable()) << "enabled false, as a missing category";

    // The unusable group's items are grey and refuse a click.
    FocusManager::setFocus(groups()[1]);
    pump.frames(1);
    EXPECT_EQ(itemIds(), (std::vector<int>{601}));
    EXPECT_EQ(items()[0]->getState(), GameHackMagicSecondMenu::kUnusable);
    // Focus alone has filled the item list, here with 601. The touch is refused inside the menu: a
    // toast appears, no command goes out and the dialog stays.
    webapi_test::touchCentre(pump, items()[0]);
    EXPECT_TRUE(toastShows(Utils::getString("game_business_cannot_used")));
    EXPECT_TRUE(uses().empty());
    EXPECT_EQ(menu(), dialog);
}

TEST_F(GameHackMagicDialogTest, AFailedQueryOrAGameWithoutGroupsLeavesTheListsEmpty) {
    ASSERT_NE(playScene(cheatGame(-1, 0)), nullptr);
    ASSERT_NE(openMenu(), nullptr);
    // The categories are valid here, so it is the status alone that keeps the lists empty.
    answerStatus(5, {3, 1});
    EXPECT_TRUE(toastShows(Utils::getString("game_business_query_failure")));
    EXPECT_TRUE(groups().empty());
    EXPECT_TRUE(items().empty());
    menu()->dismiss();
    pump.frames(2);

    // The game data is part of the scene's record, so testing a game with an empty menu takes
    // closing this scene and playing a new one.
    ASSERT_TRUE(close(shown));
    ASSERT_NE(playScene(R"("cheat_info":{"switch":1,"last_cheat_item_id":-1,"cheat_check":0,"menu":[]})"), nullptr);
    ASSERT_NE(openMenu(), nullptr);
    answerStatus(0, {3, 1});
    EXPECT_TRUE(groups().empty());
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(dynamic_cast<GameHackMagicFirstMenu*>(FocusManager::getFocusedWidget())) << "focus on no group";
}

TEST_F(GameHackMagicDialogTest, ChoosingAnItemHandsItsIdToTheSceneWhichAsksAndSendsItToTheGameServer) {
    GameScene* scene = playScene(cheatGame(-1, 0));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(openMenu(), nullptr);
    answerStatus(0, {3, 1});
    FocusManager::setFocus(items()[1]);
    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pumpUntil([&] { return menu() == nullptr; })) << "the menu closes";
    DialogMessage* confirm = onlyMessage();
    ASSERT_NE(confirm, nullptr);
    // The text carries the name 满血, not the nickname 回满, and the sale price 80, not 120.
    EXPECT_EQ(webapi_test::messageOf(confirm),
              Utils::formatLocalized("game_business_confim_tips", std::string("满血"), 80));
    pressFocused(confirm->getButton(1));
    ASSERT_TRUE(gameServer->waitFor([&] { return !uses().empty(); }, cocos2d::testing::kPatience));
    EXPECT_EQ(uses()[0]["id"].asInt(), 502);
    EXPECT_EQ(uses()[0]["count"].asInt(), 2) << "the user's seat";
    EXPECT_EQ(scene->getParam().getLastCheatItemId(), 502);
}

TEST_F(GameHackMagicDialogTest, TwoPressesOfTheConfirmationInOneFrameUseTheItemOnce) {
    ASSERT_NE(playScene(cheatGame(-1, 0)), nullptr);
    ASSERT_NE(openMenu(), nullptr);
    answerStatus(0, {3, 1});
    FocusManager::setFocus(items()[1]);
    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pumpUntil([&] { return menu() == nullptr; }));
    DialogMessage* confirm = onlyMessage();
    ASSERT_NE(confirm, nullptr);
    // The point is worked out once, before the first press, because that press may already take
    // the dialog away.
    const WorldFrame frame = NodeUtils::getWorldFrame(confirm->getButton(1));
    const cocos2d::Vec2 sure(frame.centerX, frame.centerY);
    // No frame is pumped between the two touches, so the second arrives before anything put off to
    // the next frame has run.
    for (int press = 0; press < 2; ++press) {
        cocos2d::InputInjector::getInstance()->touchBegan(0, sure);
        cocos2d::InputInjector::getInstance()->touchEnded(0, sure);
    }
    pump.frames(3);
    ASSERT_TRUE(gameServer->waitFor([&] { return !uses().empty(); }, cocos2d::testing::kPatience));
    // A query sent after both: a second use would reach the server before it.
    const size_t queries = queriesSent();
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::create(GameEvents::kQueryBusiness, 0));
    ASSERT_TRUE(gameServer->waitFor([&] { return queriesSent() > queries; }, cocos2d::testing::kPatience));
    EXPECT_EQ(uses().size(), 1u) << "the item costs gold: one confirmation, one use";
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
}

TEST_F(GameHackMagicDialogTest, YUsesTheLastItemOnlyWhenThereIsOneAndItsGroupIsUsable) {
    GameScene* scene = playScene(cheatGame(-1, 1));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(openMenu(), nullptr);
    answerStatus(0, {3, 1});
    EXPECT_EQ(menu()->getLastItem()->getItem().id(), -1);
    padStroke(Controller::BUTTON_Y);
    EXPECT_TRUE(toastShows(Utils::getString("game_business_no_last_business_tips")));
    ASSERT_NE(menu(), nullptr);
    // A refused Y leaves the menu open, so each of the first two rounds dismisses it before the
    // last item is changed and a fresh menu reads it.
    menu()->dismiss();
    pump.frames(2);

    // The last item of a group the server refuses.
    scene->getParam().setLastCheatItemId(601);
    ASSERT_NE(openMenu(), nullptr);
    // Only category 3 is enabled and 601 belongs to category 4, so Y has to be refused.
    answerStatus(0, {3, 1});
    EXPECT_EQ(menu()->getLastItem()->shownName(), "神剑") << "the name when the nickname is empty";
    padStroke(Controller::BUTTON_Y);
    EXPECT_TRUE(toastShows(Utils::getString("game_business_cannot_used")));
    ASSERT_NE(menu(), nullptr);
    menu()->dismiss();
    pump.frames(2);

    // A usable one: straight to the game server, no confirmation switched on.
    scene->getParam().setLastCheatItemId(502);
    ASSERT_NE(openMenu(), nullptr);
    answerStatus(0, {3, 1});
    EXPECT_EQ(menu()->getLastItem()->shownName(), "回满");
    padStroke(Controller::BUTTON_Y);
    ASSERT_TRUE(pumpUntil([&] { return menu() == nullptr; }));
    ASSERT_TRUE(gameServer->waitFor([&] { return !uses().empty(); }, cocos2d::testing::kPatience));
    // The two refused presses would show up here as well: had 601 been sent, uses()[0] would hold
    // it instead of 502.
    EXPECT_EQ(uses()[0]["id"].asInt(), 502);
    EXPECT_TRUE(messages().empty());
}

TEST_F(GameHackMagicDialogTest, TheSwitchReportsEachFlipAndTwoFlipsLeaveTheFlagAsItWas) {
    GameScene* scene = playScene(cheatGame(-1, 0));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(openMenu(), nullptr);
    auto switches = descendantsOf<GameHackMagicNoConfim>(menu());
    ASSERT_EQ(switches.size(), 1u);
    const size_t before = api.requests().size();
    webapi_test::touchCentre(pump, switches[0]);
    EXPECT_TRUE(scene->getParam().getCheatCheck());
    EXPECT_EQ(switches[0]->shownPicture(), "game_hackmagic_noconfim_select.png");
    webapi_test::touchCentre(pump, switches[0]);
    EXPECT_FALSE(scene->getParam().getCheatCheck());
    // The second report waits for the first one's answer, so they arrive in order.
    std::vector<std::string> checks;
    // Rebuilds checks from the request log on every call, so checks is only as fresh as the last
    // call; two reports are enough to end the wait.
    const auto reported = [&] {
        checks.clear();
        const auto requests = api.requests();
        for (size_t i = before; i < requests.size(); ++i) {
            if (requests[i].action() == "check_is_cheat") checks.push_back(requests[i].param("is_check"));
        }
        return checks.size() >= 2;
    };
    ASSERT_TRUE(pumpUntil(reported));
    EXPECT_EQ(checks, (std::vector<std::string>{"1", "0"}));

    // Three flips faster than the answers: the service ends on the last one.
    for (int i = 0; i < 3; ++i) webapi_test::touchCentre(pump, switches[0]);
    // Starting from false the flips give true, false, true.
    EXPECT_TRUE(scene->getParam().getCheatCheck());
    // At least three entries means the first two reports plus one new one: flips made while a
    // report is on its way need not each be sent.
    ASSERT_TRUE(pumpUntil([&] { return reported() && checks.size() >= 3 && checks.back() == "1"; }))
        << testing::PrintToString(checks);
    // A flip's report can be answered before the next flip, so the list can
    // read "1" at the first of the three: wait until nothing is left to send.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    // The wait above does not touch checks, so the list is read again here before its last entry
    // is looked at.
    reported();
    EXPECT_EQ(checks.back(), "1") << "nothing older comes after the last flip";
}

TEST_F(GameHackMagicDialogTest, FocusIntoAGroupsItemsLeavesItActiveAndBackSelectsItWithoutRefilling) {
    ASSERT_NE(playScene(cheatGame(-1, 0)), nullptr);
    ASSERT_NE(openMenu(), nullptr);
    answerStatus(0, {3, 1, 4, 1});
    // The row pointers are kept for comparing identity: a refill would put other row objects in
    // the list, even with the same ids.
    GameHackMagicFirstMenu* lives = groups()[0];
    GameHackMagicSecondMenu* firstItem = items()[0];
    padStroke(Controller::BUTTON_DPAD_RIGHT);
    EXPECT_EQ(FocusManager::getFocusedWidget(), firstItem);
    // kActive marks the group whose items hold the focus, kSelected the group that holds it
    // itself; moving on to another group gives kNormal.
    EXPECT_EQ(lives->getState(), GameHackMagicFirstMenu::kActive);
    EXPECT_EQ(firstItem->getState(), GameHackMagicSecondMenu::kFocused);
    padStroke(Controller::BUTTON_DPAD_LEFT);
    EXPECT_EQ(FocusManager::getFocusedWidget(), lives);
    EXPECT_EQ(lives->getState(), GameHackMagicFirstMenu::kSelected);
    EXPECT_EQ(items()[0], firstItem) << "the right list was not rebuilt";
    EXPECT_EQ(firstItem->getState(), GameHackMagicSecondMenu::kNormal);

    // Down to the next group: the first returns to normal and the right list follows.
    padStroke(Controller::BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusManager::getFocusedWidget(), groups()[1]);
    EXPECT_EQ(lives->getState(), GameHackMagicFirstMenu::kNormal);
    EXPECT_EQ(itemIds(), (std::vector<int>{601}));
    // A click with the gamepad goes into the group's items.
    padStroke(Controller::BUTTON_A);
    // A on a group moves the focus and chooses nothing, unlike A on an item, which closes the
    // menu.
    EXPECT_EQ(FocusManager::getFocusedWidget(), items()[0]);
}

} // namespace
