// The new-message notifier and its bottom-right pop-ups: the notice
// preferences, own and old messages, user records first, one pop-up per
// frame, the click that opens the chat, and what removes them.
#include "ChatTestSupport.h"
#include "api_support/LayoutChecks.h"

#include "2d/CCLabel.h"
#include "account/SafetyScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatNewMessageLayer.h"
#include "chat/RightBottomMessageTips.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"
#include "userinfo/UserInfoScene.h"

namespace chat_test {
// Stands for the streamed game's scene: pages are told apart by class name.
class GameScene : public ZervaScene {
public:
    // Two-step creation: a scene whose init() fails is deleted here and null comes back. One that
    // succeeds is only autoreleased, so it has to be handed on at once, as the tests do by passing
    // it straight to pushScene.
    static GameScene* create() {
        auto* scene = new GameScene();
        if (scene->init()) {
            scene->autorelease();
            return scene;
        }
        delete scene;
        return nullptr;
    }
};
}  // namespace chat_test

namespace {

using namespace chat_test;

// Each test sets preferences, hands a batch to arrive(), steps frames and then reads back what
// hangs under the notifier layer. Time moves only through the pump, which is why the tests can
// tell a queued tip (no frame run yet) from a shown card.
class ChatNotifier : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        layer = ChatNewMessageLayer::attachTo(cocos2d::Director::getInstance()->getRunningScene());
        ASSERT_NE(layer, nullptr);
        pump.frames(1);
        // The notifier's time boundary. Messages stamped with it are announced and older ones are
        // not, so the tests stamp theirs relative to this value instead of the wall clock.
        start = ImSystem::getChatStartTime();
        ASSERT_GT(start, 0);
        // Friends (relation 1) of the demo player, known to the cache.
        for (int id : {7, 8, 9}) {
            ChatStore::get().onlineStates[id].relation = 1;
        }
        // Id 9 is left out: it has a relation but no user record yet, so a test that writes as 9
        // has to cache the record itself or its message would wait for one.
        for (int id : {7, 8}) cacheUser(user(id, "友" + std::to_string(id), service.mediaUrl() + "/pictures/avatars/a10002.png"));
    }
    // Stamped exactly at the start time, the earliest moment that still counts as new. Relation
    // and preferences are then what decides whether it shows.
    ptc::chat_message_entity incoming(int from, const std::string& body) {
        return text(from, kDemoPlayer, body, start);
    }
    // An arrival as the messaging glue hands it over.
    void arrive(const std::vector<ptc::chat_message_entity>& batch) {
        // The batch has to be stored before the event goes out: the event carries only the number
        // 1 cast to a pointer, not the messages, so a listener finds them in the store.
        ChatStore::get().latestBatch = batch;
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "update_chat_message_list", reinterpret_cast<void*>(intptr_t(1)));
    }
    // Searches the tree anew on each call, so cards that have left the layer drop out and hidden
    // ones still count. The oldest card comes first. The pointers are not owned and must not be
    // used once their card is removed.
    std::vector<RightBottomMessageTips*> cards() { return descendantsOf<RightBottomMessageTips>(layer); }
    // 个人信息 pushed, frames until it stands filled in; null when it never does.
    UserInfoScene* openUserPage() {
        UserInfoScene* page = UserInfoScene::create();
        if (!page) return nullptr;
        cocos2d::Director::getInstance()->pushScene(page);
        const bool filled = pumpUntil([&] {
            // Both conditions are needed: the page can already be the running scene while a
            // waiting dialog still covers it, and its buttons would then be looked at too early.
            return cocos2d::Director::getInstance()->getRunningVirtualScene() == page &&
                   descendantsOf<DialogWaiting>(cocos2d::Director::getInstance()->getRunningScene()).empty();
        });
        return filled ? page : nullptr;
    }
    std::vector<std::string> cardTexts() {
        std::vector<std::string> texts;
        for (RightBottomMessageTips* card : cards()) texts.push_back(card->getMessageText()->getString());
        return texts;
    }

    // Held by the running scene it was attached to, not by the fixture.
    ChatNewMessageLayer* layer = nullptr;
    int64_t start = 0;
};

