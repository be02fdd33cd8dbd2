// Sending and receiving texts in the chat dialog between the two demo
// accounts through the local service's IM server, the refusals, the date
// rows and the dialog's openings.
#include "ChatTestSupport.h"

#include <algorithm>
#include <memory>

#include <json/json.h>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "platform/CCGLView.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace chat_test;

// Both openers sign in and cache the partner's record before the dialog is created, so that the
// dialog finds them as it builds itself. Tests that call neither opener fill ChatStore by hand
// first and let the dialog read its partners and messages from there.
class ChatDialog : public ChatFixture {
protected:
    // Signed in as the demo player, with the friend's record cached as the
    // friend grid and the profile pages leave it.
    ChatMessageDialog* openOnFriend() {
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        return showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    }
    // The friend's side: the client is the friend, the demo player writes
    // from another client.
    ChatMessageDialog* openAsFriend() {
        connectPeer(kDemoPlayer);
        signIn(kFriend, kFriendToken);
        cacheUser(serviceUser(kDemoPlayer));
        return showDialog(ChatMessageDialog::create(nullptr, serviceUser(kDemoPlayer)));
    }
    // Date rows are not ChatMessageListDialogItem, so this is the last message even when other
    // items stand in the list. An empty conversation gives null; a caller that uses the result
    // unchecked relies on a row being there already. The list owns the row, so the pointer is good
    // only while the dialog keeps it.
    static ChatMessageListDialogItem* lastRow(ChatMessageDialog* dialog) {
        std::vector<ChatMessageListDialogItem*> all = rows(dialog);
        return all.empty() ? nullptr : all.back();
    }
};

// Follows one text from the keyboard through the row, the server's answer and the store to the
// friend's own client. The peer is connected before the send so that the text has a client to
// arrive at.
TEST_F(ChatDialog, TypedTextGoesOutOnEnterShowsSendingThenSentAndReachesTheFriend) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    // Index 0 is the contacts entry, so the first conversation in the column is 1.
    EXPECT_EQ(dialog->getShownIndex(), 1);
    EXPECT_EQ(dialog->getPeerId(), kFriend);
    EXPECT_EQ(dialog->getPeerNameLabel()->getString(),
              Utils::formatLocalized("chat_message_dialog_chat_master_lab", std::string("小伙伴")));
    // The history the service seeded: three texts under their date rows.
    EXPECT_EQ(rows(dialog).size(), 3u);
    // The typing below goes to whatever holds the focus. Should the input not have it, the later
    // checks would fail for a reason that has nothing to do with sending, so the test stops here.
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getTextInput());

    type("晚上见");
    EXPECT_EQ(dialog->getTextInput()->getString(), "晚上见");
    // Return and keypad Enter are the input's own keys: nothing is sent.
    stroke(KeyCode::KEY_RETURN);
    stroke(KeyCode::KEY_KP_ENTER);
    EXPECT_EQ(rows(dialog).size(), 3u);
    stroke(KeyCode::KEY_ENTER);
    // The row is there before the server has answered: three seeded texts and the new one make
    // four.
    ASSERT_EQ(rows(dialog).size(), 4u);
    ChatMessageListDialogItem* row = lastRow(dialog);
    EXPECT_EQ(row->getMessage().text(), "晚上见");
    EXPECT_EQ(row->getMessage().isSelf(), 1);
    EXPECT_EQ(dialog->getTextInput()->getString(), "");
    // A send that is the first of its second has the bare timestamp as its key; a second send
    // within that second gets a suffix.
    EXPECT_EQ(row->getKey(), std::to_string(row->getMessage().timestamp()));

    // send_status is 1 while the send is under way, 0 once the server took it, and the error code
    // if it refused. The answer changes the row in place, so the pointer taken above still serves.
    ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0; }));
    EXPECT_FALSE(row->getSendingNode()->isVisible());
    EXPECT_FALSE(row->getSendFailIcon()->isVisible());
    const auto& filed = ChatStore::get().partnerMessages[kFriend];
    ASSERT_FALSE(filed.empty());
    EXPECT_EQ(filed.back().text(), "晚上见");
    // The friend receives on a connection of his own, so the sender's status 0 does not tell that
    // the text has arrived there. It needs a wait of its own.
    ASSERT_TRUE(pumpUntil([&] { return !peerReceived().empty(); }));
    ptc::chat_message_entity arrived;
    ASSERT_TRUE(arrived.parse(peerReceived().back()));
    EXPECT_EQ(arrived.text(), "晚上见");
    EXPECT_EQ(arrived.from(), kDemoPlayer);
    EXPECT_EQ(arrived.to(), kFriend);
    EXPECT_EQ(arrived.type(), "Text");
    // The record on the wire has no send state of the row's own.
    EXPECT_EQ(arrived.send_status(), -1);
}

