// The chat in a real window (run under Xvfb with Mesa's software OpenGL):
// the dialog on a conversation, on texts of three wrapped lines of both
// sides, on one whose newer messages only the
// database holds, on a text that failed (and on it again once the dialog was
// closed and opened), its friends page with the add-friend entry,
// and a new-message pop-up in the corner of a page. Each picture is written beside the suite and checked at chosen
// points.
#include <cstdlib>
#include <string>

#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "api_support/ScreenPixels.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageDialogFriendGridview.h"
#include "chat/RelationTabs.h"
#include "chat/ChatMessageListDialogItem.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatNewMessageLayer.h"
#include "chat/ConversationItem.h"
#include "chat/RightBottomMessageTips.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "base/CCInputInjector.h"
#include "chat/VoiceFileService.h"
#include "platform/CCFileUtils.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/ZervaScene.h"
#include "voice/GCloudVoice.h"

namespace {

using namespace chat_test;
using webapi_test::Pixel;
using webapi_test::nearColour;

class ChatWindow : public webapi_test::InWindow<ChatFixture> {
protected:
    ChatWindow() : InWindow("chat") {}

    // Draws a frame, keeps it and writes it beside the test.
    void capture(const std::string& name) { captureTo(std::string(CHAT_SCREENSHOT_DIR) + "/" + name); }
    using InWindow::at;
    Pixel at(const cocos2d::Vec2& point) const { return window.at(point.x, point.y); }

    // Signed in, the dialog on the friend, the messaging link cut while the
    // server refuses, and the text sent: its row once it reads failed.
    ChatMessageListDialogItem* sendWhileDown(ChatMessageDialog*& dialog, const std::string& body) {
        MyUser::setImUserSig("sig-10001");
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        cacheUser(serviceUser(kDemoPlayer));
        dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
        if (!dialog) return nullptr;
        service.im().setRefusing(true);
        EXPECT_TRUE(service.im().dropConnection(std::to_string(kDemoPlayer)));
        EXPECT_TRUE(pump.settleUntil([] { return ImSystem::failedAttemptsAgain() == 1; }));
        dialog->sendTextMessage(body);
        ChatMessageListDialogItem* own = rows(dialog).back();
        EXPECT_TRUE(pump.settleUntil([&] { return own->getMessage().send_status() == tim::kErrNotConnected; }));
        return own;
    }
    // On the last capture: the red failure mark left of the row's own green
    // bubble; the bubble's frame.
    WorldFrame expectFailureMark(ChatMessageListDialogItem* own) const {
        const WorldFrame mark = NodeUtils::getWorldFrame(own->getSendFailIcon());
        EXPECT_TRUE(nearColour(at(mark.centerX, mark.centerY), {231, 76, 60})) << "the red failure mark";
        const WorldFrame bubble = NodeUtils::getWorldFrame(own->getOwnBubble());
        EXPECT_LT(mark.right, bubble.left) << "left of the bubble";
        EXPECT_TRUE(nearColour(at(bubble.left + 12, bubble.centerY), {30, 142, 62})) << "the own green bubble";
        return bubble;
    }
};

// Where a widget's point lies on the 1920 x 1080 capture.
cocos2d::Vec2 onScreen(cocos2d::Node* node, float x, float y) {
    const WorldFrame frame = NodeUtils::getWorldFrame(node);
    return cocos2d::Vec2(frame.left + x, frame.bottom + y);
}

TEST_F(ChatWindow, TheDialogShowsAConversationWithBothSidesAndItsInputBar) {
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    cacheUser(serviceUser(kDemoPlayer));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    dialog->sendTextMessage("好，八点见！");
    std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_GE(shown.size(), 2u);
    ChatMessageListDialogItem* own = shown.back();
    ASSERT_TRUE(pumpUntil([&] { return own->getMessage().send_status() == 0; }));
    ChatMessageListDialogItem* peer = nullptr;
    for (ChatMessageListDialogItem* row : shown) {
        if (row->getMessage().isSelf() == 0) peer = row;
    }
    ASSERT_NE(peer, nullptr);
    dialog->scrollMessageListToBottom();
    pump.frames(3);

    capture("chat-dialog.png");
    const WorldFrame ownBubble = NodeUtils::getWorldFrame(own->getOwnBubble());
    EXPECT_TRUE(nearColour(at(ownBubble.left + 12, ownBubble.centerY), {30, 142, 62})) << "the own green bubble";
    const WorldFrame peerBubble = NodeUtils::getWorldFrame(peer->getPeerBubble());
    EXPECT_TRUE(nearColour(at(peerBubble.right - 12, peerBubble.centerY), {43, 47, 58})) << "the friend's bubble";
    // The add-friend mark: a green disc (off its plus, which is white).
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getColumnItem(0), 73.5f, 44.5f)), {35, 170, 55}))
        << "the contacts entry's add-friend mark";
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getColumnItem(0), 59.5f, 58.5f)), {255, 255, 255}, 40))
        << "the plus on the add-friend mark";
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getInputBar(), 600, 60)), {38, 42, 51}, 20)) << "the input bar";
    const Pixel shade = at(100, 540);
    EXPECT_LT(shade[0] + shade[1] + shade[2], 3 * 90) << "the shade beside the dialog";
}