TEST_F(ChatNotifier, EachPermittedMessageGetsAPopUpOnAFrameOfItsOwn) {
    EXPECT_EQ(layer->getName(), ChatNewMessageLayer::kName);
    // Attaching a second time hands back the layer already there, so a repeated call does not make
    // a second notifier announcing the same messages.
    EXPECT_EQ(ChatNewMessageLayer::attachTo(cocos2d::Director::getInstance()->getRunningScene()), layer);
    arrive({incoming(7, "一"), incoming(8, "二"), incoming(7, "三")});
    // No frame has run since arrive(): the senders' records are cached, so all three messages pass
    // straight into the queue, and each later frame takes one out.
    EXPECT_EQ(layer->queuedTips(), 3u);
    std::vector<size_t> counts;
    for (int i = 0; i < 3; ++i) {
        pump.frames(1);
        counts.push_back(cards().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"一", "二", "三"}));
    // Sliding up from below the bottom-right corner; once the last one is
    // in, only it shows.
    RightBottomMessageTips* newest = cards().back();
    // The third card was made on the frame just run, so its slide has barely begun and it is still
    // below the screen's edge.
    EXPECT_LT(newest->getPositionY(), 0);
    pump.advance(0.6);
    EXPECT_FLOAT_EQ(newest->getPositionX(), 1920);
    EXPECT_FLOAT_EQ(newest->getPositionY(), 0);
    std::vector<bool> visible;
    for (RightBottomMessageTips* card : cards()) visible.push_back(card->isVisible());
    // The covered cards are hidden, not removed: they stay in the tree until their own time runs
    // out, which is why cards() still counts three.
    EXPECT_EQ(visible, (std::vector<bool>{false, false, true}));
    EXPECT_NE(newest->getSoundId(), 0u);
    // Four seconds on screen, half a second of fading, then gone.
    pump.advance(3.5);
    // The last card is now about 0.6 + 3.5 = 4.1 s old, past its four seconds but still fading.
    // The next half second takes it to 4.6 s, beyond the 4.5 s at which it goes.
    EXPECT_FALSE(cards().empty());
    pump.advance(0.5);
    EXPECT_TRUE(cards().empty());
}

// A partner's burst: only its newest messages wait for their pop-up, so the
// queue (and what the cards hold) stays small however many arrive.
TEST_F(ChatNotifier, OfABurstOnlyTheNewestWaitForTheirPopUps) {
    // All from one sender and numbered in order, so the texts left at the end tell which messages
    // were dropped.
    std::vector<ptc::chat_message_entity> burst;
    for (int i = 0; i < 2000; ++i) burst.push_back(incoming(7, "第" + std::to_string(i) + "条"));
    arrive(burst);
    // The same batch again, onto a queue that is already full: the limit has to hold across
    // arrivals and not just within one.
    arrive(burst);
    ASSERT_EQ(layer->queuedTips(), ChatNewMessageLayer::kMostWaitingTips);
    // One card is made per frame, so as many frames as there are waiting tips empty the queue.
    // They are over long before the first card's four seconds, so every card is still there to
    // count.
    pump.frames(static_cast<int>(ChatNewMessageLayer::kMostWaitingTips));
    EXPECT_EQ(layer->queuedTips(), 0u);
    ASSERT_EQ(cards().size(), ChatNewMessageLayer::kMostWaitingTips);
    EXPECT_EQ(cardTexts().back(), "第1999条");
    // The survivors are the tail of the second batch. Were the limit 5, they would run from 2000 -
    // 5 = 1995 to 1999.
    EXPECT_EQ(cardTexts().front(), "第" + std::to_string(2000 - ChatNewMessageLayer::kMostWaitingTips) + "条");
}

