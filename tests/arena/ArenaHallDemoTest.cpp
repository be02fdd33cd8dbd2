// The arena hall against the local service's demo data, as `scripts/run
// --local` shows it: the demo's arena has no rules page, and its rules
// button says so instead of opening an empty page.
#include "ArenaTestSupport.h"
#include "DemoServiceFixture.h"
#include "arena/AreanRankLayout.h"
#include "arena/AreanVideoLayout.h"
#include "arena/ArenaRankItem.h"
#include "arena/GameCardArenaScene.h"
#include "ninja/NinjaTeamDialog.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "arena/GameArenaScene.h"
#include "arena/GameAreanVideoListItemLayout.h"
#include "extension/CCTableView.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/ZervaListView.h"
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

TEST_F(ArenaHallDemo, TheBattleVideosShowTheirPlayersFaces) {
    GameArenaScene* hall = openHall();
    AreanVideoLayout* videos = hall->getVideoPage();
    ASSERT_TRUE(pumpUntil([&] { return !videos->getVideos().empty(); }));
    for (size_t i = 0; i < videos->getVideos().size(); ++i) {
        SCOPED_TRACE(i);
        cocos2d::extension::TableViewCell* cell = videos->getTable()->cellAtIndex(static_cast<ssize_t>(i));
        ASSERT_NE(cell, nullptr);
        auto* row = dynamic_cast<GameAreanVideoListItemLayout*>(cell->getChildByTag(AreanVideoLayout::kRowTag));
        ASSERT_NE(row, nullptr);
        for (int side = 0; side < 2; ++side) {
            const AnyImageView* face = row->getFighter(side).head.avatar;
            EXPECT_FALSE(face->getRequestUrl().empty() && face->getPendingUrl().empty()) << "side " << side << " has no face";
        }
    }
}

cocos2d::Rect worldRect(cocos2d::Node* node) {
    const cocos2d::Vec2 low = node->convertToWorldSpace(cocos2d::Vec2::ZERO);
    const cocos2d::Size size = node->getContentSize();
    return cocos2d::Rect(low.x, low.y, size.width, size.height);
}

TEST_F(ArenaHallDemo, TheRulesToastStandsClearOfTheHallsButtonsAndTheBottomComesBackOnLeaving) {
    GameArenaScene* hall = openHall();
    clearScreen();
    webapi_test::touchCentre(pump, hall->getRuleButton());
    pump.frames(3);
    Toast* toast = nullptr;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* found = dynamic_cast<Toast*>(child)) toast = found;
    }
    ASSERT_NE(toast, nullptr);
    for (cocos2d::ui::Button* button : {hall->getStartButton(), hall->getReselectButton(), hall->getRuleButton()}) {
        SCOPED_TRACE(button->getTitleText());
        EXPECT_FALSE(worldRect(toast).intersectsRect(worldRect(button)));
    }
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(ToastManager::getToastBottom(), ToastManager::kDefaultBottom);
}

// The ranking's score line: the fist arena (拳皇对决) is an ordinary arena and
// shows each player's score alone, the card arena (剑魂), played with
// ninjas, adds his ninja-ghost total where he has one; both from the same
// players of the service, some of whom hold ninja ghosts.
TEST_F(ArenaHallDemo, OnlyTheCardArenasRankingRowsShowTheirNinjaGhosts) {
    constexpr int kCardArenaGame = 1016;  // 剑魂, played with ninjas
    const struct {
        const char* name;
        bool card;
    } halls[] = {{"拳皇对决", false}, {"剑魂", true}};
    for (const auto& c : halls) {
        SCOPED_TRACE(c.name);
        ArenaHall* hall = nullptr;
        if (c.card) {
            hall = GameCardArenaScene::create(kCardArenaGame, kCardArenaGame);
            open(hall);
        } else {
            hall = openHall();
        }
        ASSERT_NE(hall, nullptr);
        webapi_test::touchCentre(pump, hall->getRankTab());
        AreanRankLayout* ranking = hall->getRankPage();
        ASSERT_TRUE(pumpUntil([&] { return ranking->hasRequested() && !ranking->isLoading(); }));
        ASSERT_GT(ranking->getRowsShown(), 0);
        int ghostly = 0;
        for (int i = 0; i < ranking->getRowsShown(); ++i) {
            auto* row = dynamic_cast<ArenaRankItem*>(ranking->getList()->getItem(i));
            ASSERT_NE(row, nullptr);
            const ptc::arena_rank_entity& record = row->getRecord();
            SCOPED_TRACE(record.nickname());
            std::string line = Utils::format("积分：%d", record.score());
            if (record.star_num() > 0) {
                ++ghostly;
                if (c.card) line += Utils::format("  忍魂：%d", record.star_num());
            }
            EXPECT_EQ(row->getScore()->getString(), line);
        }
        EXPECT_GT(ghostly, 0) << "no player of the ranking holds ninja ghosts";
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// The card arena's hall keeps the demo player's teams as the service keeps
// them, and 选择编队 offers them: the last team and team A hold their lead
// ninjas, team B stands empty until one is saved.
TEST_F(ArenaHallDemo, TheCardArenasTeamChoiceOffersTheTeamsTheServiceKeeps) {
    constexpr int kCardArenaGame = 1016;  // 剑魂, played with ninjas
    GameCardArenaScene* hall = GameCardArenaScene::create(kCardArenaGame, kCardArenaGame);
    open(hall);
    ASSERT_TRUE(pumpUntil([&] { return hall->getPlayground() != nullptr; })) << "the hall's record";
    ptc::ninja_playground_entity playground = *hall->getPlayground();
    NinjaTeamDialog* choice = NinjaTeamDialog::create(hall, &playground, ptc::game_entity(), false);
    ASSERT_NE(choice, nullptr);
    choice->show();
    pump.frames(2);
    const struct {
        int card;
        const char* caption;
        bool filled;
    } teams[] = {{0, "上次使用", true}, {1, "A队", true}, {2, "B队", false}};
    for (const auto& t : teams) {
        SCOPED_TRACE(t.caption);
        NinjaTeamDialogItem* card = choice->getCard(t.card);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getLabelText()->getString(), t.caption);
        EXPECT_EQ(card->getTeam().lead().ninja_id() > 0, t.filled);
    }
    choice->dismiss();
    pump.frames(2);
}

// A hall entered under the mouse shows 开始挑战 lit, the button Return
// presses: Return then asks the start's first question (no pad is seated).
TEST_F(ArenaHallDemo, AHallEnteredByAClickShowsTheStartLitAndReturnPressesIt) {
    FocusManager::setInputMode(0);
    GameArenaScene* hall = openHall();
    ASSERT_NE(hall, nullptr);
    pump.frames(2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), hall->getStartButton());
    EXPECT_TRUE(hall->getStartButton()->isHighlighted()) << "nothing lit under the mouse";
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_TRUE(pumpUntil([] {
        for (DialogMessage* box :
             webapi_test::descendantsOf<DialogMessage>(cocos2d::Director::getInstance()->getRunningScene())) {
            if (box->isShowing() && webapi_test::messageOf(box) == Utils::getString("game_select_operator_mode_only_dpad")) {
                return true;
            }
        }
        return false;
    })) << "Return pressed nothing";
}

}  // namespace
