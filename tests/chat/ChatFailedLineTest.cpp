// A text the user sent that did not go out: the chat keeps it as he wrote
// it, with its red mark, wherever he looks for it again (the conversation
// closed and opened from the envelope, the account signed out and in, the
// program started again), and a tap on the mark sends it under the identity
// it had from the first, so that the friend gets it once and the
// conversation holds it once, sent. Against the local service's IM server,
// which refuses, fails a send or loses an answer, and the case's own
// database.
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "api_support/ChildCase.h"
#include "api_support/DatabaseWriterHold.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <future>
#include <limits>
#include <memory>
#include <mutex>

namespace {

using namespace chat_test;
using Message = ptc::chat_message_entity;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

class ChatFailedLine : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        MyUser::setImUserSig("sig-10001");
        im().onStored([this](const std::string& from, const std::string&, const ImTestServer::Elements& elems, int64_t,
                             int64_t, const std::string& msgid) {
            Message message;
            if (from != std::to_string(kDemoPlayer) || elems.empty() || !message.parse(elems[0].second)) return;
            std::lock_guard<std::mutex> lock(storedMutex);
            storedIds.emplace_back(message.text(), msgid);
        });
    }
    ImTestServer& im() { return service.im(); }

    // The identities the server stored the user's texts of these words
    // under, one per message stored.
    std::vector<std::string> storedUnder(const std::string& body) {
        std::lock_guard<std::mutex> lock(storedMutex);
        std::vector<std::string> ids;
        for (const auto& [text, msgid] : storedIds) {
            if (text == body) ids.push_back(msgid);
        }
        return ids;
    }
    // The home page's envelope: the chat on its first conversation.
    ChatMessageDialog* openEnvelope() {
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
        EXPECT_TRUE(pumpUntil([&] { return dialog && !dialog->isReadingPage(); }));
        if (dialog) {
            EXPECT_EQ(dialog->getPeerId(), kFriend);
        }
        return dialog;
    }
    void closeByEscape() {
        stroke(KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([] {
            return descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty();
        }));
    }
    // A click of the left button as the window gives it: the mouse's own
    // events and the finger the interface takes it for, a frame apart.
    void click(const cocos2d::Vec2& at) {
        auto* input = cocos2d::InputInjector::getInstance();
        input->mouseMoved(at);
        input->mouseDown(at, cocos2d::EventMouse::MouseButton::BUTTON_LEFT);
        input->touchBegan(0, at);
        pump.frames(1);
        input->mouseUp(at, cocos2d::EventMouse::MouseButton::BUTTON_LEFT);
        input->touchEnded(0, at);
        pump.frames(1);
    }
    // The texts the database keeps of the owner's conversation with the partner.
    static std::vector<std::string> keptTexts(int owner, int partner) {
        std::vector<std::string> texts;
        for (const std::string& json :
             DBUtils::chatMessagesBefore(owner, partner, std::numeric_limits<int64_t>::max(), "", 100000)) {
            Message message;
            if (message.parse(json)) texts.push_back(message.text());
        }
        return texts;
    }
    // What the database holds of the conversation with these words.
    static std::vector<Message> keptOf(const std::string& body) {
        std::vector<Message> found;
        for (const std::string& json :
             DBUtils::chatMessagesBefore(kDemoPlayer, kFriend, std::numeric_limits<int64_t>::max(), "", 100000)) {
            Message message;
            if (message.parse(json) && message.text() == body) found.push_back(message);
        }
        return found;
    }

    // What the file holds of the words in the user's conversation with the
    // friend, read through a connection of its own as the next start reads
    // it: what the worker wrote, not what waits for it.
    static std::vector<Message> onDisk(const std::string& body) {
        std::vector<Message> found;
        const std::string conversation = "select json from ChatMessage where owner = " +
                                         std::to_string(kDemoPlayer) + " and partner = " + std::to_string(kFriend) + ";";
        for (const std::string& json : fileColumn(conversation)) {
            Message message;
            if (message.parse(json) && message.text() == body) found.push_back(message);
        }
        return found;
    }
    // A text sent in the open dialog; its row once it shows the red mark,
    // waited for on frames of no time (the clock stands).
    ChatMessageListDialogItem* sendUntilRed(ChatMessageDialog* dialog, const std::string& body) {
        type(body);
        stroke(KeyCode::KEY_ENTER);
        ChatMessageListDialogItem* row = shownRow(dialog, body);
        if (!row) return nullptr;
        EXPECT_TRUE(pump.settleUntil([&] { return failedLine(row->getMessage()) && row->getSendFailIcon()->isVisible(); }))
            << "no red mark";
        return failedLine(row->getMessage()) ? row : nullptr;
    }

    // The two ways the client lets go of what it holds of the account.
    enum class Leave { SignOut, Restart };
    void leave(Leave how) {
        if (how == Leave::SignOut) {
            MyUser::reset();
            ImSystem::ImLogout();
            return;
        }
        quitKeepingTheDatabase();
    }
    void signInAgain() {
        MyUser::setImUserSig("sig-10001");
        ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
        ASSERT_TRUE(pumpUntil([] { return ImSystem::waitingArrivals() == 0; }));
    }

    std::mutex storedMutex;
    std::vector<std::pair<std::string, std::string>> storedIds; // words, identity
};