TEST_F(ChatNotifier, ThePreferencesDecideWhatIsAnnounced) {
    struct Case {
        const char* name;
        // As the table below has it: 0 announces everywhere, 1 only outside a game, 2 nowhere.
        int receiveType;
        bool inGame;
        // The relations allowed to be announced, as a comma-separated list. Sender 7 has relation
        // 1, so "1" lets him through, "0,2,3" does not, and an empty list lets nobody through.
        std::string permission;
        ptc::chat_message_entity message;
        bool shown;
    };
    ptc::chat_message_entity mine = incoming(7, "我发的");
    // The sender's id stays 7, a permitted friend, so it is this flag alone that keeps the message
    // from being announced.
    mine.set_isSelf(1);
    ptc::chat_message_entity old = incoming(7, "以前的");
    // One unit before the boundary. Together with the "at the start time" case, which is stamped
    // with the boundary itself, it pins the comparison as inclusive.
    old.set_timestamp(start - 1);
    const Case cases[] = {
        {"everything", 0, false, "0,1,2,3,4", incoming(7, "a"), true},
        {"nothing at all", 2, false, "0,1,2,3,4", incoming(7, "b"), false},
        {"not in a game, outside one", 1, false, "0,1,2,3,4", incoming(7, "c"), true},
        {"not in a game, inside one", 1, true, "0,1,2,3,4", incoming(7, "d"), false},
        {"in a game by default", 0, true, "0,1,2,3,4", incoming(7, "e"), true},
        {"no permission", 0, false, "", incoming(7, "f"), false},
        {"other relations only", 0, false, "0,2,3", incoming(7, "g"), false},
        {"own message", 0, false, "1", mine, false},
        {"before the notices started", 0, false, "1", old, false},
        {"at the start time", 0, false, "1", incoming(7, "h"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserProfile::getInstance()->setCustomDefaultReceiveMsgType(c.receiveType);
        UserProfile::getInstance()->setCustomFriendMsgPermission(c.permission);
        // Pushed before the message arrives, with a frame run after it, so that the game is
        // already the running scene when the notifier decides.
        if (c.inGame) cocos2d::Director::getInstance()->pushScene(GameScene::create());
        pump.frames(1);
        arrive({c.message});
        pump.frames(2);
        EXPECT_EQ(cards().size(), c.shown ? 1u : 0u);
        // A refused message must not be left waiting for a user record either, or it could come up
        // later, under another case's preferences.
        EXPECT_EQ(layer->pendingMessages(), 0u);
        if (c.shown) {
            EXPECT_EQ(cards()[0]->getMessageText()->getString(), c.message.text());
        }
        // cards() returned a list of its own, so removing cards from the tree does not disturb the
        // loop. Left in place, a card would live on for seconds and be counted in the next case.
        for (RightBottomMessageTips* card : cards()) card->removeFromParent();
        if (c.inGame) cocos2d::Director::getInstance()->popScene();
        pump.frames(1);
    }
}

TEST_F(ChatNotifier, APermittedMessageAfterAnotherSendersStillShows) {
    // Relation 3 is not in the permission "1", so sender 9 is refused. His record is cached below,
    // so the refusal cannot be mistaken for a message still waiting for its sender's record.
    ChatStore::get().onlineStates[9].relation = 3;
    UserProfile::getInstance()->setCustomFriendMsgPermission("1");
    cacheUser(user(9, "粉丝", service.mediaUrl() + "/pictures/avatars/a10002.png"));
    // The refused message comes first: refusing it must skip that one message and not end the walk
    // through the batch.
    arrive({incoming(9, "关注你了"), incoming(7, "你好")});
    pump.frames(3);
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"你好"}));
}

