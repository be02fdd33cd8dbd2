/*
 * Builds a two-player battle game's record, lays the overlay over the fixture's page and feeds it
 * the events it listens for. A test usually calls battleGame, then seatBothAndComplete if the
 * players' details matter, then addLayer, since each step works on what the one before left in
 * param and page. Lobby, game server and scene events go through cocos2d's event dispatcher, which
 * runs the listeners before the call returns. Delayed effects need the pump, through waitFor or
 * the tests' own frames. Static state that outlives a test is reset in TearDown.
 */
#include "BattleOverlayTestSupport.h"

#include <any>
#include <chrono>

#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "battle/GameBattleHeadInfo.h"
#include "battle/GameBattleLayer.h"
#include "core/MyUser.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogWaiting.h"
#include "ui/FaithIconTable.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

using namespace cocos2d;

namespace battle_test {

namespace {
// Builds one teammate as JSON text, so mate(3) gives an AttackType of 3 and a skin with an empty
// picture.
std::string mate(int attackType) {
    return R"({"AttackType":)" + std::to_string(attackType) + R"(,"skin":{"pic":""}})";
}
}  // namespace

void BattleTest::SetUp() {
    // The base fixture comes up first; the nickname and the default record, with group flag 0, are
    // laid over it.
    MenuTest::SetUp();
    MyUser::setNickname("Mia");
    battleGame(0);
}

void BattleTest::TearDown() {
    // Waiting dialogs are given time to finish while the layer and record still exist; one that
    // hangs fails the test here.
    EXPECT_TRUE(settled());
    closeDialogs();
    if (layer) layer->removeFromParent();
    layer = nullptr;
    clearToasts();
    FaithIconTable::clear();
    // The flag and the icon table are static, so values left in them would reach the next test.
    GameBattleLayer::s_resultShown = false;
    MenuTest::TearDown();
}

// Replaces any earlier record. A layer created from the old one holds a bare pointer to it, so it
// has to be removed before this is called again.
void BattleTest::battleGame(int groupFlag, bool withPlaces) {
    param = std::make_unique<GameSceneParam>();
    Tarnix::GlsConnectGSInfo server;
    server.roomId = 77;
    server.regionId = 3;
    server.gsAddress = "127.0.0.1";
    server.gameMode = Tarnix::Game_Mode(5);
    server.battleValue = groupFlag;
    server.gameId = 1001;
    param->setGsInfo(server);
    ptc::get_gameinfo::response info;
    info.mutable_game().set_game_id(1001);
    info.mutable_game().set_game_name("Ninja Duel");
    info.mutable_game().set_short_game_name("Duel");
    info.mutable_game().set_max_player(2);
    param->setGameInfo(info);
    ptc::GameBattleHeadPosition::response places;
    // Without places an empty position answer is still stored, which gives a game that has no spot
    // for its countdown.
    if (withPlaces) {
        for (int position = 0; position < 2; ++position) {
            ptc::players_entity entry;
            entry.set_portrait({static_cast<int>(kPortraitX[position]), static_cast<int>(kPortraitY)});
            entry.set_name({static_cast<int>(kNameX[position]), 990});
            entry.set_score({static_cast<int>(kNameX[position]), 950});
            places.mutable_pos().mutable_players().push_back(entry);
        }
        places.mutable_pos().set_countdown({static_cast<int>(kCountdownX), static_cast<int>(kCountdownY)});
    }
    param->setBattlePosition(places);
    // Comes last, after the server, game and position data have all been set on the record.
    param->buildStartInfo();
}

// Seats both players and has the record fetch their details from the test web API. The arguments
// shape the opponent's team: the lead's star level and the attack types of the two teammates.
void BattleTest::seatBothAndComplete(int opponentStars, int firstHelper, int secondHelper) {
    seat({ingame_test::kMe, kOpponent});
    const std::string avatar = api.baseUrl() + "/avatar.png";
    // Both answers must be in place before updateUserInfo sends its requests.
    api.answer("User", "get_users_info",
               R"({"ret":0,"msg":"","users_info":[)"
               R"({"id":10001,"nickname":"Mia","avatar":")" + avatar + R"(","vip_level":3,"svip_level":2},)"
               R"({"id":10002,"nickname":"Rex","avatar":")" + avatar + R"(","vip_level":0,"svip_level":0,)"
               R"("faith_level":12,"faith_icon":")" + faithIcon() + R"("}]})");
    api.answer("Fight", "get_users_fight_info",
               R"({"ret":0,"msg":"","fight_info":[)"
               R"({"account_id":10001,"score":1200,"fight_count":30,)"
               R"("team_info":{"use_token":0,"lead":{"star_level":0,"skin":{"pic":""}},"teammate":[]}},)"
               R"({"account_id":10002,"score":900,"fight_count":12,)"
               R"("team_info":{"use_token":1,"lead":{"star_level":)" + std::to_string(opponentStars) +
                   R"(,"skin":{"pic":""}},"teammate":[)" + mate(firstHelper) + "," + mate(secondHelper) +
                   "]}}]}");
    // The callback writes to this local by reference, so the function waits for it before going
    // on.
    bool done = false;
    param->updateUserInfo([&done] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
}

std::string BattleTest::faithIcon() const { return api.baseUrl() + "/faith.png"; }

// Stores the size under the same address that seatBothAndComplete gives as the opponent's icon, so
// a lookup by that address finds it.
void BattleTest::knowFaithIconSize(int width, int height) {
    ptc::faith_icon_entity entry;
    entry.set_faith_icon(faithIcon());
    entry.set_width(width);
    entry.set_height(height);
    FaithIconTable::store({entry});
}

GameBattleLayer* BattleTest::addLayer() {
    // The layer gets a pointer to the record while the fixture keeps ownership, so param must
    // outlive the layer.
    layer = GameBattleLayer::create(param.get());
    page->addChild(layer);
    pump.frames(1);
    return layer;
}

// Counts the head panels alone, in child order: head(1) passes over the first panel and returns
// the second. Null means there are fewer panels than asked for.
GameBattleHeadInfo* BattleTest::head(int position) const {
    int seen = 0;
    for (Node* child : layer->getChildren()) {
        if (auto* panel = dynamic_cast<GameBattleHeadInfo*>(child)) {
            if (seen++ == position) return panel;
        }
    }
    return nullptr;
}

// The payload travels as an untyped pointer, so its type must be the one the code calls for: a
// bool for 24, a GlsIntPair for 22, a GlsPush for 6. Locals will do, since the listeners run
// before this returns.
void BattleTest::lobby(int code, void* payload) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GLS::EventCuscomName,
                                                                       GLSEventData::create(code, payload));
}

