/*
 * Looks up the local account's seat on each activation, so a changed seat is picked up, and sends
 * the coin command for it. Position 0 counts as a seat; a negative one sends nothing.
 */
#include "ingame/GameMenuInsertCoin.h"

#include "core/MyUser.h"
#include "lobby/GameSceneParam.h"

GameMenuInsertCoin* GameMenuInsertCoin::create(GameSceneParam* gameParam) {
    return createNode<GameMenuInsertCoin>(gameParam);
}

bool GameMenuInsertCoin::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_insert_coin");
    return true;
}

bool GameMenuInsertCoin::activate() {
    if (!gameParam) return true;
    const GamePlayerSlot mine = gameParam->getPlayerByAccount(MyUser::getAccountId());
    // Without a seat there is nobody to put the coin in for.
    if (mine.position >= 0) sendGameCommand(GameEvents::kInsertCoin, GameCoinRequest{mine.position, 0});
    return true;
}
