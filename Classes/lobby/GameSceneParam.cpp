/*
 * Holds the records of one game from its start on and answers questions about it. Room, watch and
 * assigned-server records compete: buildStartInfo settles on one of them and fills the connection
 * description from it, while the getters try them in a fixed order of their own. setGameInfo
 * stores the web API's game record, on which the picture, cheat and trial questions rest. Changes
 * of the input views go out as events on the UI thread. Callbacks of web requests check a shared
 * alive token before they touch the record.
 */
#include "lobby/GameSceneParam.h"

#include <glog/logging.h>

#include <algorithm>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/GameStreamUtils.h"
#include "core/RegionLink.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "ui/ToastManager.h"

namespace {

void announce(const char* what) {
    // The bare pointer is the event's payload, so `what` must stay valid until the listeners have
    // run; a string constant does.
    ui_thread::dispatch(GameSceneParam::EventCuscomName, const_cast<char*>(what));
}

}  // namespace

GameStartInfo::GameStartInfo() {
    // The values a start carries before anything is filled in; the
    // library's own defaults are for direct callers.
    desc.width = 0;
    desc.height = 0;
    desc.bitrate = 0;
    desc.fps = 0;
    desc.audioBufferMs = 125;
    desc.audioEnabled = 1;
    desc.capabilityFlags = 0;
    desc.connectOption = 0;
    desc.gameMode = 2;
    desc.clientKind = 0;
    desc.reserved = 400;
}

GameSceneParam::GameSceneParam() = default;

GameSceneParam::~GameSceneParam() {
    // Callbacks still under way must see the record gone before any member is.
    aliveToken.end();
    // Runs in the destructor's body, so these callbacks still find the members in place, though
    // the token already says the record is gone.
    goneCallbacks.run();
}

void GameSceneParam::setGameInfo(const ptc::get_gameinfo::response& response) {
    gameInfo.set_ret(response.ret());
    gameInfo.set_msg(response.msg());
    gameInfo.set_game(response.game());
    // A missing or zero timeout leaves the earlier value in startInfo.
    if (game().has_udp_packet_timeout() && game().udp_packet_timeout() > 0) {
        startInfo.udpPacketTimeout = game().udp_packet_timeout();
    }
    cheatCheck = game().cheat_info().cheat_check() == 1;
    // Kept when the response names no item, unlike cheatCheck, which is worked out anew each time.
    if (game().cheat_info().has_last_cheat_item_id()) {
        lastCheatItemId = game().cheat_info().last_cheat_item_id();
    }
}

// ---- Start information ------------------------------------------------------

int GameSceneParam::getGameRoomId() const {
    // The room record goes first, then the watched game, then the assignment. A negative
    // assignment id is raised to 0, so callers can test for > 0.
    if (roomInfo.roomId > 0) return roomInfo.roomId;
    if (observableGame.id > 0) return observableGame.id;
    return std::max(gsInfo.roomId, 0);
}