TEST_F(ChatNotifier, AFriendsMessageShowsUnderThePrivacyTheServiceKeepsForThePlayer) {
    // The preference as the sign-in takes it from the service, not the fixture's own.
    UserProfile::getInstance()->setCustomFriendMsgPermission("");
    Utils::requestFriendPrivacy();
    ASSERT_TRUE(pumpUntil([] { return !UserProfile::getInstance()->getCustomFriendMsgPermission().empty(); }));
    // The demo player's friend follows him and is followed: the relation the service reports.
    Utils::requestFriendOnlineStatus(std::to_string(kFriend));
    ASSERT_TRUE(pumpUntil([] { return ChatStore::get().onlineStates[kFriend].relation == 4; }));
    cacheUser(user(kFriend, "好友", service.mediaUrl() + "/pictures/avatars/a10002.png"));
    // The sender's relation is 4 here, not the 1 given to the fixture's friends, so the card
    // appears only if the permission fetched above lists 4.
    arrive({incoming(kFriend, "在吗")});
    pump.frames(2);
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"在吗"}))
        << "permission " << UserProfile::getInstance()->getCustomFriendMsgPermission();
}

TEST_F(ChatNotifier, TurningNoticesOffDropsWhatIsQueued) {
    arrive({incoming(7, "一"), incoming(8, "二")});
    ASSERT_EQ(layer->queuedTips(), 2u);
    UserProfile::getInstance()->setCustomDefaultReceiveMsgType(2);
    // Checked before any frame runs: the queue is emptied by the change of preference itself, not
    // on the next update.
    EXPECT_EQ(layer->queuedTips(), 0u);
    pump.frames(2);
    EXPECT_TRUE(cards().empty());
}