void BattleTest::lobbyInt(int code, int value) { lobby(code, &value); }

void BattleTest::pushResult(const std::string& json) {
    Tarnix::GlsPush push;
    // Type 10 marks the push as a battle result; the same code 6 with type 5 is ignored by the
    // overlay.
    push.type = 10;
    push.content = json;
    lobby(6, &push);
}

void BattleTest::endNotice(int kind, int code, const std::string& text) {
    Tarnix::GsKickInfo notice;
    // The kind decides whether the notice counts as a battle's end, and the code in value decides
    // between a wait and an immediate offer.
    notice.reason = kind;
    notice.value = code;
    notice.text = text;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::kNotifyEvent,
                                                                       GSEventData::create(0, notice));
}

void BattleTest::sceneKey(const std::string& key) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::kSceneEvent,
                                                                       ZervaEventData::create(key, 0));
}

// An outcome of 0 or less leaves the result field out, and a negative item count leaves out the
// whole card reward, while 0 gives an empty list. With two items the cards are card0 with star 1
// and card1 with star 2.
std::string BattleTest::resultJson(int outcome, int items, int fightId) {
    std::string json = "{";
    if (outcome > 0) json += "\"result\":" + std::to_string(outcome) + ",";
    json += "\"changed_score\":25,\"score\":1200,\"fight_id\":" + std::to_string(fightId) +
            ",\"save_video_chargepoint\":{\"gold\":120,\"rmb\":1200}";
    if (items >= 0) {
        json += ",\"card_reward\":{\"desc\":\"well fought\",\"item\":[";
        for (int i = 0; i < items; ++i) {
            json += std::string(i ? "," : "") + R"({"type":1,"star":)" + std::to_string(i + 1) +
                    R"(,"chip":0,"name":"card)" + std::to_string(i) + R"(","pic":"","frame":""})";
        }
        json += "]}";
    }
    return json + "}";
}

// Pumps until the condition holds and gives up with false after 10 s, so callers must check the
// answer.
bool BattleTest::waitFor(const std::function<bool()>& condition) {
    return pump.runUntil(condition, std::chrono::seconds(10));
}

bool BattleTest::settled() {
    return waitFor([] { return DialogWaiting::workingCount() == 0; });
}

std::vector<std::string> BattleTest::toasts() const {
    std::vector<std::string> texts;
    for (auto* toast : shownOf<Toast>()) texts.push_back(webapi_test::textOf(toast));
    return texts;
}

void BattleTest::clearToasts() {
    for (auto* toast : shownOf<Toast>()) toast->removeFromParent();
    // The manager is a singleton, so it goes as well and the next case starts with a new one.
    ToastManager::destroyInstance();
}

void BattleTest::click(Node* widget) { webapi_test::touchCentre(pump, widget); }

}  // namespace battle_test
