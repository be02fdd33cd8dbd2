// The home page's sign-in tile reads the wallet again on every push the
// lobby sends, whatever its kind, and on no other lobby event.
#include <gtest/gtest.h>

#include <json/reader.h>

#include "2d/ZervaVirtualScene.h"
#include "LobbyTestSupport.h"
#include "signin/HomepageSigninTabItem.h"
#include "signin/HomepageTabItem.h"

namespace {

using namespace lobby_test;
using webapitest::WebApiReply;

class HomeSigninPush : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        connect();
        api.answer("Signin", "my_wallet",
                   WebApiReply::ok(R"("my_wallet_info":{"is_continue":0,"is_sign_today":1,"continuously_day":3})"));
    }

    size_t wallets() const {
        size_t count = 0;
        for (const auto& request : api.requests()) count += request.module() == "Signin" && request.action() == "my_wallet";
        return count;
    }
};

TEST_F(HomeSigninPush, EveryPushReadsTheWalletAgainAndOtherLobbyEventsDoNot) {
    Json::Value json;
    Json::Reader().parse(R"({"item_id":1,"x":0,"y":100,"width":290,"height":290,"function":4})", json);
    ptc::homepage_item_entity record;
    ASSERT_TRUE(record.decode(json));
    auto* tile = dynamic_cast<HomepageSigninTabItem*>(HomepageTabItem::createForItem(record, false));
    ASSERT_NE(tile, nullptr);
    page->addChild(tile);
    ASSERT_TRUE(pumpUntil([&] { return tile->getSigninState() == HomepageSigninTabItem::kSignedToday; }));
    ASSERT_EQ(wallets(), 1u);

    // Pushes of a kind the client acts on and of kinds it ignores alike.
    size_t expected = 1;
    for (int type : {1, 2, 7, 10}) {
        ASSERT_TRUE(push(Tarnix::GlsEvent_Push, Tarnix::GlsPush{type, "{}"})) << type;
        ++expected;
        EXPECT_TRUE(pumpUntil([&] { return wallets() == expected; })) << "push of type " << type;
    }
    // Lobby events that are no push.
    for (int code : {Tarnix::GlsEvent_LeaveQueue, Tarnix::GlsEvent_RoomNameChanged}) {
        ASSERT_TRUE(push(code, Tarnix::GlsReply{0, ""})) << code;
    }
    // A push after them: its request comes after any they might have made.
    ASSERT_TRUE(push(Tarnix::GlsEvent_Push, Tarnix::GlsPush{2, "{}"}));
    ASSERT_TRUE(pumpUntil([&] { return wallets() >= expected + 1; }));
    pump.frames(10);
    EXPECT_EQ(wallets(), expected + 1) << "the other events read no wallet";
}

}  // namespace
