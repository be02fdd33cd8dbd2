// The player card over a room game: what it shows of the game's player
// record, its three views, the relation changes that reach the test web API,
// the greeting that reaches the IM test server, the master's kick and seat
// swap that reach the game server, a card closed while the web API fails, and
// the room dialogs closing with their game page.
#include "RoomDialogsTestSupport.h"

#include "ImTestServer.h"
#include "api_support/LayoutChecks.h"
#include "2d/CCLabel.h"
#include "base/CCRefPtr.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "profile/FollowDialog.h"
#include "profile/MoreDialog.h"
#include "profile/MoreItem.h"
#include "profile/RemarkDialog.h"
#include "profile/UserProfileScene.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

#include <json/json.h>

#include <functional>
#include <map>
#include <mutex>

using namespace room_test;

namespace {

// The number also appears written out in the expected texts, such as "1,31" for a relation change
// and "31" for the IM conversation, so those have to change with it.
constexpr int kBob = 31;

// Fixture for the player card over a room game. The web API answers are set up here:
// get_users_info builds its reply from the profiles map, and the relation and change answers are
// replaced by a test just before the step that asks for them. Tests open a card with openCard(),
// click through it and then read what arrived, with changes() for the web API, im.history() for
// the greeting and gameCommands() for the game server.
class PlayerCardTest : public RoomManageTest {
protected:
    void SetUp() override {
        RoomManageTest::SetUp();
        // A fatal failure in the base SetUp() ends that function but not this one, so it has to be
        // asked for before building on it.
        if (HasFatalFailure()) return;
        // The chat store and the faith icon sizes are shared by the whole process. What an earlier
        // test left there would change the relations and the widths the cards show.
        ChatStore::get().clear();
        FaithIconTable::clear();
        // The setting is remembered before chat is switched on, so that TearDown() can put it
        // back.
        chatWasDisabled = Utils::isChatDisabled();
        Utils::setChatDisabled(false);
        setProfile(kBob, R"("nickname":"Bob","level":7)");
        api.handle("User", "get_users_info", [this](const webapitest::WebApiRequest& request) {
            // The same lock is taken by setProfile(), so a test can replace a record while
            // requests are being answered.
            std::lock_guard<std::mutex> lock(profileMutex);
            if (failUsers) return webapitest::WebApiReply::failure(-1, "busy");
            std::string users;
            // The added comma closes the last id as well, so the loop needs no special case for
            // it: "31,44" becomes "31,44," and is cut into two ids.
            std::string ids = request.param("account_ids") + ",";
            for (size_t comma = ids.find(','); comma != std::string::npos; comma = ids.find(',')) {
                const std::string id = ids.substr(0, comma);
                ids.erase(0, comma + 1);
                // An empty parameter turns into a single comma and so into one empty id, which
                // std::stoi would throw on.
                if (id.empty()) continue;
                const auto known = profiles.find(std::stoi(id));
                // Accounts without a record of their own get the nickname Ann and nothing else, so
                // every id that is asked for gets an answer.
                const std::string members = known != profiles.end() ? known->second : R"("nickname":"Ann")";
                users += (users.empty() ? "" : ",") + ("{\"id\":" + id + ",\"avatar\":\"http://127.0.0.1:1/" + id +
                                                        ".png\"," + members + "}");
            }
            return webapitest::WebApiReply::ok("\"users_info\":[" + users + "]");
        });
        // The starting point of each test: no relation yet, and a change that is accepted and
        // answered with relation 1.
        answerRelation(0);
        answerChange(1);
    }
    void TearDown() override {
        FaithIconTable::clear();
        ChatStore::get().clear();
        // The IM system is reset just for the tests that signed in; the others did not touch it.
        if (imSignedIn) ImSystem::resetForTesting();
        Utils::setChatDisabled(chatWasDisabled);
        RoomManageTest::TearDown();
    }