TEST_F(ChatDialog, TheRowShowsTheSendingAnimationUntilTheAnswer) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    dialog->sendTextMessage("在吗");
    ChatMessageListDialogItem* row = lastRow(dialog);
    ASSERT_NE(row, nullptr);
    // Read straight after the send, before anything is pumped, because the answer turns the status
    // to 0. The running action matters as much as the visibility: a visible node without one would
    // stand still.
    EXPECT_EQ(row->getMessage().send_status(), 1);
    EXPECT_TRUE(row->getSendingNode()->isVisible());
    EXPECT_GT(row->getSendingNode()->getNumberOfRunningActions(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0; }));
}

// A text whose answer comes after the dialog closed is still filed in the
// conversation: the send's result files it, not the row that showed it. (The
// conversations read when the dialog closes are held back, so they cannot
// bring it in instead.)
TEST_F(ChatDialog, ATextAnsweredAfterTheDialogClosedIsFiledAllTheSame) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    // Both holds are set before the send and the dismissal that cause the requests, so neither
    // answer can slip through before the test is ready for it.
    service.im().holdAnswers("send");
    service.im().holdAnswers("conversations");
    dialog->sendTextMessage("稍后见");
    ASSERT_TRUE(pumpUntil([&] { return service.im().heldAnswers("send") == 1; }));
    dialog->dismiss();
    cocos2d::Node* scene = cocos2d::Director::getInstance()->getRunningScene();
    // Waiting until the scene has no message row left makes sure that the answer released below
    // finds no row to handle it.
    ASSERT_TRUE(pumpUntil([&] { return descendantsOf<ChatMessageListDialogItem>(scene).empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return service.im().heldAnswers("conversations") >= 1; })) << "read on closing";
    // Counts copies instead of asking whether there is one, so a text filed twice at a stroke
    // gives 2 and does not pass for 1. The status and the self flag are part of the match: an
    // entry still marked as sending does not count as filed.
    const auto filedText = [] {
        const auto& filed = ChatStore::get().partnerMessages[kFriend];
        return std::count_if(filed.begin(), filed.end(), [](const ptc::chat_message_entity& m) {
            return m.text() == "稍后见" && m.send_status() == 0 && m.isSelf() == 1;
        });
    };
    EXPECT_EQ(filedText(), 0) << "not before the answer";
    service.im().releaseAnswers("send");
    ASSERT_TRUE(pumpUntil([&] { return filedText() == 1; }));
    // Filing under a partner who is already known must not add him to the list again.
    const auto& partners = ChatStore::get().partners;
    EXPECT_EQ(std::count_if(partners.begin(), partners.end(), [](const ptc::userinfo& p) { return p.id() == kFriend; }),
              1);
    // Released only after the checks, so nothing that the conversations bring can have counted
    // towards them.
    service.im().releaseAnswers("conversations");
}

TEST_F(ChatDialog, AFriendsTextAppearsInTheOpenDialogAndTheServerCountsItRead) {
    ChatMessageDialog* dialog = openAsFriend();
    ASSERT_NE(dialog, nullptr);
    const size_t before = rows(dialog).size();
    peerSends(kDemoPlayer, kFriend, "我到了");
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).size() == before + 1; }));
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "我到了");
    // The newest row names itself as the widget above it, so moving up from it does not follow a
    // link to another widget.
    EXPECT_EQ(rows(dialog).back()->getUpFocusWidget(), rows(dialog).back());
    // By the time the row is shown, the batch that brought the message has been used up. If it
    // stayed, the same message would still be waiting there.
    EXPECT_TRUE(ChatStore::get().latestBatch.empty());
    ASSERT_TRUE(pumpUntil([&] { return service.im().unread(std::to_string(kFriend), std::to_string(kDemoPlayer)) == 0; }));
    // Three seeded texts and the new one.
    EXPECT_EQ(service.im().history(std::to_string(kFriend), std::to_string(kDemoPlayer)).size(), 4u);
}