// Fills the start once and returns the stored one from then on, until resetStartInfo. The steps
// build on each other: choose the source, fill the common description with its ports and mode, lay
// the codec advice over it, then set the source's own fields last so that they stand. An
// assignment with an address but no room id leaves roomId at 0, so such a start is filled again on
// each call.
GameStartInfo& GameSceneParam::buildStartInfo() {
    if (startInfo.roomId > 0) return startInfo;
    startInfo.roomId = getGameRoomId();

    StartSource source = StartSource::None;
    int tcpPort = 0;
    int udpPort = 0;
    int gameMode = 2;
    // A room record alone is not enough: the join must have succeeded and carry a join id. With
    // joinId 0 the choice falls through to the watch, then to the assigned server.
    if (roomInfo.roomId > 0 && joinRoomInfo.result == 0 && joinRoomInfo.room.joinId >= 1) {
        source = StartSource::Room;
        startInfo.serverId = roomInfo.regionId;
        tcpPort = joinRoomInfo.room.tcpPort;
        udpPort = joinRoomInfo.room.udpPort;
        gameMode = 4;
    } else if (observeGsInfo.id > 0) {
        source = StartSource::Watch;
        startInfo.serverId = observableGame.regionId;
        tcpPort = observeGsInfo.tcpPort;
        udpPort = observeGsInfo.udpPort;
        gameMode = observableGame.gameMode;
    } else if (gsInfo.roomId > 0 || !gsInfo.gsAddress.empty()) {
        source = StartSource::GameServer;
        startInfo.serverId = gsInfo.regionId;
        tcpPort = gsInfo.tcpPort;
        udpPort = gsInfo.udpPort;
        gameMode = gsInfo.gameMode;
    }

    Tarnix::GsConnect::Description& desc = startInfo.desc;
    GameStreamUtils::fillGsDescription(desc, &gameInfo.mutable_game(), tcpPort, udpPort, startInfo.serverId,
                                       gameMode);
    applyCodecAdvice(desc);
    // Comes after the advice, so the advised bitrate is the one remembered. A value already set, 0
    // included, survives a later rebuild.
    if (currentBitrate < 0) currentBitrate = desc.bitrate;

    switch (source) {
    case StartSource::Room:
        desc.address = joinRoomInfo.room.gsAddress;
        desc.lobbyText = joinRoomInfo.room.lobbyText;
        desc.gameId = joinRoomInfo.room.gameId;
        desc.spectating = 0;
        break;
    case StartSource::GameServer:
        fillAssignedStart(desc);
        break;
    case StartSource::Watch:
        desc.address = observeGsInfo.gsAddress;
        desc.gameId = observableGame.game.gameId;
        desc.spectating = 1;
        break;
    case StartSource::None:
        break;
    }
    return startInfo;
}

// The lobby's advice for this computer replaces the stream settings only
// while the user leaves the picture size to the client.
void GameSceneParam::applyCodecAdvice(Tarnix::GsConnect::Description& desc) {
    if (cpuScoreAdvice.result != 0 || UserProfile::getInstance()->getOptionDisplaySize() != 0) return;
    const Tarnix::GlsCodecAdvice* advice = nullptr;
    // Format 1 goes with h264 and 2 with h265, and h265 wins when both are enabled. computeBitrate
    // later tests for the 2.
    int format = 1;
    if (cpuScoreAdvice.h265.enabled > 0) {
        advice = &cpuScoreAdvice.h265;
        format = 2;
    } else if (cpuScoreAdvice.h264.enabled >= 1) {
        advice = &cpuScoreAdvice.h264;
    }
    if (!advice) return;
    desc.width = advice->width;
    desc.height = advice->height;
    desc.fps = advice->frameRate;
    desc.bitrate = advice->bitrate;
    desc.videoDecodeFormat = format;
    startInfo.adviceValue = advice->value7;
}

// A start on the game server the lobby assigned.
void GameSceneParam::fillAssignedStart(Tarnix::GsConnect::Description& desc) {
    desc.address = gsInfo.gsAddress;
    desc.connectOption = gsInfo.lobbyValue;
    desc.lobbyText = gsInfo.lobbyText;
    desc.gameId = gsInfo.gameId;
    desc.saveId = gsInfo.saveId;
    desc.lobbyValue2 = gsInfo.lobbyValue2;
    desc.clientKind = gsInfo.playKind;
    desc.inputDevice = gsInfo.lobbyValue6;
    desc.lobbyValue5 = gsInfo.lobbyValue5;
    desc.chargepointId = gsInfo.chargepointId;
    desc.lobbyText2 = gsInfo.lobbyText2;
    desc.spectating = 0;
    // With the room id filled in here, getGameRoomId, getRegionName and getRoomTime answer from
    // roomInfo afterwards. A room record that is already there is left alone.
    const int mode = gsInfo.gameMode;
    if ((mode == 3 || mode == 4) && roomInfo.roomId < 1) {
        // A room game the lobby assigned: the room record comes from the
        // assignment and the game record.
        roomInfo.roomId = gsInfo.roomId;
        roomInfo.roomName = gsInfo.roomName;
        roomInfo.hasPassword = !gsInfo.roomPassword.empty();
        fillRoomGame();
        roomInfo.regionId = gsInfo.regionId;
        roomInfo.regionName = RegionLink::regionName(gsInfo.regionId);
    }
    startInfo.controller = game().controller();
    startInfo.category = game().category();
    // The || binds tighter than the ?:, so either kind of channel gives 2.
    desc.channel = Utils::isPartnerChannel() || Utils::isEnglishChannel() ? 2 : 0;
}

