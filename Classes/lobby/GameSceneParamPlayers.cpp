// The players and watchers of a game start record.
#include "lobby/GameSceneParam.h"

#include <glog/logging.h>

#include <algorithm>
#include <set>

#include "api/records/calls_social.h"
#include "core/DBUtils.h"
#include "core/IdQueue.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"

namespace {

// Copies the profile fields and leaves the rest of the slot alone: account, position, status
// values, play times and battle data stay as they were, so a slot can be completed without losing
// its seat.
void fillFromUser(GamePlayerSlot& slot, const ptc::userinfo& user) {
    slot.nickname = user.nickname();
    slot.level = user.level();
    slot.vipLevel = user.vip_level();
    slot.svipLevel = user.svip_level();
    slot.avatar = user.avatar();
    // The animated title wins over the still one. A user with only a still image gets that, and
    // one with neither ends up with an empty title.
    slot.titleImage = user.account_title_gif_image().empty() ? user.account_title_image()
                                                              : user.account_title_gif_image();
    slot.gender = user.gender();
    slot.birthday = user.birthday();
    slot.motto = user.motto();
    slot.showContact = user.swich() > 0;
    slot.shownContactWay = user.show_contact_way();
    slot.contactWays = user.contact_way();
    slot.faithIcon = user.faith_icon();
    slot.faithLevel = user.faith_level();
}

void fillFromBattle(GamePlayerSlot& slot, const ptc::fight_info_entity& fight) {
    slot.battleScore = fight.score();
    slot.battleCount = fight.fight_count();
    // Score and fight count are already stored here. Without a team or a lead, the skin, star and
    // teammate fields keep what the slot held before.
    if (!fight.has_team_info() || !fight.team_info().has_lead()) return;
    const ptc::team_info_entity& team = fight.team_info();
    slot.usesToken = team.use_token() >= 1 ? 1 : 0;
    slot.leadSkinPic = team.lead().skin().pic();
    slot.leadStarLevel = team.lead().star_level();
    if (!team.teammate().empty()) {
        slot.mate1SkinPic = team.teammate()[0].skin().pic();
        slot.mate1AttackType = team.teammate()[0].AttackType();
    }
    // Teammates are read by index, so each needs its own size check. With one teammate only the
    // mate1 fields change, and a third or later one is ignored.
    if (team.teammate().size() >= 2) {
        slot.mate2SkinPic = team.teammate()[1].skin().pic();
        slot.mate2AttackType = team.teammate()[1].AttackType();
    }
}

}  // namespace

// A source counts only when both its id and its seat count are positive. A room with 6 seats gives
// 6 even if the game record says 4; a room whose count is still 0 falls through to the watched
// game, then to the record.
int GameSceneParam::getMaxPlayer() const {
    if (roomInfo.roomId > 0 && roomInfo.game.maxPlayer > 0) return roomInfo.game.maxPlayer;
    if (observableGame.id > 0 && observableGame.game.maxPlayer > 0) return observableGame.game.maxPlayer;
    return game().max_player();
}

GamePlayerSlot GameSceneParam::getPlayer(int position) const {
    for (const GamePlayerSlot& slot : players) {
        if (slot.position == position) return slot;
    }
    return {};
}

GamePlayerSlot GameSceneParam::getPlayerByAccount(int accountId) const {
    for (const GamePlayerSlot& slot : players) {
        if (slot.accountId == accountId) return slot;
    }
    return {};
}

void GameSceneParam::removePlayer(const GamePlayerSlot& slot) {
    const auto found = std::find_if(players.begin(), players.end(),
                                    [&](const GamePlayerSlot& p) { return p.accountId == slot.accountId; });
    if (found != players.end()) players.erase(found);
}

// Slots are edited by taking them out, changing the copy and pushing it back, because the getters
// return copies. A caller that does not push the slot back has removed the player. Each round trip
// moves the slot to the end, so list order says nothing about seats. On false the list is
// untouched.
bool GameSceneParam::takePlayer(int accountId, GamePlayerSlot& out) {
    out = getPlayerByAccount(accountId);
    if (!out.isValid()) return false;
    removePlayer(out);
    return true;
}