    // The members of a player's web record after his id and avatar.
    void setProfile(int account, const std::string& members) {
        std::lock_guard<std::mutex> lock(profileMutex);
        profiles[account] = members;
    }
    // Sets the answer to the question how the user stands to the player. It counts for later
    // requests, so it belongs before the card is opened.
    void answerRelation(int rel) {
        api.answer("Friend", "relation", webapitest::WebApiReply::ok("\"content\":{\"rel\":" + std::to_string(rel) + "}"));
    }
    // A res other than 0 is a refusal, and msg is then the text for the toast. The text goes into
    // the JSON without escaping, so it must not contain quotes or backslashes.
    void answerChange(int rel, int res = 0, const std::string& msg = "") {
        api.answer("Friend", "operate",
                   webapitest::WebApiReply::ok("\"content\":{\"rel\":" + std::to_string(rel) + ",\"res\":" +
                                               std::to_string(res) + ",\"msg\":\"" + msg + "\"}"));
    }
    // The user signed in to the IM test server.
    void signInIm() {
        CoreSettings::setImAddress("127.0.0.1", im.port());
        ImSystem::resetForTesting();
        // Set before the login is tried, so TearDown() also cleans up when the wait below fails.
        imSignedIn = true;
        ImSystem::ImLogin(1400000000, "36862", std::to_string(lobby_test::kAccount), "sig-ann");
        // The assertion ends this helper and not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    }

    // The card of the account over the room record, once its requests have
    // been answered (and, unless the web API fails, its content built).
    GameUserInfoDialog* openCard(int account, bool masterView, bool built = true) {
        GameUserInfoDialog* card = openDialog(GameUserInfoDialog::create(&room(), account, masterView));
        EXPECT_TRUE(pumpUntil([&] {
            // The wait ends when the content is built, no waiting dialog is at work and the card
            // has come to rest, so that clicks hit buttons at their final place. With built set to
            // false just the first condition is dropped, for tests in which the records do not
            // arrive.
            return card && (card->isContentBuilt() || !built) && DialogWaiting::workingCount() == 0 && settled(card);
        }));
        return card;
    }
    void closeCard() {
        // Does nothing when no card is open, so it may follow steps that close the card
        // themselves.
        if (GameUserInfoDialog* card = dialog<GameUserInfoDialog>()) card->dismiss();
        EXPECT_TRUE(pumpUntil([&] { return dialog<GameUserInfoDialog>() == nullptr; }));
    }
    template <class T>
    static T* named(cocos2d::Node* root, const char* name) {
        // Gives null both when no node has the name and when the node is of another type. Tests
        // use the null to check that an optional mark is absent.
        return dynamic_cast<T*>(NodeUtils::findChildByName(root, name));
    }
    std::vector<std::string> moreTitles() const {
        std::vector<std::string> titles;
        if (MoreDialog* more = dialog<MoreDialog>()) {
            for (MoreItem* item : descendantsOf<MoreItem>(more)) titles.push_back(item->getTitle());
        }
        return titles;
    }
    // Takes its list by value and turns the keys into texts in place, so the caller's table of
    // keys stays as it is.
    static std::vector<std::string> localized(std::vector<std::string> keys) {
        for (std::string& key : keys) key = Utils::getString(key);
        return keys;
    }
    MoreItem* moreItem(const char* key) const {
        for (MoreItem* item : descendantsOf<MoreItem>(dialog<MoreDialog>())) {
            if (item->getTitle() == Utils::getString(key)) return item;
        }
        // A missing entry is reported without ending the test, because a fatal assertion cannot be
        // used in a function that returns a pointer.
        ADD_FAILURE() << "no entry " << key;
        return nullptr;
    }
    // "action,account" of every relation change the web API received.
    std::vector<std::string> changes() const {
        // One text per request, so that "2,31" stands for action 2 on account 31 and whole
        // histories can be compared at once.
        std::vector<std::string> sent;
        for (const auto& request : callsOf("Friend", "operate")) {
            sent.push_back(request.param("action") + "," + request.param("account_id"));
        }
        return sent;
    }
    // Waits for at least that many changes, counted from the start of the test. The callers
    // therefore pass 1, 2, 3 and so on as they go.
    bool changesReach(size_t count) {
        return pumpUntil([&] { return changes().size() >= count; });
    }
    std::vector<Json::Value> gameCommands(const char* op) const {
        std::vector<Json::Value> found;
        for (const Json::Value& command : gameServer->commands()) {
            if (command["op"].asString() == op) found.push_back(command);
        }
        return found;
    }

    ImTestServer im;
    bool imSignedIn = false;
    // Guards profiles and failUsers, which the test sets and the request handler reads.
    std::mutex profileMutex;
    std::map<int, std::string> profiles;
    bool failUsers = false;
    // TearDown() writes this back even when SetUp() stopped before reading the real setting; chat
    // then ends up disabled.
    bool chatWasDisabled = true;
};

// ---- what the card shows ------------------------------------------------------------

TEST_F(PlayerCardTest, TheCardShowsThePlayersMarksByMembershipFaithGenderAndIdleTime) {
    struct Case {
        const char* name;
        const char* profile;
        int idleSeconds;
        const char* frame;
        const char* mark;  // null: none
        bool memberColour;
        bool faith;
        const char* gender;  // null: none
        bool idleShown;
    };
    // The cases sit on the edges: 181 idle seconds show the idle time and 180 do not; gender 2
    // gives the male picture, 1 the female one and 5 none. A faith mark needs both a level above 0
    // and a picture, so level 0 with a picture and level 1 without one both show nothing.
    const Case cases[] = {
        {"svip wins over vip", R"("svip_level":2,"vip_level":3,"gender":2,"motto":"hi")", 181,
         "svip_headimage_background.png", "svip_icon.png", true, false, "game_male.png", true},
        {"vip", R"("vip_level":1,"gender":1,"faith_level":3,"faith_icon":"http://127.0.0.1:1/f.png")", 180,
         "vip_headimage_background.png", "vip_icon.png", true, true, "game_female.png", false},
        {"plain, unknown gender", R"("gender":5,"faith_level":0,"faith_icon":"http://127.0.0.1:1/f.png")", 0,
         "user_general_headimage_background.png", nullptr, false, false, nullptr, false},
        // The level's digits alone beside the name, with no mark under them.
        {"faith level without its picture", R"("faith_level":1,"faith_icon":"")", 0,
         "user_general_headimage_background.png", nullptr, false, false, nullptr, false},
    };
    // The size of the faith picture is stored beforehand, so the card can lay out its row without
    // having loaded the picture.
    ptc::faith_icon_entity size;
    size.set_faith_icon("http://127.0.0.1:1/f.png");
    size.set_width(60);
    size.set_height(30);
    FaithIconTable::store({size});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRoom();
        // The idle seconds come from the room's record of the player, while the membership, gender
        // and motto come from the web record set below.
        room().updatePlayerStatusList({{0, 1, lobby_test::kAccount, lobby_test::kNickname, 5, 0, 100, 0, 0},
                                       {2, 1, kBob, "Bob", 7, 1, 3900, c.idleSeconds, 0}},
                                      {});
        setProfile(kBob, std::string(R"("nickname":"Bob","level":7,)") + c.profile);
        GameUserInfoDialog* card = openCard(kBob, false);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->isContentBuilt());
        cocos2d::ui::Layout* panel = card->getContentLayout();
        EXPECT_EQ(named<cocos2d::ui::ImageView>(panel, "headFrame")->getFileName(), c.frame);
        auto* mark = named<cocos2d::ui::ImageView>(panel, "memberMark");
        // An absent mark is compared as an empty name, so one check covers both the right picture
        // and no picture.
        EXPECT_EQ(mark ? mark->getFileName() : "", c.mark ? c.mark : "");
        auto* name = named<cocos2d::Label>(panel, "nickname");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "Bob");
        EXPECT_EQ(name->getColor(), c.memberColour ? cocos2d::Color3B(255, 244, 66) : cocos2d::Color3B::WHITE);
        auto* faith = named<AnyImageView>(panel, "faithIcon");
        EXPECT_EQ(faith != nullptr, c.faith);
        // The row runs from 380: the marks that are there, then the name.
        float expectedX = 380;
        // Each mark takes its own width plus a gap of 10. A plain player's name stands at 380, and
        // one with a member mark of width w and the faith mark of 60 stands at 380 + w + 10 + 60 +
        // 10.
        if (mark) expectedX += mark->getContentSize().width + 10;
        if (faith) {
            EXPECT_EQ(faith->getContentSize(), cocos2d::Size(60, 30)) << "a known faith size applies at once";
            expectedX += 60 + 10;
        }
        EXPECT_FLOAT_EQ(name->getPositionX(), expectedX);
        auto* gender = named<cocos2d::ui::ImageView>(panel, "gender");
        EXPECT_EQ(gender ? gender->getFileName() : "", c.gender ? c.gender : "");
        if (gender) {
            // The height on screen is the content height times the scale, so the mark is 36 high
            // whatever the size of its picture.
            EXPECT_FLOAT_EQ(gender->getContentSize().height * gender->getScaleY(), 36);
        }
        EXPECT_EQ(named<cocos2d::Node>(panel, "idleTime") != nullptr, c.idleShown) << "idle shows past 180 s";
        EXPECT_EQ(named<cocos2d::Label>(panel, "playTime")->getString(),
                  room().getPlayerByAccount(kBob).getTimeUsedText());
        const std::string motto = named<cocos2d::ui::Text>(panel, "motto")->getString();
        // The expected text depends on whether the case's profile mentions a motto; the others
        // must show the hint for an empty one.
        EXPECT_EQ(motto, std::string(c.profile).find("motto") != std::string::npos
                             ? "hi"
                             : Utils::getString("userprofile_motto_empty_tips"));
        closeCard();
    }
}