// The next buildStartInfo fills from the records as they are then. currentBitrate is a separate
// member and keeps its value.
void GameSceneParam::resetStartInfo() { startInfo = GameStartInfo(); }

// Touches only the game part of the room record; room id, name, password mark and region are the
// caller's to set.
void GameSceneParam::fillRoomGame() {
    roomInfo.game.category = game().category();
    roomInfo.game.gameId = game().game_id();
    roomInfo.game.name = game().game_name();
    roomInfo.game.picture = game().title_pic();
    roomInfo.game.maxPlayer = game().max_player();
    roomInfo.game.level = game().level();
    roomInfo.game.vipLevel = game().vip_level();
    roomInfo.game.svipLevel = game().svip_level();
}

// Unlike getGameRoomId this tries the join answer second and never looks at gsInfo. The watched
// game's id comes back as it is, so a negative one is possible.
int GameSceneParam::getRunningGameId() const {
    if (roomInfo.roomId > 0) return roomInfo.roomId;
    if (joinRoomInfo.room.roomId > 0) return joinRoomInfo.room.roomId;
    return observableGame.id;
}

std::string GameSceneParam::getRegionName() const {
    if (roomInfo.roomId > 0) return roomInfo.regionName;
    if (observableGame.id > 0) return observableGame.regionName;
    // The assignment brings a region id but no name here, so the name is looked up.
    if (gsInfo.roomId > 0) return RegionLink::regionName(gsInfo.regionId);
    return {};
}

int GameSceneParam::getRoomTime() const {
    if (roomInfo.roomId > 0) return roomInfo.playSeconds;
    if (observableGame.id > 0) return observableGame.playSeconds;
    return 0;
}

// Works from the server id and decode format in startInfo, so the answer fits the connection only
// after buildStartInfo has run.
int GameSceneParam::computeBitrate(int quality) const {
    return GameStreamUtils::chooseBitrate(&game(), quality, startInfo.serverId,
                                          startInfo.desc.videoDecodeFormat == 2);
}

ptc::chat_message_entity GameSceneParam::buildInviteMessage() const {
    ptc::chat_message_entity message;
    // A normal game has no room to invite to: the message comes back without its invite mark.
    if (isNormalGame()) return message;
    message.set_isInvite(1);
    message.set_game_id(game().game_id());
    message.set_game_name(game().game_name());
    message.set_short_game_name(game().short_game_name());
    message.set_title_pic(game().title_pic());
    message.set_room_id(getGameRoomId());
    message.set_region_id(roomInfo.regionId);
    message.set_regionName(roomInfo.regionName);
    // The host who made the room holds no name for it: the room is named by
    // its number then, so the invitation never ends at a bare "房间：".
    const int roomId = getGameRoomId();
    // An unnamed room 812 is called "812"; with neither name nor number the text stays empty.
    message.set_room_name(!roomInfo.roomName.empty() ? roomInfo.roomName
                          : roomId > 0               ? std::to_string(roomId)
                                                     : std::string());
    return message;
}

// ---- The game record ---------------------------------------------------------

std::string GameSceneParam::getLoadingPic() const {
    // An advertising picture wins over both the room's and the control picture.
    if (!game().ad_pic().empty()) return game().ad_pic();
    if (isRoomGame()) return game().room_pic();
    return game().control_pic();
}

