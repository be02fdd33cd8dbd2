// The multi-player invitation list as the user meets it: the accounts the
// service offers for a game, its tabs and tips strip, the rows with their
// marks and live status from the lobby, and a row's pop-up that opens the
// profile, sends the invitation over instant messaging or offers a save for
// the invitee, with the recharge prompt when the gold does not cover it.
#include <json/json.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LanPlayTestSupport.h"
#include "testing/Patience.h"
#include "LobbyTestServer.h"
#include "2d/CCLabelAtlas.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "base/CCRefPtr.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "profile/GameLanPlayListItem.h"
#include "profile/GameLanPlayListScene.h"
#include "profile/GameLanTipsLoopLayout.h"
#include "profile/LanPlayPopup.h"
#include "profile/ProfileRelations.h"
#include "profile/UserProfileScene.h"
#include "recharge/RechargeScene.h"
#include "ui/FaithIconTable.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "webapi/WebApiTestServer.h"

namespace lan_play_test {
namespace {

using cocos2d::Vec2;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
// The title colour of the tab whose content is shown; the other tab's title is white.
const cocos2d::Color3B kGreen(35, 175, 55);

// Adds to LanPlayFixture the steps several tests share: opening a row's pop-up, waiting for a
// message box, and replacing the accounts the service offers. A page takes a new offer only with
// its next request, so the tests call offerAccounts before openList or leaveAndReturn.
class LanPlayList : public LanPlayFixture {
protected:
    // The list's tab open on the friend's row: the row's opened pop-up.
    LanPlayPopup* openFriendsPopup(GameLanPlayListItem*& row) {
        // Gives null as soon as a step fails, so callers check only the pop-up. The row goes out
        // through the reference because tests look at it again after the pop-up has closed.
        GameLanPlayListScene* list = openList();
        if (!list) return nullptr;
        click(list->widgets().listTab);
        row = rowOf(list, kFriend);
        return row ? openPopup(row) : nullptr;
    }
    // Searches below the running scene, so an empty result means that no message box is left in
    // its tree.
    std::vector<DialogMessage*> messages() { return chat_test::descendantsOf<DialogMessage>(running()); }
    // Polls until a box that is showing carries exactly this text, and gives null when the wait
    // runs out. Matching the text matters where two boxes can be up together, as when the recharge
    // prompt opens over the save offer.
    DialogMessage* messageShowing(const std::string& text) {
        DialogMessage* found = nullptr;
        pumpUntil([&] {
            for (DialogMessage* box : messages()) {
                if (box->isShowing() && webapi_test::messageOf(box) == text) found = box;
            }
            return found != nullptr;
        });
        return found;
    }
    // A row's account as the service keeps it.
    static Json::Value account(int id, const std::string& nickname, int vip, int svip, int faith,
                               const std::string& title = "", const std::string& gifTitle = "") {
        Json::Value a;
        a["id"] = id;
        a["nickname"] = nickname;
        a["avatar"] = "";
        a["account_title_image"] = title;
        a["account_title_gif_image"] = gifTitle;
        a["vip_level"] = vip;
        a["svip_level"] = svip;
        a["faith_level"] = faith;
        // This function is static and cannot ask the service for its address, so it leaves the
        // mark {media} for offerAccounts to replace. Level 0 gets no icon at all.
        a["faith_icon"] = faith > 0 ? "{media}" : "";
        a["region"]["id"] = 1;
        a["region"]["name"] = "华东一区";
        return a;
    }
    void offerAccounts(const Json::Value& list) {
        const std::string media = service.mediaUrl();
        // Works on the copy inside the offer and leaves the caller's list as it was. An account
        // with faith level 3 ends up with the media address followed by
        // /pictures/faith/level3.png, while an empty icon stays empty.
        editOffer([&](Json::Value& offer) {
            offer["account_list"] = list;
            for (Json::Value& a : offer["account_list"]) {
                if (a["faith_icon"].asString() == "{media}") {
                    a["faith_icon"] = media + "/pictures/faith/level" + std::to_string(a["faith_level"].asInt()) + ".png";
                }
            }
        });
    }
};

// Follows one answer through the whole page: the request that asked for it, the table cells made
// from it, the focus links of the rows, and the question put to the lobby afterwards.
TEST_F(LanPlayList, TheAnswerFillsOneCellPerAccountAndASpacerAndAsksTheLobby) {
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    const webapitest::WebApiRequest request = listCalls().back();
    EXPECT_EQ(request.param("gameid"), "1003");
    EXPECT_EQ(request.param("deviceid"), "demo-device-1");
    EXPECT_EQ(request.param("logintoken"), chat_test::kDemoToken);

    const GameLanPlayListScene::Widgets& ui = list->widgets();
    ASSERT_EQ(list->getAccounts().size(), 4u);
    EXPECT_EQ(list->getIsOnline(), 1);
    EXPECT_EQ(list->getPricePoint().chargepoint_id(), kSavePoint);
    // Four accounts and one spacer make five cells. Indices 0 to 3 are rows 123 high, and index 4
    // is the spacer, 5 high, so the content is 4 x 123 + 5 = 497 high.
    EXPECT_EQ(list->numberOfCellsInTableView(ui.table), 5);
    EXPECT_EQ(list->tableCellSizeForIndex(ui.table, 3).height, 123);
    EXPECT_EQ(list->tableCellSizeForIndex(ui.table, 4).height, 5);
    cocos2d::extension::TableViewCell* spacer = ui.table->cellAtIndex(4);
    ASSERT_NE(spacer, nullptr);
    // The spacer cell carries a row and a placeholder like a full cell and differs only in which
    // of the two is visible. Finding the row child is therefore not enough to know that a cell
    // shows an account.
    EXPECT_FALSE(spacer->getChildByTag(GameLanPlayListScene::kRowTag)->isVisible());
    EXPECT_TRUE(spacer->getChildByTag(GameLanPlayListScene::kPlaceholderTag)->isVisible());
    const std::vector<GameLanPlayListItem*> shown = rows(list);
    ASSERT_EQ(shown.size(), 4u);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        // With four rows the condition holds for i = 0, 1 and 2 and fails for i = 3, where 4 < 4
        // is false.
        EXPECT_EQ(shown[i]->widgets().separator->isVisible(), i + 1 < shown.size()) << "no line under the last row";
        // Left from any row leads back to the list's tab, which is how keys and pads leave the
        // table.
        EXPECT_EQ(shown[i]->getLeftFocusWidget(), ui.listTab);
    }
    EXPECT_EQ(shown[1]->widgets().region->getString(), "华南二区");
    for (cocos2d::ui::Text* header : ui.headers) EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(ui.listBackground->isVisible());
    EXPECT_FALSE(ui.emptyImage->isVisible());
    EXPECT_TRUE(ui.listTab->isVisible());