// A text of three wrapped lines from the friend, and one of the user's own:
// each bubble holds all three lines, the third one's glyphs drawn inside
// the bubble, and the bubble's colour stands under it.
TEST_F(ChatWindow, ThreeWrappedLinesStandWholeInTheBubblesOfBothSides) {
    connectPeer(kFriend);
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    cacheUser(serviceUser(kDemoPlayer));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    // Texts whose first and third lines hold a comma, the lowest mark of the
    // sentence, so the two lines' glyphs reach equally low.
    const auto commaOnLines = [](const std::string& body) {
        bool onLine[3] = {false, false, false};
        for (const cocos2d::PlacedGlyph& glyph : wrappedProbe(body)->getTextLayout().glyphs) {
            if (glyph.code == U'，' && glyph.line < 3) onLine[glyph.line] = true;
        }
        return onLine[0] && onLine[2];
    };
    std::vector<std::string> bodies;
    for (size_t from = 0; bodies.size() < 2 && from < 40; ++from) {
        const std::string body = textOfLines(3, from);
        if (commaOnLines(body)) bodies.push_back(body);
    }
    ASSERT_EQ(bodies.size(), 2u);
    const std::string theirs = bodies[0];
    const std::string mine = bodies[1];
    peerSends(kFriend, kDemoPlayer, theirs);
    ChatMessageListDialogItem* peer = shownRow(dialog, theirs);
    ASSERT_NE(peer, nullptr);
    dialog->sendTextMessage(mine);
    ChatMessageListDialogItem* own = shownRow(dialog, mine);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return own->getMessage().send_status() == 0; }));
    dialog->scrollMessageListToBottom();
    pump.frames(3);

    capture("chat-three-lines.png");
    struct Side {
        const char* name;
        ChatMessageListDialogItem* row;
        cocos2d::ui::ImageView* bubble;
        Pixel colour;
        bool left;  // the bubble's margin beside the text is on its left
    };
    const Side sides[] = {
        {"the friend's", peer, peer->getPeerBubble(), {43, 47, 58}, true},
        {"own", own, own->getOwnBubble(), {30, 142, 62}, false},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        cocos2d::Label* label = side.row->getTextLabel();
        ASSERT_EQ(label->getStringNumLines(), 3);
        const WorldFrame text = NodeUtils::getWorldFrame(label);
        const WorldFrame bubble = NodeUtils::getWorldFrame(side.bubble);
        // How far below the top of a line's band its white glyphs reach.
        const float lineHeight = label->getTextLayout().lineHeight;
        const auto depthOfLine = [&](int line) {
            const float bandTop = text.top - line * (lineHeight + 5);
            float deepest = -1;
            for (float y = bandTop; y > bandTop - lineHeight - 3; y -= 1) {
                for (float x = text.left; x < text.right; x += 1) {
                    const Pixel p = at(x, y);
                    if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                        deepest = bandTop - y;
                        break;
                    }
                }
            }
            return deepest;
        };
        // The third line's glyphs reach as low as the first's: none cut off.
        const float first = depthOfLine(0);
        ASSERT_GT(first, lineHeight / 2);
        EXPECT_GE(depthOfLine(2), first - 2) << "the third line stands whole";
        const float bandTop = text.top - 2 * (lineHeight + 5);
        const float bandFoot = bandTop - lineHeight;
        // Beside the third line and under it: the bubble.
        const float margin = side.left ? bubble.left + 16 : bubble.right - 16;
        EXPECT_TRUE(nearColour(at(margin, (bandTop + bandFoot) / 2), side.colour)) << "the bubble beside the third line";
        EXPECT_TRUE(nearColour(at((text.left + text.right) / 2, bandFoot - 10), side.colour)) << "the bubble under it";
        EXPECT_LT(bubble.bottom, bandFoot - 10);
        ASSERT_GT(bandFoot - 10, NodeUtils::getWorldFrame(dialog->getInputBar()).top) << "in view, above the input bar";
    }
}

