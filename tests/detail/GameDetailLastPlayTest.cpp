// The last players of a game, against the test web API and the scripted
// lobby: who is listed, what each one does now, the live refresh of those
// states and where the focus and a press lead.
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "DetailTestSupport.h"
#include "LobbyTestServer.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "detail/GameDetailLastPlayDialog.h"
#include "detail/GameDetailLastPlayGridView.h"
#include "detail/GameDetailLastPlayItem.h"
#include "extension/CCTableViewCell.h"
#include "lobby/GLS.h"
#include "lobby/LobbyServices.h"
#include "profile/UserProfileScene.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace {

using namespace detail_test;
using cocos2d::Director;
using cocos2d::ui::Widget;

constexpr char kRecentAction[] = "get_recent_play";
// Lies outside the ids the cases hand out, so the user is not among the listed players.
constexpr int kMe = 10001;

// Builds a successful answer. The list is set to an array up front, so that no players gives an
// empty array and not a missing or null field.
std::string recentAnswer(const std::vector<Json::Value>& players) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["user_info"] = Json::Value(Json::arrayValue);
    for (const Json::Value& player : players) answer["user_info"].append(player);
    return jsonText(answer);
}

// Gives consecutive ids with matching names: playersFrom(21, 3) yields 21, 22 and 23. The cases
// rely on this order to match a grid index to an account id.
std::vector<Json::Value> playersFrom(int first, int count) {
    std::vector<Json::Value> list;
    for (int i = 0; i < count; ++i) list.push_back(playerJson(first + i, "玩家" + std::to_string(first + i)));
    return list;
}

// Each case starts with an empty chat store, a known user and a page of its own for the dialog to
// appear over.
class GameDetailLastPlay : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // checked here before anything relies on the fixture.
        if (HasFatalFailure()) return;
        // The store is shared by the whole process; a state left from an earlier case would show
        // up as a player's status.
        ChatStore::get().clear();
        ChatStore::get().onlineRequestStamps.clear();
        MyUser::setAccountId(kMe);
        MyUser::setNickname("演示玩家");
        page = ZervaScene::create();
        Director::getInstance()->pushScene(page);
        pump.frames(1);
    }
    // Undoes the shared user and chat state before the base fixture is taken down, so the next
    // case does not inherit them.
    void TearDown() override {
        ChatStore::get().clear();
        ChatStore::get().onlineRequestStamps.clear();
        MyUser::setAccountId(-1);
        DetailFixture::TearDown();
    }

    // Opens the dialog on the given players and returns its grid once the list request was made
    // and the waiting is over. It can be called several times in a case, and dialog then points to
    // the newest one.
    GameDetailLastPlayGridView* show(const std::vector<Json::Value>& players) {
        api.answerOnce(kModule, kRecentAction, recentAnswer(players));
        // Counting the earlier requests makes a repeated call wait for its own request instead of
        // being satisfied by a previous one.
        const size_t before = callsOf(kModule, kRecentAction).size();
        dialog = GameDetailLastPlayDialog::create(kGameId);
        dialog->show();
        // EXPECT is used because the fatal ASSERT forms cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(pumpUntil([&] { return callsOf(kModule, kRecentAction).size() > before; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return dialog->getGridView();
    }
    // Gives null when the grid has no cell at the index or the cell holds no entry under the tag,
    // so callers check it before use.
    static GameDetailLastPlayItem* itemAt(GameDetailLastPlayGridView* view, ssize_t index) {
        cocos2d::extension::TableViewCell* cell = view->getGrid()->cellAtIndex(index);
        return cell ? dynamic_cast<GameDetailLastPlayItem*>(cell->getChildByTag(GameDetailLastPlayGridView::kItemTag))
                    : nullptr;
    }
    // A missing entry gives a text no status uses, so a comparison fails with a readable message
    // instead of following a null pointer.
    static std::string statusOf(GameDetailLastPlayGridView* view, ssize_t index) {
        GameDetailLastPlayItem* item = itemAt(view, index);
        return item ? item->getStatusText()->getString() : "<no entry>";
    }

    ZervaScene* page = nullptr;
    GameDetailLastPlayDialog* dialog = nullptr;
};