    // The lobby hears every listed account, in list order.
    lobbytest::RequestLogEntry asked;
    // The lobby is asked on a connection of its own, so the test waits for the request and takes
    // its arguments from the log entry filled in here.
    ASSERT_TRUE(service.lobby().waitForRequests("QueryAccountStatus", 1, cocos2d::testing::kPatience, &asked));
    std::vector<int> ids;
    for (const Json::Value& id : asked.args["accountIds"]) ids.push_back(id.asInt());
    // Comparing whole vectors checks the order and the count together, so an account asked about
    // twice would fail as well.
    EXPECT_EQ(ids, (std::vector<int>{kFriend, kStar, kSunset, kAssistant}));
}

// Goes from the tips to the list, returns to the page with an empty offer, and ends on the tips.
// The visible layout must follow the tab buttons alone, while the table and the empty view follow
// the latest answer.
TEST_F(LanPlayList, TheTabsSwitchBetweenTheTipsAndTheListAndAReturnKeepsTheTab) {
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    const GameLanPlayListScene::Widgets& ui = list->widgets();
    GameLanTipsLoopLayout* strip = list->getTipsStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getTips().size(), 3u);
    EXPECT_EQ(strip->getPosition(), Vec2(500, 136));
    // The page opens on its tips, with the focus on their tab.
    EXPECT_EQ(FocusManager::getFocusedWidget(), ui.tipsTab);
    EXPECT_EQ(ui.tipsTab->getTitleColor(), kGreen);
    EXPECT_FALSE(ui.listLayout->isVisible());
    EXPECT_TRUE(strip->isVisible());

