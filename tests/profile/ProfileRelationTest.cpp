// The profile page of another player: what his relation to the user makes
// of the two buttons and the "more" list, and the relation changes, the
// follow greeting and the remark as they reach the local service and its
// IM server; the user's own page.
#include "ProfileTestSupport.h"

#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "profile/FollowDialog.h"
#include "profile/MoreDialog.h"
#include "ui/UIListView.h"
#include "ui/FocusManager.h"
#include "profile/MoreItem.h"
#include "core/NodeUtils.h"
#include "profile/ProfileRelations.h"
#include "profile/RemarkDialog.h"
#include "profile/SelectLayout.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileScene.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

#include <algorithm>

namespace {

using namespace profile_test;

std::vector<std::string> localized(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    for (const std::string& key : keys) texts.push_back(Utils::getString(key));
    return texts;
}

// The friend here never played: his page asks for no online state, whose
// answer (the demo service's friend list) would write a relation of its own
// into the status table these cases check.
class ProfileRelations : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        editFriend([](Json::Value& user) { user["history_games"] = Json::Value(Json::arrayValue); });
    }
    // The page's follow, by touch, with its greeting ticked and `typed`
    // written beside it.
    void followWithGreeting(UserProfileScene* page, const std::string& typed) {
        webapi_test::touchCentre(pump, page->getPrimaryButton());
        pump.frames(2);
        auto* follow = shown<FollowDialog>();
        ASSERT_NE(follow, nullptr);
        follow->getGreetingInput()->setString(typed);
        webapi_test::touchCentre(pump, follow->getGreetingOption());
        webapi_test::touchCentre(pump, follow->getButton(1));
    }
};

TEST_F(ProfileRelations, EachRelationTitlesTheButtonsAndListsItsMoreEntries) {
    struct Case {
        const char* what;
        int forced;  // a rel the service answers as it is; -1: from the relations
        bool follows, isFollowed, blacklisted;
        std::string primary;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"none", -1, false, false, false, "userprofile_follow",
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_put_blacklist",
          "userprofile_report_message"}},
        {"following", -1, true, false, false, "userprofile_chat",
         {"userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_put_blacklist",
          "userprofile_report_message"}},
        {"blacklisted", -1, false, true, true, "userprofile_cancel_blacklist",
         {"userprofile_revise_remarks", "userprofile_report_message"}},
        {"fan", -1, false, true, false, "userprofile_follow",
         {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_remove_fun", "userprofile_put_blacklist",
          "userprofile_report_message"}},
        {"mutual", -1, true, true, false, "userprofile_chat",
         {"userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_remove_fun",
          "userprofile_put_blacklist", "userprofile_report_message"}},
        // A code the client does not know: no titles, so the more button
        // opens nothing.
        {"unknown", 7, false, false, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relate(c.follows, c.isFollowed, c.blacklisted);
        if (c.forced >= 0) {
            service.webApi().answerOnce("Friend", "relation",
                                        webapitest::WebApiTestServer::success("\"content\":{\"rel\":7}"));
        }
        UserProfileScene* page = openPage(kFriend);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getEditButton(), nullptr);
        EXPECT_EQ(page->getPrimaryButton()->getTitleText(), c.primary.empty() ? "" : Utils::getString(c.primary));
        MoreDialog* more = openMore(page);
        if (c.entries.empty()) {
            EXPECT_EQ(more, nullptr);
        } else {
            ASSERT_NE(more, nullptr);
            EXPECT_EQ(entryTitles(more), localized(c.entries));
            // The first row lit by the keys: its frame lies whole inside the
            // list, which clips.
            auto* first = dynamic_cast<cocos2d::ui::Widget*>(more->getList()->getItem(0));
            FocusManager::setInputMode(1);
            FocusManager::setFocus(first);
            cocos2d::Node* lit = first->getChildByTag(MoreItem::kHighlightTag);
            ASSERT_NE(lit, nullptr);
            EXPECT_TRUE(lit->isVisible());
            EXPECT_LE(NodeUtils::getWorldFrame(lit).top, NodeUtils::getWorldFrame(more->getList()).top)
                << "the lit frame's top edge is cut";
            more->dismiss();
            pump.frames(2);
            EXPECT_EQ(ChatStore::get().onlineStates[kFriend].relation, page->getRelation());
        }
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ProfileRelations, TheOwnPageHasEditAndSkinButtonsAndNoRelationButtons) {
    UserProfileScene* page = openPage(kDemoPlayer);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPrimaryButton(), nullptr);
    EXPECT_EQ(page->getMoreButton(), nullptr);
    ASSERT_NE(page->getEditButton(), nullptr);
    EXPECT_EQ(page->getEditButton()->getName(), "myBtn");
    EXPECT_EQ(page->getSkinButton()->getName(), "skinBtn");
    // The own relation is kept, but names no entry of the friend table.
    EXPECT_EQ(ChatStore::get().onlineStates.count(kDemoPlayer), 0u);
    EXPECT_EQ(page->getPageTitle()->getString(), "演示玩家");
}

