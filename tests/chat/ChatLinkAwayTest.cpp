// The chat while the messaging server is away, through the real client
// against the local service's IM server, which refuses every connection:
// the dialog on a partner stays at rest between the link's tries (nothing of
// what it shows changes, so it draws nothing).
#include "ChatTestSupport.h"
#include "ImTestServer.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "core/ImSystem.h"

namespace {

using namespace chat_test;
using State = ImLink::State;

class ChatLinkAway : public ImLinkFixture {
protected:
    // Frames the director drew while `what` ran.
    unsigned drawnDuring(const std::function<void()>& what) {
        const unsigned before = cocos2d::Director::getInstance()->getTotalFrames();
        what();
        return cocos2d::Director::getInstance()->getTotalFrames() - before;
    }
};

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
    // toast are drawn and gone before the tries are counted.
    pump.advance(6);
    ASSERT_TRUE(pump.settleUntil([] { return ImSystem::linkState() == State::Waiting; }));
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