    click(ui.listTab);
    EXPECT_TRUE(ui.listLayout->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(ui.listTab->getTitleColor(), kGreen);
    EXPECT_EQ(ui.tipsTab->getTitleColor(), cocos2d::Color3B::WHITE);
    EXPECT_EQ(FocusManager::getFocusedWidget(), rows(list).front()) << "the first row takes the focus";

    // Coming back asks again and keeps the list; the strip stays the first one.
    editOffer([](Json::Value& offer) {
        // Both lists are emptied to tell their rules apart: the accounts must follow the new
        // answer, whereas the strip must keep the three tips of the first one.
        offer["account_list"] = Json::Value(Json::arrayValue);
        offer["explain"] = Json::Value(Json::arrayValue);
    });
    leaveAndReturn(list);
    EXPECT_EQ(list->getTipsStrip(), strip);
    EXPECT_EQ(strip->getTips().size(), 3u);
    EXPECT_TRUE(ui.listLayout->isVisible()) << "only the tab buttons switch the layout";
    // An empty list has 0 cells and not 0 + 1, since the spacer is added only below real rows.
    EXPECT_EQ(list->numberOfCellsInTableView(ui.table), 0) << "not even the spacer";
    EXPECT_TRUE(ui.emptyImage->isVisible());
    EXPECT_TRUE(ui.emptyText->isVisible());
    EXPECT_EQ(ui.emptyText->getString(), Utils::getString("pay_history_empty_tips"));
    EXPECT_FALSE(ui.listBackground->isVisible());
    EXPECT_FALSE(ui.headers.front()->isVisible());
    // The list's tab goes although the list's layout is still on show, so the tips' tab is the way
    // out that the test takes next.
    EXPECT_FALSE(ui.listTab->isVisible());

    click(ui.tipsTab);
    EXPECT_FALSE(ui.listLayout->isVisible());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(ui.tipsTab->getTitleColor(), kGreen);
}

// Holds apart "no answer yet" and "an answer without accounts". Here the empty picture and text
// stay hidden and the background is visible; after an empty answer it is the other way round.
TEST_F(LanPlayList, TheListTabBeforeAnyAnswerShowsAnEmptyTableOnly) {
    // Set before the page is made, because the page asks as it is shown. Only this one request is
    // dropped.
    service.webApi().answerOnce("GameList", "select_online_accounts", webapitest::WebApiReply::dropped());
    GameLanPlayListScene* list = GameLanPlayListScene::create(kGame, "钢铁战线");
    ASSERT_NE(list, nullptr);
    cocos2d::Director::getInstance()->pushScene(list);
    // First the request must have gone out, then everything pending must settle. Checking sooner
    // would prove nothing about how the page takes the lost answer.
    ASSERT_TRUE(pumpUntil([&] { return listCalls().size() == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->getTipsStrip(), nullptr) << "only an answer makes the strip";
    const GameLanPlayListScene::Widgets& ui = list->widgets();
    click(ui.listTab);
    EXPECT_TRUE(ui.listLayout->isVisible());
    EXPECT_TRUE(ui.listBackground->isVisible());
    EXPECT_EQ(list->numberOfCellsInTableView(ui.table), 0);
    EXPECT_FALSE(ui.headers.front()->isVisible());
    EXPECT_FALSE(ui.emptyImage->isVisible());
    EXPECT_FALSE(ui.emptyText->isVisible());
    // With rows the click passes the focus to the first one; with none it has to stay on the tab.
    EXPECT_EQ(FocusManager::getFocusedWidget(), ui.listTab);
}

// The answer for this game has no accounts but still one tip, so the strip is made while the
// list's tab is hidden.
TEST_F(LanPlayList, AGameWithoutAccountsShowsTheEmptyView) {
    GameLanPlayListScene* list = openList(kOtherGame);
    ASSERT_NE(list, nullptr);
    const GameLanPlayListScene::Widgets& ui = list->widgets();
    EXPECT_EQ(list->numberOfCellsInTableView(ui.table), 0);
    EXPECT_FALSE(ui.listTab->isVisible());
    EXPECT_TRUE(ui.emptyImage->isVisible());
    EXPECT_EQ(list->getIsOnline(), 0);
    EXPECT_EQ(list->getTipsStrip()->getTips().size(), 1u);
    // A request that should not happen cannot be waited for, so a few frames are run to let a
    // wrong one go out first.
    pump.frames(3);
    EXPECT_TRUE(service.lobby().requests("QueryAccountStatus").empty()) << "nobody to ask about";
}

// Each case fails one request of a page that already shows four accounts. The old rows and the
// spacer must survive, so the table keeps its five cells, and only the toast differs.
TEST_F(LanPlayList, FailedAnswersKeepThePageAndShowTheirText) {
    // Besides the empty text for no toast, "*" stands for the network message, which is compared
    // only by its beginning. Any other text must match whole; a refusal with code 7 shows the
    // service's words followed by (7).
    struct Case {
        const char* what;
        webapitest::WebApiReply reply;
        std::string toast;  // empty: none
    };
    const std::vector<Case> cases = {
        {"a refusal", webapitest::WebApiReply::failure(7, "服务繁忙"), "服务繁忙(7)"},
        {"a silent refusal", webapitest::WebApiReply::failure(100000005, "x"), ""},
        {"a dropped connection", webapitest::WebApiReply::dropped(), "*"},
    };
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.webApi().answerOnce("GameList", "select_online_accounts", c.reply);
        // Returning to the page makes it ask again, and that request receives the failure prepared
        // above.
        leaveAndReturn(list);
        EXPECT_EQ(list->getAccounts().size(), 4u) << "the page keeps what it showed";
        EXPECT_EQ(list->numberOfCellsInTableView(list->widgets().table), 5);
        if (c.toast.empty()) {
            // Gives a wrong toast time to appear before the test concludes that there is none.
            pump.frames(3);
            EXPECT_TRUE(chat_test::descendantsOf<Toast>(running()).empty());
        } else if (c.toast == "*") {
            EXPECT_TRUE(pumpUntil([&] {
                for (Toast* t : chat_test::descendantsOf<Toast>(running())) {
                    // A position of 0 means the toast starts with these words; whatever follows
                    // them is left open.
                    if (webapi_test::textOf(t).find("网络连接失败") == 0) return true;
                }
                return false;
            }));
        } else {
            EXPECT_TRUE(toastShows(c.toast));
        }
        // Clears the toasts on the page and those the manager holds, for otherwise the first
        // refusal's toast would still be there when the silent one expects none. The toasts are
        // gathered into a list before the loop, so removing them does not disturb the search.
        for (Toast* t : chat_test::descendantsOf<Toast>(running())) t->removeFromParent();
        ToastManager::destroyInstance();
        pump.frames(1);
    }
}

// Offers one account for each combination of marks and compares every row with a table. Then it
// checks where the icon and name stand, for an icon of known size and for one that must load
// first, and last a change of status.
TEST_F(LanPlayList, RowsShowTheirMarksRegionAndStatus) {
    Json::Value list(Json::arrayValue);
    // A GIF title without a plain one: the head frame has to stay hidden, since the plain title
    // decides.
    list.append(account(30001, "普通玩家", 0, 0, 0, "", "gif-only"));
    list.append(account(30002, "黄金会员", 1, 0, 0, "title"));
    list.append(account(30003, "信仰会员", 1, 0, 2));
    list.append(account(30004, "超级会员", 2, 1, 3));
    list.append(account(30005, "只有超级", 0, 1, 0));
    list.append(account(kAssistant, "小助手", 0, 0, 0));
    offerAccounts(list);
    // The sign-in knows the size of level 3's icon; level 2 comes with its picture.
    ptc::faith_icon_entity known;
    known.set_faith_icon(service.mediaUrl() + "/pictures/faith/level3.png");
    known.set_width(50);
    known.set_height(28);
    FaithIconTable::store({known});
    // What the lobby will say of them.
    const auto status = [this](int id, int online, int playing) {
        Tarnix::GlsAccountStatus record;
        record.accountId = id;
        record.online = online;
        record.playing.id = playing;
        record.playing.name = "星际突击";
        record.playing.gameMode = 1;
        service.lobby().setAccountStatus(record);
    };
    // Accounts 30001, 30004 and 30005 get no record and must read as not online. The assistant is
    // set online, yet his row keeps a label of his own.
    status(30002, 1, 0);
    status(30003, 1, kGame);
    status(kAssistant, 1, 0);
    const std::string playing = Utils::formatLocalized("friend_gameing_lab", std::string("星际突击"));

    GameLanPlayListScene* page = openList();
    ASSERT_NE(page, nullptr);
    // Pictures load while they are shown: the accounts' tab.
    click(page->widgets().listTab);
    // The status texts come with the lobby's answer, later than the rows themselves. The text for
    // a running game cannot be there before that answer, so it is a sure sign to wait for.
    ASSERT_TRUE(pumpUntil([&] { return rowOf(page, 30003)->widgets().status->getString() == playing; }))
        << "the lobby's answer reaches the rows";
    // What a row should look like for one account. An empty vipFrame goes with a hidden icon,
    // whose picture is then not compared.
    struct Expect {
        int id;
        bool vipIcon;
        std::string vipFrame;
        std::string headFrame;
        bool yellow;
        bool headFrameShown;
        std::string status;
    };
    // The VIP level opens the marks and the SVIP level only changes their kind. Account 30004 with
    // levels 2 and 1 gets the SVIP pictures, while 30005 with levels 0 and 1 looks like a plain
    // player.
    const std::vector<Expect> expectations = {
        {30001, false, "", "user_general_headimage_background.png", false, false, Utils::getString("friend_is_not_online")},
        {30002, true, "vip_icon.png", "vip_headimage_background.png", true, true, Utils::getString("friend_is_online")},
        {30003, true, "vip_icon.png", "vip_headimage_background.png", true, false, playing},
        {30004, true, "svip_icon.png", "svip_headimage_background.png", true, false, Utils::getString("friend_is_not_online")},
        {30005, false, "", "user_general_headimage_background.png", false, false, Utils::getString("friend_is_not_online")},
        {kAssistant, false, "", "user_general_headimage_background.png", false, false, Utils::getString("chat_assistant_lab")},
    };
    for (const Expect& e : expectations) {
        SCOPED_TRACE(e.id);
        GameLanPlayListItem* row = rowOf(page, e.id);
        ASSERT_NE(row, nullptr);
        const GameLanPlayListItem::Widgets& ui = row->widgets();
        EXPECT_EQ(ui.vipIcon->isVisible(), e.vipIcon);
        if (e.vipIcon) {
            EXPECT_EQ(ui.vipIcon->getFileName(), e.vipFrame);
        }
        EXPECT_EQ(ui.headBackground->getFileName(), e.headFrame);
        // The yellow name goes with the VIP level, for SVIP rows as well; other names are white.
        EXPECT_EQ(ui.nickname->getTextColor(), e.yellow ? cocos2d::Color4B(255, 252, 66, 255) : cocos2d::Color4B::WHITE);
        EXPECT_EQ(ui.headFrame->isVisible(), e.headFrameShown) << "an empty title hides the frame, gif or not";
        EXPECT_EQ(ui.status->getString(), e.status);
        EXPECT_EQ(ui.region->getString(), "华东一区");
        EXPECT_EQ(ui.faithIcon->isVisible(), row->getAccount().faith_level() > 0);
    }

    // The icon's width is read from a row and not written down, so the sums below hold for
    // whatever size the VIP picture has.
    const float vipWidth = rowOf(page, 30002)->widgets().vipIcon->getContentSize().width;
    // Without marks the name starts at a fixed 171; with a VIP icon and no faith icon it starts
    // 143 past the icon's width.
    EXPECT_FLOAT_EQ(rowOf(page, 30001)->widgets().nickname->getPositionX(), 171);
    EXPECT_FLOAT_EQ(rowOf(page, 30002)->widgets().nickname->getPositionX(), vipWidth + 143) << "VIP without faith";
    // The known icon is sized at once and carries its level.
    const GameLanPlayListItem::Widgets& svip = rowOf(page, 30004)->widgets();
    // The size is the one stored above. The name then starts at the VIP width + 187 + 50, that is
    // 237 past it, and the level stands in the icon's middle: half of 50 x 28 is (25, 14).
    EXPECT_EQ(svip.faithIcon->getContentSize(), cocos2d::Size(50, 28));
    EXPECT_FLOAT_EQ(svip.faithIcon->getPositionX(), vipWidth + 179);
    EXPECT_FLOAT_EQ(svip.nickname->getPositionX(), vipWidth + 187 + 50);
    EXPECT_TRUE(svip.faithLevel->isVisible());
    EXPECT_EQ(svip.faithLevel->getString(), "3");
    EXPECT_EQ(svip.faithLevel->getPosition(), Vec2(25, 14));
    // The other waits for its picture (44 x 24), then moves the name.
    const GameLanPlayListItem::Widgets& faith = rowOf(page, 30003)->widgets();
    // The level becomes visible only once the picture has given the icon its size, so the sizes
    // and positions below are meaningful only after this wait. The name ends up 187 + 44 = 231
    // past the VIP width.
    ASSERT_TRUE(pumpUntil([&] { return faith.faithLevel->isVisible(); }));
    EXPECT_EQ(faith.faithIcon->getContentSize(), cocos2d::Size(44, 24));
    EXPECT_FLOAT_EQ(faith.nickname->getPositionX(), vipWidth + 187 + 44);
    EXPECT_EQ(faith.faithLevel->getString(), "2");

    // A later announcement redraws the rows; the assistant keeps his label.
    ChatStore::get().onlineStates[30001].online = 1;
    // Gives the assistant a running game as well, the strongest reason a row could have to change
    // his label.
    ChatStore::get().onlineStates[kAssistant].gameStatus = playing;
    // Custom events are delivered before this call returns, so the rows can be checked at once
    // without running a frame.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(profile_relation::kOnlineStatusEvent);
    EXPECT_EQ(rowOf(page, 30001)->widgets().status->getString(), Utils::getString("friend_is_online"));
    EXPECT_EQ(rowOf(page, kAssistant)->widgets().status->getString(), Utils::getString("chat_assistant_lab"));
}

// Dresses a row with every mark, then offers plain accounts in its place. Whatever a row sets for
// one account it must also take back for the next, or the old icons, colour and name position
// would show through.
TEST_F(LanPlayList, AReusedRowTakesTheNextAccountsLookWhole) {
    Json::Value list(Json::arrayValue);
    list.append(account(30004, "超级会员", 2, 1, 3, "title"));
    offerAccounts(list);
    GameLanPlayListScene* page = openList();
    ASSERT_NE(page, nullptr);
    click(page->widgets().listTab);
    GameLanPlayListItem* row = rowOf(page, 30004);
    ASSERT_NE(row, nullptr);
    // The row must be fully dressed before the offer changes, or there would be nothing to take
    // back.
    ASSERT_TRUE(pumpUntil([&] { return row->widgets().faithLevel->isVisible(); }));
    // A single row is also the last one, so it has no line beneath it.
    EXPECT_FALSE(row->widgets().separator->isVisible());

    Json::Value next(Json::arrayValue);
    // Two accounts and not one, so that the first row now has another below it and its line must
    // come back.
    next.append(account(30001, "普通玩家", 0, 0, 0));
    next.append(account(30006, "新来的", 0, 0, 0));
    offerAccounts(next);
    leaveAndReturn(page);
    // The rows are laid anew from the answer, a turn after it is read.
    GameLanPlayListItem* reused = nullptr;
    // Keeps the row it finds for the checks below. The test looks it up afresh and compares its
    // look only, so it does not matter whether the table gives back the same item.
    ASSERT_TRUE(pumpUntil([&] { return (reused = rowOf(page, 30001)) != nullptr; }));
    // Some further frames, in which anything still under way from the earlier account could spoil
    // the row.
    pump.frames(5);
    const GameLanPlayListItem::Widgets& ui = reused->widgets();
    EXPECT_FALSE(ui.vipIcon->isVisible());
    EXPECT_FALSE(ui.faithIcon->isVisible());
    EXPECT_FALSE(ui.headFrame->isVisible());
    EXPECT_EQ(ui.nickname->getString(), "普通玩家");
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), 171);
    EXPECT_EQ(ui.nickname->getTextColor(), cocos2d::Color4B::WHITE);
    EXPECT_EQ(ui.headBackground->getFileName(), "user_general_headimage_background.png");
    EXPECT_TRUE(ui.separator->isVisible()) << "no longer the last row";
}

