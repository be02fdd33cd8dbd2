// The chat while the messaging server is away, through the real client
// against the local service's IM server, which refuses every connection: a
// start lists the conversations the history kept at once, and the
// service's list joins them once the link is back; the dialog on a partner
// stays at rest between the link's tries (nothing of what it shows changes,
// so it draws nothing).
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "api/social/ImSignIn.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImMissedMessages.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "signin/HomePageLayer.h"
#include "tim/TimClient.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

#include <algorithm>

namespace {

using namespace chat_test;
using State = ImLink::State;

constexpr int kStranger = 20001; // no friend of the user's: only the history names him

class ChatLinkAway : public ImLinkFixture {
protected:
    static std::vector<int> partnerIds() {
        std::vector<int> ids;
        for (const ptc::userinfo& partner : ChatStore::get().partners) ids.push_back(partner.id());
        return ids;
    }
    static std::vector<int> columnIds(ChatMessageDialog* dialog) {
        std::vector<int> ids;
        for (int index = 1; ConversationItem* item = dialog->getColumnItem(index); ++index) {
            ids.push_back(item->getUserInfo().id());
        }
        return ids;
    }
    void tapCentre(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        cocos2d::InputInjector::getInstance()->tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
        pump.frames(1);
    }
    // Every picture the dialog shows asked for (the avatars of its column
    // and of its rows) is in from the image cache: the download and the
    // decode come back whenever their threads get to them, each a frame of
    // its own. A view not shown asks for nothing until it is.
    static bool picturesIn(ChatMessageDialog* dialog) {
        for (AnyImageView* view : descendantsOf<AnyImageView>(dialog)) {
            if (!FocusManager::isVisibleInTree(view)) continue;
            if (!view->getRequestUrl().empty()) return false;
            if (!view->getPendingUrl().empty() && !AnyImageView::isInsideCacheFolders(view->getFileName())) return false;
        }
        return true;
    }
    // Frames the director drew while `what` ran.
    unsigned drawnDuring(const std::function<void()>& what) {
        const unsigned before = cocos2d::Director::getInstance()->getTotalFrames();
        what();
        return cocos2d::Director::getInstance()->getTotalFrames() - before;
    }
};

// The home page's messaging sign-in with the server away: the column comes
// from what an earlier run kept, newest first, every dot offline, with the
// stranger whom only a failed line of the user's was written to; the
// dialog opens on the newest, and his conversation shows the line failed.
// Once the link is back the service's list takes the friend's place, at the
// time of his newest message, and the stranger stays.
TEST_F(ChatLinkAway, AStartWithTheServerAwayListsTheHistorysConversationsAndTheServicesJoinThem) {
    // Between the lines the service holds of him, which are newer.
    const int64_t friendsKept = 1767218450;
    ptc::chat_message_entity fromFriend = text(kFriend, kDemoPlayer, "上回说到哪了", friendsKept);
    fromFriend.set_conversation(std::to_string(kFriend));
    ChatHistory::keep(kDemoPlayer, kFriend, {fromFriend});
    ptc::chat_message_entity unsent = text(kDemoPlayer, kStranger, "你好，加个好友吧", friendsKept - 3600);
    unsent.set_msgid("line-to-a-stranger");
    unsent.set_send_status(tim::kErrNotConnected);
    ASSERT_TRUE(ChatStore::isFailedLine(unsent));
    ChatHistory::keep(kDemoPlayer, kStranger, {unsent});
    cacheUser(user(kStranger, "路人甲"));
    cacheUser(serviceUser(kFriend));
    ASSERT_TRUE(pumpUntil([] { return DBUtils::chatReadState(kDemoPlayer).partners.size() == 2; }));

    im().setRefusing(true);
    ImSystem::installSignInHooks();
    ASSERT_NE(ptc::ImSignIn::request(), nullptr);
    ASSERT_TRUE(pumpUntil([] {
        return ImSystem::failedAttemptsAgain() >= 1 && ChatStore::get().partners.size() == 2;
    })) << "the history's conversations listed while the link is down";
    EXPECT_EQ(partnerIds(), (std::vector<int>{kFriend, kStranger})) << "newest first";

    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getShownIndex(), 1) << "on the newest conversation, not the contacts";
    EXPECT_EQ(dialog->getPeerId(), kFriend);
    ASSERT_EQ(columnIds(dialog), (std::vector<int>{kFriend, kStranger}));
    for (int index : {1, 2}) {
        EXPECT_EQ(dialog->getColumnItem(index)->getStatusIcon()->getFileName(), "chat_status_icon_unline.png");
    }
    EXPECT_EQ(dialog->getPeerStatusLabel()->getString(), Utils::getString("chat_link_down_lab"));

