/*
 * Connects the in-game pages to the game through the shared GameHooks object, so a caller needs
 * only the hooks and not the page classes. The page hooks forward their arguments to a create
 * function and return the result as a plain Node or Dialog. The lambdas capture nothing, so
 * running the registration again merely assigns the same hooks.
 */
#include "ingame/InGamePages.h"

#include "game/GameHooks.h"
#include "ingame/GameHackMagicDialog.h"
#include "ingame/GameKeyboard.h"
#include "ingame/GameMenuBuyExtend.h"
#include "ingame/GameRoomChatDialog.h"
#include "ingame/GameRoomManageDialog.h"
#include "ingame/GlobalMenu.h"
#include "ingame/ObserveMenu.h"

void registerInGamePages() {
    GameHooks& hooks = gameHooks();
    hooks.makeGlobalMenu = [](GameSceneParam* param) -> cocos2d::Node* { return GlobalMenu::create(param); };
    hooks.makeObserveMenu = [](GameSceneParam* param) -> cocos2d::Node* { return ObserveMenu::create(param); };
    hooks.makeHackMagicDialog = [](GameSceneParam* param) -> Dialog* { return GameHackMagicDialog::create(param); };
    hooks.makeRoomChatDialog = [](cocos2d::Node* parent, GameSceneParam* param) -> Dialog* {
        return GameRoomChatDialog::create(parent, param);
    };
    hooks.makeRoomManageDialog = [](GameSceneParam* param, bool canEdit) -> Dialog* {
        // The hook's signature has no third value, so this route passes null for it.
        return GameRoomManageDialog::create(param, canEdit, nullptr);
    };
    hooks.makeKeyboard = [](cocos2d::Node* parent, GameSceneParam* param) -> Dialog* {
        return GameKeyboard::create(parent, param);
    };
    hooks.buySerial = [](const ptc::chargepoint_entity& chargepoint) { GameMenuBuyExtend::buy(chargepoint); };
}