// A client that writes only texts may leave the kind out of its record:
// the line is a text all the same, its words inside its bubble.
TEST_F(ChatDialog, AFriendsTextWhoseRecordNamesNoKindStandsInsideItsBubble) {
    ChatMessageDialog* dialog = openAsFriend();
    ASSERT_NE(dialog, nullptr);
    const size_t before = rows(dialog).size();
    ptc::chat_message_entity record;
    record.set_from(kDemoPlayer);
    record.set_to(kFriend);
    record.set_text("我到门口了");
    // The record is written by the entity itself and then read back as plain JSON, so the kind is
    // the one thing that differs from an ordinary message. The sender, the receiver and the words
    // stay just as the entity writes them.
    const std::string written = record.toJsonString();
    Json::Value json;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(written.data(), written.data() + written.size(), &json, nullptr));
    json.removeMember("type");
    Json::StreamWriterBuilder compact;
    // An empty indentation makes the writer put the whole record on one line.
    compact["indentation"] = "";
    peer.sendText(std::to_string(kFriend), Json::writeString(compact, json), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).size() == before + 1; }));
    ChatMessageListDialogItem* row = rows(dialog).back();
    EXPECT_EQ(row->getMessage().text(), "我到门口了");
    EXPECT_EQ(row->getMessage().type(), "");
    // A row can stand in the list before its contents are built. Its label and bubble are measured
    // only once it is built and two more frames have passed, so that the layout has settled.
    ASSERT_TRUE(pumpUntil([&] { return row->isBuilt(); }));
    pump.frames(2);

    cocos2d::Label* words = row->getTextLabel();
    cocos2d::ui::ImageView* bubble = row->getPeerBubble();
    EXPECT_TRUE(words->isVisible());
    EXPECT_TRUE(bubble->isVisible());
    // The bubble's width follows from the words: a label 100 wide must have a bubble 157 wide, to
    // within 0.01.
    EXPECT_NEAR(bubble->getContentSize().width, words->getContentSize().width + 57, 0.01);
    // World frames put the label and the bubble into one coordinate space; their own positions are
    // relative to their parents and could not be compared directly.
    const WorldFrame text = NodeUtils::getWorldFrame(words);
    const WorldFrame around = NodeUtils::getWorldFrame(bubble);
    // Without this an empty label would pass, since a frame of no width fits inside nearly
    // anything.
    EXPECT_GT(text.right - text.left, 0);
    EXPECT_GE(text.left, around.left);
    EXPECT_LE(text.right, around.right);
    EXPECT_GE(text.bottom, around.bottom);
    EXPECT_LE(text.top, around.top) << "the words stand above their bubble";
}