// Moves the focus down to the end of a list longer than its view and then up again. Each target
// offset is worked out from where the row stands before it gets the focus, because the focus
// itself sets off the scrolling.
TEST_F(LanPlayList, AFocusedRowAtAnEdgeScrollsIntoView) {
    Json::Value list(Json::arrayValue);
    // Nine rows of 123 and the spacer of 5 make 1112, which is more than the table shows at once.
    for (int i = 0; i < 9; ++i) list.append(account(30100 + i, "玩家" + std::to_string(i), 0, 0, 0));
    offerAccounts(list);
    GameLanPlayListScene* page = openList();
    ASSERT_NE(page, nullptr);
    click(page->widgets().listTab);
    cocos2d::extension::TableView* table = page->widgets().table;
    // A cell the table does not hold at the moment gives null, so the callers check that the row
    // exists before they measure it.
    const auto rowAt = [&](int index) {
        cocos2d::extension::TableViewCell* cell = table->cellAtIndex(index);
        return cell ? dynamic_cast<GameLanPlayListItem*>(cell->getChildByTag(GameLanPlayListScene::kRowTag)) : nullptr;
    };
    // The table takes several frames to get there, so this waits for the offset and allows half a
    // unit for rounding.
    const auto offsetComesTo = [&](float y) {
        return pumpUntil([&] { return std::fabs(table->getContentOffset().y - y) < 0.5f; });
    };
    // Going down: a row reaching below 146 comes up to 154, the last one no
    // further than the end of the list.
    for (int index : {6, 7}) {
        SCOPED_TRACE(index);
        GameLanPlayListItem* lower = rowAt(index);
        ASSERT_NE(lower, nullptr);
        const float bottom = NodeUtils::getWorldFrame(lower).bottom;
        // The row must really lie past the edge, or the focus would have no reason to scroll. Row
        // 7 meets this because row 6 has just stopped at 154, which puts the next bottom at 154 -
        // 123 = 31.
        ASSERT_LE(bottom, 146);
        // The row's way up is added to the present offset. With a bottom of 100 and an offset of
        // -300 the target is 154 - 100 - 300 = -246, a move of 54. Cutting off the fraction can
        // cost up to 1, hence the tolerance below.
        const float wanted = std::trunc(154 - bottom + table->getContentOffset().y);
        FocusManager::setFocus(lower);
        ASSERT_TRUE(offsetComesTo(wanted));
        EXPECT_NEAR(NodeUtils::getWorldFrame(lower).bottom, 154, 1);
    }
    GameLanPlayListItem* last = rowAt(8);
    ASSERT_NE(last, nullptr);
    FocusManager::setFocus(last);
    // Bringing the last row to 154 would scroll past the end of the content, so the table's own
    // limit is the target.
    EXPECT_TRUE(offsetComesTo(std::trunc(table->maxContainerOffset().y)));

    // Going up: a row whose top reaches 826 comes down to 796, the first one
    // no further than the start of the list.
    for (int index : {2, 1}) {
        SCOPED_TRACE(index);
        GameLanPlayListItem* upper = rowAt(index);
        ASSERT_NE(upper, nullptr);
        const float top = NodeUtils::getWorldFrame(upper).top;
        // The same precondition at the upper edge. Once row 2 stands with its top at 796, row 1
        // has its top at 796 + 123 = 919 and lies past 826 too.
        ASSERT_GE(top, 826);
        FocusManager::setFocus(upper);
        // The 30 takes the row from the edge at 826 down to 796. With a top of 900 and an offset
        // of -100 the target is 826 - 900 - 100 - 30 = -204, so the row moves down by 104.
        ASSERT_TRUE(offsetComesTo(std::trunc(826 - top + table->getContentOffset().y - 30)));
        EXPECT_NEAR(NodeUtils::getWorldFrame(upper).top, 796, 1);
    }
    GameLanPlayListItem* first = rowAt(0);
    ASSERT_NE(first, nullptr);
    FocusManager::setFocus(first);
    // Here the limit is at the other end: the first row stops where the list begins.
    EXPECT_TRUE(offsetComesTo(std::trunc(table->minContainerOffset().y)));
}

