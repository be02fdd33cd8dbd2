// The home page's tile of the game played last, for an arcade game: its
// two choices go straight into the queue, alone (mode 2) or in a room
// (mode 4), in the region the user chose for playing. What the lobby was
// asked is read from its log.
#include <gtest/gtest.h>

#include <json/reader.h>

#include "JoinTestSupport.h"
#include "battle/BattlePages.h"
#include "battle/MultGameDialog.h"
#include "core/UserProfile.h"
#include "detail/ArcadeGameDialog.h"
#include "signin/HomepageLastGameTabItem.h"
#include "signin/HomepageTabItem.h"
#include "ui/UIButton.h"

namespace {

using namespace lobby_test;
using webapitest::WebApiReply;

class HomeArcadeJoin : public JoinFixture {
protected:
    void SetUp() override {
        JoinFixture::SetUp();
        if (HasFatalFailure()) return;
        // The room choice asks for the room in the battle rooms' dialog.
        registerBattlePages();
        UserProfile::getInstance()->setAccountSelectServer(kRegion, false);
        api.answer("GameList", "game_info_with_point", gameRecord(700));
        api.answer("GameList", "played_games",
                   WebApiReply::ok(R"("games":[{"game_id":)" + std::to_string(kGame) +
                                   R"(,"category":2,"screenshot":"","title_pic":""}])"));
    }

    // The tile on the page, once it knows the game.
    HomepageLastGameTabItem* showTile() {
        Json::Value json;
        Json::Reader().parse(R"({"item_id":1,"x":0,"y":100,"width":390,"height":290,"function":24})", json);
        ptc::homepage_item_entity record;
        EXPECT_TRUE(record.decode(json));
        auto* tile = dynamic_cast<HomepageLastGameTabItem*>(HomepageTabItem::createForItem(record, false));
        if (!tile) return nullptr;
        tile->setPosition(cocos2d::Vec2(200, 300));
        page->addChild(tile);
        EXPECT_TRUE(pumpUntil([&] { return tile->getLastGameId() == kGame; }));
        return tile;
    }

    ArcadeGameDialog* choice() const {
        const auto dialogs = shownAnywhere<ArcadeGameDialog>();
        return dialogs.empty() ? nullptr : dialogs.front();
    }

    // The join's start fields as the lobby logged them.
    void expectJoin(const lobbytest::RequestLogEntry& join, int mode) {
        EXPECT_EQ(join.args["serverIds"], ids({kRegion}));
        const std::vector<std::pair<const char*, Json::Value>> fields{
            {"gameId", kGame}, {"singlePackId", 0}, {"gameMode", mode}, {"gamePayment", 1}, {"inputDevice", 0},
            {"saveId", -1},    {"serialId", -1},    {"extraFlag", false}, {"text1", ""},     {"text2", ""},
            {"fightGameId", -1}, {"text3", ""},     {"number", -1},      {"modId", -1}};
        for (const auto& field : fields) EXPECT_EQ(join.args[field.first], field.second) << field.first;
    }

    // The accepted join waits five seconds behind its waiting dialog (the
    // queue scene follows): the wait ends before the lobby glue goes.
    void endTheWait() {
        timeline.advance(6);
        EXPECT_TRUE(waitForNoWaiting());
        clearDialogs();
    }
};

TEST_F(HomeArcadeJoin, PlayingAloneJoinsTheQueueInModeTwoWithoutTheRoomDialog) {
    HomepageLastGameTabItem* tile = showTile();
    ASSERT_NE(tile, nullptr);
    tap(tile);
    ASSERT_TRUE(pumpUntil([&] { return choice() != nullptr; }));
    tap(choice()->getSingleButton());
    lobbytest::RequestLogEntry join;
    ASSERT_TRUE(waitForJoins(1, &join));
    expectJoin(join, 2);
    EXPECT_TRUE(shownAnywhere<MultGameDialog>().empty());
    EXPECT_TRUE(pumpUntil([&] { return choice() == nullptr; })) << "the choice closed";
    endTheWait();
}

TEST_F(HomeArcadeJoin, ARoomJoinsInModeFourAndWithoutSvipLeavesItsTextsOut) {
    HomepageLastGameTabItem* tile = showTile();
    ASSERT_NE(tile, nullptr);
    tap(tile);
    ASSERT_TRUE(pumpUntil([&] { return choice() != nullptr; }));
    tap(choice()->getMultiButton());
    ASSERT_TRUE(pumpUntil([&] { return !shownAnywhere<MultGameDialog>().empty(); }));
    EXPECT_EQ(joins(), 0u) << "not before the room is prepared";
    tap(shownAnywhere<MultGameDialog>().front()->getCreateButton());
    lobbytest::RequestLogEntry join;
    ASSERT_TRUE(waitForJoins(1, &join));
    expectJoin(join, 4);
    endTheWait();
}

}  // namespace
