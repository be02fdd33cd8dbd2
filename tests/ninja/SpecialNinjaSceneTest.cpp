// The special-ninja selection as a user meets it, signed in with the lobby
// connected: the lent ninjas the web API answers with the user's tokens,
// the line-up built by touches on the table's cards through the skin and
// helper type dialogs, the token offer and its purchase, and the start,
// which checks play time, regions and the stored arena servers before the
// lobby gets the join with the team spending a token, and both ninja
// scenes leave.
#include <json/reader.h>
#include <json/writer.h>

#include <cstdint>
#include <mutex>

#include "ArenaStartSupport.h"
#include "2d/CCProgressTimer.h"
#include "arena/ArenaServerDialog.h"
#include "arena/ArenaWaitDialog.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/BuyTokenDialog.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/NinjaSelectSkinDialog.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ninja/SelectSpecialNinjaScene.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameDialog.h"
#include "ui/BuyTitlteBtn.h"
#include "purchase/BuyVipScene.h"
#include "recharge/RechargeScene.h"
#include "start/StartPages.h"
#include "lobby/LobbyState.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace arena_test {
namespace {

using webapi_test::buttonTitles;
using webapi_test::messageOf;
using webapi_test::touchCentre;

// The start button has two jobs, and its title tells which one a press will do: begin the match,
// or open the token offer.
constexpr const char* kStartTitle = "开始对战";
constexpr const char* kBuyTokenTitle = "购买代币";

// The texts are built from the id, so a check on a label also tells which skin it came from: skin
// 21 is named 皮肤21 and has 技能21. The skin is sent as not permanent, which lets a test see the page
// treat it as owned.
Json::Value skin(int id, int isDefault, int pos) {
    Json::Value s;
    s["skin_id"] = id;
    s["default"] = isDefault;
    s["permanent"] = 0;
    s["valid_time"] = 0;
    s["pos"] = pos;
    s["name"] = "皮肤" + std::to_string(id);
    s["skill"] = "技能" + std::to_string(id);
    s["ultra_skill"] = "奥义" + std::to_string(id);
    return s;
}

// A lent ninja: its group, whether it supports, its level and `skins`
// skins, the first the default one; none of them the user's own.
Json::Value lent(int id, int group, int support, int level = 3, int skins = 1) {
    Json::Value ninja;
    ninja["ninja_id"] = id;
    ninja["self_group"] = group;
    ninja["is_support"] = support;
    ninja["star_level"] = level;
    // The coordinates are multiples of the id, so a value in the join can be traced to its field:
    // ninja 1 has x 3 and y 5. With two skins, ninja 2 gets skin 20, the default, and skin 21.
    ninja["x"] = id * 3;
    ninja["y"] = id * 5;
    ninja["skins"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < skins; ++i) ninja["skins"].append(skin(id * 10 + i, i == 0 ? 1 : 0, id + i));
    return ninja;
}

// The result of the parse is not looked at. Text that can't be parsed shows up in the field checks
// of the caller, which don't find the values they expect.
Json::Value parsed(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The order of the list is kept, because the tests check the order of the servers in a join and
// not just which ones are in it.
std::vector<int> idsOf(const Json::Value& list) {
    std::vector<int> ids;
    for (const Json::Value& id : list) ids.push_back(id.asInt());
    return ids;
}

// The fake web API answers from the fields at the bottom of this class. Tests change those fields
// through serve() and servePurchase(), and the handlers read them when a request comes in, both
// under `serverMutex`, so an answer has to be prepared before the action that asks for it.
class SpecialNinjaTest : public ArenaStartFixture {
protected:
    void SetUp() override {
        ArenaStartFixture::SetUp();
        // A fatal failure in the base setup returns only from the base method. Without this check
        // the handlers and the listener would be set up on a fixture that isn't ready.
        if (HasFatalFailure()) return;
        // The token offer.
        registerStartPages();
        // Both flags live in the user profile and together decide whether the guide opens over the
        // page. They are cleared so that a guide doesn't take the touches meant for the table; the
        // guide's own test sets them again.
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(false);
        UserProfile::getInstance()->setCustomIsSelectedNinaj(false);
        // Records the guide steps the page sends, whether or not a guide is on screen. The step
        // number travels in the event's user-data pointer itself, so it is cast back to an integer
        // and must not be dereferenced.
        stepListener = cocos2d::EventListenerCustom::create(
            FirestEnterSelectNinjaDialog::kStepEvent, [this](cocos2d::EventCustom* event) {
                steps.push_back(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
            });
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(stepListener, 5);
        api.handle("G16", "special_ninja", [this](const webapitest::WebApiRequest&) {
            std::lock_guard<std::mutex> lock(serverMutex);
            // A code other than 0 turns the whole answer into a refusal, so tokens and ninjas set
            // along with it never reach the page. Code 5 comes back to the user as the toast
            // "busy(5)".
            if (specialRet != 0) return webapitest::WebApiReply::failure(specialRet, "busy");
            Json::Value body;
            body["ret"] = 0;
            body["msg"] = "ok";
            body["info"]["token_num"] = tokens;
            // The two offers have different ids, so a purchase request shows which button was
            // pressed: 9601 for one token and 9602 for ten.
            body["info"]["chargepoint"]["one"] = offer(9601, 10, 10);
            body["info"]["chargepoint"]["ten"] = offer(9602, 90, 100);
            body["info"]["ninjas"] = ninjas;
            return webapitest::WebApiReply::json(Json::writeString(Json::StreamWriterBuilder(), body));
        });
        api.handle("money", "purchase", [this](const webapitest::WebApiRequest&) {
            std::lock_guard<std::mutex> lock(serverMutex);
            if (purchaseRet == 0) return webapitest::WebApiReply::ok(R"("content":{"account_point_card":0})");
            return webapitest::WebApiReply::failure(purchaseRet, purchaseMsg);
        });
        Json::Value selection;
        selection["ret"] = 0;
        selection["msg"] = "ok";
        selection["info"]["ninjas"] = Json::Value(Json::arrayValue);
        // These values, 4 and 9, differ from the 7 and 8 of playground() below. A join or a page
        // can thus show whether its setting came from the role selection's answer or from the
        // test.
        selection["info"]["setting"]["sub_g_index"] = 4;
        selection["info"]["setting"]["bg_g_index"] = 9;
        api.answer("G16", "select_ninjas", Json::writeString(Json::StreamWriterBuilder(), selection));
    }
    void TearDown() override {
        // The listener's callback writes into this fixture, so it must be gone before the fixture
        // is. It is still null if the setup stopped early.
        if (stepListener) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(stepListener);
        ArenaStartFixture::TearDown();
    }
    static Json::Value offer(int id, int gold, int origin) {
        Json::Value point;
        point["id"] = id;
        point["chargepoint_id"] = id;
        point["gold"] = gold;
        point["origin_gold"] = origin;
        return point;
    }
    // The new state counts from the next request on; a page already open keeps what it was given.
    // Each test therefore calls this before openScene().
    void serve(int tokenCount, Json::Value list, int ret = 0) {
        std::lock_guard<std::mutex> lock(serverMutex);
        tokens = tokenCount;
        ninjas = std::move(list);
        specialRet = ret;
    }
    void servePurchase(int ret, const std::string& msg = "金币不足") {
        std::lock_guard<std::mutex> lock(serverMutex);
        purchaseRet = ret;
        purchaseMsg = msg;
    }
    // Mains 1 (group 1), 2 (group 2) and 5 (group 5); supports 3 (group 3)
    // and 4 (group 2, the second main's).
    static Json::Value roster() {
        // Ninjas 2 and 4 share group 2, so choosing one has to hide the other. The rest have
        // groups of their own, and ninja 2 has level 4 where the others have 3.
        Json::Value list(Json::arrayValue);
        list.append(lent(1, 1, 0));
        list.append(lent(2, 2, 0, 4));
        list.append(lent(3, 3, 1));
        list.append(lent(4, 2, 1));
        list.append(lent(5, 5, 0));
        return list;
    }
    static ptc::game_entity arenaGame(int expired = 0) {
        ptc::game_entity game;
        game.set_game_id(kGameId);
        game.set_fight_game_id(kFightGameId);
        game.set_room_type(1);
        // With `expired` at 0 the game has play time, and with 1 the start asks the user to buy
        // some. Action 3 below stands for a game that can be bought; the purchase test uses 2 for
        // one that can't.
        game.set_expired(expired);
        game.set_action(3);
        game.set_game_name("拳皇97");
        game.set_short_game_name("KOF");
        return game;
    }
    static ptc::ninja_playground_entity playground() {
        ptc::ninja_playground_entity setting;
        setting.set_sub_g_index(7);
        setting.set_bg_g_index(8);
        return setting;
    }
    SelectSpecialNinjaScene* openScene(ptc::game_entity game = arenaGame()) {
        // Requests pile up over a test that opens several pages, so the count is taken before the
        // page is created. Waiting for more than that number keeps an answer to an earlier page
        // from passing as this one's.
        const size_t before = callsOf("special_ninja").size();
        SelectSpecialNinjaScene* scene = SelectSpecialNinjaScene::create(std::move(game), playground());
        open(scene);
        EXPECT_TRUE(pumpUntil([&] { return callsOf("special_ninja").size() > before && settled(); }));
        pump.frames(1);
        return scene;
    }
    // Reads the ninjas in the order of the table's cells, which pickNinja() needs to turn an id
    // into a cell index.
    static std::vector<int> listed(SelectSpecialNinjaScene* scene) {
        std::vector<int> ids;
        for (const ptc::ninja_entity& ninja : scene->getLineUp().getListed()) ids.push_back(ninja.ninja_id());
        return ids;
    }
    void pickNinja(SelectSpecialNinjaScene* scene, int ninjaId) {
        const std::vector<int> ids = listed(scene);
        // The id is looked up in the list as it is now, since the list changes with each member
        // chosen. A failed ASSERT leaves only this helper, and the calling test goes on to its own
        // checks.
        const auto at = std::find(ids.begin(), ids.end(), ninjaId);
        ASSERT_NE(ids.end(), at) << "no card of ninja " << ninjaId;
        // The table returns null for a cell that is not laid out at the moment, so the result is
        // checked before its card is touched.
        cocos2d::extension::TableViewCell* cell = scene->getLineUp().getTable()->cellAtIndex(at - ids.begin());
        ASSERT_NE(nullptr, cell);
        touchCentre(pump, cell->getChildByTag(SelectSpecialNinjaScene::kCardTag));
    }
    template <class D>
    D* waitFor() {
        D* found = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            const auto all = onScreen<D>();
            // The last one found is taken if several stand at once. After a timeout the result is
            // null with a failure recorded, and the callers check for null before using it.
            found = all.empty() ? nullptr : all.back();
            return found != nullptr;
        }));
        return found;
    }
    void pickType(int type) {
        auto* dialog = waitFor<SelectNinjaHelperTypeDialog>();
        ASSERT_NE(nullptr, dialog);
        touchCentre(pump, dialog->getItem(type));
        touchCentre(pump, dialog->getNextButton());
        // The dialog has to be gone before the helper returns, because the next touch is usually
        // meant for the table beneath it.
        ASSERT_TRUE(pumpUntil([] { return onScreen<SelectNinjaHelperTypeDialog>().empty(); }));
    }
    // Main 1, then helper 3 (attack) and, when asked, the second main 2
    // (defense), all on the one-skin road.
    void lineUp(SelectSpecialNinjaScene* scene, bool secondHelper = true) {
        // The order is fixed by the page: supports are listed only once a main is chosen. The
        // progress bar goes 33, 76 and 100 as the main, the first and the second helper are taken,
        // and 76 is already enough to start.
        pickNinja(scene, 1);
        pickNinja(scene, 3);
        pickType(0);
        if (!secondHelper) return;
        pickNinja(scene, 2);
        pickType(1);
    }
    void press(cocos2d::ui::Widget* widget) { touchCentre(pump, widget); }
    // A main ninja and a helper, then the start of a game without play
    // time, and its offer to buy some taken.
    void askToBuyPlayTime(SelectSpecialNinjaScene* scene) {
        // The scene must have been opened with at least one token and an expired game. Without a
        // token the start button would open the token offer instead, and with play time left the
        // prompt would not come.
        lineUp(scene, false);
        press(scene->getStartButton());
        DialogMessage* timePrompt = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (timePrompt = prompt("arena_start_game_time_less_tips")) != nullptr; }));
        pressTitled(timePrompt, "game_trail_buy_buy_buy");
    }
    static bool isRunning(cocos2d::Node* scene) {
        return cocos2d::Director::getInstance()->getRunningVirtualScene() == scene;
    }
    std::vector<webapitest::WebApiRequest> purchases() const { return callsOf("purchase"); }

    // The steps in the order they were sent, starting empty for each test. A full line-up with one
    // skin per ninja gives 3, 5, 6, 8, 9.
    std::vector<int> steps;
    cocos2d::EventListenerCustom* stepListener = nullptr;
    // These fields are the state of the fake server, read by the handlers in SetUp(). They are
    // written through serve() and servePurchase(), which take the lock.
    int tokens = 0;
    Json::Value ninjas{Json::arrayValue};
    int specialRet = 0;
    int purchaseRet = 0;
    std::string purchaseMsg;
};

