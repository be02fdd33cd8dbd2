/*
 * Builds the card arena's hall and refreshes it each time it comes on stage. `init` only lays out
 * and hooks up buttons; `onEnter` asks for the information, and `onArenaInfo` takes over the teams
 * and red dots. The start button gets its click handler there, not in `init`, so it starts nothing
 * before the first accepted answer. The team choice works on `playground`, the scene's own copy of
 * that answer's teams.
 */
#include "arena/GameCardArenaScene.h"

#include <new>

#include "arena/AreanRankLayout.h"
#include "arena/AreanVideoLayout.h"
#include "arena/ArenaHooks.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/UIButton.h"

namespace {

constexpr int kCardArenaHallReport = 110;
constexpr int kCardRoomType = 1;

// A null scene makes the click do nothing instead of reaching the director.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

// The record is built inside the initialiser because the base needs it complete. The same room
// type goes to the record, the base and the match options, so the three agree.
GameCardArenaScene::GameCardArenaScene(int gameId, int fightGameId)
    : ArenaHall(
          [&] {
              ptc::game_entity record;
              record.set_game_id(gameId);
              record.set_fight_game_id(fightGameId);
              record.set_room_type(kCardRoomType);
              return record;
          }(),
          kCardRoomType, kCardRoomType),
      matchStart(this, &game, ArenaMatchStart::Options{kCardRoomType, false}),
      purchase(this, &game, ArenaPlayTimePurchase::cardHall()) {
    matchStart.setBuyPlayTime([this] { purchase.open(); });
}

GameCardArenaScene* GameCardArenaScene::create(int gameId, int fightGameId) {
    return createNode<GameCardArenaScene>(gameId, fightGameId);
}

GameDetailMaskBtn* GameCardArenaScene::addMaskButton(const std::string& titleKey, const cocos2d::Vec2& at) {
    auto* button = GameDetailMaskBtn::create();
    // Anchored at the lower left corner, so `at` is that corner and not the button's centre.
    button->setAnchorPoint(cocos2d::Vec2::ZERO);
    button->setPosition(at);
    button->setTitle(Utils::getString(titleKey));
    // The same plate as the hall's other buttons around it.
    button->setPlateSize(kButtonSize);
    addChild(button);
    return button;
}

bool GameCardArenaScene::init() {
    if (!ZervaScene::init()) return false;
    if (!buildHall(Utils::getString("ninja_card_arena_scene_title"), 354)) return false;
    startButton = addButton("ninja_startgame_btn_title", cocos2d::Vec2(58, 221));
    teamButton = addButton("ninja_car_team_btn_title", cocos2d::Vec2(58, 121));
    myNinjaButton = addMaskButton("ninja_car_myninja_btn_title", cocos2d::Vec2(455, 221));
    ninjaStoreButton = addMaskButton("to_ninja_store_btn_title", cocos2d::Vec2(847, 221));
    reselectButton = addButton("arena_reselect_server_lab", cocos2d::Vec2(847, 121));
    ruleButton = addButton("arena_rule_btn_title", cocos2d::Vec2(455, 121));

    // `game` is read through `this` at the click, so the scene opened gets the record as it stands
    // then, not as it was in `init`.
    teamButton->addClickEventListener(
        [this](cocos2d::Ref*) { push(madeBy(arenaHooks().makeSelectRoleScene, game, 0)); });
    myNinjaButton->addClickEventListener(
        [this](cocos2d::Ref*) { push(madeBy(arenaHooks().makeMyNinjaScene, game.game_id(), game.fight_game_id())); });
    // 46: the ninja store.
    ninjaStoreButton->addClickEventListener([](cocos2d::Ref*) { openPage(46, PageParams{}); });
    reselectButton->addClickEventListener([this](cocos2d::Ref*) { onReselectClicked(); });

    FocusManager::setFocus(startButton);
    Utils::reportAction(kCardArenaHallReport, "");
    return true;
}

void GameCardArenaScene::onEnter() {
    ArenaHall::onEnter();
    // The ninja screens change the teams and the red dots: every return
    // loads the arena information again.
    requestArenaInfo();
}

void GameCardArenaScene::onArenaInfo(int code, const std::string&, ptc::GetArenaInfo::response* response) {
    // On a refused answer the teams, red dots and start handler of an earlier one stay in force.
    if (!takeArenaInfo(code, response)) return;
    const ptc::fight_game_record_entity& record = response->fight_game_record();
    // A copy, because the team dialog and `onTeamChosen` use the teams long after this call has
    // returned.
    playground = record.setting();
    myNinjaButton->setRedDot(record.reddot_ninja() == 1);
    ninjaStoreButton->setRedDot(record.reddot_market() == 1);
    // Points at the scene's own member, so it serves as the sign that teams have arrived:
    // `chooseTeam` returns at once while it is null.
    playgroundRef = &playground;
    // One team with a lead is enough, whichever of the three it is.
    const bool hasLead =
        playground.last_team().has_lead() || playground.a_team().has_lead() || playground.b_team().has_lead();
    UserProfile::getInstance()->setCustomIsSelectedNinaj(hasLead);
    // Runs again on every reload; a widget keeps a single click callback, so this replaces the old
    // one and a click still starts once.
    startButton->addClickEventListener([this](cocos2d::Ref*) { onStartClicked(); });
    // Both pages keep the record of their creation and load only once,
    // however often the hall reloads.
    if (!rankPage->hasRequested()) rankPage->requestPage(1);
    if (videoPage->getLoadedPage() == 0) videoPage->loadPage(1);
}
