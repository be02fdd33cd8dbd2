/*
 * Builds the settings rows anew for each opening, so the choice of rows follows the record as it
 * is then.
 */
#include "ingame/GameMenuSetting.h"

#include <vector>

#include "ingame/GameMenuAudioSetting.h"
#include "ingame/GameMenuSettingAdvance.h"
#include "ingame/GameMenuVoiceSetting.h"
#include "lobby/GameSceneParam.h"

GameMenuSetting* GameMenuSetting::create(GameSceneParam* gameParam) { return createNode<GameMenuSetting>(gameParam); }

bool GameMenuSetting::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_setting");
    return true;
}

bool GameMenuSetting::activate() {
    if (getSubMenu()) return false;
    std::vector<GMenuItem*> rows = {GameMenuSettingAdvance::create(), GameMenuVoiceSetting::create()};
    // The audio row belongs to room games only; without a record the list keeps its first two
    // rows.
    if (gameParam && gameParam->isRoomGame()) rows.push_back(GameMenuAudioSetting::create());
    return openSubMenuOf(narrowSubEntryWidth(), rows);
}