// The friend is connected as a second client, so the test reads what really arrives at his end and
// not merely what the page meant to send.
TEST_F(LanPlayList, TheInviteButtonSendsOneTextToThePlayerAndCloses) {
    signIn(kDemoPlayer, chat_test::kDemoToken);
    connectPeer(kFriend);
    GameLanPlayListItem* row = nullptr;
    LanPlayPopup* popup = openFriendsPopup(row);
    ASSERT_NE(popup, nullptr);
    // The pop-up is a child of the row, so its place is reckoned from the row's width and not from
    // the screen.
    EXPECT_FLOAT_EQ(popup->getPositionX(), GameLanPlayListItem::kWidth - LanPlayPopup::kWidth - 35);
    EXPECT_EQ(FocusManager::getFocusedWidget(), popup->getLookAtInfoButton());
    // The two buttons are each other's neighbours: the invitation on the left, the profile on the
    // right.
    EXPECT_EQ(popup->getInviteButton()->getRightFocusWidget(), popup->getLookAtInfoButton());
    EXPECT_EQ(popup->getLookAtInfoButton()->getLeftFocusWidget(), popup->getInviteButton());
    // Counted before the click, so that anything the friend received on connecting is not taken
    // for the invitation.
    const size_t before = peerReceived().size();
    // Taken before the click too, as the lower bound for the time stamp in the message.
    const int64_t sentAfter = Utils::getTime();

    click(popup->getInviteButton());
    ASSERT_TRUE(pumpUntil([&] { return peerReceived().size() > before; }));
    Json::Value text;
    ASSERT_TRUE(Json::Reader().parse(peerReceived().back(), text)) << peerReceived().back();
    EXPECT_EQ(text["from"].asInt(), kDemoPlayer);
    EXPECT_EQ(text["to"].asInt(), kFriend);
    EXPECT_EQ(text["type"].asString(), "Text");
    EXPECT_EQ(text["text"].asString(), Utils::formatLocalized("gameinfo_invite_lan_tips", "钢铁战线"));
    EXPECT_GE(text["timestamp"].asInt64(), sentAfter);
    // A missing field reads as 0 here, so the check holds whether the message leaves the field out
    // or sets it to 0. The same goes for the game id below.
    EXPECT_NE(text["isInvite"].asInt(), 1) << "a plain text, not a room invitation";
    EXPECT_LT(text["game_id"].asInt(), 1);
    EXPECT_TRUE(toastShows(Utils::getString("gameinfo_send_invite_tips")));
    EXPECT_TRUE(webapi_test::childrenOf<LanPlayPopup>(row).empty());
    // The focus returns to the row the pop-up came from; otherwise keys and pads would have
    // nothing to go on from.
    EXPECT_EQ(FocusManager::getFocusedWidget(), row);
    // Time for a second copy to arrive, should the click have sent two.
    pump.frames(5);
    EXPECT_EQ(peerReceived().size(), before + 1) << "exactly one text";
}