TEST_F(ProfileRelations, CancelBlacklistSendsMinusTwoAtOnceAndRetitlesTheButtons) {
    relate(false, true, true);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_cancel_blacklist"));
    webapi_test::touchCentre(pump, page->getPrimaryButton());
    // No confirmation stands between the click and the request.
    EXPECT_EQ(shown<DialogMessage>(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !friendCalls("operate").empty(); }));
    EXPECT_EQ(friendCalls("operate")[0].param("action"), "-2");
    EXPECT_EQ(friendCalls("operate")[0].param("account_id"), "10002");
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_remove_from_blacklist")));
    // The friend still follows the user: a fan now.
    EXPECT_TRUE(pumpUntil([&] { return page->getRelation() == 3; }));
    EXPECT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_follow"));
    EXPECT_EQ(ChatStore::get().onlineStates[kFriend].relation, 3);
}

TEST_F(ProfileRelations, ConfirmedChangesSendTheirActionsAndARefusalToastsTheServersText) {
    struct Case {
        const char* entry;
        bool follows, isFollowed;
        const char* action;
        const char* toast;
        int relationAfter;
    };
    const std::vector<Case> cases = {
        {"userprofile_cancel_follow", true, false, "-1", "userprofile_cancel_follow_success", 0},
        {"userprofile_remove_fun", false, true, "0", "userprofile_remove_fan_success", 0},
        {"userprofile_put_blacklist", true, true, "2", "userprofile_add_blacklist_success", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        relate(c.follows, c.isFollowed, false);
        const size_t before = friendCalls("operate").size();
        UserProfileScene* page = openPage(kFriend);
        ASSERT_NE(page, nullptr);
        touchEntry(openMore(page), c.entry);
        // The list closed; the confirmation asks first.
        pump.frames(2);
        EXPECT_EQ(shown<MoreDialog>(), nullptr);
        auto* confirm = shown<DialogMessage>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(friendCalls("operate").size(), before);
        webapi_test::touchCentre(pump, confirm->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return friendCalls("operate").size() == before + 1; }));
        EXPECT_EQ(friendCalls("operate").back().param("action"), c.action);
        EXPECT_TRUE(toastShows(Utils::getString(c.toast)));
        EXPECT_TRUE(pumpUntil([&] { return page->getRelation() == c.relationAfter; }));
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }

    // The friend blacklisted the user: the service refuses the follow with
    // res 1 and its own text; nothing changes.
    relate(false, false, false, true);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    page->changeRelation(profile_relation::kFollow, kFriend);
    EXPECT_TRUE(toastShows("对方已将你拉黑，无法关注"));
    EXPECT_EQ(page->getRelation(), 0);
    EXPECT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_follow"));
}

TEST_F(ProfileRelations, BlacklistingDropsThePlayerFromTheChatPartnersBeforeTheRequest) {
    signIn(kDemoPlayer, chat_test::kDemoToken);
    auto& partners = ChatStore::get().partners;
    ptc::userinfo self = user(kDemoPlayer, "演示玩家");
    self.set_lastmsgtime(5);
    ptc::userinfo older = user(20001, "旧友");
    older.set_lastmsgtime(10);
    ptc::userinfo newer = user(20002, "新友");
    newer.set_lastmsgtime(20);
    partners.push_back(self);
    partners.push_back(older);
    partners.push_back(newer);
    relate(true, true, false);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    page->changeRelation(profile_relation::kBlacklist, kFriend);
    // At once: no frame has run, so no answer has been handled yet.
    EXPECT_EQ(page->getRelation(), 4);
    std::vector<int> ids;
    for (const auto& p : partners) ids.push_back(static_cast<int>(p.id()));
    EXPECT_EQ(ids, (std::vector<int>{20002, 20001}));
    ASSERT_TRUE(pumpUntil([&] { return page->getRelation() == 2; }));
    EXPECT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_cancel_blacklist"));
}