// Messaging cut: the text gets its red mark; the conversation closed and
// opened again from the envelope shows it, failed, before the link is back;
// the account left (signed out, or the program ended) and signed in again:
// the database still has it, failed, under its identity, and so has the
// conversation. A tap on the mark then delivers it once, under that
// identity, and from then on the conversation shows it once, sent.
TEST_F(ChatFailedLine, AFailedTextIsKeptFailedWhereverTheUserLooksAndATapSendsItOnce) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    cacheUser(serviceUser(kFriend));
    for (const Leave how : {Leave::SignOut, Leave::Restart}) {
        const std::string body = how == Leave::SignOut ? "网断了还能看到吗" : "重启以后还在吗";
        SCOPED_TRACE(body);
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(cutMessaging());
        type(body);
        stroke(KeyCode::KEY_ENTER);
        ChatMessageListDialogItem* row = shownRow(dialog, body);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(pump.settleUntil([&] { return failedLine(row->getMessage()); }));
        const std::string msgid = row->getMessage().msgid();
        ASSERT_FALSE(msgid.empty());

        ASSERT_NO_FATAL_FAILURE(closeByEscape());
        dialog = openEnvelope();
        ASSERT_NE(dialog, nullptr);
        row = failedRow(dialog, body);
        ASSERT_NE(row, nullptr) << "the conversation opened again without it";
        // The service still refuses: the link may be between two of its
        // tries (signed out) or in one (signing in), never signed in.
        EXPECT_NE(ImSystem::getState(), ImSystem::SignedIn) << "the link not back yet";
        ASSERT_NO_FATAL_FAILURE(closeByEscape());

        leave(how);
        const std::vector<Message> kept = keptOf(body);
        ASSERT_EQ(kept.size(), 1u) << "in the database";
        EXPECT_TRUE(failedLine(kept[0]));
        EXPECT_EQ(kept[0].msgid(), msgid);

        im().setRefusing(false);
        ASSERT_NO_FATAL_FAILURE(signInAgain());
        EXPECT_TRUE(heldOf(body).empty()) << "the service has never had it: what shows comes from the database";
        dialog = openEnvelope();
        ASSERT_NE(dialog, nullptr);
        row = failedRow(dialog, body);
        ASSERT_NE(row, nullptr) << "the conversation after the sign-in without it";
        EXPECT_EQ(row->getMessage().msgid(), msgid);
        EXPECT_EQ(peerGot(body), 0);

        tapFailMark(row);
        ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0 && peerGot(body) >= 1; }))
            << "sent by the tap";
        EXPECT_GT(row->getMessage().seq(), 0) << "at the service's place";
        pump.frames(2);
        EXPECT_FALSE(row->getSendFailIcon()->isVisible());
        EXPECT_EQ(peerGot(body), 1);
        EXPECT_EQ(storedUnder(body), std::vector<std::string>{msgid}) << "stored once, under its first identity";
        ASSERT_EQ(heldOf(body).size(), 1u);
        EXPECT_EQ(heldOf(body)[0].send_status(), 0);

        ASSERT_NO_FATAL_FAILURE(closeByEscape());
        dialog = openEnvelope();
        ASSERT_NE(dialog, nullptr);
        row = shownRow(dialog, body);
        ASSERT_NE(row, nullptr);
        pump.frames(1);
        EXPECT_EQ(row->getMessage().send_status(), 0);
        EXPECT_FALSE(row->getSendFailIcon()->isVisible()) << "sent, once";
        ASSERT_NO_FATAL_FAILURE(closeByEscape());
        ChatStore::get().keepHeld();
        const std::vector<Message> keptSent = keptOf(body);
        ASSERT_EQ(keptSent.size(), 1u) << "the failed copy gave way to the sent one";
        EXPECT_EQ(keptSent[0].send_status(), 0);
        EXPECT_GT(keptSent[0].seq(), 0);
    }
}

