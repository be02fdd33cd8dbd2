// The chat in a real window (run under Xvfb with Mesa's software OpenGL):
// the dialog on a conversation, and a new-message pop-up in the corner of a
// page. Each picture is written beside the suite and checked at chosen
// points.
#include <cstdlib>
#include <string>

#include "ChatTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatNewMessageLayer.h"
#include "chat/ConversationItem.h"
#include "chat/RightBottomMessageTips.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/ZervaScene.h"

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
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getColumnItem(0), 59.5f, 58.5f)), {35, 170, 55}))
        << "the contacts entry's add-friend mark";
    EXPECT_TRUE(nearColour(at(onScreen(dialog->getInputBar(), 600, 60)), {38, 42, 51}, 20)) << "the input bar";
    const Pixel shade = at(100, 540);
    EXPECT_LT(shade[0] + shade[1] + shade[2], 3 * 90) << "the shade beside the dialog";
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

}  // namespace