TEST_F(PlayerCardTest, TheOwnCardOnlyClosesAndAsksNoRelation) {
    GameUserInfoDialog* card = openCard(lobby_test::kAccount, false);
    ASSERT_NE(card, nullptr);
    std::vector<std::string> titles;
    for (auto* button : descendantsOf<cocos2d::ui::Button>(card)) titles.push_back(button->getTitleText());
    // The comparison of the whole list also shows that there are no relation, more or master
    // buttons on the user's own card.
    EXPECT_EQ(titles, (std::vector<std::string>{Utils::getString("common_sure")}));
    auto* sure = buttonTitled(card, "common_sure");
    EXPECT_EQ(sure->getTag(), GameUserInfoDialog::kFocusTag);
    EXPECT_EQ(FocusManager::getInstance()->getFocusedWidget(), sure);
    EXPECT_TRUE(callsOf("Friend", "relation").empty());
    EXPECT_FALSE(callsOf("User", "get_users_info").empty()) << "the own record is still read";
    click(sure);
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameUserInfoDialog>() == nullptr; }));
}

// ---- the player's and the master's actions ------------------------------------------

TEST_F(PlayerCardTest, TheRelationSetsTheTitlesAndBothViewsListTheirOwnActions) {
    struct Case {
        int rel;
        const char* title;  // "": stays without a title
        std::vector<std::string> playerList;
        std::vector<std::string> masterList;
    };
    // Relations 1 and 4 turn the relation button into chat and add the entry that ends the
    // following; 3 and 4 add the removal of a fan. For 0 and 3 the master's list starts with the
    // follow entry, which the player view offers on its relation button. Relation 2 drops sending
    // messages, and 7 stands for a value the card does not know.
    const Case cases[] = {
        {0, "userprofile_follow",
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_put_blacklist", "userprofile_report_message"},
         {"chat_follow_ta", "userprofile_send_msg", "userprofile_revise_remarks", "userprofile_put_blacklist",
          "userprofile_report_message"}},
        {1, "userprofile_chat",
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_put_blacklist",
          "userprofile_report_message"},
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_put_blacklist",
          "userprofile_report_message"}},
        {2, "userprofile_cancel_blacklist", {"userprofile_revise_remarks", "userprofile_report_message"},
         {"userprofile_remove_from_blacklist", "userprofile_revise_remarks", "userprofile_report_message"}},
        {3, "userprofile_follow",
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_remove_fun", "userprofile_put_blacklist",
          "userprofile_report_message"},
         {"chat_follow_ta", "userprofile_send_msg", "userprofile_revise_remarks", "userprofile_remove_fun",
          "userprofile_put_blacklist", "userprofile_report_message"}},
        {4, "userprofile_chat",
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_remove_fun",
          "userprofile_put_blacklist", "userprofile_report_message"},
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_remove_fun",
          "userprofile_put_blacklist", "userprofile_report_message"}},
        {7, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        // Has to come before the card is opened, because the card asks for the relation while it
        // opens.
        answerRelation(c.rel);
        GameUserInfoDialog* card = openCard(kBob, false);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getRelation(), c.rel);
        // The master view further down relies on this entry, since it reads the relation from the
        // table.
        EXPECT_EQ(ChatStore::get().onlineStates[kBob].relation, c.rel) << "the friend table takes the answer";
        // Tests the first character of the key, so an empty key expects an empty title and is not
        // looked up as a string.
        EXPECT_EQ(card->getRelationButton()->getTitleText(), *c.title ? Utils::getString(c.title) : "");
        click(card->getMoreButton());
        if (c.playerList.empty()) {
            pump.frames(3);
            EXPECT_EQ(dialog<MoreDialog>(), nullptr) << "an untitled button does nothing";
        } else {
            ASSERT_TRUE(pumpUntil([&] { return dialog<MoreDialog>() != nullptr; }));
            EXPECT_EQ(moreTitles(), localized(c.playerList));
            dialog<MoreDialog>()->dismiss();
            pump.frames(2);
        }
        closeCard();

        // The master's list comes from the friend table, without asking.
        const size_t asked = callsOf("Friend", "relation").size();
        // Opened after the player view of the same round, which left this round's relation in the
        // friend table.
        card = openCard(kBob, true);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(callsOf("Friend", "relation").size(), asked) << "the master view sends no relation request";
        click(buttonTitled(card, "chat_send_more_lab"));
        ASSERT_TRUE(pumpUntil([&] { return dialog<MoreDialog>() != nullptr; }));
        // For relation 7 the master's list does open, as asserted above, but has no entries.
        EXPECT_EQ(moreTitles(), localized(c.masterList));
        dialog<MoreDialog>()->dismiss();
        pump.frames(2);
        closeCard();
    }
}