TEST_F(ChatNotifier, UnknownSendersAreAskedForFirstAndShownWhenTheirRecordsArrive) {
    // The senders' records wait until the test has seen that nothing shows
    // before them, however quickly the service would answer.
    service.holdAnswers("User", "get_users_info", "records", [](const webapitest::WebApiRequest& request) {
        return request.param("account_ids") == "10002";
    });
    arrive({incoming(kFriend, "在吗"), incoming(kFriend, "速回")});
    // Pending messages are those whose sender is still unknown. They are counted apart from
    // queuedTips(), which holds tips ready to become cards.
    EXPECT_EQ(layer->pendingMessages(), 2u);
    const auto asked = [this] {
        for (const std::string& q : service.webApi().queries()) {
            // The trailing ampersand ends the value, so a longer id that begins with the same
            // digits, such as 100021, does not match.
            if (q.find("account_ids=10002&") != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(pumpUntil(asked)) << "the sender is asked for, once for both messages";
    pump.frames(2);
    EXPECT_TRUE(cards().empty());
    // The single answer has to release both waiting messages, each still taking a frame of its
    // own, hence the wait for two cards.
    service.webApi().openGate("records");
    ASSERT_TRUE(pumpUntil([&] { return cards().size() == 2; }));
    EXPECT_EQ(cards()[0]->getNickname()->getString(), "小伙伴");
    EXPECT_EQ(cards()[0]->getUser().id(), kFriend);
}

TEST_F(ChatNotifier, TipTextsOfTextsCardsInvitationsAndVoices) {
    // Given both a body and a title, the card shows the title.
    ptc::chat_message_entity titled = incoming(7, "正文");
    titled.set_action_title("活动开始了");
    // The flag text in front of an invitation marks it and is not meant to be read: the card shows
    // only what follows it.
    ptc::chat_message_entity invite = incoming(7, Utils::getString("chat_message_invite_tmp_flag") + "一起来玩");
    invite.set_isInvite(1);
    ptc::chat_message_entity spoken = incoming(7, "听得见吗");
    spoken.set_type("Voice");
    // A voice message without text falls back to a fixed sentence, while one with text has it
    // placed between two localized pieces.
    ptc::chat_message_entity silent = incoming(7, "");
    silent.set_type("Voice");
    // A client that writes only texts may name no kind: a text all the same.
    ptc::chat_message_entity untyped = incoming(7, "到了吗");
    untyped.set_type("");
    arrive({titled, invite, spoken, silent, untyped});
    pump.frames(5);
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{
                               "活动开始了", "一起来玩",
                               Utils::getString("homepage_you_receive_a_voice_message_title") + "听得见吗" +
                                   Utils::getString("homepage_you_receive_a_voice_message_title_end"),
                               Utils::getString("homepage_you_receive_a_voice_message"), "到了吗"}));
}

TEST_F(ChatNotifier, AClickOpensTheChatWithTheSenderAndTheChatRemovesEveryCard) {
    // Mode 0 is the pointer and mode 1 the keys. It is set before the messages arrive because a
    // card's hint depends on it.
    FocusManager::setInputMode(0);
    arrive({incoming(7, "一"), incoming(8, "二")});
    pump.frames(2);
    // The slide has to be over before the frame is measured, or the tap would be aimed at a spot
    // the card has since left.
    pump.advance(0.6);
    ASSERT_EQ(cards().size(), 2u);
    RightBottomMessageTips* newest = cards().back();
    ASSERT_NE(newest->getHint(), nullptr);
    const WorldFrame frame = NodeUtils::getWorldFrame(newest);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(frame.centerX, frame.centerY));
    pump.frames(2);
    std::vector<ChatMessageDialog*> chats = descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_EQ(chats.size(), 1u);
    // The visible card is the newest, from sender 8, so the chat opens with him and not with the
    // first sender, 7.
    EXPECT_EQ(chats[0]->getPeerId(), 8);
    EXPECT_TRUE(cards().empty());
    EXPECT_TRUE(layer->isChatDialogOpen());
    // The click is remembered in the profile. That is what leaves the later pointer card without a
    // hint.
    EXPECT_TRUE(UserProfile::getInstance()->getCustomNewMessageTouchLook());

    // While it is open nothing is announced, nor afterwards.
    arrive({incoming(7, "三")});
    // The message has to be dropped and not just held back: after the chat closes, the queue is
    // checked to be empty.
    pump.frames(2);
    EXPECT_TRUE(cards().empty());
    chats[0]->dismiss();
    pump.frames(2);
    EXPECT_FALSE(layer->isChatDialogOpen());
    EXPECT_EQ(layer->queuedTips(), 0u);
    EXPECT_TRUE(cards().empty());
    // The touch hint is gone now; key users still see the RB one.
    arrive({incoming(7, "四")});
    pump.frames(2);
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->getHint(), nullptr);
    FocusManager::setInputMode(1);
    arrive({incoming(7, "五")});
    pump.frames(2);
    // The hint-less card is still on the layer, so the card made in key mode is the second one.
    ASSERT_EQ(cards().size(), 2u);
    ASSERT_NE(cards()[1]->getHint(), nullptr);
    EXPECT_EQ(cards()[1]->getHint()->getFileName(), "new_message_rb_look.png");
}

// On the user page, while a friend writes, the cards stand clear of the
// page's buttons, their pointer hints included: 账号管理 in the corner below
// them still opens its page, and no title of a button is hidden.
TEST_F(ChatNotifier, OnTheUserPageTheCardsStandClearOfItsButtons) {
    UserInfoScene* page = openUserPage();
    ASSERT_NE(page, nullptr);
    ZervaButton* manage = page->widgets().manageAccountButton;
    ASSERT_NE(manage, nullptr);
    // Measured before any card exists. The tap at the end goes to this spot, which proves that
    // nothing on top of the button takes the click.
    const WorldFrame button = NodeUtils::getWorldFrame(manage);
    FocusManager::setInputMode(0);
    for (const char* line : {"在吗", "来一局", "我开好房间了"}) {
        arrive({incoming(7, line)});
        pump.frames(2);
    }
    pump.advance(0.6);
    ASSERT_FALSE(cards().empty());
    for (RightBottomMessageTips* card : cards()) {
        // The earlier cards hide under the newest: neither seen nor clicked.
        if (!card->isVisible()) continue;
        // The hint is measured on its own, since in pointer mode it may reach beyond the card's
        // frame and cover a button the card itself leaves free.
        std::vector<cocos2d::Node*> parts{card};
        if (card->getHint()) parts.push_back(card->getHint());
        for (cocos2d::Node* part : parts) {
            const WorldFrame frame = NodeUtils::getWorldFrame(part);
            EXPECT_LE(frame.top, 1080) << "the card stands on the screen";
            for (cocos2d::ui::Button* other : descendantsOf<cocos2d::ui::Button>(page)) {
                if (!other->isVisible()) continue;
                EXPECT_FALSE(webapi_test::framesOverlap(frame, NodeUtils::getWorldFrame(other)))
                    << (part == card ? "the card" : "its hint") << " covers the button "
                    << other->getTitleText() << ": " << frame.bottom << "-" << frame.top;
            }
        }
    }
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(button.centerX, button.centerY));
    pump.frames(2);
    // The two checks catch different failures: a card catching the tap would open a chat, and a
    // tap that reached nothing would leave the user page running.
    EXPECT_TRUE(descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty())
        << "the click opened the chat";
    EXPECT_NE(dynamic_cast<SafetyScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
}