// A text still sending when the dialog closes: its result reaches the chat
// all the same. A failure leaves it failed, for a tap once the dialog is
// open again; a connection lost after the server stored it leaves the
// service's copy alone, sent, once the link is back and reads it.
TEST_F(ChatFailedLine, ATextStillSendingWhenTheDialogClosesIsFiledByItsResult) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    cacheUser(serviceUser(kFriend));
    constexpr int kRefused = 80001;
    struct Case {
        const char* body;
        bool stored; // the server stored it; the connection goes before its answer
    };
    for (const Case& c : {Case{"关了窗口才失败", false}, Case{"回执在路上丢了", true}}) {
        SCOPED_TRACE(c.body);
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
        ASSERT_NE(dialog, nullptr);
        if (!c.stored) im().failNext("send", kRefused);
        im().holdAnswers("send");
        type(c.body);
        stroke(KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("send") == 1; }));
        ASSERT_EQ(rowsOf(dialog, c.body).size(), 1u);
        EXPECT_EQ(rowsOf(dialog, c.body)[0]->getMessage().send_status(), 1);
        ASSERT_NO_FATAL_FAILURE(closeByEscape());

        if (c.stored) {
            // What shows is what the read of the missed messages brought:
            // the conversations read that follows it waits.
            im().holdAnswers("conversations");
            ASSERT_TRUE(im().dropConnection(std::to_string(kDemoPlayer)));
            ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() != ImLink::State::SignedIn; }));
            im().releaseAnswers("send"); // to the connection that is gone
            if (ImSystem::linkState() == ImLink::State::Waiting) pump.advance(ImSystem::plannedPause() + 0.25);
            ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
            ASSERT_TRUE(pumpUntil([&] {
                const std::vector<Message> held = heldOf(c.body);
                return ImSystem::waitingArrivals() == 0 && held.size() == 1 && held[0].seq() > 0;
            })) << "the service's copy read back in the failed one's place";
            EXPECT_EQ(heldOf(c.body)[0].send_status(), 0) << "read back as sent";
            im().releaseAnswers("conversations");
        } else {
            im().releaseAnswers("send");
            ASSERT_TRUE(pumpUntil([&] {
                const std::vector<Message> held = heldOf(c.body);
                return held.size() == 1 && held[0].send_status() == kRefused;
            })) << "filed, failed, with no dialog open";
        }
        ChatStore::get().keepHeld();
        EXPECT_EQ(keptOf(c.body).size(), 1u) << "the database holds it once";

        dialog = openEnvelope();
        ASSERT_NE(dialog, nullptr);
        ChatMessageListDialogItem* row = shownRow(dialog, c.body);
        ASSERT_NE(row, nullptr);
        pump.frames(1);
        EXPECT_EQ(row->getSendFailIcon()->isVisible(), !c.stored);
        if (!c.stored) {
            tapFailMark(row);
            ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0 && peerGot(c.body) >= 1; }));
        }
        ASSERT_TRUE(pumpUntil([&] { return peerGot(c.body) >= 1; }));
        pump.frames(2);
        EXPECT_EQ(peerGot(c.body), 1);
        EXPECT_EQ(storedUnder(c.body).size(), 1u);
        EXPECT_EQ(rowsOf(dialog, c.body).size(), 1u);
        EXPECT_EQ(heldOf(c.body).size(), 1u);
        ChatStore::get().keepHeld();
        const std::vector<Message> kept = keptOf(c.body);
        ASSERT_EQ(kept.size(), 1u) << "never both, the failed copy and the sent one";
        EXPECT_EQ(kept[0].send_status(), 0);
        ASSERT_NO_FATAL_FAILURE(closeByEscape());
    }
}