bool GameSceneParam::takePlayerAt(int position, GamePlayerSlot& out) {
    out = getPlayer(position);
    if (!out.isValid()) return false;
    // The seat finds the slot, but the removal goes by its account, so this relies on an account
    // having one slot in the list.
    removePlayer(out);
    return true;
}

int GameSceneParam::getFreePosition() const {
    if (!players.empty()) {
        for (int position = 0; position < getMaxPlayer(); ++position) {
            if (!getPlayer(position).isValid()) return position;
        }
    }
    // With no slots yet, the lobby's room record decides. For example, 4 seats with members on 0,
    // 1 and 3 give 2. A seat count of 0 skips the loop and gives -1.
    std::set<int> taken;
    for (const Tarnix::GlsPlayerEntry& member : roomInfo.players) taken.insert(member.position);
    for (int position = 0; position < roomInfo.game.maxPlayer; ++position) {
        if (taken.count(position) == 0) return position;
    }
    return -1;
}

int GameSceneParam::countSeatedPlayers() const {
    const int seats = getMaxPlayer();
    // Seats count from 0, so with 4 seats positions 0 to 3 are counted, while a slot at position 4
    // or above is in the list without being seated.
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [seats](const GamePlayerSlot& p) { return p.position < seats; }));
}

std::string GameSceneParam::getRoomName() const {
    if (roomInfo.roomId > 0) {
        if (!roomInfo.roomName.empty()) return roomInfo.roomName;
        // The lowest occupied seat among the first four names the room, whatever the order of the
        // list. Slots from the game server are preferred to the lobby's record below.
        for (int position = 0; position < 4; ++position) {
            const GamePlayerSlot slot = getPlayer(position);
            if (slot.isValid()) return slot.nickname + Utils::getString("room_room_name");
        }
        // Before the game server has named anyone (a room chosen from the
        // list, about to be joined) the lobby's record of the room names who
        // sits there.
        for (int position = 0; position < 4; ++position) {
            for (const Tarnix::GlsPlayerEntry& member : roomInfo.players) {
                if (member.position == position && member.accountId >= 0 && !member.nickname.empty()) {
                    return member.nickname + Utils::getString("room_room_name");
                }
            }
        }
        return {};
    }
    if (observableGame.id > 0) return observableGame.game.name + Utils::getString("room_room_name");
    return {};
}

// Runs in two steps, profiles and then battle data, with done handed along to the second. When
// every slot is complete the first request is skipped, so for a game that is not a battle done
// runs before this method returns.
void GameSceneParam::updateUserInfo(std::function<void()> done) {
    std::vector<int> missing;
    for (const GamePlayerSlot& slot : players) {
        if (!slot.isComplete()) missing.push_back(slot.accountId);
    }
    if (missing.empty()) {
        requestBattleInfo(std::move(done));
        return;
    }
    ptc::GetUserInfo::request request;
    fillRequestIdentity(request, "User", "get_users_info");
    request.set_account_ids(IdQueue::joinList(missing));
    const auto alive = aliveToken.share();
    request.send(
        [this, alive, done](int code, const std::string&, ptc::GetUserInfo::response* response) {
            // The liveness flag has to be tested first: the reply may arrive after this record is
            // gone, and the captured this must not be touched then.
            if (!*alive || code != 0 || !response || response->ret() != 0) {
                LOG(ERROR) << "updateUserInfo ==> First Request Failured";
                return;
            }
            for (const ptc::userinfo& user : response->users_info()) {
                // The profile is stored before the slot lookup, so it is kept even for a player
                // who left while the request was under way.
                DBUtils::saveUserInfoAsync(user.id(), user.toJsonString());
                GamePlayerSlot slot;
                if (!takePlayer(user.id(), slot)) continue;
                fillFromUser(slot, user);
                players.push_back(slot);
            }
            requestBattleInfo(done);
        },
        HTTP_REQUEST_TIMEOUT);
}