// The pop-up closes at once; what the player hears afterwards is the
// service's answer: a refused text says why, never that it went, and waits
// in the conversation, failed, for a tap in the chat.
TEST_F(LanPlayList, ARefusedInvitationSaysWhyAndNeverThatItWent) {
    signIn(kDemoPlayer, chat_test::kDemoToken);
    GameLanPlayListItem* row = nullptr;
    LanPlayPopup* popup = openFriendsPopup(row);
    ASSERT_NE(popup, nullptr);
    // Must be set before the click, since it applies to the next message sent.
    service.im().failNext("send", 80001);
    click(popup->getInviteButton());
    EXPECT_TRUE(webapi_test::childrenOf<LanPlayPopup>(row).empty()) << "closed at once";
    const std::string reason =
        Utils::formatLocalized("chat_message_send_fail_code", 80001);
    ASSERT_TRUE(pumpUntil([&] { return toastShownOrQueued(reason); }));
    // Lets a wrong success toast turn up after the reason has been given.
    pump.frames(3);
    // Looks at waiting toasts as well as the visible one, because a success message still in the
    // queue would reach the player later.
    EXPECT_FALSE(toastShownOrQueued(Utils::getString("gameinfo_send_invite_tips")));
    EXPECT_TRUE(toastShownOrQueued(Utils::getString("chat_message_send_fail_kept")));
    // The conversation is kept under the friend's account id, and the refused text must be its
    // last line, marked as failed and with its words unchanged.
    const auto& held = ChatStore::get().partnerMessages[kFriend];
    ASSERT_FALSE(held.empty());
    EXPECT_TRUE(ChatStore::isFailedLine(held.back())) << held.back().toJsonString();
    EXPECT_EQ(held.back().text(), Utils::formatLocalized("gameinfo_invite_lan_tips", "钢铁战线"));
}

