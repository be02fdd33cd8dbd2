#pragma once
// The queue page's content: the title row, the gamepad hints and, once the
// lobby has reported the account's games, a strip of three panels that
// scrolls between two pages and snaps to the nearer one. It carries out the
// lobby side of leaving the queue and of changing the region.

#include "2d/CCLayer.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/WidgetsForward.h"

class GameQueueLayer : public cocos2d::Layer {
public:
    static constexpr int kStripTag = 110110110;
    // How far the strip scrolls: its inner width less the screen's.
    // The right page: the spectating panel (665 wide) from past the
    // window's edge to 90 inside it, the member list out at the left.
    static constexpr float kObservePanelX = 1920;
    static constexpr float kScrollRange = 755;

    static GameQueueLayer* create();
    bool init() override;
    void onEnter() override;

    int getPendingRegionId() const { return pendingRegionId; }
    // The page the strip goes to when released at this ratio (0 left page,
    // 1 right page): halfway and below stays left.
    static bool snapsRight(float ratio) { return ratio > 0.5f; }

private:
    void onLobbyEvent(int code, void* data);
    void onLeaveResult(const Tarnix::GlsReply& reply);
    // The queue is left (or was already): the page goes, or joins the
    // region chosen meanwhile.
    void leftQueue();
    void settleRefusedLeave();
    void rejoinOnPendingRegion();
    void buildPanels();
    void onStripTouch(int touchType);
    void scrollTo(bool right);
    static void sendProgress(float progress);

    int pendingRegionId = -1;
    // Set while the lobby, having refused a leave, is asked whether the
    // account still queues.
    bool refusedLeave = false;
};