// The service returns only its old lines while the database holds the
// newer messages of earlier runs: the dialog shows those, the newest last,
// the user's own green bubble at the bottom under the friend's.
TEST_F(ChatWindow, TheDialogShowsStoredMessagesNewerThanWhatTheServiceReturns) {
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    cacheUser(serviceUser(kDemoPlayer));
    const std::vector<std::string> expected = keepEarlierRun(121);
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage() && shownTexts(dialog).back() == expected.back(); }));
    const std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_GE(shown.size(), 2u);
    ChatMessageListDialogItem* own = shown.back();
    ChatMessageListDialogItem* peer = shown[shown.size() - 2];
    ASSERT_EQ(peer->getMessage().text(), expected[expected.size() - 2]);
    ASSERT_EQ(own->getMessage().isSelf(), 1);
    ASSERT_EQ(peer->getMessage().isSelf(), 0);
    pump.frames(3);

    capture("chat-history.png");
    ASSERT_TRUE(own->isBuilt() && peer->isBuilt()) << "the rows in view made their parts";
    const WorldFrame ownBubble = NodeUtils::getWorldFrame(own->getOwnBubble());
    EXPECT_TRUE(nearColour(at(ownBubble.left + 12, ownBubble.centerY), {30, 142, 62})) << "the newest, own, bubble";
    const WorldFrame peerBubble = NodeUtils::getWorldFrame(peer->getPeerBubble());
    EXPECT_TRUE(nearColour(at(peerBubble.right - 12, peerBubble.centerY), {43, 47, 58})) << "the friend's before it";
    EXPECT_GT(ownBubble.top, NodeUtils::getWorldFrame(dialog->getInputBar()).top) << "above the input bar";
    EXPECT_LT(ownBubble.top, peerBubble.bottom + 1) << "the own bubble under the friend's";
}

// A text sent while the messaging connection is down: its row shows the red
// failure mark beside the bubble, where a tap sends it again.
TEST_F(ChatWindow, ATextSentWhileTheConnectionIsDownShowsTheFailureMarkBesideItsBubble) {
    ChatMessageDialog* dialog = nullptr;
    ChatMessageListDialogItem* own = sendWhileDown(dialog, "网断了吗？");
    ASSERT_NE(own, nullptr);
    dialog->scrollMessageListToBottom();
    pump.frames(3);

    capture("chat-send-failed.png");
    expectFailureMark(own);
}