TEST_F(GameDetailLastPlay, TheStateIsTheLobbysActivityTextElseOnlineOrOffline) {
    // The lobby has to be connected before the dialog opens, since its request for the states is
    // what this case checks.
    connectLobby();
    Tarnix::GlsAccountStatus playing;
    playing.accountId = 21;
    playing.online = 1;
    playing.playing.id = 1001;
    playing.playing.name = "星际突击";
    playing.playing.gameMode = 1;
    lobby.setAccountStatus(playing);
    // Three outcomes are prepared: 21 is online in a game, 22 is online without one, and 23 is
    // given no status at all and so stays offline.
    Tarnix::GlsAccountStatus idle;
    idle.accountId = 22;
    idle.online = 1;
    lobby.setAccountStatus(idle);
    // The web API is asked as well, but its empty content adds no state, so the texts below come
    // from the lobby's answer.
    api.answer("Friend", "online_status", R"({"ret":0,"msg":"ok","content":[]})");

    GameDetailLastPlayGridView* view = show(playersFrom(21, 3));
    EXPECT_EQ(callsOf(kModule, kRecentAction)[0].query,
              "m=GameList&a=get_recent_play&gameid=7&logintoken=tok-1&deviceid=dev-1&ver=" +
                  std::to_string(Global::getVersionCode()) + webapi_test::commonSuffix());
    // The entries read as offline until the states arrive. Waiting for the first one is enough,
    // because a single request covers all three players.
    ASSERT_TRUE(pumpUntil([&] { return statusOf(view, 0) != "离线"; }));
    EXPECT_EQ(statusOf(view, 0), "正在玩《星际突击》");
    EXPECT_EQ(statusOf(view, 1), "在线");
    EXPECT_EQ(statusOf(view, 2), "离线");
    EXPECT_EQ(itemAt(view, 0)->getUser().rank_str(), "正在玩《星际突击》") << "kept in the entry's record";
    const auto asked = lobby.requests("QueryAccountStatus");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(jsonText(asked[0].args), R"({"accountIds":[21,22,23]})");
    // The web request is waited for on its own, as the lobby's answer may show before it has been
    // made.
    ASSERT_TRUE(pumpUntil([&] { return !callsOf("Friend", "online_status").empty(); }));
    EXPECT_EQ(callsOf("Friend", "online_status")[0].param("account_ids"), "21,22,23");
}

TEST_F(GameDetailLastPlay, AStatusChangeRefreshesEveryEntryShown) {
    GameDetailLastPlayGridView* view = show(playersFrom(31, 4));
    for (ssize_t i = 0; i < 4; ++i) EXPECT_EQ(statusOf(view, i), "离线");
    auto& states = ChatStore::get().onlineStates;
    // Player 31 gets an activity text without being marked online, which shows that the text wins
    // over the online flag. Player 33 is left out and has to stay offline.
    states[31].gameStatus = "正在观战";
    states[32].online = 1;
    states[34].online = 1;
    states[34].gameStatus = "正在多人游戏《荒野求生》";
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_friend_online_status");
    // No frame is pumped after the event: the entries have to be up to date by the time the
    // dispatch returns.
    EXPECT_EQ(statusOf(view, 0), "正在观战");
    EXPECT_EQ(statusOf(view, 1), "在线");
    EXPECT_EQ(statusOf(view, 2), "离线");
    EXPECT_EQ(statusOf(view, 3), "正在多人游戏《荒野求生》");
}

TEST_F(GameDetailLastPlay, AnEmptyListShowsNothingAndAsksNoStates) {
    GameDetailLastPlayGridView* view = show({});
    // The extra frames give a late request for states the chance to appear before its absence is
    // checked.
    pump.frames(3);
    EXPECT_EQ(view->getGrid()->cellCount, 0);
    EXPECT_TRUE(callsOf("Friend", "online_status").empty());
    EXPECT_TRUE(toastTexts().empty());
}

TEST_F(GameDetailLastPlay, ARefusalToastsItsMessageAndKeepsTheList) {
    // The dialog is opened by hand because show() would register a successful answer of its own.
    api.answerOnce(kModule, kRecentAction, R"({"ret":2,"msg":"请稍后再试"})");
    dialog = GameDetailLastPlayDialog::create(kGameId);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return !callsOf(kModule, kRecentAction).empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"请稍后再试"});
    EXPECT_TRUE(dialog->getGridView()->getUserList().empty());
}

