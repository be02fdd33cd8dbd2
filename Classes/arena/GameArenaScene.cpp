/*
 * Runs the ordinary hall on top of `ArenaHall`: `init` builds the layout and buttons and asks for
 * the arena information, and an accepted answer sets the title and prompts both pages. Start,
 * reselect and join results go straight on to `matchStart`.
 */
#include "arena/GameArenaScene.h"

#include <new>

#include "arena/AreanRankLayout.h"
#include "arena/AreanVideoLayout.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {
constexpr int kArenaHallReport = 21;
}

// Both helpers get a pointer to the base's `game`, which exists by then because the base is
// constructed first. They work on that one record, not on copies.
GameArenaScene::GameArenaScene(ptc::game_entity record)
    : ArenaHall(std::move(record), -1, 0),
      matchStart(this, &game, ArenaMatchStart::Options{0, true}),
      purchase(this, &game, ArenaPlayTimePurchase::arenaHall()) {
    matchStart.setBuyPlayTime([this] { purchase.open(); });
}

void GameArenaScene::onStartClicked() { matchStart.onStartClicked(); }
void GameArenaScene::onReselectClicked() { matchStart.onReselectClicked(); }
void GameArenaScene::onJoinResult(int result) { matchStart.onJoinResult(result); }

GameArenaScene* GameArenaScene::create(int gameId, int fightGameId) {
    // A record made from ids alone has no name, so the hall opens with an empty title until
    // `onArenaInfo` sets it.
    ptc::game_entity record;
    record.set_game_id(gameId);
    record.set_fight_game_id(fightGameId);
    record.set_room_type(0);
    return createNode<GameArenaScene>(std::move(record));
}

GameArenaScene* GameArenaScene::create(ptc::game_entity game) {
    return createNode<GameArenaScene>(std::move(game));
}

bool GameArenaScene::init() {
    if (!ZervaScene::init()) return false;
    if (!buildHall(game.game_name(), 282)) return false;
    startButton = addButton("arena_start_btn_title", cocos2d::Vec2(58, 143));
    reselectButton = addButton("arena_reselect_server_lab", cocos2d::Vec2(358, 143));
    ruleButton = addButton("arena_rule_btn_title", cocos2d::Vec2(658, 143));
    startButton->addClickEventListener([this](cocos2d::Ref*) { onStartClicked(); });
    reselectButton->addClickEventListener([this](cocos2d::Ref*) { onReselectClicked(); });
    requestArenaInfo();
    FocusManager::setFocus(startButton);
    Utils::reportAction(kArenaHallReport, "");
    return true;
}

void GameArenaScene::onArenaInfo(int code, const std::string&, ptc::GetArenaInfo::response* response) {
    // A refused answer changes neither the title nor the pages.
    if (!takeArenaInfo(code, response)) return;
    titleText->setString(game.game_name());
    // The pages decide themselves whether they load again.
    rankPage->requestPage(1);
    videoPage->loadPage(1);
}
