#pragma once
// The queue page's spectator view: a 640 x 360 live picture, with sound, of
// a game another user plays in a region the user's own speed test found
// fast enough (3072 kbit/s or more). It finds the game through the lobby,
// watches it over a game-server connection of its own on a watching thread
// and keeps Global's observe state current (0 none, 1 connecting, 2
// watching, 3 stopping), so one spectator stream runs at a time. On request
// the watched game opens in the full-screen game scene instead.
//
// One watch job per connection, each on a thread of its own: a job first
// waits for the job before it on its own thread, so the UI never waits
// for a start. A stop asked for before or while the connection starts is
// kept and cuts the start short; the panel's end stops the job and waits
// for it.

#include <memory>
#include <thread>

#include "lobby/GameFindObserveGame.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/UILayout.h"

class GameQueueObserve : public cocos2d::ui::Layout {
public:
    static constexpr const char* kCoverPicture = "image/gamequeue_observe.png";
    static constexpr const char* kVideoName = "GameQueueObserveVideo";
    static constexpr int kMinKbps = 3072;
    static constexpr int kVideoWidth = 320;
    static constexpr int kVideoHeight = 180;
    static constexpr int kStartTimeoutMs = 120000;
    enum ObserveState { kNone = 0, kConnecting = 1, kWatching = 2, kStopping = 3 };

    static GameQueueObserve* create();
    bool init() override;
    ~GameQueueObserve() override;

    void start();
    void findGame();
    // Ends the stream of the moment, or the start under way.
    void stop();
    void watchFullScreen();

    // What the panel watches or watched last.
    const Tarnix::GlsObservableGameList::ObservableGame& getWatchedGame() const { return watchedGame; }
    const Tarnix::GlsObserveGameResult::ObserveGsInfo& getObserveInfo() const { return observeInfo; }
    // The regions searched: the measured ones fast enough, in list order.
    static std::vector<int> watchableRegions();

    // Shared with the watching threads.
    struct Job;

private:
    friend struct CreateNodeAccess;
    GameQueueObserve() = default;
    void onFound(GameFindObserveGame::GameFindResult result, const std::string& message,
                 const Tarnix::GlsObservableGameList::ObservableGame& game,
                 const Tarnix::GlsObserveGameResult::ObserveGsInfo& where);
    void connect(const Tarnix::GlsObservableGameList::ObservableGame& game,
                 const Tarnix::GlsObserveGameResult::ObserveGsInfo& where);

    std::shared_ptr<Job> job;
    std::thread watching;
    Tarnix::GlsObservableGameList::ObservableGame watchedGame;
    Tarnix::GlsObserveGameResult::ObserveGsInfo observeInfo;
    GameFindObserveGame finder;
    cocos2d::Node* cover = nullptr;
};
