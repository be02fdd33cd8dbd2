/*
 * Plays another user's running game in a small panel, one spectator connection after another. A
 * search picks the game, connect prepares the outputs on the UI thread, and a Job carries the
 * connection on a thread of its own. The two sides meet only in the Job and in the global observe
 * state, whose change events drive the cover picture and the switch to a next game. Each new
 * thread first joins the one before it, so connections do not overlap and the UI thread waits only
 * in the destructor.
 */
#include "start/GameQueueObserve.h"

#include <glog/logging.h>

#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/GameStreamUtils.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "game/GameCommandQueue.h"
#include "game/GameLayer.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "start/GameQueueScene.h"
#include "start/GameStartResults.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"

using Tarnix::GlsObservableGameList;
using Tarnix::GlsObserveGameResult;

namespace {

// The global event also announces other changes; the string it carries tells which. It is compared
// by content, and an event without one is not a state change.
bool isObserveStateEvent(cocos2d::EventCustom* event) {
    const auto* flag = static_cast<const char*>(event->getUserData());
    return flag && std::strcmp(flag, Global::GLOBAL_OBSERVESTATEFLAG) == 0;
}

}  // namespace

// One spectator connection and what its thread shares with the UI thread:
// the stop token's queue, the connection under a mutex (a stop cuts a start
// short through it) and the stop asked for before the stream ran. It is
// also the connection's notify receiver, so the library never reaches the
// panel.
struct GameQueueObserve::Job : Tarnix::I_GsNotify {
    GameCommandQueue queue;
    std::mutex mutex;
    // Guarded by the mutex, like the two flags below. It is set only while run has a connection,
    // so a stop that finds it empty has nothing to cut short.
    std::shared_ptr<Tarnix::GsConnect> connection;
    // Never cleared: a job serves one connection, and a new attempt takes a new job.
    bool stopRequested = false;
    bool streaming = false;

    // UI thread. A running stream ends at its token; a start under way, or
    // one still to come, ends at once.
    void requestStop() {
        std::shared_ptr<Tarnix::GsConnect> starting;
        {
            // Setting the flag and reading streaming under one lock closes the gap with the end of
            // a start. Either run sees the stop and does not stream, or this call sees the stream
            // and leaves it to the token.
            std::lock_guard<std::mutex> lock(mutex);
            stopRequested = true;
            if (!streaming) starting = connection;
        }
        queue.push(GameCommandQueue::kStopToken);
        // Called outside the lock: run needs the mutex once its start returns, and would wait on a
        // stop that may itself be waiting for the start. The copied pointer keeps the connection
        // alive even if run drops its own meanwhile.
        if (starting) starting->Stop(true);
    }

    // Library thread.
    void notify(int code, void* data) override {
        if (code != Tarnix::GsNotify_Kicked) return;
        const auto* kick = static_cast<const Tarnix::GsKickInfo*>(data);
        const std::string text = kick ? GameLayer::kickReasonText(kick->reason) : std::string();
        if (!text.empty()) {
            // The text is copied into the function, which runs later on the UI thread when the
            // library's kick data may be gone.
            ui_thread::post([text] { ToastManager::showText(text); });
        }
        // Only the token is pushed here; the watching thread then closes the connection itself,
        // not the library's thread from within its own callback.
        queue.push(GameCommandQueue::kStopToken);
    }