// A text whose send ends after its account has gone from the client (signed
// out, or another account signed in meanwhile): the leaving link's "connection
// lost" is the account's that sent it, filed in its history, not dropped and
// not the new account's. When that account opens the conversation again the
// text stands failed, for a tap to send it once; one the server had stored
// before its answer was lost stands once, sent, by the service's copy.
TEST_F(ChatFailedLine, ATextWhoseSendEndsAfterItsAccountLeftIsTheSendersWhenHeComesBack) {
    constexpr int kRefused = 80002;
    struct Case {
        const char* body;
        bool anotherSignsIn; // the friend signs in on this client before the result comes
        bool stored;         // the server stored it; its answer goes with the link
    };
    for (const Case& c : {Case{"退出登录前发的", false, false}, Case{"换了账号才失败", true, false},
                          Case{"存下了但回执丢了", true, true}}) {
        SCOPED_TRACE(c.body);
        ASSERT_NO_FATAL_FAILURE(signInAgain());
        cacheUser(serviceUser(kFriend));
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
        ASSERT_NE(dialog, nullptr);
        if (!c.stored) im().failNext("send", kRefused);
        im().holdAnswers("send");
        type(c.body);
        stroke(KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil([&] { return im().heldAnswers("send") == 1; }));
        ChatMessageListDialogItem* row = shownRow(dialog, c.body);
        ASSERT_NE(row, nullptr);
        const std::string msgid = row->getMessage().msgid();
        ASSERT_NO_FATAL_FAILURE(closeByEscape());

        leave(Leave::SignOut);
        if (c.anotherSignsIn) {
            MyUser::setImUserSig("sig-10002");
            ASSERT_NO_FATAL_FAILURE(signIn(kFriend, kFriendToken));
        }
        im().releaseAnswers("send"); // to the connection that is gone
        ASSERT_TRUE(pumpUntil([&] { return keptOf(c.body).size() == 1; })) << "in the sender's history, once";
        const Message filed = keptOf(c.body)[0];
        EXPECT_EQ(filed.msgid(), msgid);
        // One the server stored may have come back by a conversations read
        // while its answer was held: then the service's copy stands, sent.
        EXPECT_TRUE(failedLine(filed) || (c.stored && filed.send_status() == 0 && filed.seq() > 0)) << filed.toJsonString();
        if (c.anotherSignsIn) {
            // The friend's own chat has of it only what the service gave him:
            // the text he received, when it was stored.
            for (const auto& [partner, held] : ChatStore::get().partnerMessages) {
                for (const Message& message : held) {
                    if (message.text() != c.body) continue;
                    EXPECT_TRUE(c.stored && message.isSelf() != 1) << "held for " << partner;
                }
            }
            if (!c.stored) {
                const std::vector<std::string> theirs = keptTexts(kFriend, kDemoPlayer);
                EXPECT_EQ(std::count(theirs.begin(), theirs.end(), std::string(c.body)), 0)
                    << "nothing of it in the new account's history";
            }
            leave(Leave::SignOut);
        }

        ASSERT_NO_FATAL_FAILURE(signInAgain());
        ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
        dialog = openEnvelope();
        ASSERT_NE(dialog, nullptr);
        if (c.stored) {
            row = shownRow(dialog, c.body);
            ASSERT_NE(row, nullptr);
            pump.frames(1);
            EXPECT_EQ(row->getMessage().send_status(), 0) << "the service's copy, sent";
            EXPECT_FALSE(row->getSendFailIcon()->isVisible());
        } else {
            row = failedRow(dialog, c.body);
            ASSERT_NE(row, nullptr) << "the conversation opened again without it";
            EXPECT_EQ(row->getMessage().msgid(), msgid);
            EXPECT_EQ(peerGot(c.body), 0);
            tapFailMark(row);
            ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0 && peerGot(c.body) >= 1; }))
                << "sent by the tap";
        }
        pump.frames(2);
        EXPECT_EQ(rowsOf(dialog, c.body).size(), 1u);
        EXPECT_EQ(storedUnder(c.body), std::vector<std::string>{msgid}) << "stored once, under its first identity";
        ASSERT_NO_FATAL_FAILURE(closeByEscape());
        leave(Leave::SignOut);
        const std::vector<Message> kept = keptOf(c.body);
        ASSERT_EQ(kept.size(), 1u) << "never both, the failed copy and the sent one";
        EXPECT_EQ(kept[0].send_status(), 0);
        peer.uninit();
        peerSignedIn = 0;
    }
}