TEST_F(ProfileRelations, FollowSendsTheGreetingThenTheTypedTextThenTheFollow) {
    struct Case {
        const char* what;
        bool ticked;
        std::string typed;
        bool typedSent;
    };
    const std::vector<Case> cases = {
        {"ticked with a text", true, "一起开黑吗", true},
        {"ticked, text emptied", true, "", false},
        {"not ticked", false, "不会发出", false},
    };
    signIn(kDemoPlayer, chat_test::kDemoToken);
    connectPeer(kFriend);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        relate(false, false, false);
        UserProfileScene* page = openPage(kFriend);
        ASSERT_NE(page, nullptr);
        std::vector<std::string> seen;
        auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
        auto* sends = events->addCustomEventListener(profile_relation::kSendMessageEvent, [&](cocos2d::EventCustom* e) {
            seen.push_back("text:" + *static_cast<std::string*>(e->getUserData()));
        });
        auto* changes = events->addCustomEventListener(profile_relation::kChangeRelationEvent, [&](cocos2d::EventCustom* e) {
            const auto& p = *static_cast<std::vector<int>*>(e->getUserData());
            seen.push_back("change:" + std::to_string(p[0]) + "," + std::to_string(p[1]));
        });
        const size_t received = peerReceived().size();

        webapi_test::touchCentre(pump, page->getPrimaryButton());
        pump.frames(2);
        auto* follow = shown<FollowDialog>();
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->getGreetingInput()->getString(),
                  Utils::formatLocalized("userprofile_follow_tip", MyUser::getNickname()));
        follow->getGreetingInput()->setString(c.typed);
        if (c.ticked) webapi_test::touchCentre(pump, follow->getGreetingOption());
        EXPECT_EQ(follow->getGreetingOption()->isSelected(), c.ticked);
        webapi_test::touchCentre(pump, follow->getButton(1));
        pump.frames(2);
        events->removeEventListener(sends);
        events->removeEventListener(changes);

        std::vector<std::string> expected{"text:" + Utils::getString("userprofile_i_follow_you")};
        if (c.typedSent) expected.push_back("text:" + c.typed);
        expected.push_back("change:1,10002");
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(shown<FollowDialog>(), nullptr);
        // Both texts reach the friend through the IM server; the follow the service.
        const size_t texts = c.typedSent ? 2 : 1;
        ASSERT_TRUE(pumpUntil([&] { return peerReceived().size() >= received + texts; }));
        ptc::chat_message_entity last;
        ASSERT_TRUE(last.parse(peerReceived()[received + texts - 1]));
        EXPECT_EQ(last.text(), c.typedSent ? c.typed : Utils::getString("userprofile_i_follow_you"));
        EXPECT_TRUE(pumpUntil([&] { return page->getRelation() == 1 && page->getPendingMessageCount() == 0; }));
        EXPECT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_chat"));
        // The sent texts are filed under the conversation.
        EXPECT_EQ(ChatStore::get().partnerMessages[kFriend].back().text(), last.text());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// The messaging link cut: the follow with its greeting ticked is made all
// the same, and the page says the texts did not go. The chat on the friend,
// opened from the page, shows both, red; the link back, a tap on each mark
// sends it, and the IM server stores it once.
TEST_F(ProfileRelations, AFollowsGreetingSentWithTheLinkDownIsKeptRedInTheChatAndATapSendsItOnce) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, chat_test::kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    relate(false, false, false);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(cutMessaging());

    const std::string greeting = Utils::getString("userprofile_i_follow_you");
    const std::string typed = "网断了也要打招呼";
    ASSERT_NO_FATAL_FAILURE(followWithGreeting(page, typed));
    EXPECT_TRUE(toastShows(Utils::getString("chat_message_send_fail_kept"))) << "the page says they did not go";
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_follow_success")));
    ASSERT_TRUE(pumpUntil([&] { return page->getRelation() == 1 && page->getPendingMessageCount() == 0; }));
    for (const std::string& body : {greeting, typed}) {
        const std::vector<ptc::chat_message_entity> held = heldOf(body);
        ASSERT_FALSE(held.empty()) << body << " kept in the conversation";
        EXPECT_TRUE(ChatStore::isFailedLine(held[0])) << held[0].toJsonString();
    }
    EXPECT_EQ(peerGot(greeting) + peerGot(typed), 0);

    ASSERT_NO_FATAL_FAILURE(messagingBack());
    ASSERT_EQ(page->getPrimaryButton()->getTitleText(), Utils::getString("userprofile_chat"));
    webapi_test::touchCentre(pump, page->getPrimaryButton());
    ChatMessageDialog* chat = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        chat = shown<ChatMessageDialog>();
        return chat && !chat->isReadingPage();
    }));
    ASSERT_EQ(chat->getPeerId(), kFriend);
    for (const std::string& body : {greeting, typed}) {
        SCOPED_TRACE(body);
        ChatMessageListDialogItem* row = failedRow(chat, body);
        ASSERT_NE(row, nullptr) << "red in the chat";
        tapFailMark(row);
        ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0 && peerGot(body) >= 1; }))
            << "sent by the tap";
        pump.frames(2);
        EXPECT_FALSE(row->getSendFailIcon()->isVisible());
        EXPECT_EQ(peerGot(body), 1);
        EXPECT_EQ(serverHolds(body), 1) << "the IM server stored it once";
    }
}

