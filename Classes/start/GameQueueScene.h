#pragma once
// The page of a user waiting in a region's queue for a game server: one
// layer (GameQueueLayer) with a strip of three panels, the queue's members,
// the queue information and a small view of another player's game.
//
// Leaving the page keeps the user queued. The page leaves through one exit
// flow ("GAMEQUEUESCENE_EXIT"): it stops the spectator stream, waits for it
// to end (bounded), takes the page off the director's stack and tells the
// user that he is still queued.

#include "tarnix/lobby/GlsRecords.h"
#include "ui/ZervaScene.h"

// The account's running, queued and watched games as the lobby last
// reported them to the queue page; its panels read the queue entries and
// the join record. Reset by every new queue layer.
extern Tarnix::GlsRunningGames s_latestRunningGames;
// The record at the moment the user chose another region, from which the
// join on that region is rebuilt once the old queue is left.
extern Tarnix::GlsRunningGames s_changeServerSnapshot;

class GameQueueScene : public ZervaScene {
public:
    static constexpr const char* kExitEvent = "GAMEQUEUESCENE_EXIT";
    static constexpr const char* kChangeServerEvent = "GAMEQUEUE_CHANGESERVER";
    static constexpr const char* kUpdateScrollEvent = "QUEUESCENE_UPDATE_SCROLL";
    static constexpr const char* kPositionChangeEvent = "GAMEQUEUESCENE_POSITION_CHANGE_NAME";
    static constexpr const char* kObserveExitEvent = "GAMEQUEUEOBSERVE_EXIT";
    static constexpr const char* kDismissEvent = "DISMISS_GAME_TOOLTIPS_ACTION";
    // How long the exit waits for the spectator stream to end before it
    // leaves anyway.
    static constexpr int kObserveStopWaitMs = 10000;

    static GameQueueScene* create();
    bool init() override;
    void onEnter() override;

    // Where a dialog of the page stands: on the queue page that holds
    // `node`, else on the page on screen (null: that page). It goes with the
    // page, so nothing of the queue stays over the game that follows it.
    static cocos2d::Node* dialogParentFor(cocos2d::Node* node);

private:
    void exitFlow();
    // Off the stack when it is still on it (the exit and the dismissal may
    // both ask).
    void removeFromStack();
};