// Pad key 1004 is pressed twice with different effects: on the focused row it opens the pop-up,
// and on the pop-up's focused button it opens the profile.
TEST_F(LanPlayList, AGamepadOpensTheRowsPopupAndLookAtInfoOpensThePlayersProfile) {
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    click(list->widgets().listTab);
    GameLanPlayListItem* row = rowOf(list, kFriend);
    FocusManager::setInputMode(1);
    FocusManager::setFocus(row);
    padKey(1004);
    LanPlayPopup* popup = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        auto found = webapi_test::childrenOf<LanPlayPopup>(row);
        popup = found.empty() ? nullptr : found.front();
        // The pop-up counts as open only when its actions have ended; a key pressed in the middle
        // of its opening might be lost.
        return popup && popup->getNumberOfRunningActions() == 0;
    }));
    // If the focus were still on the row, the second press would go there and the profile would
    // not open.
    ASSERT_EQ(FocusManager::getFocusedWidget(), popup->getLookAtInfoButton());
    padKey(1004);
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<UserProfileScene*>(page()) != nullptr; }));
    EXPECT_EQ(dynamic_cast<UserProfileScene*>(page())->getAccountId(), kFriend);
}

// Takes the same row through three rounds: cancelled, bought, and refused for want of gold. Each
// round opens a fresh pop-up, which shows that the one before left the row usable.
TEST_F(LanPlayList, WithoutDirectInvitationsTheInviteOffersASaveAndTooLittleGoldLeadsToRecharge) {
    // With is_online at 0 the invite button offers a save and does not send a text. The page
    // learns this from its first answer, so the offer is edited before the page opens.
    editOffer([](Json::Value& offer) { offer["is_online"] = 0; });
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    click(list->widgets().listTab);
    const std::string offerText = Utils::formatLocalized("gameinfo_invite_buy_save_tips", "联机存档", 120);

    // Cancel changes nothing; the row opens its pop-up again.
    GameLanPlayListItem* row = rowOf(list, kStar);
    LanPlayPopup* popup = openPopup(row);
    ASSERT_NE(popup, nullptr);
    click(popup->getInviteButton());
    DialogMessage* box = messageShowing(offerText);
    ASSERT_NE(box, nullptr);
    // Also fixes the order of the buttons, on which the clicks below rely: 0 cancels and 1 buys.
    EXPECT_EQ(webapi_test::buttonTitles(box),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("gameinfo_buy_lab")}));
    EXPECT_TRUE(webapi_test::childrenOf<LanPlayPopup>(row).empty()) << "the pop-up closed behind the box";
    click(box->getButton(0));
    // The box takes a moment to leave the tree, and the next round must not find this one when it
    // looks for the same text.
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_TRUE(callsOf("money", "purchase").empty());

    // The balance covers the save: bought, the box closes, nothing more.
    popup = openPopup(row);
    ASSERT_NE(popup, nullptr);
    click(popup->getInviteButton());
    box = messageShowing(offerText);
    ASSERT_NE(box, nullptr);
    // The buy button gets the focus once the box is ready for input, so the click waits for that.
    ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == box->getButton(1); }));
    click(box->getButton(1));
    // The request shows that the purchase was asked for, settling that its answer was handled, and
    // the empty list that the box closed without another following it.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("money", "purchase").size() == 1; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    const webapitest::WebApiRequest bought = callsOf("money", "purchase").back();
    EXPECT_EQ(bought.param("chargepointid"), std::to_string(kSavePoint));
    EXPECT_EQ(bought.param("money"), "gold");

    // Now the gold is gone: the answer arrives long after the pop-up went,
    // and the recharge prompt opens over the page.
    service.withState([](Json::Value& state) {
        for (auto& entry : state["accounts"]["accounts"]) {
            // An entry without an id reads as -1 and so does not match the player. Only the
            // balance on the server changes; the page hears of it through the next purchase.
            if (entry["user"].get("id", -1).asInt() == kDemoPlayer) entry["user"]["gold"] = 0;
        }
        return 0;
    });
    popup = openPopup(row);
    ASSERT_NE(popup, nullptr);
    click(popup->getInviteButton());
    box = messageShowing(offerText);
    ASSERT_NE(box, nullptr);
    // Holds the box beyond its removal from the page, so that it can still be asked below whether
    // it is showing.
    cocos2d::RefPtr<DialogMessage> heldBox(box);
    ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == box->getButton(1); }));
    click(box->getButton(1));
    // The offer may still be on show at this moment; the prompt is told from it by its text.
    DialogMessage* prompt = messageShowing(Utils::getString("blance_to_recharge_tips"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(webapi_test::buttonTitles(prompt),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("recharge_lab")}));
    // Only pad key 1005, the B button, counts as going back on this prompt.
    EXPECT_EQ(prompt->getBackKeys(), (std::set<int>{1005}));
    ASSERT_TRUE(pumpUntil([&] { return !heldBox->isShowing(); })) << "the offer closes with the answer";
    // Once the purchase's waiting dialog has gone the prompt is on top, its
    // recharge button focused.
    ASSERT_TRUE(settle());
    // The focus arrives only when nothing covers the prompt any more; a click before that could
    // land on the waiting dialog.
    ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == prompt->getButton(1); }));
    click(prompt->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<RechargeScene*>(page()) != nullptr; }));
}