constexpr int kFan = 10003;

// The partners of the chat's column, top to bottom.
std::vector<int> columnOrder(ChatMessageDialog* chat) {
    std::vector<int> ids;
    for (int index = 1; ConversationItem* item = chat->getColumnItem(index); ++index) {
        ids.push_back(item->getUserInfo().id());
    }
    return ids;
}

// Where the partner stands in the column (0 the top; its length: nowhere).
size_t placeOf(const std::vector<int>& order, int id) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), id) - order.begin());
}

// A fan wrote a minute ago, after the friend's last line. The messaging
// link cut, a follow's greeting and the words typed with it kept red: the
// chat, opened from the home page's envelope, has the friend first. Once
// the link is back and the conversations read, the fan stays below him,
// and the two resends keep him first, as a restart would put him.
TEST_F(ProfileRelations, AGreetingKeptRedPutsThePartnerFirstInTheChatThroughTheLinksReturnAndTheResends) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, chat_test::kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    service.im().setClockOffset(-60);
    service.im().deliver(std::to_string(kFan), std::to_string(kDemoPlayer),
                         {text(kFan, kDemoPlayer, "一分钟前的话", 0).toJsonString()});
    service.im().setClockOffset(0);
    ASSERT_TRUE(pumpUntil([] { return !ChatStore::get().partnerMessages[kFan].empty(); }));
    ASSERT_TRUE(waitUntilQuiet());
    relate(false, false, false);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(cutMessaging());

    const std::string greeting = Utils::getString("userprofile_i_follow_you");
    const std::string typed = "先关注你";
    ASSERT_NO_FATAL_FAILURE(followWithGreeting(page, typed));
    ASSERT_TRUE(pumpUntil([&] { return page->getRelation() == 1 && page->getPendingMessageCount() == 0; }));
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    ChatMessageDialog* chat = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(chat, nullptr);
    std::vector<int> order = columnOrder(chat);
    EXPECT_EQ(placeOf(order, kFriend), 0u) << "first with the link cut";
    EXPECT_EQ(placeOf(order, kFan), 1u);

    ASSERT_NO_FATAL_FAILURE(messagingBack());
    ASSERT_TRUE(waitUntilQuiet());
    order = columnOrder(chat);
    EXPECT_EQ(placeOf(order, kFriend), 0u) << "first once the service's list came";
    EXPECT_EQ(placeOf(order, kFan), 1u);

    if (chat->getPeerId() != kFriend) {
        ASSERT_LT(placeOf(order, kFriend), order.size());
        webapi_test::touchCentre(pump, chat->getColumnItem(static_cast<int>(placeOf(order, kFriend)) + 1));
    }
    ASSERT_EQ(chat->getPeerId(), kFriend);
    for (const std::string& body : {greeting, typed}) {
        SCOPED_TRACE(body);
        ChatMessageListDialogItem* row = failedRow(chat, body);
        ASSERT_NE(row, nullptr);
        tapFailMark(row);
        ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0 && peerGot(body) >= 1; }));
        pump.frames(2);
        order = columnOrder(chat);
        EXPECT_EQ(placeOf(order, kFriend), 0u) << "first after the resend";
        EXPECT_EQ(placeOf(order, kFan), 1u);
        EXPECT_EQ(chat->getPeerId(), kFriend) << "his conversation still shown";
    }
}