    // The watching thread: waits for the job before it, then one connection.
    static void run(std::shared_ptr<Job> job, std::thread previous, Tarnix::GsConnect::Description desc,
                    System::AudioOutput audio, System::VideoOutput video) {
        // Waiting here rather than in connect keeps the UI thread free while the earlier
        // connection closes.
        if (previous.joinable()) previous.join();
        std::shared_ptr<Tarnix::GsConnect> connection;
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            // A stop asked for during that wait leaves the connection empty, and the job goes
            // straight to resetting the state.
            if (!job->stopRequested) connection = job->connection = std::make_shared<Tarnix::GsConnect>();
        }
        if (connection) {
            // The job before may have set the state back to 0 meanwhile.
            Global::setOvserveState(kConnecting);
            const Tarnix::ResultMessage result = connection->Start(desc, job.get(), kStartTimeoutMs);
            bool streaming = false;
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                // A start that succeeded just as a stop came in does not count as streaming and is
                // closed below.
                streaming = job->streaming = result.s_Code == 0 && !job->stopRequested;
            }
            if (result.s_Code != 0) LOG(INFO) << "GameQueueObserve start ended: " << result.s_Code << " " << result.s_Desc;
            if (streaming) {
                Global::setOvserveState(kWatching);
                // The devices are handed over only once the stream runs; either half of a pair may
                // be absent.
                if (audio.first) connection->ResetDevices(audio.first.get());
                if (audio.second) connection->ResetDevices(audio.second.get());
                if (video.first) connection->ResetDevices(video.first.get());
                if (video.second) connection->ResetDevices(video.second.get());
                connection->SwitchAVC(true, true, false);
                int token = 0;
                // Other tokens are dropped. A pop that returns false, as after the queue was
                // stopped, ends the watching too.
                while (job->queue.pop(token) && token != GameCommandQueue::kStopToken) {
                }
                Global::setOvserveState(kStopping);
            }
            connection->Stop(false);
            std::lock_guard<std::mutex> lock(job->mutex);
            // Cleared under the lock, so that a late requestStop finds no connection and only
            // leaves a token nobody reads.
            job->connection.reset();
            job->streaming = false;
        }
        // This thread lets go of the connection before the state returns to kNone, because that
        // change is the signal on which the panel starts the next one. A job that never connected
        // reports kNone as well.
        connection.reset();
        Global::setOvserveState(kNone);
    }
};

GameQueueObserve* GameQueueObserve::create() {
    return createNode<GameQueueObserve>();
}

// Joining is required, as destroying a std::thread that is still joinable ends the program. The
// stop comes first so that the join does not last as long as the stream, and since each thread
// joins its predecessor, this one join covers them all.
GameQueueObserve::~GameQueueObserve() {
    if (job) {
        job->queue.stop();
        job->requestStop();
    }
    if (watching.joinable()) watching.join();
}