void GameSceneParam::requestBattleInfo(std::function<void()> done) {
    // The mode is only meaningful once the start information is built, hence the build call rather
    // than a plain read. Modes other than 5 have no battle data to fetch and finish here. The game
    // id read further down relies on this build too.
    if (buildStartInfo().desc.gameMode != 5) {
        if (done) done();
        return;
    }
    // Asks for all slots, not just incomplete ones, so the battle data of players already in the
    // list is fetched anew on each call.
    std::vector<int> everyone;
    for (const GamePlayerSlot& slot : players) everyone.push_back(slot.accountId);
    ptc::GetUserBattleInfo::request request;
    fillRequestIdentity(request, "Fight", "get_users_fight_info");
    request.set_game_id(startInfo.desc.gameId);
    request.set_room_type(getGsInfoInt());
    request.set_account_ids(IdQueue::joinList(everyone));
    const auto alive = aliveToken.share();
    request.send(
        [this, alive, done](int code, const std::string&, ptc::GetUserBattleInfo::response* response) {
            if (!*alive || code != 0 || !response || response->ret() != 0) {
                LOG(ERROR) << "updateUserInfo ==> tBattleFunc Failured";
                return;
            }
            for (const ptc::fight_info_entity& fight : response->fight_info()) {
                GamePlayerSlot slot;
                // A player who left before the reply came has no slot any more, and his data is
                // dropped instead of bringing him back.
                if (!takePlayer(fight.account_id(), slot)) continue;
                fillFromBattle(slot, fight);
                players.push_back(slot);
            }
            if (done) done();
        },
        HTTP_REQUEST_TIMEOUT);
}

void GameSceneParam::updateRoomPlayers(const std::vector<GameRoomMember>& members) {
    for (const GameRoomMember& member : members) {
        if (member.present != 1) continue;
        // A seat that stays its player's keeps what the web API completed of
        // him (his face, his title): the room's record names only the seat.
        GamePlayerSlot rebuilt;
        // The result is ignored on purpose: for an account not yet in the list, rebuilt comes back
        // as an empty slot and the fields below fill it in.
        takePlayer(member.accountId, rebuilt);
        rebuilt.position = member.position;
        rebuilt.accountId = member.accountId;
        rebuilt.nickname = member.nickname;
        rebuilt.level = member.level;
        rebuilt.vipLevel = member.vipLevel;
        rebuilt.svipLevel = member.svipLevel;
        rebuilt.statusA = member.statusA;
        rebuilt.statusB = member.statusB;
        players.push_back(rebuilt);
    }
}

void GameSceneParam::updatePlayerStatusList(const std::vector<GamePlayerStatus>& playing,
                                            const std::vector<GamePlayerStatus>& watching) {
    // Collects the accounts reported online in either list. Whoever is not in it at the end loses
    // his slot, so two empty lists clear all players.
    std::set<int> online;
    for (const std::vector<GamePlayerStatus>* list : {&playing, &watching}) {
        for (const GamePlayerStatus& entry : *list) {
            if (entry.online != 1) continue;
            online.insert(entry.accountId);
            GamePlayerSlot slot;
            // A known player keeps his position and profile, and just the two times below are
            // updated. An account in both lists is found again on the second pass, so it does not
            // get a second slot.
            if (!takePlayer(entry.accountId, slot)) {
                slot = GamePlayerSlot();
                slot.position = entry.position;
                slot.accountId = entry.accountId;
                slot.nickname = entry.nickname;
                slot.level = entry.level;
                slot.vipLevel = entry.vipLevel;
                slot.svipLevel = entry.svipLevel;
            }
            slot.timeUsed = entry.timeUsed;
            slot.noOpTime = entry.noOpTime;
            players.push_back(slot);
        }
    }
    players.erase(std::remove_if(players.begin(), players.end(),
                                 [&](const GamePlayerSlot& slot) { return online.count(slot.accountId) == 0; }),
                  players.end());
}