// The same text after the dialog was closed by Escape and opened again from
// the envelope, the link still down: the conversation shows it last, with
// its red mark, under the friend's lines.
TEST_F(ChatWindow, TheReopenedConversationShowsTheFailedTextWithItsRedMark) {
    ChatMessageDialog* dialog = nullptr;
    ASSERT_NE(sendWhileDown(dialog, "等你上线再发"), nullptr);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([] {
        return descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty();
    }));

    dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] {
        return !dialog->isReadingPage() && !rows(dialog).empty() && rows(dialog).back()->isBuilt() &&
               rows(dialog).back()->getMessage().text() == "等你上线再发";
    }));
    ChatMessageListDialogItem* own = rows(dialog).back();
    ChatMessageListDialogItem* peer = nullptr;
    for (ChatMessageListDialogItem* row : rows(dialog)) {
        if (row->getMessage().isSelf() == 0) peer = row;
    }
    ASSERT_NE(peer, nullptr);
    dialog->scrollMessageListToBottom();
    pump.frames(3);

    capture("chat-failed-reopened.png");
    const WorldFrame bubble = expectFailureMark(own);
    const WorldFrame peerBubble = NodeUtils::getWorldFrame(peer->getPeerBubble());
    EXPECT_TRUE(nearColour(at(peerBubble.right - 12, peerBubble.centerY), {43, 47, 58})) << "the friend's before it";
    EXPECT_LT(bubble.top, peerBubble.bottom + 1) << "under the friend's lines";
}

// The contacts page with a friend: the add-friend entry stands beside him,
// lit as the focus reaches it by keys.
TEST_F(ChatWindow, TheFriendsPageOffersTheAddFriendEntryBesideTheFriend) {
    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    ChatMessageDialogFriendGridview* friends = dialog->getContactTabs()->grids[0];
    ASSERT_TRUE(pumpUntil([&] { return friends->getAddEntryCell() != nullptr; }));
    cocos2d::ui::Widget* contacts = dialog->getContactsEntry();
    contacts->getClickEventListener()(contacts);
    pump.frames(2);
    dialog->getContactTabs()->onClicked(0);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    cocos2d::ui::Button* entry = friends->getAddEntryCell();
    ASSERT_EQ(FocusManager::getFocusedWidget(), static_cast<cocos2d::ui::Widget*>(entry));
    pump.frames(3);

    capture("chat-add-friend.png");
    const WorldFrame plate = NodeUtils::getWorldFrame(entry);
    // Off its title, inside its border: the focused button's green.
    EXPECT_TRUE(nearColour(at(plate.left + 20, plate.centerY), {30, 142, 62}, 24)) << "the focused entry";
    EXPECT_TRUE(nearColour(at(plate.right - 20, plate.bottom + 20), {30, 142, 62}, 24)) << "its far corner";
    const WorldFrame row = NodeUtils::getWorldFrame(friends->getGrid()->cellAtIndex(0)->getChildByTag(1));
    EXPECT_LT(row.right, plate.left) << "the friend stands left of the entry";
    EXPECT_FALSE(nearColour(at(row.left + 20, row.centerY), {30, 142, 62}, 24)) << "the friend's row is not lit";
}

TEST_F(ChatWindow, ANewMessageSlidesIntoTheCornerWithItsHint) {
    FocusManager::setInputMode(0);
    // Over a page of the client, whose background fills the screen.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(1);
    ChatNewMessageLayer* layer = ChatNewMessageLayer::attachTo(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_NE(layer, nullptr);
    pump.frames(1);
    cacheUser(serviceUser(kFriend));
    ChatStore::get().onlineStates[kFriend].relation = 1;
    ChatStore::get().latestBatch = {text(kFriend, kDemoPlayer, "在吗？晚上一起玩《极速狂飙》？", ImSystem::getChatStartTime())};
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_message_list",
                                                                                reinterpret_cast<void*>(intptr_t(1)));
    pump.frames(1);
    pump.advance(0.7);
    std::vector<RightBottomMessageTips*> cards = descendantsOf<RightBottomMessageTips>(layer);
    ASSERT_EQ(cards.size(), 1u);

    capture("chat-popup.png");
    EXPECT_TRUE(nearColour(at(1400, 167), {31, 34, 42})) << "the card's plate in the corner";
    EXPECT_TRUE(nearColour(at(1700, 18), {43, 47, 58})) << "the name plate on the card";
    EXPECT_TRUE(nearColour(at(1655, 218), {191, 155, 12}, 24)) << "the touch hint standing on the card";
}