TEST_F(ChatDialog, TwoTextsInOneSecondKeepTheirOwnResults) {
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    // With 1 as the last argument the first send goes through and the second one is answered with
    // 80001, which is what the statuses below rely on.
    service.im().failNext("send", 80001, 1);
    // At the start of a second, so both go out within it.
    const int second = Utils::getTime();
    // Spins until the clock turns. Entered at 0.9 s into a second it waits about 0.1 s and then
    // has nearly a whole second for the two sends, where going on at once could have put them on
    // either side of the turn.
    while (Utils::getTime() == second) {
    }
    dialog->sendTextMessage("第一条");
    dialog->sendTextMessage("第二条");
    const std::vector<ChatMessageListDialogItem*> sent = rows(dialog);
    ASSERT_GE(sent.size(), 2u);
    ChatMessageListDialogItem* first = sent[sent.size() - 2];
    ChatMessageListDialogItem* second_ = sent.back();
    // The premise of the test: with different timestamps the keys would differ anyway and nothing
    // below would be shown.
    ASSERT_EQ(first->getMessage().timestamp(), second_->getMessage().timestamp());
    EXPECT_EQ(first->getKey(), std::to_string(first->getMessage().timestamp()));
    // The suffix tells sends of one second apart, for example 1000 and 1000#1. By these keys each
    // answer finds its own row.
    EXPECT_EQ(second_->getKey(), first->getKey() + "#1");

    // Waits for both to leave 1, not for both to reach 0, because the refused send ends at its
    // error code. The order of the two answers does not matter.
    ASSERT_TRUE(pumpUntil(
        [&] { return first->getMessage().send_status() != 1 && second_->getMessage().send_status() != 1; }));
    EXPECT_EQ(first->getMessage().send_status(), 0);
    EXPECT_FALSE(first->getSendFailIcon()->isVisible());
    EXPECT_EQ(second_->getMessage().send_status(), 80001);
    EXPECT_TRUE(second_->getSendFailIcon()->isVisible());
    EXPECT_FALSE(second_->getSendingNode()->isVisible());
    // Each is filed by its own result: the failed one as failed, to be sent
    // again from the conversation whenever it is open.
    const auto& filed = ChatStore::get().partnerMessages[kFriend];
    EXPECT_EQ(std::count_if(filed.begin(), filed.end(), [](const ptc::chat_message_entity& m) {
                  return m.text() == "第一条" && m.send_status() == 0;
              }), 1);
    EXPECT_EQ(std::count_if(filed.begin(), filed.end(), [](const ptc::chat_message_entity& m) {
                  return m.text() == "第二条" && m.send_status() == 80001;
              }), 1);
    // A later send in the same second reuses the freed flag.
    EXPECT_EQ(ImSystem::makeTimeFlag(static_cast<int>(first->getMessage().timestamp())), first->getKey());
}

TEST_F(ChatDialog, RefusalsComeInTheOrderBanBlacklistEmptyTextNoPartner) {
    // One refusal and what must come of it. relation is the value put into the store for the
    // partner: 2 is blacklisted, 1 a friend. The last three fields say which of toast, notice and
    // new row are expected.
    struct Case {
        const char* name;
        bool banned;
        int relation;
        std::string text;
        bool withPartner;
        const char* toast;  // null: none
        bool banNotice;
        bool sent;
    };
    // The order is proved by cases that break several rules at once. The first is banned,
    // blacklisted and empty, and only the ban shows; the second is blacklisted and empty, and only
    // the blacklist shows; the third is merely empty. The fourth has words but no partner and is
    // dropped without a toast.
    const Case cases[] = {
        {"banned, whatever the text", true, 2, "", true, nullptr, true, false},
        {"blacklisted, even an empty text", false, 2, "", true, "chat_msg_cannot_send", false, false},
        {"empty text", false, 1, "", true, "chat_msg_empty_tips", false, false},
        {"no partner", false, 0, "你好", false, nullptr, false, false},
        {"a friend", false, 1, "你好", true, nullptr, false, true},
    };
    MyUser::setForbiddenReason("<p>刷屏</p>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setForbiddenSpeak(c.banned ? 1 : 0);
        // The partners are set anew before each dialog is created, since the dialog takes its
        // conversation from the store; a partner left from the case before would spoil the one
        // that has none.
        ChatStore::get().partners.clear();
        if (c.withPartner) ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
        ASSERT_NE(dialog, nullptr);
        // The dialog's own first questions (the online state of the partner
        // among them) are answered before the case sets the relation it sends
        // under; else a late answer overwrites it.
        ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
        ChatStore::get().onlineStates[kFriend].relation = c.relation;
        const size_t before = rows(dialog).size();
        dialog->sendTextMessage(c.text);
        pump.frames(1);
        EXPECT_EQ(rows(dialog).size(), before + (c.sent ? 1 : 0));
        // A null toast becomes the empty string here and is not passed to getString; toastText()
        // is expected to be empty when no toast is up.
        EXPECT_EQ(toastText(), c.toast ? Utils::getString(c.toast) : std::string());
        cocos2d::Node* scene = cocos2d::Director::getInstance()->getRunningScene();
        std::vector<BanTipDialog*> notices = descendantsOf<BanTipDialog>(scene);
        EXPECT_EQ(notices.size(), c.banNotice ? 1u : 0u);
        if (!notices.empty()) {
            EXPECT_EQ(notices[0]->getText(), "<p>刷屏</p>");
            // The appeal button opens the appeal form for the account, kind 1.
            ASSERT_EQ(notices[0]->getButtonCount(), 2u);
            notices[0]->getButton(1)->getClickEventListener()(notices[0]->getButton(1));
            pump.frames(1);
            std::vector<BanAppealDialog*> appeals = descendantsOf<BanAppealDialog>(scene);
            ASSERT_EQ(appeals.size(), 1u);
            EXPECT_EQ(appeals[0]->getAccountId(), std::to_string(kDemoPlayer));
            EXPECT_EQ(appeals[0]->getType(), 1);
            // Choosing the appeal must also take the notice away, so that the form does not stand
            // on top of it.
            EXPECT_TRUE(descendantsOf<BanTipDialog>(scene).empty());
            appeals[0]->dismiss();
        }
        // With no partner the list still comes up; the text stays typed.
        EXPECT_TRUE(dialog->getMessageList()->isVisible());
        dialog->dismiss();
        // A toast left over from this case would be read as the next one's.
        ToastManager::destroyInstance();
        for (cocos2d::Node* child : scene->getChildren()) {
            if (child != static_cast<cocos2d::Node*>(root)) child->removeFromParent();
        }
        pump.frames(1);
    }
}