// Red marks under the mouse once the link is back, in a conversation longer
// than the list. The first click after the dialog opened sends the line it
// was aimed at and leaves the list at its end, where the sent line goes. A
// double click sends its line alone: the answer to the first click comes
// before the second and moves the sent line to the end, which brings the
// next red mark under the pointer; that line goes only by a click of its
// own, once the double click is over.
TEST_F(ChatFailedLine, AClickOnARedMarkSendsTheLineItWasAimedAtAndLeavesTheListWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    cacheUser(serviceUser(kFriend));
    keepEarlierRun(40);
    ChatMessageDialog* dialog = openEnvelope();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(cutMessaging());
    const std::vector<std::string> bodies = {"第一条没发出去", "第二条没发出去", "第三条没发出去", "第四条没发出去"};
    for (const std::string& body : bodies) {
        type(body);
        stroke(KeyCode::KEY_ENTER);
        ASSERT_NE(failedRow(dialog, body), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(closeByEscape());
    ASSERT_NO_FATAL_FAILURE(messagingBack());
    const auto sentAndPlaced = [](ChatMessageListDialogItem* row) {
        return row->getMessage().send_status() == 0 && row->getMessage().seq() > 0;
    };

    struct Case {
        const char* aimedAt;
        const char* underItAfter; // the red mark the sent line's move brings under the pointer
        bool doubleClick;
    };
    for (const Case& c : {Case{"第三条没发出去", "第四条没发出去", false}, Case{"第一条没发出去", "第二条没发出去", true}}) {
        SCOPED_TRACE(c.aimedAt);
        dialog = openEnvelope();
        ASSERT_NE(dialog, nullptr);
        ChatMessageListDialogItem* row = failedRow(dialog, c.aimedAt);
        ASSERT_NE(row, nullptr);
        pump.frames(2);
        cocos2d::ui::ListView* list = dialog->getMessageList();
        ASSERT_FLOAT_EQ(list->getInnerContainerPosition().y, list->getMaxPosition().y) << "opened at its end";
        cocos2d::ui::ImageView* mark = row->getSendFailIcon();
        const cocos2d::Vec2 at = mark->convertToWorldSpace(
            cocos2d::Vec2(mark->getContentSize().width / 2, mark->getContentSize().height / 2));
        click(at);
        // Frames of no time: the answer comes within the double click.
        ASSERT_TRUE(pump.settleUntil([&] { return sentAndPlaced(row) && peerGot(c.aimedAt) == 1; }))
            << "sent by the click";
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, list->getMaxPosition().y) << "the list at its end";
        ChatMessageListDialogItem* next = rowsOf(dialog, c.underItAfter).empty() ? nullptr : rowsOf(dialog, c.underItAfter)[0];
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(failedLine(next->getMessage()));
        const WorldFrame under = NodeUtils::getWorldFrame(next->getSendFailIcon());
        EXPECT_TRUE(at.x >= under.left && at.x <= under.right && at.y >= under.bottom && at.y <= under.top)
            << "the next red mark under the pointer";
        if (c.doubleClick) {
            click(at); // the double click's second, a frame after the answer
            pump.frames(2);
            EXPECT_TRUE(failedLine(next->getMessage())) << "not sent by the double click";
            // Past the double click a click of its own sends it.
            pump.advance(1);
            click(at);
            ASSERT_TRUE(pumpUntil([&] { return sentAndPlaced(next) && peerGot(c.underItAfter) == 1; }));
        }
        pump.frames(2);
        for (const std::string& body : bodies) {
            const bool sentByNow = body == "第三条没发出去" || (c.doubleClick && (body == c.aimedAt || body == c.underItAfter));
            EXPECT_EQ(peerGot(body), sentByNow ? 1 : 0) << body;
        }
        ASSERT_NO_FATAL_FAILURE(closeByEscape());
    }
}

// The same words written again as a new text once the link is back: that
// one goes, and the failed one stays beside it (neither the conversations
// read nor the database takes the service's copy of the new one for it),
// through a sign-out and in.
TEST_F(ChatFailedLine, AFailedTextStaysBesideTheSameWordsSentAnew) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    ASSERT_NO_FATAL_FAILURE(connectPeer(kFriend));
    cacheUser(serviceUser(kFriend));
    const std::string body = "好的";
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(cutMessaging());
    dialog->sendTextMessage(body);
    ASSERT_TRUE(pump.settleUntil([&] { return heldOf(body).size() == 1 && failedLine(heldOf(body)[0]); }));
    // Long enough for what was filed to reach the database.
    pump.advance(ChatStore::kKeepHeldAfterSeconds + 0.25);
    ASSERT_NO_FATAL_FAILURE(messagingBack());

    dialog->sendTextMessage(body);
    ASSERT_TRUE(pumpUntil([&] { return peerGot(body) == 1; }));
    int reads = 0;
    cocos2d::EventListenerCustom* counter = ui_thread::dispatcher()->addCustomEventListener(
        "update_chat_converstation_list", [&](cocos2d::EventCustom*) { ++reads; });
    ImSystem::ImGetConverstation();
    const bool read = pumpUntil([&] { return reads > 0; });
    ui_thread::dispatcher()->removeEventListener(counter);
    ASSERT_TRUE(read);
    pump.advance(ChatStore::kKeepHeldAfterSeconds + 0.25);
    const auto oneOfEach = [](const std::vector<Message>& messages) {
        return messages.size() == 2 && std::count_if(messages.begin(), messages.end(), failedLine) == 1;
    };
    EXPECT_TRUE(oneOfEach(heldOf(body))) << heldOf(body).size() << " held";
    ASSERT_NO_FATAL_FAILURE(closeByEscape());

    leave(Leave::SignOut);
    EXPECT_TRUE(oneOfEach(keptOf(body))) << keptOf(body).size() << " kept";
    ASSERT_NO_FATAL_FAILURE(signInAgain());
    dialog = openEnvelope();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return rowsOf(dialog, body).size() == 2; })) << rowsOf(dialog, body).size();
    std::vector<Message> shown;
    for (ChatMessageListDialogItem* row : rowsOf(dialog, body)) shown.push_back(row->getMessage());
    EXPECT_TRUE(oneOfEach(shown));
    EXPECT_EQ(peerGot(body), 1);
}

