/*
 * Shows the current picture quality on its row and opens a sub-list of levels. The text starts
 * from the user profile and afterwards follows quality events, so it needs no link to the level
 * rows.
 */
#include "ingame/GameMenuBitrate.h"

#include <vector>

#include "core/UserProfile.h"
#include "ingame/GameMenuBitrateAuto.h"
#include "ingame/GameMenuBitrateBiaoqing.h"
#include "ingame/GameMenuBitrateGaoqing.h"
#include "ingame/GameMenuBitrateItem.h"
#include "ingame/GameMenuBitrateLiuchang.h"
#include "ui/UIText.h"

GameMenuBitrate* GameMenuBitrate::create(GameSceneParam* param) { return createNode<GameMenuBitrate>(param); }

bool GameMenuBitrate::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_bitrate");
    current = addRightText(videoQualityText(UserProfile::getInstance()->getOptionVideoQuality()));
    listenVideoQuality(this, [this](int quality) { current->setString(videoQualityText(quality)); });
    return true;
}

bool GameMenuBitrate::activate() {
    // An open sub-list is left as it is; no second set of rows is built.
    if (getSubMenu()) return false;
    // Listed for reading, not by quality number: automatic (0) is followed by 3 and 2.
    const std::vector<GMenuItem*> levels = {GameMenuBitrateAuto::create(param), GameMenuBitrateGaoqing::create(param),
                                            GameMenuBitrateBiaoqing::create(param),
                                            GameMenuBitrateLiuchang::create(param)};
    return openSubMenuOf(GameMenuBitrateItem::kLevelWidth, levels);
}