TEST_F(ChatDialog, ABlacklistedPartnerIsKnownFromTheOnlineStatusAnswer) {
    // Prepared before the dialog opens, because opening it sends the question. The answer's rel
    // becomes the relation in the store, and 2 there is what refuses the text.
    service.webApi().answer("Friend", "online_status",
                            webapitest::WebApiTestServer::success(R"("content":[{"id":10002,"online":1,"rel":2}])"));
    ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    // The refusal depends on the stored relation, so a text sent before this answer is in would
    // not meet the blacklist.
    ASSERT_TRUE(pumpUntil([] { return ChatStore::get().onlineStates[kFriend].relation == 2; }));
    dialog->sendTextMessage("还在吗");
    pump.frames(1);
    EXPECT_EQ(toastText(), Utils::getString("chat_msg_cannot_send"));
    EXPECT_TRUE(rows(dialog).empty());
}

TEST_F(ChatDialog, DateRowsComeBeforeMessagesMoreThanFiveMinutesApart) {
    // Three days back keeps even the last stored message, at t0 + 601, far more than five minutes
    // before the sends below, so the first of them needs a date row of its own.
    const int64_t t0 = Utils::getTime() - 86400 * 3;
    ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
    auto& stored = ChatStore::get().partnerMessages[kFriend];
    // Stored out of order: the list sorts by time.
    stored.push_back(text(kFriend, kDemoPlayer, "c", t0 + 601));
    stored.push_back(text(kFriend, kDemoPlayer, "a", t0));
    stored.push_back(text(kDemoPlayer, kFriend, "b", t0 + 300));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    // Flattens the list into words, with "date" for whatever is not a message row, so that one
    // comparison checks the sorting and the places of the date rows together.
    std::vector<std::string> shape;
    for (cocos2d::ui::Widget* item : dialog->getMessageList()->getItems()) {
        auto* row = dynamic_cast<ChatMessageListDialogItem*>(item);
        shape.push_back(row ? row->getMessage().text() : "date");
    }
    // 300 s after the date row share it; 301 s after it (601) get a new one.
    EXPECT_EQ(shape, (std::vector<std::string>{"date", "a", "b", "date", "c"}));

    // A send now is long after the last date row; the next one is not.
    dialog->sendTextMessage("一");
    dialog->sendTextMessage("二");
    // Two date rows from the stored messages and one for the first send; the second send follows
    // within moments and shares it. The five rows are the three stored messages and the two sends.
    EXPECT_EQ(dateRowCount(dialog), 3);
    EXPECT_EQ(rows(dialog).size(), 5u);
}