// A friend who writes a line every half second, on the user page: frame by
// frame, by the pointer and by keys, no card (hint included) that shows
// stands over a button of the page, 做任务 and 充值 of the wallet above the
// corner as much as 账号管理 in it.
TEST_F(ChatNotifier, WhileAFriendKeepsWritingNoCardCoversAButtonOfTheUserPage) {
    UserInfoScene* page = openUserPage();
    ASSERT_NE(page, nullptr);
    // The overlap checks below pass trivially when there are no buttons, so the three that matter
    // are first shown to be present and visible.
    std::vector<std::string> named;
    for (cocos2d::ui::Button* button : descendantsOf<cocos2d::ui::Button>(page)) {
        if (FocusManager::isVisibleInTree(button)) named.push_back(button->getTitleText());
    }
    for (const char* title : {"做任务", "充值", "账号管理"}) {
        EXPECT_NE(std::find(named.begin(), named.end(), title), named.end()) << "no button " << title;
    }
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "by the pointer" : "by keys");
        FocusManager::setInputMode(mode);
        // Counts every overlap, but only the first three are reported in detail. The fourth and
        // later ones just raise the total, which keeps a bad run from flooding the log.
        size_t covered = 0;
        // Twelve lines half a second apart last six seconds, longer than a card's life of about
        // 4.5 s. The loop therefore also covers old cards fading out while new ones slide in.
        for (int line = 0; line < 12; ++line) {
            arrive({incoming(7, "第" + std::to_string(line) + "句")});
            const double sent = pump.now();
            while (pump.now() - sent < 0.5) {
                pump.frames(1);
                for (RightBottomMessageTips* card : cards()) {
                    // A card hidden under a newer one or faded out completely covers nothing the
                    // user can see.
                    if (!FocusManager::isVisibleInTree(card) || card->getOpacity() == 0) continue;
                    std::vector<cocos2d::Node*> parts{card};
                    if (card->getHint() && card->getHint()->isVisible()) parts.push_back(card->getHint());
                    for (cocos2d::Node* part : parts) {
                        const WorldFrame frame = NodeUtils::getWorldFrame(part);
                        for (cocos2d::ui::Button* button : descendantsOf<cocos2d::ui::Button>(page)) {
                            if (!FocusManager::isVisibleInTree(button)) continue;
                            if (!webapi_test::framesOverlap(frame, NodeUtils::getWorldFrame(button))) continue;
                            if (++covered > 3) continue;  // the first few tell it
                            ADD_FAILURE() << "at " << pump.now() - sent << " s after line " << line << " a "
                                          << (part == card ? "card" : "hint") << " covers " << button->getTitleText()
                                          << ": " << frame.bottom << "-" << frame.top;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(covered, 0u);
        // Longer than a card lives, so the round by keys starts without cards left over from the
        // pointer round.
        pump.advance(5);
        ASSERT_TRUE(cards().empty());
    }
}

// Outside a game the card stands in the page's corner, over its buttons: the
// hint of the RB key is part of the card, at the end of the name's line,
// over neither the name nor the message.
TEST_F(ChatNotifier, TheKeysHintStandsInsideTheCardBesideTheName) {
    FocusManager::setInputMode(1);
    arrive({incoming(7, "周末一起开黑吧，我已经建好房间了")});
    pump.frames(2);
    // Lets the slide finish. The frames compared below are world positions and would otherwise be
    // those of a moving card.
    pump.advance(0.6);
    ASSERT_EQ(cards().size(), 1u);
    RightBottomMessageTips* card = cards()[0];
    ASSERT_NE(card->getHint(), nullptr);
    EXPECT_EQ(card->getHint()->getFileName(), "new_message_rb_look.png");
    const WorldFrame frame = NodeUtils::getWorldFrame(card);
    const WorldFrame hint = NodeUtils::getWorldFrame(card->getHint());
    const WorldFrame name = NodeUtils::getWorldFrame(card->getNickname());
    const WorldFrame message = NodeUtils::getWorldFrame(card->getMessageText());
    EXPECT_TRUE(hint.left >= frame.left && hint.right <= frame.right && hint.bottom >= frame.bottom &&
                hint.top <= frame.top)
        << "the hint stands out of the card, over the page";
    EXPECT_LE(name.right, hint.left) << "the hint over the name";
    // The y axis points up, so the message lies below the hint when its top is no higher than the
    // hint's bottom. One point of slack is allowed.
    EXPECT_LE(message.top, hint.bottom + 1) << "the hint over the message: " << message.top << " " << hint.bottom;
    EXPECT_NEAR(hint.centerY, name.centerY, 1) << "the hint off the name's line";
    EXPECT_FALSE(card->getNickname()->getString().empty());
}

TEST_F(ChatNotifier, InAGameCardsDropFromTheTopCentreWithTheGameHint) {
    cocos2d::Director::getInstance()->pushScene(GameScene::create());
    pump.frames(1);
    arrive({incoming(7, "开黑吗")});
    pump.frames(1);
    ASSERT_EQ(cards().size(), 1u);
    RightBottomMessageTips* card = cards()[0];
    // The card records the kind of page it was built on. Its hint picture, its place and the
    // preference its click sets all follow from that.
    EXPECT_TRUE(card->wasBuiltInGame());
    ASSERT_NE(card->getHint(), nullptr);
    EXPECT_EQ(card->getHint()->getFileName(), "new_message_game_look.png");
    EXPECT_FLOAT_EQ(card->getHint()->getPositionY(), -10);
    pump.advance(0.6);
    EXPECT_FLOAT_EQ(card->getPositionX(), 960);
    EXPECT_FLOAT_EQ(card->getPositionY(), 1080);
    // Anchored at its top edge, so y = 1080 puts the card just inside the top of the 1920 by 1080
    // screen, and x = 960 is the middle.
    EXPECT_FLOAT_EQ(card->getAnchorPoint().y, 1);
    // Calls the click handler directly, without a tap, so the test does not depend on where the
    // card stands.
    card->getClickEventListener()(card);
    EXPECT_TRUE(UserProfile::getInstance()->getCustomNewMessageInGameLook());
    // Clicks inside and outside a game are remembered separately: using the in-game hint must not
    // use up the one shown on ordinary pages.
    EXPECT_FALSE(UserProfile::getInstance()->getCustomNewMessageTouchLook());
}

TEST_F(ChatNotifier, SignOutDropsTheQueueAndTheCards) {
    // A frame is run between the two arrivals so that one message is already a card while two are
    // still queued. Signing out has to clear both.
    arrive({incoming(7, "一")});
    pump.frames(1);
    arrive({incoming(8, "二"), incoming(7, "三")});
    ASSERT_EQ(layer->queuedTips(), 2u);
    ASSERT_EQ(cards().size(), 1u);
    // Takes effect at once, before any frame. The frames run afterwards show that no dropped tip
    // turns into a card later.
    MyUser::reset();
    EXPECT_EQ(layer->queuedTips(), 0u);
    EXPECT_TRUE(cards().empty());
    pump.frames(2);
    EXPECT_TRUE(cards().empty());
}

TEST_F(ChatNotifier, TheCardShowsTheMembershipBadgeAndTitle) {
    struct Case {
        int vip;
        int svip;
        const char* badge;  // null: none
        // A badge stands before the name and pushes it 35 points to the right, from 115 to 150.
        float nicknameX;
    };
    for (const Case& c : {Case{3, 0, "vip_icon.png", 150}, Case{0, 2, "svip_icon.png", 150}, Case{0, 0, nullptr, 115}}) {
        // Tells the cases apart in a failure message: 30, 2 and 0.
        SCOPED_TRACE(c.vip * 10 + c.svip);
        MessageTip tip;
        tip.user = user(7, "七");
        tip.user.set_vip_level(c.vip);
        tip.user.set_svip_level(c.svip);
        tip.user.set_account_title_gif_image(service.mediaUrl() + "/pictures/avatars/a10001.png");
        tip.text = "你好";
        // Built straight from a tip, without the layer, so neither the preferences nor the queue
        // play a part here.
        RightBottomMessageTips* card = RightBottomMessageTips::create(tip);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getBadge() != nullptr, c.badge != nullptr);
        if (c.badge) {
            EXPECT_EQ(card->getBadge()->getFileName(), c.badge);
        }
        EXPECT_FLOAT_EQ(card->getNickname()->getPositionX(), c.nicknameX);
        const cocos2d::Color4B colour = card->getNickname()->getTextColor();
        // The name's colour follows membership as well: a blue of 66 with a badge, and the full
        // 255 without one.
        EXPECT_EQ(colour.b, c.badge ? 66 : 255);
        // The title shows by the still picture only.
        EXPECT_FALSE(card->getTitlePicture()->isVisible());
    }
}

TEST_F(ChatNotifier, LongTextsAreCutToTwoLinesEndingInDots) {
    // Ten points a unit: two lines of 400 hold 79 units.
    auto measure = [](const std::string& text) { return 10.0f * static_cast<float>(Utf16::fromUtf8(text).size()); };
    const std::string fits(79, 'a');
    EXPECT_EQ(RightBottomMessageTips::fitTwoLines(fits, 400, measure), fits);
    // 80 units would take exactly 800, which is already too wide. The cut keeps 75 units and adds
    // the four of "... ", making 79 units or 790.
    EXPECT_EQ(RightBottomMessageTips::fitTwoLines(fits + "b", 400, measure), std::string(75, 'a') + "... ");
    EXPECT_EQ(RightBottomMessageTips::fitTwoLines("", 400, measure), "");
    // A pair of UTF-16 units is never split.
    std::string faces;
    for (int i = 0; i < 50; ++i) faces += "\xF0\x9F\x98\x80";
    const std::string cut = RightBottomMessageTips::fitTwoLines(faces, 400, measure);
    // Each face is two units and four bytes. 37 faces are 74 units, 78 with the dots. Room for a
    // 75th unit is left, but it would be half of the 38th face, so that face is dropped whole.
    EXPECT_EQ(cut, faces.substr(0, 37 * 4) + "... ");

    // On a card, the shown text takes at most two lines of 400 at 26 points.
    MessageTip tip;
    tip.user = user(7, "七");
    // Ten times 14 characters, far more than two lines of 400 can hold at this size, so the text
    // is sure to be cut.
    for (int i = 0; i < 10; ++i) tip.text += "今晚八点一起开黑，不见不散！";
    RightBottomMessageTips* card = RightBottomMessageTips::create(tip);
    const std::string shown = card->getMessageText()->getString();
    // Without this, a text shorter than four bytes would make the subtraction below wrap around
    // and substr throw.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 4), "... ");
    EXPECT_LT(Utils::getTextWidth(shown, 26), 800);
}

}  // namespace