// ------------------------------------------------------------ the list

TEST_F(SpecialNinjaTest, TheAnswerFillsTheTableWithMainsAndTitlesTheStartByTheTokens) {
    // With 3 tokens the button offers the start but is greyed, as there is no line-up yet. With 0
    // or -1 it sells tokens and needs no line-up, so it is enabled. The label shows the number as
    // it came, even -1.
    const struct {
        int tokens;
        const char* title;
        bool greyed;
    } cases[] = {{0, kBuyTokenTitle, false}, {3, kStartTitle, true}, {-1, kBuyTokenTitle, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        serve(c.tokens, roster());
        SelectSpecialNinjaScene* scene = openScene();
        const auto request = callsOf("special_ninja").back();
        EXPECT_EQ("G16", request.param("m"));
        EXPECT_FALSE(request.param("logintoken").empty());
        EXPECT_EQ(c.title, scene->getStartButton()->getTitle());
        EXPECT_EQ(c.greyed, scene->getStartButton()->isDisenable());
        EXPECT_TRUE(scene->getReselectButton()->isDisenable());
        EXPECT_EQ(std::to_string(c.tokens), scene->getTokenLabel()->getString());
        EXPECT_EQ(std::vector<int>({1, 2, 5}), listed(scene)) << "supports wait for a main";
        // The count equals the three mains, so the table has no additional cell at its front like
        // the one in the role selection that leads to this page.
        EXPECT_EQ(3, scene->numberOfCellsInTableView(scene->getLineUp().getTable())) << "no special-ninja cell here";
        EXPECT_EQ(9602, scene->getTenTokenPrice().chargepoint_id());
        auto* first = NinjaLineUp::cardOf(scene->getLineUp().getTable()->cellAtIndex(0));
        EXPECT_EQ(static_cast<cocos2d::ui::Widget*>(first), FocusManager::getFocusedWidget()) << "the first card takes the focus";
        EXPECT_EQ("请选择一名主忍者", scene->getLineUp().getTipLine()->getString());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
    // The opening is reported on its own time, so the test waits for it after the loop and does
    // not expect it in step with the answer.
    EXPECT_TRUE(pumpUntil([this] { return reported("113", ""); }));
}

TEST_F(SpecialNinjaTest, OnlySupportsOrARefusalLeaveTheTableEmpty) {
    Json::Value supports(Json::arrayValue);
    supports.append(lent(3, 3, 1));
    supports.append(lent(4, 4, 1));
    serve(2, supports);
    SelectSpecialNinjaScene* scene = openScene();
    EXPECT_TRUE(listed(scene).empty());
    // The two supports are known to the line-up although the table shows none of them, so the
    // empty table comes from the missing main and not from the answer.
    EXPECT_EQ(2u, scene->getLineUp().getAll().size());
    EXPECT_EQ("2", scene->getTokenLabel()->getString());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // The same roster is served with a refusal code. The page must take nothing from it, so the
    // tokens show 0 and not 3, and the user sees the message with its code.
    serve(3, roster(), 5);
    scene = openScene();
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(std::vector<std::string>({"busy(5)"}), toasts());
    EXPECT_EQ("0", scene->getTokenLabel()->getString());
    EXPECT_EQ(0, scene->getTokenNum());
    EXPECT_TRUE(listed(scene).empty());
    // A refusal differs from an answer with no tokens. Without an offer there is nothing to sell,
    // so the button keeps the start title and is greyed, where a plain 0 would turn it into the
    // purchase.
    EXPECT_TRUE(scene->getStartButton()->isDisenable()) << "nothing to start or buy";
    EXPECT_EQ(kStartTitle, scene->getStartButton()->getTitle());
    // A touch on the greyed button must do nothing. The frames give a wrongly opened offer time to
    // appear before the check.
    press(scene->getStartButton());
    pump.frames(2);
    EXPECT_TRUE(onScreen<BuyTokenDialog>().empty());
}

TEST_F(SpecialNinjaTest, TheGuideOpensOnlyOnceTheRoleSelectionsGuideIsDueAndItsClosingIsKept) {
    Json::Value supports(Json::arrayValue);
    supports.append(lent(3, 3, 1));
    const struct {
        // Either flag alone is not enough; the guide opens when the first-enter flag and the flag
        // for a known team are both set.
        bool firstEnter, selected, shown;
    } cases[] = {{true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstEnter << c.selected);
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(c.firstEnter);
        UserProfile::getInstance()->setCustomIsSelectedNinaj(c.selected);
        // Only a support is served, so the table stays empty without a main. That gives the guide
        // a hot spot with no card under it.
        serve(1, supports);
        SelectSpecialNinjaScene* scene = openScene();
        const auto guides = onScreen<FirestEnterSelectNinjaDialog>();
        ASSERT_EQ(c.shown ? 1u : 0u, guides.size());
        if (c.shown) {
            // The table is empty: the guide's hot spot has no card and
            // closes the guide.
            press(guides.front()->getFirstCellButton());
            ASSERT_TRUE(pumpUntil([] { return onScreen<FirestEnterSelectNinjaDialog>().empty(); }));
            // Closing the guide clears the first-enter flag, so it would not come back at the next
            // visit.
            EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSelectNinjaDialog());
        }
        (void)scene;
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// ------------------------------------------------------------ the line-up

TEST_F(SpecialNinjaTest, AMainOfAGroupHidesItsGroupAndListsTheOtherGroupsSupports) {
    serve(3, roster());
    SelectSpecialNinjaScene* scene = openScene();
    pickNinja(scene, 2);
    EXPECT_EQ(2, scene->getLineUp().getMain().ninja_id());
    // Ninja 4 is a support too but belongs to group 2 like the main, so it stays hidden. Ninjas 1
    // and 5 are not supports and are still offered as helpers, next to support 3.
    EXPECT_EQ(std::vector<int>({1, 3, 5}), listed(scene)) << "group 2 is gone, support 3 of group 3 is offered";
    auto* card = NinjaLineUp::cardOf(scene->getLineUp().getTable()->cellAtIndex(1));
    ASSERT_NE(nullptr, card);
    EXPECT_EQ("image/ninja_helper_default_bk.png", card->getPortraitBackground()->getFileName())
        << "helpers are picked on the helper background";
    // The skin was served with permanent 0, so the 1 was written by the page. Without it a lent
    // skin would count as one the user doesn't have.
    EXPECT_EQ(1, card->getNinja().skins().front().permanent()) << "lent skins count as the user's";
    // Choosing a main with one skin goes straight to step 3, without the skin step 2 in between.
    EXPECT_EQ(std::vector<int>({3}), steps);
}

TEST_F(SpecialNinjaTest, ALentSkinIsUsableAndAOneSkinNinjaWithoutDefaultGetsAnEmptySkin) {
    Json::Value list(Json::arrayValue);
    Json::Value plain = lent(1, 1, 0);
    // Taking away the default mark leaves a ninja with one skin and no default. The page must not
    // open a choice for a single skin, and it must not make up a default either, so the chosen
    // skin has the empty id -1.
    plain["skins"][0]["default"] = 0;
    list.append(plain);
    list.append(lent(2, 2, 0, 3, 2));
    list.append(lent(3, 3, 1));
    serve(1, list);
    SelectSpecialNinjaScene* scene = openScene();
    pickNinja(scene, 1);
    EXPECT_TRUE(onScreen<NinjaSelectSkinDialog>().empty()) << "its one skin is lent to play in";
    EXPECT_EQ(1, scene->getLineUp().getMain().ninja_id());
    EXPECT_EQ(-1, scene->getLineUp().getMain().skin().skin_id()) << "no default skin: an empty one";
    EXPECT_FLOAT_EQ(33, scene->getLineUp().getProgressBar()->getPercentage());

    // Two lent skins: both offered, the second chosen for helper 1.
    press(scene->getReselectButton());
    // Ninja 2 is picked after the reselect, so it becomes the main again and not a helper. Its two
    // skins open the dialog, and the second card is skin 21.
    pickNinja(scene, 2);
    auto* skins = waitFor<NinjaSelectSkinDialog>();
    ASSERT_NE(nullptr, skins);
    EXPECT_EQ(2u, skins->getListView()->getItems().size());
    press(skins->getListView()->getItem(1));
    press(skins->getNextButton());
    ASSERT_TRUE(pumpUntil([] { return onScreen<NinjaSelectSkinDialog>().empty(); }));
    EXPECT_EQ(21, scene->getLineUp().getMain().skin().skin_id());
    EXPECT_EQ("皮肤21", scene->getLineUp().getSkinName()->getString());
    // The first 3 comes from ninja 1. Ninja 2 then sends 2 as its skin choice opens and 3 once it
    // is closed; the reselect in between sends no step.
    EXPECT_EQ(std::vector<int>({3, 2, 3}), steps) << "the skin dialog's closing hands the guide on to helper 1";
}

TEST_F(SpecialNinjaTest, ReselectTakesTheLineUpBackMemberByMember) {
    serve(3, roster());
    SelectSpecialNinjaScene* scene = openScene();
    lineUp(scene);
    EXPECT_FLOAT_EQ(100, scene->getLineUp().getProgressBar()->getPercentage());
    EXPECT_TRUE(scene->getLineUp().getDoneStamp()->isVisible());
    // Step 3 follows the main. The first helper sends 5 when its type choice opens and 6 when it
    // is confirmed, the second helper 8 and 9 in the same way. The skin steps are missing since
    // each ninja has one skin.
    EXPECT_EQ(std::vector<int>({3, 5, 6, 8, 9}), steps);
    EXPECT_EQ("ninja_helper_attack_icon.png", scene->getLineUp().getHelperBadge(1)->getFileName());
    EXPECT_EQ("ninja_helper_defense_icon.png", scene->getLineUp().getHelperBadge(2)->getFileName());

    // Ninja 5 still has a card after the team is full, so the touch is possible and has to be
    // answered with a message instead of a change. The message has a single button and must be
    // gone before the reselect button can be touched.
    pickNinja(scene, 5);
    ASSERT_EQ(1u, messages().size()) << "a complete line-up takes no one more";
    EXPECT_EQ(std::vector<std::string>({"确定"}), buttonTitles(messages().front()));
    press(messages().front()->getButton(0));
    ASSERT_TRUE(pumpUntil([this] { return messages().empty(); }));

    // Each press takes back the member chosen last: 100 goes to 76 without the second helper, to
    // 33 without the first, and to 0 without the main. An empty place reads as ninja id -1.
    const struct {
        float percent;
        int main, helper1, helper2;
    } undo[] = {{76, 1, 3, -1}, {33, 1, -1, -1}, {0, -1, -1, -1}};
    for (const auto& u : undo) {
        SCOPED_TRACE(u.percent);
        press(scene->getReselectButton());
        EXPECT_FLOAT_EQ(u.percent, scene->getLineUp().getProgressBar()->getPercentage());
        EXPECT_EQ(u.main, scene->getLineUp().getMain().ninja_id());
        EXPECT_EQ(u.helper1, scene->getLineUp().getHelper(1).ninja_id());
        EXPECT_EQ(u.helper2, scene->getLineUp().getHelper(2).ninja_id());
    }
    // With nobody left there is nothing to take back, so the button greys itself, and the table
    // returns to the three mains it began with.
    EXPECT_TRUE(scene->getReselectButton()->isDisenable());
    EXPECT_FALSE(scene->getLineUp().getPortrait()->isVisible()) << "the panel is empty again";
    EXPECT_FALSE(scene->getLineUp().getNamePlate()->isVisible());
    EXPECT_EQ(std::vector<int>({1, 2, 5}), listed(scene));
}

TEST_F(SpecialNinjaTest, WithTokensTheStartWaitsForAMainAndAHelperWithoutItIsNeverGreyed) {
    const struct {
        int tokens;
        // The columns follow the progress after the main, the first helper and the second. With
        // tokens the button opens up at 76, when one helper is there; without tokens it sells them
        // and stays enabled throughout.
        bool greyedAt33, greyedAt76, greyedAt100;
    } cases[] = {{2, true, false, false}, {0, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        serve(c.tokens, roster());
        SelectSpecialNinjaScene* scene = openScene();
        pickNinja(scene, 1);
        EXPECT_EQ(c.greyedAt33, scene->getStartButton()->isDisenable());
        pickNinja(scene, 3);
        pickType(2);
        EXPECT_EQ(c.greyedAt76, scene->getStartButton()->isDisenable());
        pickNinja(scene, 2);
        pickType(2);
        EXPECT_EQ(c.greyedAt100, scene->getStartButton()->isDisenable());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(SpecialNinjaTest, APanelShowsEveryStarOfTheMainsLevel) {
    const struct {
        // Level 7 has no background of its own and gets the plain one, yet all 7 stars are shown.
        // Level 0 gets the same background and no star, so the background and the stars must not
        // be tied together.
        int level;
        const char* background;
        size_t stars;
    } cases[] = {{7, "image/ninja_no_person.png", 7},
                 {0, "image/ninja_no_person.png", 0},
                 {3, "image/ninja_background_level_3.png", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Json::Value list(Json::arrayValue);
        list.append(lent(1, 1, 0, c.level));
        serve(1, list);
        SelectSpecialNinjaScene* scene = openScene();
        pickNinja(scene, 1);
        EXPECT_EQ(c.background, scene->getLineUp().getPortraitFrame()->getFileName());
        cocos2d::ui::Layout* column = scene->getLineUp().getStarRow();
        ASSERT_EQ(c.stars, column->getChildrenCount());
        for (size_t i = 0; i < c.stars; ++i) {
            // The stars are 37 apart starting from 0, so the third one stands at 74. The column's
            // height counts 60 for each star, which makes 180 for level 3.
            EXPECT_FLOAT_EQ(37.0f * static_cast<float>(i), column->getChildren().at(i)->getPositionY());
        }
        EXPECT_FLOAT_EQ(60.0f * static_cast<float>(c.stars), column->getContentSize().height);
        EXPECT_EQ("技能10", scene->getLineUp().getSkillText()->getString());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// ------------------------------------------------------------ tokens

TEST_F(SpecialNinjaTest, TenTokensBoughtWithGoldTitleTheStartWhichWaitsForTheLineUp) {
    // No token, and further down a game without play time: both reasons against a start hold at
    // once. The offer has to win, which shows that the tokens are looked at before the play time.
    serve(0, roster());
    servePurchase(0);
    SelectSpecialNinjaScene* scene = openScene(arenaGame(1));
    // The main is chosen before the purchase, so the button has to work out its state again from a
    // line-up at 33 once the tokens have arrived.
    pickNinja(scene, 1);
    press(scene->getStartButton());
    auto* offer = waitFor<BuyTokenDialog>();
    ASSERT_NE(nullptr, offer) << "no token: the offer, whatever the play time";
    EXPECT_EQ(nullptr, prompt("arena_start_game_time_less_tips"));
    press(offer->getTenTokenButton());
    ASSERT_TRUE(pumpUntil([this] { return !purchases().empty() && settled(); }));
    EXPECT_EQ("9602", purchases().back().param("chargepointid"));
    EXPECT_EQ("gold", purchases().back().param("money"));
    EXPECT_TRUE(pumpUntil([] { return onScreen<BuyTokenDialog>().empty(); }));
    // The fake server still has 0 tokens and isn't asked again, so the 10 is counted by the page
    // itself after the successful purchase.
    EXPECT_EQ(10, scene->getTokenNum());
    EXPECT_EQ("10", scene->getTokenLabel()->getString());
    EXPECT_EQ(kStartTitle, scene->getStartButton()->getTitle());
    EXPECT_TRUE(scene->getStartButton()->isDisenable()) << "bought before a helper: still greyed";
    // One helper completes what the start needs, and the button must open up without a second
    // purchase or a new load.
    pickNinja(scene, 3);
    pickType(0);
    EXPECT_FALSE(scene->getStartButton()->isDisenable());
}

TEST_F(SpecialNinjaTest, AFailedTokenPurchaseChangesNothingAndOffersItsWayOut) {
    // Three kinds of refusal: -108 leads to the recharge page, 100000003 to the membership page,
    // and any other code is left to the toast. For the first the page uses its own text and for
    // the second the server's.
    const struct {
        int ret;
        const char* msg;
        const char* messageKey;  // null: the server's msg
    } cases[] = {{-108, "金币不足", "blance_to_recharge_tips"},
                 {100000003, "会员才能购买代币", nullptr},
                 {7, "稍后再试", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        serve(0, roster());
        servePurchase(c.ret, c.msg);
        SelectSpecialNinjaScene* scene = openScene();
        press(scene->getStartButton());
        auto* offer = waitFor<BuyTokenDialog>();
        ASSERT_NE(nullptr, offer);
        press(offer->getOneTokenButton());
        ASSERT_TRUE(pumpUntil([this] { return !purchases().empty() && settled(); }));
        EXPECT_EQ("9601", purchases().back().param("chargepointid"));
        pump.frames(2);
        EXPECT_EQ(0, scene->getTokenNum());
        EXPECT_EQ("0", scene->getTokenLabel()->getString());
        EXPECT_EQ(kBuyTokenTitle, scene->getStartButton()->getTitle());
        const std::string wanted = c.messageKey ? Utils::getString(c.messageKey) : std::string(c.msg);
        DialogMessage* box = nullptr;
        // Several message boxes may be on screen, so the right one is found by its text. `box`
        // stays null when none matches, and only the cases that expect one insist on it.
        for (DialogMessage* shown : onScreen<DialogMessage>()) {
            if (messageOf(shown) == wanted) box = shown;
        }
        if (c.ret == -108) {
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(std::vector<std::string>({Utils::getString("common_cancel"), Utils::getString("recharge_lab")}),
                      buttonTitles(box));
            pressTitled(box, "recharge_lab");
            ASSERT_TRUE(pumpUntil([] {
                // The predicate returns the result of the cast, which counts as true once the
                // running scene is of that type. Popping that page brings the ninja scene back for
                // the next steps.
                return dynamic_cast<RechargeScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            })) << "the plain recharge page";
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        } else if (c.ret == 100000003) {
            ASSERT_NE(nullptr, box) << "the server's own text";
            EXPECT_EQ(std::vector<std::string>({Utils::getString("giveup_buy_lab"), Utils::getString("buyvip_scene_title")}),
                      buttonTitles(box));
            pressTitled(box, "buyvip_scene_title");
            ASSERT_TRUE(pumpUntil([] {
                return dynamic_cast<BuyVipScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            }));
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        } else {
            EXPECT_TRUE(messages().empty()) << "only the purchase's own toast says it";
            // This toast may take some frames to arrive, so it is waited for. The check above
            // makes sure that no message box says the same thing a second time.
            EXPECT_TRUE(pumpUntil([this, &c] {
                const auto shown = toasts();
                return std::find(shown.begin(), shown.end(), c.msg) != shown.end();
            }));
        }
        clearScreen();
        // Before the scene is popped it must be the running one again; otherwise the pop would
        // take away some other page and the next case would begin on the wrong stack.
        ASSERT_TRUE(pumpUntil([scene] { return isRunning(scene); }));
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// ------------------------------------------------------------ the start

TEST_F(SpecialNinjaTest, TheJoinCarriesTheTokenTeamOnTheRefreshedServersAndBothNinjaScenesLeave) {
    // A higher number is a faster region. Region 5 at 2000 is dropped from the stored choice, 7
    // stays, the new 11 at 3500 is added, and 9 stays unselected because the user had left it out.
    // The stored pair "5,7" and "9" becomes "7,11" and "9".
    setRegions({{7, 4000}, {9, 5000}, {11, 3500}, {5, 2000}});
    storeChoice("5,7", "9");
    serve(3, roster());
    // The role selection first, as the card arena hall opens it; its
    // special cell pushes this scene with its game and playground.
    NinjaSelectRoleScene* selection = NinjaSelectRoleScene::create(arenaGame());
    open(selection);
    ASSERT_TRUE(pumpUntil([&] { return callsOf("select_ninjas").size() == 1 && settled(); }));
    // The role selection was answered with an empty list, so its cell 0 can only be the one that
    // leads to the special ninjas.
    touchCentre(pump, selection->getTable()->cellAtIndex(0)->getChildByTag(NinjaSelectRoleScene::kCardTag));
    SelectSpecialNinjaScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<SelectSpecialNinjaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene && callsOf("special_ninja").size() == 1 && settled();
    }));
    // The value 4 comes from the role selection's answer and not from playground(), which has 7.
    // It shows that the setting is handed on from the first scene to the second.
    EXPECT_EQ(4, scene->getPlayground().sub_g_index());
    lineUp(scene);
    press(scene->getStartButton());
    ASSERT_TRUE(waitForJoins(1));
    EXPECT_EQ("7,11", selectedText());
    EXPECT_EQ("9", unselectedText());
    const Json::Value join = joins().back();
    // The faster server comes first: 7 with 4000 before 11 with 3500. The join carries the
    // refreshed choice and not the stored one, which still had region 5.
    EXPECT_EQ(std::vector<int>({7, 11}), idsOf(join["serverIds"]));
    EXPECT_EQ(kGameId, join["gameId"].asInt());
    EXPECT_EQ(kFightGameId, join["fightGameId"].asInt());
    EXPECT_EQ(1, join["number"].asInt()) << "the game's room type";
    const Json::Value team = parsed(join["text3"].asString());
    // The team travels as JSON text inside the join. For ninja 1 the skin is sent as 1 and not as
    // its id 10, x is 1 * 3 = 3, and Substitution 4 and Map 9 are the setting of the role
    // selection.
    EXPECT_EQ(1, team["use_token"].asInt()) << join["text3"].asString();
    EXPECT_EQ(1, team["lead"]["RoleIndex"].asInt());
    EXPECT_EQ(1, team["lead"]["Skin"].asInt());
    EXPECT_EQ(3, team["lead"]["x"].asInt());
    EXPECT_EQ(4, team["lead"]["Substitution"].asInt());
    EXPECT_EQ(9, team["lead"]["Map"].asInt());
    EXPECT_EQ(3, team["lead"]["RoleLevel"].asInt());
    ASSERT_EQ(2u, team["teammate"].size());
    // The teammates keep the order in which they were chosen, not the order of their ids: ninja 3
    // with type 0 first, then ninja 2 with type 1.
    EXPECT_EQ(3, team["teammate"][0]["RoleIndex"].asInt());
    EXPECT_EQ(0, team["teammate"][0]["AttackType"].asInt());
    EXPECT_EQ(2, team["teammate"][1]["RoleIndex"].asInt());
    EXPECT_EQ(1, team["teammate"][1]["AttackType"].asInt());
    // `page` is the scene that was running before the two ninja scenes, so it has to come back
    // once the join is sent.
    ASSERT_TRUE(pumpUntil([this] { return isRunning(page); })) << "both ninja scenes are gone";
    // The scene may have been destroyed by now, so its pointer is only compared with the entries
    // of the stack and never followed.
    EXPECT_FALSE(cocos2d::Director::getInstance()->getSceneStack().contains(selection));
}

TEST_F(SpecialNinjaTest, TheChecksStopTheStartWherePlayTimeRegionsOrTheStoredChoiceAreMissing) {
    const struct {
        // The five cases stop at different checks. The first two end in a prompt; the others open
        // the server choice because nothing is stored, because region 12 is no longer on the list,
        // or because region 7 was never measured and reads -1.
        const char* name;
        int expired;
        std::vector<RegionCase> regions;
        const char* selected;
        const char* unselected;
        const char* promptKey;  // null: the server choice
    } cases[] = {
        {"expired", 1, {{7, 4000}}, "7", "", "arena_start_game_time_less_tips"},
        {"no regions", 0, {}, "7", "", "arena_noselect_server_tips"},
        {"no choice", 0, {{7, 4000}}, "", "", nullptr},
        {"a gone region", 0, {{7, 4000}, {8, 5000}, {9, 5000}, {10, 5000}}, "7,12", "", nullptr},
        {"never measured", 0, {{7, -1}, {8, 5000}, {9, 5000}, {10, 5000}}, "7", "", nullptr},
    };
    serve(3, roster());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRegions(c.regions);
        storeChoice(c.selected, c.unselected);
        SelectSpecialNinjaScene* scene = openScene(arenaGame(c.expired));
        lineUp(scene, false);
        press(scene->getStartButton());
        if (c.promptKey) {
            DialogMessage* box = nullptr;
            ASSERT_TRUE(pumpUntil([&] { return (box = prompt(c.promptKey)) != nullptr; }));
            // Exactly one prompt means that the checks stop at the first one that fails and don't
            // go on to ask about the servers as well.
            EXPECT_EQ(1u, onScreen<DialogMessage>().size()) << "only this prompt";
        } else {
            ASSERT_TRUE(pumpUntil([] { return !onScreen<ArenaServerDialog>().empty(); }));
            EXPECT_TRUE(pumpUntil([this] { return reported("116", ""); })) << "the server choice counts its opening";
        }
        // Nothing is rewritten when the start is stopped here, so the user finds the choice as it
        // was. No join may have been sent, and the scene must still be running.
        EXPECT_EQ(c.selected, selectedText()) << "the stored choice is untouched";
        EXPECT_EQ(c.unselected, unselectedText());
        EXPECT_TRUE(joins().empty());
        EXPECT_TRUE(isRunning(scene));
        for (ArenaServerDialog* choice : onScreen<ArenaServerDialog>()) choice->dismiss();
        clearScreen();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(SpecialNinjaTest, FewRegionsRewriteTheChoiceFirstThenOfferToStartOnIt) {
    // Region 9 is new and fast and joins the stored 7, while 11 at 3000 is left out. With 5000
    // before 4000 the choice becomes "9,7". Two usable regions bring up the prompt, where the
    // three of the join test above did not.
    setRegions({{7, 4000}, {9, 5000}, {11, 3000}});
    storeChoice("7", "");
    serve(3, roster());
    SelectSpecialNinjaScene* scene = openScene();
    lineUp(scene, false);
    press(scene->getStartButton());
    DialogMessage* few = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (few = prompt("arena_testserver_less_tips")) != nullptr; }));
    EXPECT_EQ("9,7", selectedText()) << "rewritten before the prompt; 11 is too slow";
    // Agreeing to the prompt sends the join with the choice that has just been rewritten, in the
    // same order, and the scene leaves as it does after a start without a prompt.
    pressTitled(few, "arena_testless_start_lab");
    ASSERT_TRUE(waitForJoins(1));
    EXPECT_EQ(std::vector<int>({9, 7}), idsOf(joins().back()["serverIds"]));
    ASSERT_EQ(1u, parsed(joins().back()["text3"].asString())["teammate"].size()) << "no second helper";
    ASSERT_TRUE(pumpUntil([this] { return isRunning(page); }));
}

TEST_F(SpecialNinjaTest, AnAcceptedJoinWhileTheSceneIsShownOpensTheWaitDialog) {
    storeChoice("7,9", "");
    serve(3, roster());
    SelectSpecialNinjaScene* scene = openScene();
    Tarnix::GlsReply reply;
    // The lobby's answer is pushed without a line-up or a press on the start button, so the dialog
    // depends on the event alone while this scene is shown.
    reply.code = -777;
    reply.message = "queued";
    ASSERT_TRUE(push(Tarnix::GlsEvent_JoinQueue, reply));
    ArenaWaitDialog* wait = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto waits = onScreen<ArenaWaitDialog>();
        wait = waits.empty() ? nullptr : waits.front();
        return wait != nullptr;
    }));
    // The dialog takes its servers from the stored choice: "7,9" gives 7 as the first and a count
    // of 2. The game comes from the scene and must also have been put into `arenaGameRecord`.
    EXPECT_EQ(7, wait->getFirstServerId());
    EXPECT_EQ(2, wait->getServerCount());
    EXPECT_EQ("KOF", wait->getGameName());
    EXPECT_EQ(kGameId, arenaGameRecord.game_id());
    wait->dismiss();
    EXPECT_TRUE(isRunning(scene));
}

// ------------------------------------------------------------ play time

TEST_F(SpecialNinjaTest, BoughtPlayTimeLetsTheNextStartPass) {
    // Four usable regions and a stored 7 let the server checks pass, so the play time is the only
    // thing that holds the start back.
    setRegions({{7, 4000}, {9, 5000}, {11, 3500}, {13, 6000}});
    storeChoice("7", "");
    serve(3, roster());
    servePurchase(0);
    ptc::game_entity game = arenaGame(1);
    ptc::chargepoint_entity week;
    week.set_id(501);
    week.set_chargepoint_id(501);
    week.set_gold(500);
    // A coin price of -1 keeps this offer to gold. The 604800 seconds are 7 * 24 * 3600, one week,
    // which is where the "Week" of the report comes from.
    week.set_coin(-1);
    week.set_deadline_time_increase(604800);
    game.mutable_chargepoints().push_back(week);
    // The buy dialog's first-show introduction has been seen.
    UserProfile::getInstance()->setCustomIsFirestShowBuyGameDialog(false);
    SelectSpecialNinjaScene* scene = openScene(game);
    askToBuyPlayTime(scene);
    BuyGameDialog* offer = waitFor<BuyGameDialog>();
    ASSERT_NE(nullptr, offer);
    // The prompt has to be gone before the tile is touched, as it stands over the same page.
    ASSERT_TRUE(pumpUntil([this] { return prompt("arena_start_game_time_less_tips") == nullptr; }));
    EXPECT_TRUE(pumpUntil([this] { return reported("75", ""); }));
    ASSERT_NE(nullptr, offer->getGoldRow());
    ASSERT_EQ(1u, offer->getGoldRow()->getItems().size());
    const auto tiles = webapi_test::descendantsOf<BuyChargePointItemLayout>(offer->getGoldRow()->getItem(0));
    ASSERT_EQ(1u, tiles.size());
    press(tiles.front());
    ASSERT_TRUE(pumpUntil([this] { return !purchases().empty() && settled(); }));
    EXPECT_EQ("501", purchases().back().param("chargepointid"));
    EXPECT_TRUE(pumpUntil([this] { return reported("74", "Gold-Week"); }));
    // The scene marks its own copy of the game as paid once the purchase has succeeded, and the
    // next press on the start button reads it from there. The single special_ninja request at the
    // end proves that no reload did it.
    ASSERT_TRUE(pumpUntil([scene] { return scene->getGame().expired() == 0; }));
    clearScreen();
    press(scene->getStartButton());
    ASSERT_TRUE(waitForJoins(1)) << "the play-time check passes without a reload";
    EXPECT_EQ(1u, callsOf("special_ninja").size());
}

TEST_F(SpecialNinjaTest, PlayTimeIsBoughtByTheArenaHallsRules) {
    const struct {
        const char* name;
        // An action of 2 ends in a toast and never opens the dialog. The other two use a game with
        // VIP level 2: gold is still tried at the server, while coins are refused on the spot
        // because the user has no membership.
        int action;
        int vipLevel;
        bool coinTile;    // else the gold tile
        int purchaseRet;  // the answer, when one is sent
        const char* shown;
    } cases[] = {
        {"not for sale", 2, 0, false, 0, "《拳皇97》暂时不能购买"},
        {"gold short of 380", 3, 2, false, -108, "金币不足，还差380金币，是否前往充值？"},
        {"coins for a VIP game", 3, 2, true, 0, "该游戏需要VIP会员才能用Z币购买时长"},
    };
    setRegions({{7, 4000}});
    storeChoice("7", "");
    serve(3, roster());
    UserProfile::getInstance()->setCustomIsFirestShowBuyGameDialog(false);
    MyUser::setVip(false);
    // The user has 120 gold and the offer costs 500, so 500 - 120 = 380 is missing. The server's
    // message is just 金币不足; the sentence with the amount is put together by the page.
    MyUser::setGold(120);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servePurchase(c.purchaseRet);
        ptc::game_entity game = arenaGame(1);
        game.set_action(c.action);
        game.set_vip_level(c.vipLevel);
        ptc::chargepoint_entity day;
        day.set_id(502);
        day.set_chargepoint_id(502);
        day.set_gold(500);
        day.set_coin(40);
        game.mutable_chargepoints().push_back(day);
        // The requests of earlier cases are still on the list, so the check below compares with
        // this count and not with 0 or 1.
        const size_t purchasesBefore = purchases().size();
        SelectSpecialNinjaScene* scene = openScene(game);
        askToBuyPlayTime(scene);
        if (c.action <= 2) {
            ASSERT_TRUE(pumpUntil([&] {
                const auto shown = toasts();
                return std::find(shown.begin(), shown.end(), c.shown) != shown.end();
            }));
            EXPECT_TRUE(onScreen<BuyGameDialog>().empty());
        } else {
            BuyGameDialog* offer = waitFor<BuyGameDialog>();
            ASSERT_NE(nullptr, offer);
            ASSERT_TRUE(pumpUntil([this] { return prompt("arena_start_game_time_less_tips") == nullptr; }));
            if (c.coinTile) {
                // The coin tile is on another tab. The tab counts as selected before the row has
                // settled, so some more frames run before the tile is touched.
                press(offer->getCoinTab());
                ASSERT_TRUE(pumpUntil([offer] { return offer->getSelectedTab() == BuyGameDialog::kCoinTab; }));
                pump.frames(10);
            }
            cocos2d::ui::ListView* row = c.coinTile ? offer->getCoinRow() : offer->getGoldRow();
            ASSERT_NE(nullptr, row);
            const auto tiles = webapi_test::descendantsOf<BuyChargePointItemLayout>(row->getItem(0));
            ASSERT_EQ(1u, tiles.size());
            press(tiles.front());
            DialogMessage* box = nullptr;
            // The expected box is picked out by its text, since other messages may be standing at
            // the same time.
            ASSERT_TRUE(pumpUntil([&] {
                for (DialogMessage* shown : onScreen<DialogMessage>()) {
                    if (messageOf(shown) == c.shown) box = shown;
                }
                return box != nullptr;
            }));
            // The gold case must have sent one request, which was refused. The coin case must not
            // have sent one, as the membership is checked before the server is asked.
            EXPECT_EQ(c.coinTile ? purchasesBefore : purchasesBefore + 1, purchases().size())
                << "a coin purchase waits for the membership";
            // A purchase that didn't go through must leave the game expired, or the next start
            // would pass without play time.
            EXPECT_EQ(1, scene->getGame().expired());
        }
        for (ArenaServerDialog* choice : onScreen<ArenaServerDialog>()) choice->dismiss();
        clearScreen();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

}  // namespace
}  // namespace arena_test