TEST_F(PlayerCardTest, AFailedRelationLeavesTheButtonsUntitledAndDoingNothing) {
    api.answer("Friend", "relation", webapitest::WebApiReply::failure(5, "later"));
    GameUserInfoDialog* card = openCard(kBob, false);
    ASSERT_NE(card, nullptr);
    // The toast joins the service's text and its error code, here "later" and 5.
    EXPECT_TRUE(toastShows("later(5)"));
    click(card->getRelationButton());
    click(card->getMoreButton());
    pump.frames(3);
    EXPECT_EQ(dialog<FollowDialog>(), nullptr);
    EXPECT_EQ(dialog<MoreDialog>(), nullptr);
    EXPECT_TRUE(changes().empty());
}

TEST_F(PlayerCardTest, FollowingSendsTheGreetingOverImAndTheFollowToTheWebApi) {
    ASSERT_NO_FATAL_FAILURE(signInIm());
    // Starts at a value that the answer does not use, so the check for 1 below fails if no event
    // came.
    int announced = -1;
    auto* updated = cocos2d::EventListenerCustom::create("CHAT_RELATION_UPDATE_SUCCESS", [&](cocos2d::EventCustom* e) {
        announced = *static_cast<int*>(e->getUserData());
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(updated, 1);
    listeners.push_back(updated);

    GameUserInfoDialog* card = openCard(kBob, false);
    ASSERT_NE(card, nullptr);
    // At relation 0 this button opens the follow dialog first; the request goes out from the
    // button inside that dialog.
    click(card->getRelationButton());
    ASSERT_TRUE(pumpUntil([&] { return settled(dialog<FollowDialog>()); }));
    click(buttonTitled(dialog<FollowDialog>(), "userprofile_follow"));
    ASSERT_TRUE(changesReach(1));
    EXPECT_EQ(changes(), (std::vector<std::string>{"1,31"}));
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_follow_success")));
    // The card takes the relation from the answer to the change, which SetUp() set to 1, and then
    // retitles its button.
    EXPECT_TRUE(pumpUntil([&] { return card->getRelation() == 1; }));
    EXPECT_EQ(card->getRelationButton()->getTitleText(), Utils::getString("userprofile_chat"));
    EXPECT_EQ(announced, 1);

    // The automatic greeting reaches the player's conversation.
    const std::string me = std::to_string(lobby_test::kAccount);
    // The greeting takes its own way through the IM server and may arrive later than the follow,
    // so it is waited for separately.
    ASSERT_TRUE(pumpUntil([&] { return !im.history(me, "31").empty(); }));
    Json::Value sent;
    ASSERT_TRUE(Json::Reader().parse(im.history(me, "31").front(), sent));
    EXPECT_EQ(sent["text"].asString(), Utils::getString("userprofile_i_follow_you"));
    EXPECT_EQ(sent["from"].asInt(), lobby_test::kAccount);
    EXPECT_EQ(sent["to"].asInt(), kBob);
    EXPECT_EQ(sent["type"].asString(), "Text");
}

TEST_F(PlayerCardTest, BlacklistingFromTheListAndLiftingItWithTheRelationButton) {
    // The second partner is there to show that blacklisting removes just the player concerned.
    ChatStore::get().partners.resize(2);
    ChatStore::get().partners[0].set_id(kBob);
    ChatStore::get().partners[1].set_id(44);
    GameUserInfoDialog* card = openCard(kBob, false);
    ASSERT_NE(card, nullptr);
    click(card->getMoreButton());
    ASSERT_TRUE(pumpUntil([&] { return settled(dialog<MoreDialog>()); }));
    // Changed after the card opened with relation 0 and before the question is confirmed, so the
    // answer to this change is relation 2.
    answerChange(2);
    click(moreItem("userprofile_put_blacklist"));
    ASSERT_TRUE(pumpUntil([&] { return messageSettled(); }));
    click(buttonTitled(messages().front(), "userprofile_pull_blacklist"));
    ASSERT_TRUE(changesReach(1));
    EXPECT_EQ(changes().back(), "2,31");
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_add_blacklist_success")));
    ASSERT_EQ(ChatStore::get().partners.size(), 1u) << "the blacklisted player leaves the chat partners";
    EXPECT_EQ(ChatStore::get().partners[0].id(), 44);
    ASSERT_TRUE(pumpUntil([&] { return card->getRelation() == 2; }));
    EXPECT_EQ(card->getRelationButton()->getTitleText(), Utils::getString("userprofile_cancel_blacklist"));

    // A refusal toasts the service's text and changes nothing.
    answerChange(0, 1, "not now");
    // At relation 2 the button sends -2, the lifting of the blacklist, at once and without a
    // question. The refused answer carries rel 0, which must not be taken over, so the card stays
    // at 2.
    click(card->getRelationButton());
    ASSERT_TRUE(changesReach(2));
    EXPECT_EQ(changes().back(), "-2,31");
    EXPECT_TRUE(toastShows("not now"));
    EXPECT_EQ(card->getRelation(), 2);

    answerChange(0);
    // The same click once more, now accepted. The change count goes to 3 because the refused
    // request counts too.
    click(card->getRelationButton());
    ASSERT_TRUE(changesReach(3));
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_remove_from_blacklist")));
    EXPECT_TRUE(pumpUntil([&] { return card->getRelation() == 0; }));
    EXPECT_EQ(card->getRelationButton()->getTitleText(), Utils::getString("userprofile_follow"));

    // A change announced for another account goes out for that account, and
    // its answer becomes the card's relation.
    answerChange(3);
    // The change is sent as an event, and the open card is the one that turns it into a request.
    // It uses the account of the event, 77, and not its own player, 31.
    profile_relation::dispatchChange(1, 77);
    ASSERT_TRUE(changesReach(4));
    EXPECT_EQ(changes().back(), "1,77");
    EXPECT_TRUE(pumpUntil([&] { return card->getRelation() == 3; }));
}

TEST_F(PlayerCardTest, TheListsMessageEntryOpensTheChatAndClosesTheCardAndRemarksOpenTheirDialog) {
    GameUserInfoDialog* card = openCard(kBob, false);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->getUser().id(), kBob) << "the web record of the player";
    click(card->getMoreButton());
    ASSERT_TRUE(pumpUntil([&] { return settled(dialog<MoreDialog>()); }));
    click(moreItem("userprofile_revise_remarks"));
    EXPECT_TRUE(pumpUntil([&] { return dialog<RemarkDialog>() != nullptr; }));
    dialog<RemarkDialog>()->dismiss();
    // The list that led to the remark dialog has to be gone too before the more button is clicked
    // again.
    EXPECT_TRUE(pumpUntil([&] { return dialog<RemarkDialog>() == nullptr && dialog<MoreDialog>() == nullptr; }));

    click(card->getMoreButton());
    ASSERT_TRUE(pumpUntil([&] { return settled(dialog<MoreDialog>()); }));
    click(moreItem("userprofile_send_msg"));
    // Choosing to send a message replaces the card with the chat, unlike the remark entry, after
    // which the card is still there to be used.
    ASSERT_TRUE(pumpUntil([&] { return dialog<ChatMessageDialog>() != nullptr && dialog<GameUserInfoDialog>() == nullptr; }));
    dialog<ChatMessageDialog>()->dismiss();
    pump.frames(2);
}

// A remark asked while the profile page is the top page is that page's to
// show: the card opens no second dialog over it.
TEST_F(PlayerCardTest, ARemarkAskedOverTheProfilePageIsLeftToThatPage) {
    GameUserInfoDialog* card = openCard(kBob, false);
    ASSERT_NE(card, nullptr);
    auto* director = cocos2d::Director::getInstance();
    // The address of this local goes out as the event's data. That holds because a custom event is
    // delivered before the dispatch call returns.
    profile_relation::RemarkRequest asked{"bob", kBob};
    // The same card serves both rounds. The second one shows that it does listen to the event, so
    // that the missing dialog in the first round means something.
    for (const bool overProfile : {true, false}) {
        SCOPED_TRACE(overProfile ? "over the profile page" : "over another page");
        // The reference keeps the scene alive after it is popped, so isRunning() can still be
        // asked at the end of the round.
        cocos2d::RefPtr<ZervaScene> top(ZervaScene::create());
        ASSERT_NE(top.get(), nullptr);
        // Both pages are plain scenes that differ in nothing but their name, so the name is what
        // the card goes by.
        top->setName(overProfile ? UserProfileScene::kName : "OtherPage");
        director->pushScene(top.get());
        ASSERT_TRUE(pumpUntil([&] { return top->isRunning(); }));
        director->getEventDispatcher()->dispatchCustomEvent(profile_relation::kRemarkDialogEvent, &asked);
        pump.frames(2);
        EXPECT_EQ(dialog<RemarkDialog>() != nullptr, !overProfile);
        if (RemarkDialog* remark = dialog<RemarkDialog>()) remark->dismiss();
        EXPECT_TRUE(pumpUntil([&] { return dialog<RemarkDialog>() == nullptr; }));
        director->popScene();
        ASSERT_TRUE(pumpUntil([&] { return !top->isRunning(); }));
    }
}

TEST_F(PlayerCardTest, TheMasterKicksAndSwapsThroughTheGameServer) {
    // Kicking and swapping are sent through the running game, so a room has to be played before
    // the card is opened.
    ASSERT_NE(playRoom(), nullptr);
    GameUserInfoDialog* card = openCard(kBob, true);
    ASSERT_NE(card, nullptr);
    auto* kick = buttonTitled(card, "game_menu_room_manage_kick");
    EXPECT_EQ(kick->getTag(), GameUserInfoDialog::kFocusTag);
    EXPECT_EQ(FocusManager::getInstance()->getFocusedWidget(), kick);
    click(kick);
    // The card closes as its question comes up, which is why a new card is opened for each action
    // below.
    ASSERT_TRUE(pumpUntil([&] { return messageSettled() && dialog<GameUserInfoDialog>() == nullptr; }));
    EXPECT_EQ(webapi_test::messageOf(messages().front()), Utils::formatLocalized("game_menu_room_manage_kick_tips", "Bob"));
    click(buttonTitled(messages().front(), "common_sure"));
    ASSERT_TRUE(pumpUntil([&] { return !gameCommands("kick").empty(); }));
    // The kick names the player by account, whereas the swap below names a seat.
    EXPECT_EQ(gameCommands("kick").front()["player"].asInt(), kBob);
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));

    card = openCard(kBob, true);
    ASSERT_NE(card, nullptr);
    click(buttonTitled(card, "game_menu_room_manage_swap_pos"));
    ASSERT_TRUE(pumpUntil([&] { return messageSettled() && dialog<GameUserInfoDialog>() == nullptr; }));
    EXPECT_EQ(webapi_test::messageOf(messages().front()),
              Utils::formatLocalized("game_menu_room_manage_sureto_swap_pos_by_master", 3));
    click(buttonTitled(messages().front(), "common_sure"));
    ASSERT_TRUE(pumpUntil([&] { return !gameCommands("change_pos").empty(); }));
    // Seats count from 0 in the command and from 1 in the question: Bob sits at position 2 and the
    // text speaks of 3.
    EXPECT_EQ(gameCommands("change_pos").front()["position"].asInt(), 2);
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));

    // A player who has left by the time kick is pressed: no question.
    card = openCard(kBob, true);
    ASSERT_NE(card, nullptr);
    // Removed after the card was built, so the button is still there but the player can no longer
    // be found when it is pressed.
    room().removePlayer(room().getPlayerByAccount(kBob));
    click(buttonTitled(card, "game_menu_room_manage_kick"));
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameUserInfoDialog>() == nullptr; }));
    pump.frames(3);
    EXPECT_TRUE(messages().empty());
    // The one kick is the one from the beginning of the test.
    EXPECT_EQ(gameCommands("kick").size(), 1u);
}

