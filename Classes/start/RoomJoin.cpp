// Joining a room: the full-room refusal, leaving a queue or a battle first,
// and the pre-start chains that end in the game scene.
#include "start/RoomJoin.h"

#include <memory>
#include <string>

#include <glog/logging.h>

#include "api/RecordModel.h"
#include "base/CCDirector.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "game/GameScene.h"
#include "lobby/GLS.h"
#include "lobby/PrecedeParam.h"
#include "start/GamePrecedeBuyGameItem.h"
#include "start/GamePrecedeCheckGameController.h"
#include "start/GamePrecedeGameControlImageItem.h"
#include "start/GamePrecedeGameInfoItem.h"
#include "start/GamePrecedeJoinGamePasswdItem.h"
#include "start/GamePrecedeJoinGameTipsItem.h"
#include "start/GamePrecedeJoinRoomGameItem.h"
#include "start/GamePrecedeRoomControlImageItem.h"
#include "start/GamePrecedeRunningGamesItem.h"
#include "start/GamePrecedeServerSpeedItem.h"
#include "start/GamePrecedeStartupGameItem.h"
#include "start/GamePrecedeWin32CheckGameController.h"
#include "start/GameStartResults.h"
#include "start/PrecedeList.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"

namespace {

// A room counts as full when its player list is exactly as long as the game's maximum: with
// maxPlayer 4, four players fill it and three do not.
bool isFull(const GlsRoomRecord& room) { return static_cast<int>(room.players.size()) == room.game.maxPlayer; }

// Offers to leave the queue (or battle) of `leaveId` and join at once.
void offerLeaving(const char* messageKey, int leaveId, const GlsRoomRecord& room, int hostAccountId) {
    // The button handler keeps its own copy of the room, because the caller's reference may be
    // gone by the time the user answers.
    DialogMessage* tips = DialogMessage::create(nullptr);
    if (!tips) return;
    tips->setMessage(Utils::getString(messageKey));
    // Cancel has no handler of its own, so the queue or battle stays as it is and no join chain
    // starts.
    tips->addButton(Utils::getString("common_cancel"), false);
    tips->addButton(
        Utils::getString("room_connect_at_once"),
        [tips, leaveId, room, hostAccountId](cocos2d::Ref*) {
            // Leaving is requested before the chain starts, because the chain has a running-games
            // step of its own.
            GLS::getInstance()->leaveQueue(leaveId);
            startJoinRoomChain(room, hostAccountId);
            dismissLater(tips);
        },
        true);
    tips->show();
}

} // namespace

// The full check needs only the room record the caller holds. The queue check needs the lobby's
// answer, so the rest of the join goes on in the callback.
void joinRoomChecked(const GlsRoomRecord& room, int hostAccountId) {
    if (isFull(room)) {
        if (DialogMessage* full = DialogMessage::create(nullptr)) {
            full->setMessage(Utils::getString("room_full_tips"));
            full->show();
        }
        return;
    }
    // Room and host id are captured by value, since the answer may come after the caller's record
    // is gone.
    GLS::getInstance()->requestRunningGame([room, hostAccountId](Tarnix::GlsRunningGames* games) {
        // Without an answer nobody knows whether the user is queued, so the join ends here and no
        // chain starts.
        if (!games) return;
        const Tarnix::GlsQueueState& queue = games->queue;
        // The other queues count only when the first list is empty. With no entry in `queues` and
        // one for region 7 in `otherQueues`, the user is asked about leaving region 7.
        const std::vector<Tarnix::GlsQueueEntry>& queues = queue.queues.empty() ? queue.otherQueues : queue.queues;
        if (!queues.empty()) {
            // A queue goes before a match when the answer holds both, and only its first entry is
            // offered for leaving.
            offerLeaving("room_connect_queue_tips_queue", queues.front().regionId, room, hostAccountId);
        } else if (!queue.matches.empty()) {
            // A match is left by its arena server id where a queue is left by its region id;
            // offerLeaving passes either one to leaveQueue.
            offerLeaving("room_connect_queue_tips_battle", queue.matches.front().arenaServerId, room, hostAccountId);
        } else {
            startJoinRoomChain(room, hostAccountId);
        }
    });
}

