#include "arena/ArenaPages.h"

#include "arena/ArenaListScene.h"
#include "arena/ArenaServerChoice.h"
#include "arena/ArenaServerDialog.h"
#include "arena/ArenaVideoScene.h"
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"
#include "speedtest/SpeedtestHooks.h"
#include "arena/MyArenaVideoScene.h"
#include "ui/PageRegistry.h"
#include "video/VideoHooks.h"

void registerArenaPages() {
    // The arena's servers after its all-region speed test.
    speedtestHooks().showArenaServerChoice = [](const ptc::game_entity& game) {
        if (auto* choice = ArenaServerDialog::create(ArenaServerChoice::candidates(game.game_id()), game)) choice->show();
    };
    // 39: the list of arenas.
    registerPage(39, [](const PageParams&) { return ArenaListScene::create(); });
    // 44: the hall of a game's arena, by its room type (0 the arena, 1 the
    // card arena; no other hall exists).
    registerPage(44, [](const PageParams& p) -> cocos2d::ZervaVirtualScene* {
        const auto& a = p.params;
        if (a.room_type() == 0) return GameArenaScene::create(a.game_id(), a.fight_game_id());
        if (a.room_type() == 1) return GameCardArenaScene::create(a.game_id(), a.fight_game_id());
        return nullptr;
    });
    // 45: the arena videos of a game.
    registerPage(45, [](const PageParams& p) { return ArenaVideoScene::create(p.params.game_id()); });
    // The arena videos of a player, from the video pages.
    videoHooks().makeMyArenaVideoScene = [](int accountId, bool fromShortVideos) -> cocos2d::ZervaVirtualScene* {
        return MyArenaVideoScene::create(accountId, fromShortVideos);
    };
}