void GameSceneParam::onPlayerEvent(const GamePlayerEvent& event) {
    GamePlayerSlot slot;
    switch (event.type) {
    case 0:
        takePlayerAt(event.position, slot);
        slot.position = event.position;
        slot.accountId = event.accountId;
        slot.nickname = event.nickname;
        slot.level = event.level;
        slot.vipLevel = event.vipLevel;
        slot.svipLevel = event.svipLevel;
        players.push_back(slot);
        break;
    case 1:
    case 2:
        // Types 1 and 2 empty the event's own seat, type 3 the target seat. The slot taken out is
        // simply dropped, and an empty seat changes nothing.
        takePlayerAt(event.position, slot);
        break;
    case 3:
        takePlayerAt(event.targetPosition, slot);
        break;
    case 4: {
        // Seat change; a player on the target seat gets the mover's seat.
        GamePlayerSlot moving;
        if (!takePlayerAt(event.position, moving)) break;
        GamePlayerSlot other;
        // The mover is already out of the list here, so the lookup cannot find him. With A on 0
        // moving to 2 where B sits, B goes to 0 and A to 2; if 2 is free, only A moves.
        if (takePlayerAt(event.targetPosition, other)) {
            other.position = event.position;
            players.push_back(other);
        }
        moving.position = event.targetPosition;
        players.push_back(moving);
        break;
    }
    case 5:
        if (!takePlayerAt(event.position, slot)) break;
        slot.statusA = event.statusA;
        slot.statusB = event.statusB;
        players.push_back(slot);
        break;
    default:
        break;
    }
}

void GameSceneParam::removePlayerOnLeave(int accountId, int flag) {
    GamePlayerSlot slot;
    // Any flag other than 0 leaves the player in the list.
    if (flag == 0) takePlayer(accountId, slot);
}

void GameSceneParam::switchToPlayer(int result, int fromPosition, int toPosition) {
    if (result != 0) return;
    if (buildStartInfo().desc.spectating == 1) {
        // The watcher takes a seat: the watched game becomes this record's room.
        roomInfo.roomId = observeGsInfo.id;
        roomInfo.hasPassword = false;
        roomInfo.playSeconds = observableGame.playSeconds;
        fillRoomGame();
        roomInfo.regionId = observableGame.regionId;
        roomInfo.regionName = observableGame.regionName;
        joinRoomInfo.result = 0;
        joinRoomInfo.room.roomId = observeGsInfo.id;
        joinRoomInfo.room.position = observableGame.regionId;
        joinRoomInfo.room.joinId = observeGsInfo.id;
        joinRoomInfo.room.gsAddress = observeGsInfo.gsAddress;
        joinRoomInfo.room.tcpPort = observeGsInfo.tcpPort;
        joinRoomInfo.room.udpPort = observeGsInfo.udpPort;
        joinRoomInfo.room.gameId = game().game_id();
        // Emptied last, since the copies above read both records. Left filled, the watched game
        // could still supply the seat count in getMaxPlayer while the room's own is 0.
        observableGame = Tarnix::GlsObservableGameList::ObservableGame();
        observeGsInfo = Tarnix::GlsObserveGameResult::ObserveGsInfo();
        buildStartInfo();
    }
    GamePlayerSlot from;
    GamePlayerSlot to;
    // Both seats are looked up before either slot goes back. Otherwise, with the target seat free,
    // the second lookup would find the player just moved there and send him back to fromPosition.
    const bool hadFrom = takePlayerAt(fromPosition, from);
    const bool hadTo = takePlayerAt(toPosition, to);
    if (hadFrom) {
        from.position = toPosition;
        players.push_back(from);
    }
    if (hadTo) {
        to.position = fromPosition;
        players.push_back(to);
    }
}

// Changes the local user's slot in this record; nothing happens while he has none, for example
// before the player list has arrived.
void GameSceneParam::setMyStatus(int statusA, int statusB) {
    GamePlayerSlot slot;
    if (!takePlayer(MyUser::getAccountId(), slot)) return;
    slot.statusA = statusA;
    slot.statusB = statusB;
    players.push_back(slot);
}

// Slots hold copies of the levels, so a change in MyUser shows up in the player list only after
// this call.
void GameSceneParam::refreshMyLevels() {
    GamePlayerSlot slot;
    if (!takePlayer(MyUser::getAccountId(), slot)) return;
    slot.level = MyUser::getLevel();
    slot.vipLevel = MyUser::getVipLevel();
    slot.svipLevel = MyUser::getSvipLevel();
    players.push_back(slot);
}