// The getter feeds the chain's items by key and the setter takes their results by key. Both work
// on one GameSceneParam, which gathers the room, game and join data until the startup step opens
// the scene with it.
void startJoinRoomChain(const GlsRoomRecord& room, int hostAccountId) {
    // Shared by the getter and the setter, that is by the chain: the loaded
    // game record and the password the user typed for a locked room.
    auto gameInfo = std::make_shared<ptc::get_gameinfo::response>();
    auto passwd = std::make_shared<std::string>();
    // Answers are worked out when a key is asked for, not when the chain is built, so they hold
    // what the steps before have stored.
    auto getter = [room, gameInfo, passwd, hostAccountId](GameSceneParam* record,
                                                          std::string key) -> cocos2d::Value {
        if (key == precede::kCheckGameController) return cocos2d::Value(hostAccountId);
        if (key == precede::kGameInfo || key == precede::kGameSave) return cocos2d::Value(room.game.gameId);
        if (key == precede::kRunningGames) return cocos2d::Value(0);
        // Printed from the shared record, which is blank until the game-info step has delivered.
        // The buy item must therefore stay behind the game-info item.
        if (key == precede::kBuyGame) return cocos2d::Value(ptc::record::print(gameInfo->game()));
        if (key == precede::kServerSpeed) return cocos2d::Value(room.regionId);
        if (key == precede::kJoinGameTips) {
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(record->getRoomName()),
                                                       cocos2d::Value(record->getGameName())});
        }
        if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
        if (key == precede::kRoomControlImage) return cocos2d::Value(record->getRoomPic());
        // The three values are told apart by position alone: room info id, free position,
        // password. The password is read at this moment, so one typed earlier in the chain is
        // included.
        if (key == precede::kJoinRoomGame) {
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(record->getRoomInfoId()),
                                                       cocos2d::Value(record->getFreePosition()),
                                                       cocos2d::Value(*passwd)});
        }
        // A key without an answer here gets an empty Value.
        return cocos2d::Value();
    };
    // The keys that bring a result are handled only when `data` is not null; a null result leaves
    // the record and the shared values as they were. `data` is cast by key alone, so each cast
    // must match what the item of that key sends.
    auto setter = [room, gameInfo, passwd](GameSceneParam* record, std::string key, void* data) {
        if (key == precede::kStart) {
            // The room goes in under the start key, because later getter answers such as the room
            // name and the free position are read from the record, not from `room`.
            record->setRoomInfo(room);
        } else if (key == precede::kGameInfo && data) {
            *gameInfo = *static_cast<ptc::get_gameinfo::response*>(data);
            // The shared copy serves the purchase step, while the record's own copy travels on
            // into the game scene.
            record->setGameInfo(*gameInfo);
        } else if (key == precede::kJoinGamePasswd && data) {
            *passwd = *static_cast<std::string*>(data);
        } else if (key == precede::kJoinRoomGame && data) {
            record->setJoinRoomInfo(*static_cast<JoinRoomRecord*>(data));
        } else if (key == precede::kStartupGame) {
            // By now the record holds the room, the game and the join result, so this step has to
            // come last.
            openGameScene(*record);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    if (!list) return;
    // Only a join through a player's profile has a host id above 0; with the default 0 the host's
    // controller check is left out.
    if (hostAccountId > 0) list->add(GamePrecedeCheckGameController::create());
    list->add(GamePrecedeGameInfoItem::create());
    list->add(GamePrecedeRunningGamesItem::create());
    list->add(GamePrecedeBuyGameItem::create());
    list->add(GamePrecedeWin32CheckGameController::create());
    list->add(GamePrecedeServerSpeedItem::create());
    // Exactly one of the two items is added: a locked room asks for its password, an open one
    // shows the tips with the room and game names.
    if (room.hasPassword) {
        list->add(GamePrecedeJoinGamePasswdItem::create());
    } else {
        list->add(GamePrecedeJoinGameTipsItem::create());
    }
    list->add(GamePrecedeGameControlImageItem::create());
    list->add(GamePrecedeRoomControlImageItem::create());
    // Joining comes after all checks and pictures, so a chain that ends early has not reached the
    // join.
    list->add(GamePrecedeJoinRoomGameItem::create());
    list->add(GamePrecedeStartupGameItem::create());
    // The password never reaches the log.
    LOG(INFO) << "joining room " << room.roomId << " of game " << room.game.gameId
              << (room.hasPassword ? " (locked)" : "");
    list->start(PrecedeList::kWithWaitingDialog);
}

// Works like startJoinRoomChain, but game id, region and password come from the invitation, while
// the record's room data come from `room`. The lambdas hold copies of all they use, as the chain
// can outlast the caller's arguments.
void startInvitedRoomJoin(const GlsRoomRecord& room, const ptc::chat_message_entity& invite,
                          std::function<void()> gameOpened) {
    // Getter and setter share this one record: the setter fills it at the game-info step and the
    // getter prints it for the purchase step.
    auto shared = std::make_shared<ptc::get_gameinfo::response>();
    auto getter = [shared, invite](GameSceneParam* p, const std::string& key) -> cocos2d::Value {
        if (key == precede::kGameInfo || key == precede::kGameSave) return cocos2d::Value(invite.game_id());
        if (key == precede::kRunningGames) return cocos2d::Value(0);
        if (key == precede::kBuyGame) return cocos2d::Value(ptc::record::print(shared->game()));
        if (key == precede::kServerSpeed) return cocos2d::Value(invite.region_id());
        if (key == precede::kJoinGameTips) {
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(p->getRoomName()), cocos2d::Value(p->getGameName())});
        }
        if (key == precede::kGameControlImage) return cocos2d::Value(p->getControlPic());
        if (key == precede::kRoomControlImage) return cocos2d::Value(p->getRoomPic());
        if (key == precede::kJoinRoomGame) {
            // Same order of values as in startJoinRoomChain. The password is the invitation's, so
            // no typed one has to be kept.
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(p->getRoomInfoId()),
                                                       cocos2d::Value(p->getFreePosition()),
                                                       cocos2d::Value(invite.roompwd())});
        }
        return cocos2d::Value();
    };
    auto setter = [shared, room, gameOpened](GameSceneParam* p, const std::string& key, void* data) {
        if (key == precede::kStart) {
            p->setRoomInfo(room);
        } else if (key == precede::kGameInfo && data) {
            *shared = *static_cast<ptc::get_gameinfo::response*>(data);
            p->setGameInfo(*shared);
        } else if (key == precede::kJoinRoomGame && data) {
            p->setJoinRoomInfo(*static_cast<JoinRoomRecord*>(data));
        } else if (key == precede::kStartupGame) {
            // The room was joined: the game opens on the UI thread's next
            // pass, after the chain's own step.
            ui_thread::post([copy = GameSceneParam(*p), gameOpened] {
                // The scene is built from the copy in the closure, so this task does not depend on
                // the chain's record still being there.
                if (GameScene* scene = GameScene::create(copy)) cocos2d::Director::getInstance()->pushScene(scene);
                // The callback may be empty. It runs after the push, so the caller acts once the
                // game scene has been handed to the director.
                if (gameOpened) gameOpened();
            });
        }
    };
    PrecedeList* chain = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    if (!chain) return;
    // The game info comes first because the purchase step prints it, and the join comes just
    // before the startup because it supplies the join result the scene gets.
    chain->add(GamePrecedeGameInfoItem::create());
    chain->add(GamePrecedeRunningGamesItem::create());
    chain->add(GamePrecedeBuyGameItem::create());
    chain->add(GamePrecedeServerSpeedItem::create());
    chain->add(GamePrecedeJoinGameTipsItem::create());
    chain->add(GamePrecedeGameControlImageItem::create());
    chain->add(GamePrecedeRoomControlImageItem::create());
    chain->add(GamePrecedeJoinRoomGameItem::create());
    chain->add(GamePrecedeStartupGameItem::create());
    chain->start(PrecedeList::kWithWaitingDialog);
}