std::vector<int> GameSceneParam::getRecordTimes() const {
    // A game without record times still offers one choice, so the list is never empty.
    if (!game().record_time().empty()) return game().record_time();
    return {15};
}

// `done` runs only after the new record is stored. An id of 0 or less, a failed request or a
// record gone meanwhile ends without it, so a caller must not wait on `done` alone.
void GameSceneParam::requestGameInfo(int gameId, std::function<void()> done) {
    if (gameId <= 0) return;
    ptc::get_gameinfo::request request;
    fillRequestIdentity(request, "GameList", "game_info");
    request.set_gameid(std::to_string(gameId));
    // The callback holds its own share of the token, since `this` may be gone by the time the
    // answer comes.
    const auto alive = aliveToken.share();
    request.send(
        [this, alive, done](int code, const std::string&, ptc::get_gameinfo::response* response) {
            if (code != 0) {
                // The user asked for the game: he hears of the failure even
                // when the record is gone.
                ToastManager::showText(httpFailureText(code));
                return;
            }
            if (!*alive || !response) return;
            setGameInfo(*response);
            if (done) done();
        },
        HTTP_REQUEST_TIMEOUT);
}

// The pointer leads into the stored game record, so it must not be kept across a setGameInfo. The
// same holds for the two finders below.
const ptc::cheat_menu_entity* GameSceneParam::getCheatMenu(int index) const {
    const auto& menus = game().cheat_info().menu();
    if (index < 0 || index >= static_cast<int>(menus.size())) return nullptr;
    return &menus[static_cast<size_t>(index)];
}

const ptc::cheat_menu_entity* GameSceneParam::findCheatMenuOfItem(int itemId) const {
    for (const ptc::cheat_menu_entity& menu : game().cheat_info().menu()) {
        for (const ptc::cheat_item_entity& item : menu.items()) {
            if (item.id() == itemId) return &menu;
        }
    }
    return nullptr;
}

// Goes through the menu first, so the item found is from the same menu that findCheatMenuOfItem
// names.
const ptc::cheat_item_entity* GameSceneParam::findCheatItem(int itemId) const {
    const ptc::cheat_menu_entity* menu = findCheatMenuOfItem(itemId);
    if (!menu) return nullptr;
    for (const ptc::cheat_item_entity& item : menu->items()) {
        if (item.id() == itemId) return &item;
    }
    return nullptr;
}

// 0 stands both for no chosen save and for one that serialList does not hold.
int64_t GameSceneParam::getChosenSaveSize() const {
    const int saveId = startInfo.desc.saveId;
    if (saveId <= 0) return 0;
    for (const ptc::serial_entity& serial : serialList.serialssave()) {
        for (const ptc::save_entity& save : serial.gamesaveinfo()) {
            if (save.id() == saveId) return save.compressed_size();
        }
    }
    return 0;
}

// ---- Kinds of game ------------------------------------------------------------

bool GameSceneParam::hasCheatMenu() const {
    return isNormalGame() && !isCategoryTwo() && game().cheat_info().switch_() >= 1 &&
           !game().cheat_info().menu().empty();
}

bool GameSceneParam::canRecordVideo() const {
    // The field must be present as well as nonzero, so a record that leaves it out means no
    // recording.
    return game().has_can_record() && game().can_record() != 0 && !isCategoryTwo() && mode() != 5;
}

bool GameSceneParam::isInTrial() const {
    // clientKind is 0 until buildStartInfo copies the assignment's playKind into it, so before
    // that the answer rests on the game record alone.
    return startInfo.desc.clientKind == 0 && game().left_trial_time() > 0 && game().expired() == 1;
}