TEST_F(ProfileRelations, FollowingWhileBannedFromChatOnlyToasts) {
    relate(false, true, false);  // a fan the player does not follow yet: the page offers the follow
    MyUser::setForbiddenSpeak(1);
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    webapi_test::touchCentre(pump, page->getPrimaryButton());
    pump.frames(2);
    auto* follow = shown<FollowDialog>();
    ASSERT_NE(follow, nullptr);
    webapi_test::touchCentre(pump, follow->getButton(1));
    EXPECT_TRUE(toastShows(Utils::getString("chat_send_msg_disenable_tips")));
    pump.frames(2);
    EXPECT_EQ(shown<FollowDialog>(), follow);
    EXPECT_TRUE(friendCalls("operate").empty());
    EXPECT_EQ(page->getPendingMessageCount(), 0u);
}

TEST_F(ProfileRelations, TheRemarkIsLoadedAndSavedAsTypedAndTheCachedRecordTakesIt) {
    cacheUser(serviceUser(kFriend));
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    touchEntry(openMore(page), "userprofile_revise_remarks");
    auto* remark = shown<RemarkDialog>();
    ASSERT_NE(remark, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(remark->getRemarkInput()->getString(), "老搭档");

    const std::string typed = "A+B=%41 c";
    remark->getRemarkInput()->setString(typed);
    webapi_test::touchCentre(pump, remark->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return !friendCalls("remark").empty(); }));
    // The call is recorded as it arrives; the service has kept it once it is answered.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    EXPECT_NE(friendCalls("remark")[0].query.find("remark=" + UrlCodec::urlEncode(typed)), std::string::npos);
    EXPECT_EQ(friendCalls("remark")[0].param("remark"), typed);
    service.withState([&](Json::Value& state) {
        EXPECT_EQ(state["profile"]["remarks"]["10001"]["10002"].asString(), typed);
    });
    EXPECT_TRUE(pumpUntil([&] { return ChatMessageDialog::loadCachedUserInfo(kFriend).remark_name() == typed; }));
    EXPECT_EQ(shown<RemarkDialog>(), nullptr);
}

TEST_F(ProfileRelations, ARemarkForAnUncachedPlayerAsksForHisRecord) {
    // Opened from a list that never showed his record (his profile page
    // would have cached it).
    RemarkDialog* opened = RemarkDialog::create("小伙伴", kFriend);
    ASSERT_NE(opened, nullptr);
    auto usersCalls = [&] {
        size_t n = 0;
        for (const auto& r : service.webApi().requests()) {
            n += r.module() == "User" && r.action() == "get_users_info" && r.param("account_ids") == "10002";
        }
        return n;
    };
    const size_t before = usersCalls();
    opened->show();
    pump.frames(2);
    auto* remark = shown<RemarkDialog>();
    ASSERT_NE(remark, nullptr);
    ASSERT_TRUE(settle());
    // An empty remark goes out too.
    remark->getRemarkInput()->setString("");
    remark->onSave();
    ASSERT_TRUE(pumpUntil([&] { return usersCalls() > before; }));
    EXPECT_EQ(friendCalls("remark").back().param("remark"), "");
}

TEST(ProfileEvidence, TheReportCarriesTheNewestFiftyMessagesNewestFirst) {
    auto& stored = ChatStore::get().partnerMessages;
    stored.clear();
    EXPECT_EQ(profile_relation::chatEvidence(kFriend), "[]");
    for (int i = 0; i < 60; ++i) {
        ptc::chat_message_entity m;
        m.set_text("m" + std::to_string(i));
        stored[kFriend].push_back(m);
    }
    const std::string evidence = profile_relation::chatEvidence(kFriend);
    ptc::chat_message_entity newest;
    ASSERT_EQ(evidence.front(), '[');
    EXPECT_EQ(evidence.find(stored[kFriend][59].toJsonString()), 1u);
    EXPECT_NE(evidence.find(stored[kFriend][10].toJsonString()), std::string::npos);
    EXPECT_EQ(evidence.find(stored[kFriend][9].toJsonString()), std::string::npos);
    size_t messages = 0;
    for (int i = 10; i < 60; ++i) messages += evidence.find(stored[kFriend][i].toJsonString()) != std::string::npos;
    EXPECT_EQ(messages, 50u);
    EXPECT_EQ(evidence.back(), ']');
    stored.clear();
}

}  // namespace