TEST_F(GameDetailLastPlay, TheDownKeyDoesNotLeaveTheLastRow) {
    struct Case {
        int players;
        std::vector<bool> blocked;  // per entry: down leads nowhere
    };
    // Entries fill two columns from left to right. Five players make the rows 0-1, 2-3 and 4, so
    // only entry 4 is in the last row; entry 3 is not blocked although nothing stands directly
    // below it. With four players, 2 and 3 are blocked.
    const Case cases[] = {
        {5, {false, false, false, false, true}},
        {2, {true, true}},
        {4, {false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        GameDetailLastPlayGridView* view = show(playersFrom(40, c.players));
        for (int i = 0; i < c.players; ++i) {
            GameDetailLastPlayItem* item = itemAt(view, i);
            ASSERT_NE(item, nullptr) << i;
            // INVALIDP is a marker for a direction that leads nowhere, which differs from a null
            // neighbour, where none is set.
            EXPECT_EQ(item->getDownFocusWidget() == Widget::INVALIDP, c.blocked[static_cast<size_t>(i)]) << i;
            // Odd indexes are the right column: they show the line between the columns, and their
            // row line starts at 0 instead of 33.
            const bool right = i % 2 == 1;
            EXPECT_EQ(item->getColumnLine()->isVisible(), right) << i;
            EXPECT_EQ(item->getRowLine()->getPositionX(), right ? 0 : 33) << i;
        }
        EXPECT_EQ(FocusManager::getFocusedWidget(), itemAt(view, 0)) << "the first player takes the focus";
        // The dialog is closed before the next case opens another, so two of them never compete
        // for the focus.
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(GameDetailLastPlay, APressOpensThePlayersProfileAndTheDialogIsGone) {
    GameDetailLastPlayGridView* view = show(playersFrom(51, 2));
    pressWidget(itemAt(view, 1));
    pump.frames(2);
    EXPECT_NE(dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // Popping the profile has to uncover the page pushed in the set-up, with no dialog left over
    // it.
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), page);
    // The search covers the whole running scene and not just the page, so a dialog attached
    // elsewhere in it would be found too.
    EXPECT_TRUE(descendantsOf<GameDetailLastPlayDialog>(Director::getInstance()->getRunningScene()).empty());
}

TEST_F(GameDetailLastPlay, AnEntryShowsTheMembershipAndLevel) {
    Json::Value vip = playerJson(61, "会员");
    vip["vip"] = 1;
    Json::Value gold = playerJson(62, "高级会员");
    gold["vip"] = 2;
    gold["svip"] = 1;
    // An svip flag without a vip value is shown like no membership at all: plain ring, no mark,
    // white level.
    Json::Value svipOnly = playerJson(63, "只有超级会员");
    svipOnly["svip"] = 1;
    GameDetailLastPlayGridView* view = show({vip, gold, svipOnly});
    struct Expect {
        std::string ring;
        bool mark;
        cocos2d::Color3B level;
    };
    const Expect expected[] = {
        {"vip_headimage_background.png", true, cocos2d::Color3B::WHITE},
        {"svip_headimage_background.png", true, cocos2d::Color3B(251, 227, 57)},
        {"user_general_headimage_background.png", false, cocos2d::Color3B::WHITE},
    };
    for (ssize_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameDetailLastPlayItem* item = itemAt(view, i);
        ASSERT_NE(item, nullptr);
        const detail_player::PlayerLine& line = item->getPlayer();
        EXPECT_EQ(line.ring->getFileName(), expected[i].ring);
        EXPECT_EQ(line.vipMark->isVisible(), expected[i].mark);
        // The name starts at 111, or at 111 + 32 + 8 = 151 when the mark stands before it.
        EXPECT_EQ(line.nickname->getPositionX(), expected[i].mark ? 111 + 32 + 8 : 111);
        EXPECT_EQ(item->getLevelBadge()->getTitleColor(), expected[i].level);
    }
}

}  // namespace