    tapCentre(dialog->getColumnItem(2));
    ASSERT_EQ(dialog->getPeerId(), kStranger);
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage() && shownTexts(dialog).size() == 1; }));
    EXPECT_EQ(shownTexts(dialog), std::vector<std::string>{"你好，加个好友吧"});
    ChatMessageListDialogItem* line = rows(dialog).front();
    EXPECT_EQ(line->getMessage().msgid(), "line-to-a-stranger");
    ASSERT_TRUE(pumpUntil([&] { return line->isBuilt(); }));
    EXPECT_TRUE(line->getSendFailIcon()->isVisible()) << "failed, to be sent again by a tap";

    im().setRefusing(false);
    pump.advance(ImSystem::plannedPause() + 0.25);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    ASSERT_TRUE(pumpUntil([] {
        return !ImMissedMessages::reading() && ImSystem::waitingArrivals() == 0 && !ImSystem::readingConversations() &&
               !ChatStore::get().partners.front().nickname().empty();
    })) << "the service's list read";
    EXPECT_EQ(partnerIds(), (std::vector<int>{kFriend, kStranger})) << "the service's friend by his newest message";
    EXPECT_GT(ChatStore::get().partners.front().lastmsgtime(), friendsKept);
    pump.frames(2);
    EXPECT_EQ(columnIds(dialog), (std::vector<int>{kFriend, kStranger}));
}

// A partner on none of the user's lists writes twice: the home page's
// envelope reads 2. The link cut, the chat opens on his conversation and
// both lines are read there, and it closes. Once the link is back and its
// sign-in has read the service's list, which still counts them unread, the
// envelope reads 0, and the service has been told. A third line then
// counts one.
TEST_F(ChatLinkAway, AStrangersLinesReadWhileTheLinkWasDownStayReadWhenTheServicesListComes) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    HomePageLayer* home = HomePageLayer::create();
    ASSERT_NE(home, nullptr);
    root->addChild(home);
    const auto envelope = [home]() -> std::string {
        cocos2d::ui::Button* badge = home->getUnreadBadge();
        return badge->isVisible() ? badge->getTitleText() : "0";
    };
    const std::string player = std::to_string(kDemoPlayer);
    const std::string stranger = std::to_string(kStranger);
    im().deliver(stranger, player, {text(kStranger, kDemoPlayer, "你好", 0).toJsonString(),
                                    text(kStranger, kDemoPlayer, "在吗", 0).toJsonString()});
    ASSERT_TRUE(pumpUntil([&] { return linkQuiet() && envelope() == "2"; })) << envelope();

    ASSERT_NO_FATAL_FAILURE(cutMessaging());
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getPeerId(), kStranger) << "on the newest conversation";
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isReadingPage() && shownTexts(dialog).size() == 2; }));
    pump.frames(2);
    EXPECT_EQ(envelope(), "0") << "read in the chat";
    dialog->dismiss();
    pump.frames(2);
    EXPECT_EQ(im().unread(player, stranger), 2) << "the service could not be told";

    ASSERT_NO_FATAL_FAILURE(messagingBack());
    ASSERT_TRUE(waitUntilQuiet());
    pump.frames(2);
    EXPECT_EQ(envelope(), "0") << "read while the link was down";
    ASSERT_TRUE(pumpUntil([&] { return im().unread(player, stranger) == 0; })) << "the service told";

    im().deliver(stranger, player, {text(kStranger, kDemoPlayer, "人呢", 0).toJsonString()});
    ASSERT_TRUE(pumpUntil([&] { return linkQuiet() && envelope() == "1"; })) << envelope();
}

TEST_F(ChatLinkAway, TheDialogOnAPartnerDrawsNothingBetweenTheLinksTries) {
    ASSERT_NO_FATAL_FAILURE(signIn(kDemoPlayer, kDemoToken));
    cacheUser(serviceUser(kFriend));
    cacheUser(serviceUser(kDemoPlayer));
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
    ASSERT_NE(dialog, nullptr);
    im().setRefusing(true);
    ASSERT_TRUE(im().dropConnection(std::to_string(kDemoPlayer)));
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
    auto* director = cocos2d::Director::getInstance();
    director->setDrawOnlyOnChange(true);
    // The loss's own change (the dot and the header going offline) and its
    // toast are drawn and gone before the tries are counted, and so are the
    // avatars, which come when their threads bring them.
    pump.advance(6);
    ASSERT_TRUE(pump.settleUntil([&] { return ImSystem::linkState() == State::Waiting && picturesIn(dialog); }))
        << "the dialog's pictures in";
    pump.frames(3);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const int failedBefore = ImSystem::failedAttemptsAgain();
        const unsigned drawn = drawnDuring([&] {
            pump.advance(ImSystem::plannedPause() + 0.1);
            ASSERT_TRUE(pump.settleUntil([&] {
                return ImSystem::failedAttemptsAgain() > failedBefore && ImSystem::linkState() == State::Waiting;
            }));
            pump.frames(3);
        });
        EXPECT_EQ(drawn, 0u) << "frames drawn over a try with nothing changed on screen";
    }
    director->setDrawOnlyOnChange(false);
}

} // namespace