// The user's only copy of a text that did not go out reaches the file with
// the worker's next turn after its red mark, not with the next batch of
// what the conversation filed: with the link away, and with a send the
// server refused.
TEST_F(ChatFailedLine, AFailedTextIsOnDiskWithinOneWorkerTurnOfItsRedMark) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    constexpr int kRefused = 80003;
    struct Case {
        const char* body;
        bool linkAway; // else the server refuses the send
    };
    for (const Case& c : {Case{"服务器拒收了这条", false}, Case{"断网时发的这条", true}}) {
        SCOPED_TRACE(c.body);
        // What the sign-in and the case before filed has gone to the file by now.
        pump.advance(ChatStore::kKeepHeldAfterSeconds + 0.25);
        if (c.linkAway) {
            ASSERT_NO_FATAL_FAILURE(cutMessaging());
        } else {
            im().failNext("send", kRefused);
        }
        ChatMessageListDialogItem* row = sendUntilRed(dialog, c.body);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
        const std::vector<Message> kept = onDisk(c.body);
        ASSERT_EQ(kept.size(), 1u) << "in the file one worker turn after its red mark";
        EXPECT_TRUE(failedLine(kept[0])) << kept[0].toJsonString();
        EXPECT_EQ(kept[0].msgid(), row->getMessage().msgid());
        if (!c.linkAway) {
            EXPECT_EQ(kept[0].send_status(), kRefused);
        }
    }
}