// Runs one action after another against a freshly opened pop-up on the same row, and checks after
// each that the page beneath has not changed.
TEST_F(LanPlayList, ThePopupClosesOnTouchesOutsideAndOnItsKeys) {
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    click(list->widgets().listTab);
    GameLanPlayListItem* row = rowOf(list, kFriend);

    // One action and whether it should close the pop-up. The action is handed the pop-up so that
    // touches can be placed relative to it.
    struct Case {
        const char* what;
        std::function<void(LanPlayPopup*)> act;
        bool closes;
    };
    // The first case lands just inside the corner, away from the buttons, and must leave the
    // pop-up open. The touch exactly on the left frame line must close it, so the line itself
    // counts as outside.
    const std::vector<Case> cases = {
        {"a touch inside, off the buttons", [this](LanPlayPopup* p) { touchAt(p->convertToWorldSpace(Vec2(8, 8))); },
         false},
        {"a touch on its left frame line",
         [this](LanPlayPopup* p) {
             const WorldFrame f = NodeUtils::getWorldFrame(p);
             touchAt(Vec2(f.left, f.centerY));
         },
         true},
        {"a touch elsewhere", [this](LanPlayPopup*) { touchAt(Vec2(230, 300)); }, true},
        {"Escape", [this](LanPlayPopup*) { stroke(KeyCode::KEY_ESCAPE); }, true},
        {"the up arrow", [this](LanPlayPopup*) { stroke(KeyCode::KEY_UP_ARROW); }, true},
        {"the down arrow", [this](LanPlayPopup*) { stroke(KeyCode::KEY_DOWN_ARROW); }, true},
        {"B", [this](LanPlayPopup*) { padKey(1005); }, true},
        {"D-pad up", [this](LanPlayPopup*) { padKey(1010); }, true},
        {"D-pad down", [this](LanPlayPopup*) { padKey(1011); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that leaves the pop-up open would otherwise hand it on to the next one, which
        // needs a row without a pop-up.
        for (LanPlayPopup* old : webapi_test::childrenOf<LanPlayPopup>(row)) old->removeFromParent();
        FocusManager::setFocus(row);
        // The reference keeps the pop-up alive after it closes. Without it, asking for its parent
        // below could read an object already destroyed.
        cocos2d::RefPtr<LanPlayPopup> popup(openPopup(row));
        ASSERT_NE(popup.get(), nullptr);
        c.act(popup.get());
        pump.frames(2);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        // Both keys also mean going back on a page, so a pop-up that let them through would close
        // itself and the list behind it.
        EXPECT_EQ(page(), static_cast<cocos2d::ZervaVirtualScene*>(list)) << "Escape and B stop at the pop-up";
    }
}

// Three tips make the pages 0, 1 and 2. The up arrow is hidden on page 0 and the down arrow on
// page 2, yet the keys go on round from either end.
TEST_F(LanPlayList, TheTipsStripWrapsBothWays) {
    GameLanPlayListScene* list = openList();
    ASSERT_NE(list, nullptr);
    GameLanTipsLoopLayout* strip = list->getTipsStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->getUpArrow()->isVisible());
    EXPECT_TRUE(strip->getDownArrow()->isVisible());
    // A page turn takes some frames, so each step waits for its page before the next key is sent.
    const auto reaches = [&](int page) { return pumpUntil([&] { return strip->getCurrentPage() == page; }); };

    click(strip->getDownArrow());
    ASSERT_TRUE(reaches(1));
    EXPECT_TRUE(strip->getUpArrow()->isVisible());
    EXPECT_TRUE(strip->getDownArrow()->isVisible());
    // Keys act while the strip has the focus: the keyboard and the D-pad.
    FocusManager::setFocus(strip);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_TRUE(reaches(2));
    EXPECT_FALSE(strip->getDownArrow()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), strip) << "down stays on the strip";
    // Keys 1011 and 1010 are the D-pad's down and up. From page 2 down leads to 0, and from 0 up
    // leads to 2, both where the matching arrow is hidden.
    padKey(1011);
    ASSERT_TRUE(reaches(0)) << "past the last page comes the first";
    EXPECT_FALSE(strip->getUpArrow()->isVisible());
    padKey(1010);
    ASSERT_TRUE(reaches(2)) << "before the first page comes the last";
    // From page 2 this is an ordinary step back to 1, which shows that wrapping has not upset the
    // count.
    stroke(KeyCode::KEY_UP_ARROW);
    ASSERT_TRUE(reaches(1));
}

// With one tip or none there is no other page to go to, so neither the arrow nor a key may change
// anything. The down arrow stays visible all the same.
TEST_F(LanPlayList, AStripOfOneTipOrNoneDoesNotTurn) {
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        std::vector<std::string> tips;
        if (count == 1) tips.push_back(service.mediaUrl() + "/pictures/invite/lan_tip1.png");
        GameLanTipsLoopLayout* strip = GameLanTipsLoopLayout::create(tips);
        ASSERT_NE(strip, nullptr);
        // The strip is put straight on the running scene without a list page, so no answer from
        // the service plays a part.
        running()->addChild(strip);
        pump.frames(1);
        EXPECT_TRUE(strip->getDownArrow()->isVisible());
        click(strip->getDownArrow());
        FocusManager::setFocus(strip);
        stroke(KeyCode::KEY_UP_ARROW);
        // Enough frames for a turn to begin and show, should the click or the key have started
        // one.
        pump.frames(12);
        EXPECT_EQ(strip->getCurrentPage(), 0);
        EXPECT_TRUE(strip->getDownArrow()->isVisible()) << "no page event hides it";
        EXPECT_FALSE(strip->getUpArrow()->isVisible());
        // Taken away so that the strip without tips is not laid over this one, where a click could
        // reach the wrong arrow.
        strip->removeFromParent();
    }
}

}  // namespace
}  // namespace lan_play_test