// Every button's title stands inside its plate and the plates apart, in
// the master's view and in the player view once the relation titles them.
TEST_F(PlayerCardTest, TheButtonsPlatesHoldTheirTitles) {
    struct Case {
        const char* name;
        bool masterView;
        int relation;
        std::vector<const char*> titles;
    };
    const Case cases[] = {
        {"player, blacklisted", false, 2, {"userprofile_cancel_blacklist", "userprofile_more"}},
        {"player, following", false, 1, {"userprofile_chat", "userprofile_more"}},
        {"master", true, 0, {"game_menu_room_manage_kick", "game_menu_room_manage_swap_pos", "chat_send_more_lab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerRelation(c.relation);
        if (c.masterView) {
            // The master's view is opened over a game in play, as in the kick and swap test.
            ASSERT_NE(playRoom(), nullptr);
        }
        GameUserInfoDialog* card = openCard(kBob, c.masterView);
        ASSERT_NE(card, nullptr);
        std::vector<cocos2d::ui::Button*> buttons;
        for (const char* key : c.titles) {
            cocos2d::ui::Button* button = buttonTitled(card, key);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(webapi_test::standsInside(button->getTitleRenderer(), button)) << key;
            EXPECT_TRUE(webapi_test::standsInside(button, card->getContentLayout())) << key;
            // Each new button is compared with those before it, so every pair is checked once; the
            // three buttons of the master make three pairs.
            for (cocos2d::ui::Button* before : buttons) {
                EXPECT_TRUE(webapi_test::standApart(before, button)) << key;
            }
            buttons.push_back(button);
        }
        closeCard();
    }
}

// ---- the game page going while a room dialog is open --------------------------------

TEST_F(PlayerCardTest, RoomDialogsCloseWithTheirGamePageAndLeaveItsRecordAlone) {
    using Open = std::function<Dialog*(GameSceneParam*)>;
    struct Case {
        const char* name;
        Open open;
        // What the user presses on the frame after the page went: buttons
        // by title key, then the head of a seat (-1: none).
        std::vector<const char*> buttons;
        int head;
    };
    const Case cases[] = {
        {"room management", [](GameSceneParam* p) -> Dialog* { return GameRoomManageDialog::create(p, true, nullptr); },
         {"common_sure"}, 2},
        {"spectators' room information",
         [](GameSceneParam* p) -> Dialog* { return GameRoomObserveManageDialog::create(p); }, {}, 2},
        {"the master's card of a player",
         [](GameSceneParam* p) -> Dialog* { return GameUserInfoDialog::create(p, kBob, true); },
         {"game_menu_room_manage_kick", "game_menu_room_manage_swap_pos", "chat_send_more_lab"}, -1},
    };
    // Gives the world position of a node's centre as a plain point, which stays usable after the
    // node itself is gone.
    auto centreOf = [](cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return cocos2d::Vec2(frame.centerX, frame.centerY);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each game's own player answers, not those of the game before.
        sent.clear();
        notified.clear();
        // Each case plays a game of its own, since the page of the one before was removed.
        GameScene* scene = open(record(3, false, R"("max_player":4)"));
        ASSERT_TRUE(scene && playing());
        ASSERT_TRUE(playersSettled());
        GameSceneParam& game = scene->getParam();
        game.updateRoomPlayers({{0, lobby_test::kNickname, lobby_test::kAccount, 0, 5, 0, 1, 0, 0},
                                {2, "Bob", kBob, 1, 7, 0, 1, 0, 0}});
        // This shared flag outlives the record and turns false when the record is destroyed. The
        // reference game must not be used after the wait on it below.
        const std::shared_ptr<bool> gameAlive = game.liveness();
        Dialog* opened = openDialog(c.open(&game));
        ASSERT_NE(opened, nullptr);
        if (auto* card = dynamic_cast<GameUserInfoDialog*>(opened)) {
            ASSERT_TRUE(pumpUntil([&] { return card->isContentBuilt() && DialogWaiting::workingCount() == 0; }));
        }
        // Holds the dialog past its closing, so isShowing() and getParent() can be asked
        // afterwards.
        const cocos2d::RefPtr<Dialog> held(opened);
        std::vector<cocos2d::Vec2> presses;
        // The points are collected while the page and the dialog are whole, because the buttons
        // may not be there to ask once the page has gone.
        for (const char* key : c.buttons) presses.push_back(centreOf(buttonTitled(opened, key)));
        // Index 2 is the head of the third seat, where Bob was placed.
        if (c.head >= 0) presses.push_back(centreOf(descendantsOf<GameUserHeaderImage>(opened).at(c.head)));

        // The page goes under the dialog, as after a ban the lobby pushes.
        cocos2d::Director::getInstance()->removeScene(scene);
        // The scene has left the director, so the fixture's pointer to it is dropped as well.
        shown = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return !*gameAlive; })) << "the record goes with its page";
        auto* input = cocos2d::InputInjector::getInstance();
        // All presses go in before the next frame, so they meet the dialog before it has had a
        // frame to close in. Reading the player record at this point would reach into freed
        // memory.
        for (const cocos2d::Vec2& at : presses) {
            input->touchBegan(0, at);
            input->touchEnded(0, at);
        }
        pump.frames(1);
        // The lobby's answer to a query, and a second for the next one.
        Tarnix::GlsRoomInfo info;
        info.result = 0;
        info.roomId = kRoomId;
        info.room.roomId = kRoomId;
        info.room.playSeconds = 3725;
        ASSERT_TRUE(push(Tarnix::GlsEvent_RoomInfo, info));
        // Room information arrives and more than a second passes, which gives both the answer and
        // a repeated query the chance to touch the record that is gone.
        pump.advance(1.5);

        EXPECT_TRUE(pumpUntil([&] { return !held->isShowing() && held->getParent() == nullptr; }))
            << "the dialog closes with its page";
        pump.frames(3);
        EXPECT_EQ(dialog<GameUserInfoDialog>(), nullptr) << "no card opens over the record";
        EXPECT_TRUE(messages().empty()) << "nothing asks to kick or swap";
        EXPECT_EQ(dialog<MoreDialog>(), nullptr);
        // The global states have to be back at 0 before the next case opens its game.
        ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }));
        clearScreen();
    }
}