// The recording overlay over a conversation that holds the friend's voice
// message and his room invitation, while the talk button is held.
TEST_F(ChatWindow, HoldingToTalkShowsTheRecordingOverlayOverTheVoiceAndInvitationRows) {
    gcloud_voice::GCloudVoiceEngine* engine = gcloud_voice::GetVoiceEngine();
    cocos2d::FileUtils::getInstance()->createDirectory(NodeUtils::getVoicePath());
    engine->setAudioDevices(gcloud_voice::AudioDevices::External);
    engine->SetAppInfo("chat-window", "chat-window-key", "open-id");
    engine->Init();
    engine->setVoiceFileFolder(NodeUtils::getVoicePath());
    // Never reached: the press is too short to upload.
    engine->setVoiceFileTransfer(std::make_shared<VoiceFileService>("http://127.0.0.1:9"));

    signIn(kDemoPlayer, kDemoToken);
    cacheUser(serviceUser(kFriend));
    cacheUser(serviceUser(kDemoPlayer));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    dialog->setClock([] { return 5000; });
    // Newer than the seeded history, as every arrival is: it stands last.
    ptc::chat_message_entity voice = text(kFriend, kDemoPlayer, "今晚八点开黑", Utils::getTime());
    voice.set_type("Voice");
    voice.set_uuid("voice-window");
    voice.set_duration(6);
    ptc::chat_message_entity invite = text(kFriend, kDemoPlayer, "[房间邀请]", Utils::getTime());
    invite.set_isInvite(1);
    invite.set_game_name("星际远征");
    invite.set_room_name("周末开黑");
    invite.set_roompwd("8888");
    ChatStore::get().latestBatch = {voice, invite};
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_message_list",
                                                                                reinterpret_cast<void*>(intptr_t(1)));
    pump.frames(1);
    std::vector<ChatMessageListDialogItem*> shown = rows(dialog);
    ASSERT_GE(shown.size(), 2u);
    ChatMessageListDialogItem* voiceRow = shown[shown.size() - 2];
    ASSERT_EQ(voiceRow->getMessage().type(), "Voice");
    dialog->scrollMessageListToBottom();
    dialog->getVoiceModeButton()->getClickEventListener()(dialog->getVoiceModeButton());
    pump.frames(1);
    const WorldFrame talk = NodeUtils::getWorldFrame(dialog->getHoldToTalkButton());
    const cocos2d::Vec2 centre(talk.centerX, talk.centerY);
    cocos2d::InputInjector::getInstance()->touchBegan(0, centre);
    pump.frames(1);
    ASSERT_TRUE(dialog->isRecording());
    // Two of the six level bars lit.
    pump.advance(0.65);
    pump.frames(2);

    capture("chat-voice.png");
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getVoiceStatusIcon(), 40, 60)), {255, 255, 255}, 20))
        << "the microphone";
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getVoiceLevelLayout(), 20, 7)), {49, 237, 77}, 30))
        << "the lowest level bar, lit";
    const Pixel unlit = at(onScreen(dialog->getVoiceLevelLayout(), 20, 112));
    EXPECT_LT(unlit[1], 120) << "the top level bar, not lit yet";
    const Pixel plate = at(onScreen(dialog->getVoiceStatusLayout(), 60, 440));
    EXPECT_LT(plate[0] + plate[1] + plate[2], 3 * 60) << "the overlay's dark plate";
    const WorldFrame bubble = NodeUtils::getWorldFrame(voiceRow->getPeerBubble());
    EXPECT_GE(bubble.right - bubble.left, 263) << "the voice bubble's width";
    EXPECT_TRUE(nearColour(at(bubble.left + 6, bubble.bottom + 12), {43, 47, 58})) << "the friend's voice bubble";

    cocos2d::InputInjector::getInstance()->touchEnded(0, centre);
    pump.frames(1);
    EXPECT_FALSE(dialog->isRecording());
    engine->setVoiceFileTransfer(nullptr);
}

}  // namespace