// The friend writes now, after the conversation's last line of a year ago:
// his message stands under a date row of its own, today's hour and minute,
// not under the year-old date.
TEST_F(ChatDialog, AMessageAfterAYearOldLineStandsUnderADateRowOfItsOwn) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    ASSERT_LT(lastRow(dialog)->getMessage().timestamp(), Utils::getTime() - 86400) << "the seeded lines are old";
    const int datesBefore = dateRowCount(dialog);
    peerSends(kFriend, kDemoPlayer, "一年没见了");
    ASSERT_TRUE(pumpUntil([&] { return lastRow(dialog)->getMessage().text() == "一年没见了"; }));
    const auto& items = dialog->getMessageList()->getItems();
    ASSERT_GE(items.size(), 2u);
    // The new message is the last item, so the one before it is what stands directly above it.
    // rows() would not do here, as it leaves the date rows out.
    cocos2d::ui::Widget* above = items.at(items.size() - 2);
    ASSERT_EQ(dynamic_cast<ChatMessageListDialogItem*>(above), nullptr) << "a date row above it";
    auto* stamp = dynamic_cast<cocos2d::ui::Button*>(above->getChildren().at(0));
    ASSERT_NE(stamp, nullptr);
    const int sent = static_cast<int>(lastRow(dialog)->getMessage().timestamp());
    // The title is worked out from the message's own timestamp, so a date row carrying the time of
    // the year-old line would not match.
    EXPECT_EQ(stamp->getTitleText(), ChatMessageListDialogItem::dateRowTitle(sent, Utils::getTime()));
    // Checks the form apart from dateRowTitle(), which the line above compares with itself. The
    // size is in bytes: a title such as 21:07 has five.
    EXPECT_EQ(stamp->getTitleText().size(), 5u) << "today: the hour and minute alone";
    EXPECT_EQ(dateRowCount(dialog), datesBefore + 1);
    // The next one a moment later shares it.
    peerSends(kFriend, kDemoPlayer, "在忙什么");
    ASSERT_TRUE(pumpUntil([&] { return lastRow(dialog)->getMessage().text() == "在忙什么"; }));
    EXPECT_EQ(dateRowCount(dialog), datesBefore + 1);
}

// The friend sends the same words twice in one second: two messages of the
// service, two rows, in the open dialog and in the dialog opened again.
TEST_F(ChatDialog, TwoAlikeTextsOfOneSecondStandAsTwoRows) {
    // Another conversation's line an hour ahead holds the service's stamps
    // on one second for a while.
    const int64_t ahead = Utils::getTime() + 3600;
    service.im().addHistory("20001", "20002", text(20001, 20002, "以后", ahead).toJsonString(), ahead);
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openOnFriend();
    ASSERT_NE(dialog, nullptr);
    peerSends(kFriend, kDemoPlayer, "哈哈");
    peerSends(kFriend, kDemoPlayer, "哈哈");
    // A closing text that marks the end: once it is shown, the two before it have been handled
    // too. Waiting for a count of two instead would stop early and miss a third row.
    peerSends(kFriend, kDemoPlayer, "好了");
    const auto alike = [](ChatMessageDialog* shown) {
        const std::vector<std::string> texts = shownTexts(shown);
        return std::count(texts.begin(), texts.end(), "哈哈");
    };
    ASSERT_TRUE(pumpUntil([&] { return lastRow(dialog)->getMessage().text() == "好了"; }));
    EXPECT_EQ(alike(dialog), 2);
    const std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_GE(shown.size(), 3u);
    // The closing text is last, so the two alike ones stand at the third and second place from the
    // end. Their equal timestamps are the premise: with the same sender, words and second, nothing
    // in those fields tells them apart.
    EXPECT_EQ(shown[shown.size() - 3]->getMessage().timestamp(), shown[shown.size() - 2]->getMessage().timestamp())
        << "one second";
    const auto& held = ChatStore::get().partnerMessages[kFriend];
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const auto& m) { return m.text() == "哈哈"; }), 2);

    dialog->dismiss();
    pump.frames(2);
    ChatMessageDialog* again = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(again, nullptr);
    // The reopened dialog also reads a page of messages. Only when that read is over can a row
    // that was lost or doubled in joining it with the stored ones be seen.
    ASSERT_TRUE(pumpUntil([&] { return !again->isReadingPage(); }));
    EXPECT_EQ(alike(again), 2);
}