bool GameSceneParam::isChargepointPlay() const {
    // A start from a save does not count: a saveId of 1 or more rules it out.
    return mode() == 2 && gsInfo.chargepointId >= 1 && startInfo.desc.clientKind == 0 && gsInfo.saveId < 1 &&
           gsInfo.lobbyValue2 < 1;
}

// Null has two meanings: this is no chargepoint play, or no serial matches the chargepoint. The
// callers below treat the two alike.
const ptc::serial_entity* GameSceneParam::chargepointSerial() const {
    if (!isChargepointPlay()) return nullptr;
    for (const ptc::serial_entity& serial : serialList.serialssave()) {
        if (serial.chargepoint_id() == gsInfo.chargepointId) return &serial;
    }
    return nullptr;
}

bool GameSceneParam::isChargepointBought() const {
    const ptc::serial_entity* serial = chargepointSerial();
    // No serial counts as bought, so outside a chargepoint play the answer is true while
    // getChargepointLeftTime gives 0.
    return !serial || serial->is_buy() == 1;
}

int GameSceneParam::getChargepointLeftTime() const {
    const ptc::serial_entity* serial = chargepointSerial();
    return serial ? serial->left_trial_time() : 0;
}

// Returns a copy; changes to it do not reach serialList, which markChargepointBought edits in
// place.
ptc::serial_entity GameSceneParam::getChargepointSerial() const {
    const ptc::serial_entity* serial = chargepointSerial();
    return serial ? *serial : ptc::serial_entity();
}

void GameSceneParam::markChargepointBought() {
    if (!isChargepointPlay()) return;
    // Searches in the order chargepointSerial does and stops at the first match, so
    // isChargepointBought turns true afterwards.
    for (ptc::serial_entity& serial : serialList.mutable_serialssave()) {
        if (serial.chargepoint_id() == gsInfo.chargepointId) {
            serial.set_is_buy(1);
            serial.set_is_sale(0);
            return;
        }
    }
}

// ---- Input views ------------------------------------------------------------

void GameSceneParam::setGlobalMenuVisible(bool visible) {
    // Set before the announcement, so a listener that asks gets the new state.
    globalMenuVisible = visible;
    announce(kGlobalMenuVisible);
    updateInputViewStack(kInputViewGlobalMenu, visible);
}

void GameSceneParam::setVirtualKeyboardVisible(bool visible) {
    virtualKeyboardVisible = visible;
    announce(kVirtualKeyboardVisible);
    updateInputViewStack(kInputViewKeyboard, visible);
}

// Keeps the open input views in order, the latest on top and each kind at most once. With the menu
// open, showing the keyboard gives menu, keyboard; showing the menu again gives keyboard, menu. An
// event goes out when the top changes from one view to another, not when the first opens or the
// last closes.
void GameSceneParam::updateInputViewStack(int kind, bool visible) {
    if (visible) {
        if (inputViewStack.empty()) {
            inputViewStack.push_back(kind);
            return;
        }
        const int oldTop = inputViewStack.back();
        inputViewStack.push_back(kind);
        // The view moves to the top: its older entry goes.
        const auto below = inputViewStack.end() - 1;
        // The search stops short of the entry just pushed, or it would find that one. Its
        // iterators are taken after the push, which may move the storage.
        const auto earlier = std::find(inputViewStack.begin(), below, kind);
        if (earlier != below) inputViewStack.erase(earlier);
        if (oldTop != kind) announce(kInputViewStackVisible);
        return;
    }
    // Hiding a view that is not on top leaves the stack as it is.
    if (inputViewStack.empty() || inputViewStack.back() != kind) return;
    inputViewStack.pop_back();
    // A global menu under the closed view closes with it.
    while (!inputViewStack.empty() && inputViewStack.back() == kInputViewGlobalMenu) inputViewStack.pop_back();
    // From keyboard, menu a closed menu leaves the keyboard and is announced; from menu, keyboard
    // a closed keyboard takes the menu along, and the empty stack stays silent.
    if (!inputViewStack.empty()) announce(kInputViewStackVisible);
}