// The child of the case below, in a process of its own: signed in, the
// messaging link cut, a text typed and sent; once its red mark stands and
// the worker has had its turn, it tells its parent the text's identity and
// waits to be killed. Its database is in ZERVA_CHILD_WRITABLE.
class ChatKilledChild : public ChatFailedLine {
protected:
    void SetUp() override {
        if (!webapi_test::ChildCase::inChild()) GTEST_SKIP() << "runs as the child of a ChatFailedLine case only";
        ChatFailedLine::SetUp();
    }
    void TearDown() override {
        if (webapi_test::ChildCase::inChild()) ChatFailedLine::TearDown();
    }
};

constexpr char kKilledBody[] = "刚发出去就被杀掉了";

TEST_F(ChatKilledChild, SendsATextThatFailsAndWaitsToBeKilled) {
    const char* writable = std::getenv("ZERVA_CHILD_WRITABLE");
    ASSERT_NE(writable, nullptr);
    cocos2d::FileUtils::getInstance()->setWritablePath(writable);
    DBUtils::close();
    NetImageCache::destroy();
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    // What the sign-in filed has gone to the file: what is left is the text.
    pump.advance(ChatStore::kKeepHeldAfterSeconds + 0.25);
    ASSERT_NO_FATAL_FAILURE(cutMessaging());
    ChatMessageListDialogItem* row = sendUntilRed(dialog, kKilledBody);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    webapi_test::ChildCase::tellParent("failed " + row->getMessage().msgid());
    // No frame runs from here: the killing is the child's end.
    for (;;) ::pause();
}

// A client killed (SIGKILL, as a crash ends it) right after a text got its red
// mark, before any batch of the conversation was written: at the next start
// the conversation shows the text, failed, under its identity, for a tap to
// send it; the service never had it.
TEST_F(ChatFailedLine, ATextKilledRightAfterItsRedMarkIsThereAfterTheRestart) {
    const std::string writable =
        webapi_test::scratchRoot() + "/writable-killed-" + std::to_string(::getpid()) + "/";
    webapi_test::ChildCase child("ChatKilledChild.SendsATextThatFailsAndWaitsToBeKilled",
                                 {{"ZERVA_CHILD_WRITABLE", writable}});
    ASSERT_TRUE(child.started());
    const std::optional<std::string> msgid = child.waitForLine("failed ");
    ASSERT_TRUE(msgid) << "the child's text got no red mark";
    child.signal(SIGKILL);
    const std::optional<int> status = child.waitForEnd();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << "status " << *status;

    // The next start: this process, on the killed one's files alone.
    cocos2d::FileUtils::getInstance()->setWritablePath(writable);
    DBUtils::close();
    NetImageCache::destroy();
    ASSERT_NO_FATAL_FAILURE(signInAgain());
    ChatMessageDialog* dialog = openEnvelope();
    ASSERT_NE(dialog, nullptr);
    ChatMessageListDialogItem* row = failedRow(dialog, kKilledBody);
    ASSERT_NE(row, nullptr) << "the conversation after the restart without it";
    EXPECT_EQ(row->getMessage().msgid(), *msgid);
    EXPECT_EQ(peerGot(kKilledBody), 0);
    EXPECT_TRUE(storedUnder(kKilledBody).empty()) << "the service never had it";
}

} // namespace