TEST_F(ChatDialog, OnlyTheNewestFiftyMessagesBecomeRows) {
    ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
    auto& stored = ChatStore::get().partnerMessages[kFriend];
    for (int i = 0; i < 60; ++i) stored.push_back(text(kFriend, kDemoPlayer, std::to_string(i), 1000 + i));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_EQ(shown.size(), 50u);
    // Of the texts 0 to 59 the newest fifty are 10 to 59, so the first row is 10. The limit is on
    // rows alone: the store keeps all sixty.
    EXPECT_EQ(shown.front()->getMessage().text(), "10");
    EXPECT_EQ(shown.back()->getMessage().text(), "59");
    EXPECT_EQ(stored.size(), 60u);
}

// Rows outside the list's view are left out of drawing, yet the focus
// finds the same rows as when every row is drawn.
TEST_F(ChatDialog, ALongHistoryDrawsOnlyTheRowsInViewAndEveryRowStaysFocusable) {
    ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
    auto& stored = ChatStore::get().partnerMessages[kFriend];
    for (int i = 0; i < 60; ++i) stored.push_back(text(kFriend, kDemoPlayer, std::to_string(i), 1000 + i));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    cocos2d::ui::ListView* list = dialog->getMessageList();
    std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_EQ(shown.size(), 50u);
    // The culled flags are read after a frame with the list visible, since what is left out
    // depends on what that frame has in view.
    list->setVisible(true);
    pump.frames(1);
    // Keeps only the rows from among everything focusable in the scene, in the order the search
    // found them, so the comparison below covers the order as well as the set.
    auto focusableRows = [&] {
        std::vector<cocos2d::ui::Widget*> found;
        for (cocos2d::ui::Widget* widget :
             FocusManager::collectFocusableWidgets(cocos2d::Director::getInstance()->getRunningScene(), false)) {
            if (std::find(shown.begin(), shown.end(), widget) != shown.end()) found.push_back(widget);
        }
        return found;
    };
    size_t drawn = 0;
    for (ChatMessageListDialogItem* row : shown) {
        // Being culled is a state apart from visibility: a row left out of drawing still reports
        // itself visible, and so it can still be found by the focus.
        EXPECT_TRUE(row->isVisible());
        if (!row->isCulled()) ++drawn;
    }
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, 20u) << "a view of 686 points holds a few rows of the fifty";
    const std::vector<cocos2d::ui::Widget*> focusable = focusableRows();
    // With culling off every row is drawn. The focus search must then give the very list it gave
    // before.
    list->setCullItemsOutOfView(false);
    pump.frames(1);
    EXPECT_EQ(focusableRows(), focusable);
}

TEST_F(ChatDialog, QuickPhrasesAreFetchedUntilTheyArriveAndSentWithTheirRecord) {
    ChatStore::get().partners.push_back(user(kFriend, "小伙伴"));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_TRUE(pumpUntil([] { return !ChatStore::get().commonSentences.empty(); }));
    EXPECT_EQ(ChatStore::get().commonSentences.front(), "你好！");
    std::string phrase = ChatStore::get().commonSentences[1];
    // The event carries the address of a local string. That is enough because the dispatch runs
    // its listeners before it returns, and the new row can be checked on the next line.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("COMMON_LANGUAGE_SEND_MSG", &phrase);
    ASSERT_FALSE(rows(dialog).empty());
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "一起玩吗？");
    // The follow dialog's event carries the tab in its name.
    std::string followed = "我关注了你";
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("USER_PROFILE_SEND_MSG_ON_CHATTING", &followed);
    // Still the phrase from before: the name without the tab reaches no listener that sends.
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "一起玩吗？");
    dispatcher->dispatchCustomEvent("USER_PROFILE_SEND_MSG_ON_CHATTING\t", &followed);
    EXPECT_EQ(rows(dialog).back()->getMessage().text(), "我关注了你");
    // Logout keeps the phrases for the next account.
    MyUser::reset();
    EXPECT_FALSE(ChatStore::get().commonSentences.empty());
}