bool GameQueueObserve::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(false);
    setContentSize({640, 360});
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(cocos2d::Color3B::BLACK);
    auto* picture = cocos2d::ui::ImageView::create(kCoverPicture);
    if (picture) {
        picture->ignoreContentAdaptWithSize(false);
        picture->setContentSize({640, 360});
        picture->setAnchorPoint({0, 0});
        // The highest possible z order keeps the cover above the video sprites that connect adds
        // later.
        addChild(picture, 2147483647);
        cover = picture;
    }

    auto* state = cocos2d::EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME, [this](cocos2d::EventCustom* event) {
        // The cover gives way as soon as a connection is attempted, not only when pictures arrive,
        // and returns when the state is back at kNone.
        if (cover && isObserveStateEvent(event)) cover->setVisible(Global::getOvserveState() == kNone);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(state, this);
    auto* exit = cocos2d::EventListenerCustom::create(GameQueueScene::kObserveExitEvent,
                                                      [this](cocos2d::EventCustom*) { stop(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(exit, this);
    return true;
}

void GameQueueObserve::start() {
    LOG(INFO) << "GameQueueObserve::start";
    findGame();
}

std::vector<int> GameQueueObserve::watchableRegions() {
    std::vector<int> ids;
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        // A region without a speed test is left out just like one that is too slow, so the list
        // can be empty.
        if (region.has_last_speed_test() && region.last_speed_test().kbps() >= kMinKbps) ids.push_back(region.id());
    }
    return ids;
}

void GameQueueObserve::findGame() {
    // The finder lives and dies with the panel: its answers find it alive.
    finder.find(watchableRegions(), -1,
                [this](GameFindObserveGame::GameFindResult result, const std::string& message,
                       GlsObservableGameList::ObservableGame game, GlsObserveGameResult::ObserveGsInfo where) {
                    onFound(result, message, game, where);
                });
}

void GameQueueObserve::onFound(GameFindObserveGame::GameFindResult result, const std::string& message,
                               const GlsObservableGameList::ObservableGame& game,
                               const GlsObserveGameResult::ObserveGsInfo& where) {
    if (result != GameFindObserveGame::FindOk) {
        ToastManager::showText(message);
        return;
    }
    // Kept for watchFullScreen, which thus opens the game found last. A failed search leaves the
    // earlier pair in place.
    watchedGame = game;
    observeInfo = where;
    // Only a running stream needs the wait. A connection still being made is stopped by connect
    // itself, and the new job's thread waits for it.
    if (Global::getOvserveState() != kWatching) {
        connect(game, where);
        return;
    }
    // The stream of the moment ends first; the new one starts once the
    // state is back at 0.
    auto* waiter = cocos2d::EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME);
    // The function is set after creation because it needs the listener's own pointer to remove it;
    // left in place, it would connect again at each later return to kNone.
    waiter->onCustomEvent = [this, waiter, game, where](cocos2d::EventCustom* event) {
        if (!isObserveStateEvent(event) || Global::getOvserveState() != kNone) return;
        // Copies first: removing the listener may free this function.
        const GlsObservableGameList::ObservableGame next = game;
        const GlsObserveGameResult::ObserveGsInfo at = where;
        getEventDispatcher()->removeEventListener(waiter);
        LOG(INFO) << "GameQueueObserve Start New Observe Game When Last Stoped";
        connect(next, at);
    };
    // Registered before stop is called, so the change to kNone cannot pass unnoticed.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(waiter, this);
    LOG(INFO) << "GameQueueObserve Stop Running Observe First";
    stop();
}

void GameQueueObserve::connect(const GlsObservableGameList::ObservableGame& game,
                               const GlsObserveGameResult::ObserveGsInfo& where) {
    LOG(INFO) << "GameQueueObserve Connecting GS";
    Tarnix::GsConnect::Description desc;
    GameStreamUtils::fillGsDescription(desc, nullptr, where.tcpPort, 0, -1, game.gameMode);
    // The fields set from here on override whatever fillGsDescription put in them, so they have to
    // follow it.
    desc.address = where.gsAddress;
    desc.gameId = game.game.gameId;
    desc.gameMode = game.gameMode;
    desc.inputDevice = game.inputDevice;
    desc.width = kVideoWidth;
    desc.height = kVideoHeight;
    desc.bitrate = 2000;
    desc.fps = 25;
    desc.spectating = 1;
    Global::setOvserveState(kConnecting);

    int error = 0;
    System::AudioOutput audio = System::createAudioOutput(error);
    System::VideoOutput video = System::createVideoOutput(3, kVideoWidth, kVideoHeight, 2, error);
    // One picture at a time: the sprite of an earlier connection goes (its
    // owner keeps it alive while that connection may still draw).
    removeChildByName(kVideoName);
    // The video output is not necessarily a node. When it is none, or is missing, nothing is added
    // and the connection still goes ahead.
    if (auto* sprite = dynamic_cast<cocos2d::Node*>(video.second.get())) {
        sprite->setName(kVideoName);
        sprite->setScale(static_cast<float>(640 / kVideoWidth), static_cast<float>(360 / kVideoHeight));
        sprite->setPosition({320, 180});
        addChild(sprite);
    }

    // A job still under way ends now; the new one waits for it on its own
    // thread.
    if (job) job->requestStop();
    // Replacing the pointer does not end the earlier job, which its own thread keeps alive until
    // run returns.
    job = std::make_shared<Job>();
    // The old thread is moved into the new one's arguments before the assignment, which leaves
    // watching empty. Assigning over a thread that is still joinable would end the program.
    watching = std::thread(&Job::run, job, std::move(watching), desc, std::move(audio), std::move(video));
}

// Only asks for the end and returns at once; the job's thread sets kNone when it is done. Calling
// it again, or without a job, does no harm.
void GameQueueObserve::stop() {
    if (job) job->requestStop();
}

void GameQueueObserve::watchFullScreen() {
    // Copied before the exit event goes out, since its listeners may take the page away and the
    // panel's fields with it.
    const GlsObservableGameList::ObservableGame game = watchedGame;
    const GlsObserveGameResult::ObserveGsInfo where = observeInfo;
    getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);

    watchGameFullScreen(game, where);
}
