// A game while the whole service (lobby and game server) is away for a
// while: the scene's reconnection and the connection's own retries, with
// the reconnection's clocks moved on instead of waited out.
#include "GameSceneTestSupport.h"

#include "core/Global.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "game/TarnixVideoPlayer.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game_test;
using webapi_test::buttonTitles;
using webapi_test::messageOf;

namespace {

using GameSceneOutage = GameSceneFixture;

bool waiting(GameScene* scene) { return childOf<DialogWaiting>(scene) != nullptr; }

TEST_F(GameSceneOutage, AnOutageShorterThanTheWindowEndsInTheSuccessAndAMovingPicture) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    const int sessionsBefore = gameServer->sessions();
    serviceGoesAway();
    ASSERT_TRUE(reconnectKeepsTrying(scene)) << "the restart tries the game server again";
    EXPECT_TRUE(waiting(scene));
    // Five seconds away, then the service is back: well within the window.
    outageLasts(5);
    ASSERT_NO_FATAL_FAILURE(serviceComesBack());
    EXPECT_TRUE(pumpUntil([&] {
        const auto texts = allToasts();
        return std::find(texts.begin(), texts.end(), Utils::getString("game_reconnect_success")) != texts.end();
    }));
    EXPECT_FALSE(scene->isReconnecting());
    EXPECT_EQ(scene->getParam().getStartInfo().startTimeout, 120);
    EXPECT_TRUE(pumpUntil([&] { return !waiting(scene); }));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(gameServer->sessions(), sessionsBefore + 1);
    EXPECT_EQ(sentOf(GameEvents::kRestart).size(), 1u) << "one restart, however many tries it took";
    EXPECT_TRUE(pictureMoves(scene));
}

TEST_F(GameSceneOutage, AnOutageLongerThanTheWindowEndsInTheFailureMessage) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    serviceGoesAway();
    ASSERT_TRUE(reconnectKeepsTrying(scene));
    // The window and the connection's time-out run out while nobody answers.
    outageLasts(21);
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(messageOf(dialog), Utils::getString("game_reconnect_failure"));
    EXPECT_EQ(buttonTitles(dialog), std::vector<std::string>{Utils::getString("game_menu_ax_exit")});
    EXPECT_FALSE(scene->isReconnecting());
    EXPECT_EQ(Global::getGameState(), 0);
    pressFocused(dialog->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    shown = nullptr;
}

}  // namespace
