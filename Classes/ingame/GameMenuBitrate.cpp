#include "ingame/GameMenuBitrate.h"

#include "base/CCEventListenerCustom.h"
#include "core/UserProfile.h"
#include "ingame/GameMenuBitrateAuto.h"
#include "ingame/GameMenuBitrateBiaoqing.h"
#include "ingame/GameMenuBitrateGaoqing.h"
#include "ingame/GameMenuBitrateItem.h"
#include "ingame/GameMenuBitrateLiuchang.h"
#include "ui/UIText.h"
#include <vector>

GameMenuBitrate* GameMenuBitrate::create(GameSceneParam* param) { return make<GameMenuBitrate>(param); }

bool GameMenuBitrate::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_bitrate");
    current = addRightText(videoQualityText(UserProfile::getInstance()->getOptionVideoQuality()));
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(GameEvents::kSceneEvent,
                                             [this](cocos2d::EventCustom* event) {
                                                 auto* data = static_cast<ZervaEventData*>(event->getUserData());
                                                 if (data && data->key == kVideoQualityCommand) {
                                                     current->setString(videoQualityText(static_cast<int>(data->value)));
                                                 }
                                             }),
        this);
    return true;
}

bool GameMenuBitrate::activate() {
    if (getSubMenu()) return false;
    const std::vector<GMenuItem*> levels = {GameMenuBitrateAuto::create(param), GameMenuBitrateGaoqing::create(param),
                                            GameMenuBitrateBiaoqing::create(param),
                                            GameMenuBitrateLiuchang::create(param)};
    return openSubMenuOf(GameMenuBitrateItem::kLevelWidth, levels);
}
