#include "start/ResumeRunningGame.h"

#include <glog/logging.h>

#include <atomic>
#include <memory>

#include "api/social/HevcCheck.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"
#include "lobby/RunningGames.h"
#include "lobby/WaitingRequests.h"
#include "start/GamePrecedeBattlePlayerPositionItem.h"
#include "start/GamePrecedeGameControlImageItem.h"
#include "start/GamePrecedeGameInfoItem.h"
#include "start/GamePrecedeGameSaveItem.h"
#include "start/GamePrecedeRunningGamesItem.h"
#include "start/GamePrecedeStartupGameItem.h"
#include "start/GameStartResults.h"
#include "start/PrecedeList.h"

namespace {

constexpr int kArenaMode = 5;

// A lobby resume runs from its start until its chain has ended, which is
// after the user has answered the move-game dialog. Its own ask for the
// running games brings the lobby's record again, which may say "resume"
// once more: that must not start a second chain (and that one a third).
std::atomic<bool> underWay{false};

// Held by a lobby resume's chain: the resume is over when the chain is gone,
// however it ended (a chain that could not start included).
struct ResumeMark {
    ~ResumeMark() { underWay = false; }
};

// The server the game scene connects to: the running game's assignment, or
// the watched game's server when nothing of the account's own runs.
void setServer(GameSceneParam* record, const Tarnix::GlsRunningGames& games) {
    if (games.playing.gameId > 0) {
        record->setGsInfo(games.playing);
    } else {
        record->setObservableGame(games.watching);
        record->setObserveGsInfo(games.watchServer);
    }
}

// The H.265 check of the running game's server, then the game scene.
void openAfterHevcCheck(const GameSceneParam& record, const Tarnix::GlsRunningGames& games) {
    ptc::HevcCheck::Start start;
    start.gameId = resumedGameId(games);
    start.regionId = games.playing.regionId;
    start.gameMode = static_cast<int>(games.playing.gameMode);
    start.gamePayment = games.playing.playKind;
    start.gsId = games.playing.roomId;
    ptc::HevcCheck::run(start, [copy = GameSceneParam(record)] { openGameScene(copy); });
}

// The getter both resume chains share: the items that fetch ask for the
// resumed game, the running-games item for its flags, the control picture
// item for the picture the game record named.
std::function<cocos2d::Value(GameSceneParam*, std::string)> resumeGetter(const Tarnix::GlsRunningGames& games) {
    const int gameId = resumedGameId(games);
    const int runningFlags = GamePrecedeRunningGamesItem::kGameRequired +
                             (hasWatchedGame(&games) ? GamePrecedeRunningGamesItem::kWatchCounts : 0);
    return [gameId, runningFlags](GameSceneParam* record, const std::string& key) {
        if (key == precede::kGameInfo || key == precede::kGameSave || key == precede::kBattlePlayerPosition) {
            return cocos2d::Value(gameId);
        }
        if (key == precede::kRunningGames) return cocos2d::Value(runningFlags);
        if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
        return cocos2d::Value();
    };
}

PrecedeList* buildResumeChain(const Tarnix::GlsRunningGames& games, std::shared_ptr<ResumeMark> mark) {
    // The mark goes with the setter, that is with the chain.
    auto setter = [games, mark](GameSceneParam* record, const std::string& key, void* data) {
        if (key == precede::kStart) {
            setServer(record, games);
        } else if (key == precede::kStartupGame) {
            openAfterHevcCheck(*record, games);
        } else {
            storeGameStartResult(record, key, data);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(resumeGetter(games), setter));
    list->add(GamePrecedeGameInfoItem::create());
    list->add(GamePrecedeRunningGamesItem::create());
    list->add(GamePrecedeGameSaveItem::create());
    if (games.playing.gameMode == kArenaMode) list->add(GamePrecedeBattlePlayerPositionItem::create());
    list->add(GamePrecedeGameControlImageItem::create());
    list->add(GamePrecedeStartupGameItem::create());
    return list;
}

bool showsSomethingToResume(const Tarnix::GlsRunningGames& games) {
    return GLS::isPlaying(&games) || GLS::isPlayingArena(&games) || GLS::isWatching(&games);
}

}  // namespace

PrecedeList* makeResumeChain(const Tarnix::GlsRunningGames& games) { return buildResumeChain(games, nullptr); }

PrecedeList* makeLastSaveResumeChain(const Tarnix::GlsRunningGames& games) {
    auto setter = [games](GameSceneParam* record, const std::string& key, void* data) {
        if (key == precede::kStart) {
            setServer(record, games);
        } else {
            // The start item opens the game scene with a copy of the record.
            storeGameStartResult(record, key, data);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(resumeGetter(games), setter));
    list->add(GamePrecedeGameInfoItem::create());
    if (games.playing.saveId > 0) list->add(GamePrecedeGameSaveItem::create());
    if (games.playing.gameMode == kArenaMode) list->add(GamePrecedeBattlePlayerPositionItem::create());
    list->add(GamePrecedeGameControlImageItem::create());
    list->add(GamePrecedeStartupGameItem::create());
    return list;
}

bool resumeUnderWay() { return underWay; }

int resumedGameId(const Tarnix::GlsRunningGames& games) {
    return games.playing.gameId > 0 ? games.playing.gameId : games.watching.game.gameId;
}

void resumeRunningGame(const Tarnix::GlsRunningGames& games) {
    if (underWay.exchange(true)) {
        LOG(INFO) << "resumeRunningGame: a resume is under way, game " << games.playing.gameId << " not resumed again";
        return;
    }
    LOG(INFO) << "resumeRunningGame: game " << games.playing.gameId << ", watch " << games.watching.id;
    buildResumeChain(games, std::make_shared<ResumeMark>())->start(PrecedeList::kWithWaitingDialog);
}

void continueRunningGame(const Tarnix::GlsRunningGames& games, const ptc::get_gameinfo::response& gameInfo) {
    auto getter = [](GameSceneParam*, const std::string&) { return cocos2d::Value(); };
    auto setter = [games, gameInfo](GameSceneParam* record, const std::string& key, void*) {
        if (key == precede::kStart) {
            record->setGameInfo(gameInfo);
            setServer(record, games);
        } else if (key == precede::kStartupGame) {
            openGameScene(*record);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    list->add(GamePrecedeStartupGameItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}

void resumeOrRequestLastSave(int gameId, int serialId, cocos2d::Node*,
                             std::function<void(ptc::get_last_save::serial)> onLastSave) {
    auto getter = [](int*, const std::string& key) {
        return key == precede::kRunningGames ? cocos2d::Value(0) : cocos2d::Value();
    };
    auto setter = [gameId, serialId, onLastSave](int*, const std::string& key, void* data) {
        if (key != precede::kRunningGames || !data) return;
        const Tarnix::GlsRunningGames games = *static_cast<const Tarnix::GlsRunningGames*>(data);
        // The item may report from the chain's worker: both ways go on on
        // the UI thread.
        if (showsSomethingToResume(games)) {
            ui_thread::post([games] { makeLastSaveResumeChain(games)->start(PrecedeList::kWithWaitingDialog); });
        } else {
            ui_thread::post([gameId, serialId, onLastSave] { requestLastSave(gameId, serialId, onLastSave); });
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<int>::create(getter, setter));
    list->add(GamePrecedeRunningGamesItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}