// ---- failures ------------------------------------------------------------------------

TEST_F(PlayerCardTest, ACardClosedWhileTheWebApiFailsBuildsNothingAndListensNoMore) {
    {
        // The braces release the lock before the card is opened. Held any longer, it would block
        // the request handler, which takes the same mutex, and the card's request would stay
        // unanswered.
        std::lock_guard<std::mutex> lock(profileMutex);
        failUsers = true;
    }
    // The last argument is false because the content is not built without the records; waiting for
    // it would run until the wait gave up.
    GameUserInfoDialog* card = openCard(kBob, false, false);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(toastShows("busy(-1)"));
    EXPECT_FALSE(card->isContentBuilt()) << "the players' records never completed";
    EXPECT_TRUE(card->getUser().nickname().empty());
    // The button is made with the content, so it is null here, and tests that touch it need a card
    // that was built.
    EXPECT_EQ(card->getRelationButton(), nullptr);

    using cocos2d::Controller;
    Controller::triggerConnectEvent("card pad", 9, "card-pad");
    // Press and release are a frame apart, so the card sees the key go down before it comes up.
    Controller::triggerButtonEvent("card pad", 9, Controller::BUTTON_B, true, "card-pad");
    pump.frames(1);
    Controller::triggerButtonEvent("card pad", 9, Controller::BUTTON_B, false, "card-pad");
    Controller::triggerDisconnectEvent("card pad", 9, "card-pad");
    ASSERT_TRUE(pumpUntil([&] { return dialog<GameUserInfoDialog>() == nullptr; })) << "B closes the frame";
    pump.frames(3);
    // A listener left behind by the closed card would turn this event into a request to the web
    // API, which changes() would show.
    profile_relation::dispatchChange(2, kBob);
    pump.frames(3);
    EXPECT_TRUE(changes().empty()) << "the closed card's listeners are gone";
    EXPECT_EQ(DialogWaiting::workingCount(), 0);
}

} // namespace