TEST_F(ChatDialog, ClosingTheConversationGoesBackToTheContactsAndKeepsItsMessages) {
    ChatStore::get().partners = {user(kFriend, "小伙伴"), user(7, "七")};
    ChatStore::get().partnerMessages[kFriend].push_back(text(kFriend, kDemoPlayer, "hi", 1000));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_EQ(dialog->getPeerId(), kFriend);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("USER_PROFILE_CLOSE");
    EXPECT_EQ(dialog->getShownIndex(), 0);
    EXPECT_TRUE(dialog->getContactsPanel()->isVisible());
    EXPECT_FALSE(dialog->getInputBar()->isVisible());
    // The contacts entry and the one conversation that is left.
    EXPECT_EQ(dialog->getColumn()->getItems().size(), 2u);
    ASSERT_EQ(ChatStore::get().partners.size(), 1u);
    EXPECT_EQ(ChatStore::get().partners[0].id(), 7);
    // Closing takes the partner out of the list but leaves his messages under his id, so they are
    // there if the conversation is opened again.
    EXPECT_EQ(ChatStore::get().partnerMessages[kFriend].size(), 1u);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getContactsEntry());
}

TEST_F(ChatDialog, OpenedWithoutUserOrConversationShowsTheContactsEntryAlone) {
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getColumn()->getItems().size(), 1u);
    EXPECT_EQ(dialog->getShownIndex(), 0);
    EXPECT_TRUE(dialog->getContactsPanel()->isVisible());
    EXPECT_FALSE(dialog->getInputBar()->isVisible());
    EXPECT_FALSE(dialog->getHeaderLine()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getContactsEntry());
}

TEST_F(ChatDialog, OpenedForAUserWithoutConversationPutsHimFirstOnce) {
    ChatStore::get().partners = {user(7, "七"), user(kFriend, "小伙伴"), user(kDemoPlayer, "me")};
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, user(kFriend, "小伙伴")));
    // The store has him second, behind 7, and the user's own account last. He must move to the
    // front without a second entry, and the user must not appear as a partner of his own, which
    // leaves the friend and 7.
    std::vector<int> ids;
    for (const ptc::userinfo& u : dialog->getConversations()) ids.push_back(u.id());
    EXPECT_EQ(ids, (std::vector<int>{kFriend, 7}));
    EXPECT_EQ(dialog->getPeerId(), kFriend);
    // Not cached yet: the header names him from the record the dialog has.
    EXPECT_EQ(dialog->getPeerNameLabel()->getString(),
              Utils::formatLocalized("chat_message_dialog_chat_master_lab", std::string("小伙伴")));
}

TEST_F(ChatDialog, DisabledChatClosesTheEmptyDialogWithItsToast) {
    Utils::setChatDisabled(true);
    ChatMessageDialog* dialog = ChatMessageDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    // With chat disabled create() still returns a dialog, but one without its column. Code that
    // holds such a dialog has to expect null here.
    EXPECT_EQ(dialog->getColumn(), nullptr);
    dialog->show();
    pump.frames(2);
    EXPECT_TRUE(descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty());
    EXPECT_EQ(toastText(), Utils::getString("chat_function_disenable_tips"));
}

TEST_F(ChatDialog, TheWindowTakesInputMethodTextWhileTheDialogLives) {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    // Runs from both starting states, because a dialog that merely closed the input method at the
    // end would pass the first and fail the second: what was open before must be open afterwards.
    for (bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "already open" : "closed before");
        view->setIMEKeyboardState(openBefore);
        ChatMessageDialog* dialog = ChatMessageDialog::create(nullptr);
        ASSERT_NE(dialog, nullptr);
        // Already open after create(), before the dialog is shown.
        EXPECT_TRUE(view->isIMEKeyboardOpen());
        dialog->show();
        pump.frames(1);
        dialog->dismiss();
        pump.frames(2);
        EXPECT_EQ(view->isIMEKeyboardOpen(), openBefore);
    }
}

}  // namespace
