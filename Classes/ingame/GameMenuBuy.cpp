/*
 * Opens the purchase dialog over the running game from the charge points, SVIP requirement and
 * gift flag that the scene parameter holds.
 */
#include "ingame/GameMenuBuy.h"

#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "purchase/InGamePurchase.h"

GameMenuBuy* GameMenuBuy::create(GameSceneParam* gameParam) { return createNode<GameMenuBuy>(gameParam); }

bool GameMenuBuy::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_buy");
    return true;
}

bool GameMenuBuy::activate() {
    Utils::reportAction(81, "");
    // Without a parameter the click is still reported, but no dialog opens.
    if (gameParam) {
        InGamePurchase::showBuyGameDialog(gameParam->getChargepoints(), gameParam->needsSvip(),
                                          gameParam->getGameInfo().game().forbid_gift() == 0);
    }
    return true;
}
