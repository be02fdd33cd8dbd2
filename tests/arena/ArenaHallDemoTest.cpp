// The arena hall against the local service's demo data, as `scripts/run
// --local` shows it: the demo's arena has no rules page, and its rules
// button says so instead of opening an empty page.
#include "ArenaTestSupport.h"
#include "DemoServiceFixture.h"
#include "arena/GameArenaScene.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

constexpr int kArenaGame = 1013;  // 拳皇对决 (tests/data/demo/arena.json)

class ArenaHallDemo : public localservice::DemoServiceFixture<arena_test::ArenaFixture> {
protected:
    GameArenaScene* openHall() {
        GameArenaScene* hall = GameArenaScene::create(kArenaGame, kArenaGame);
        open(hall);
        EXPECT_TRUE(pumpUntil([&] { return hall->getTitleText()->getString() == "拳皇对决"; }));
        return hall;
    }
};

TEST_F(ArenaHallDemo, TheRulesOfAnArenaWithoutARulesPageSayThereAreNone) {
    GameArenaScene* hall = openHall();
    ASSERT_EQ(hall->getRuleUrl(), "") << "the demo's arena has a rules page now";
    clearScreen();
    webapi_test::touchCentre(pump, hall->getRuleButton());
    pump.frames(3);
    EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString("arena_rule_unavailable_tips")});
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningVirtualScene(), hall) << "an empty page opened";
}

}  // namespace
