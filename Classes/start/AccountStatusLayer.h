// The account-status overlay: on every page, the one tooltip that tells what
// the account has under way at the lobby (a game running, starting or
// stopping, a watched game, a queue, an arena match, or a watch with a queue
// or a match). It keeps the lobby's latest running-games record, asks for it
// at least every 30 to 35 seconds, and a tooltip's click opens the move-game
// dialog through the resume chain. The first home page hangs it on the
// window's scene, where it stays; touches pass through but for the tooltip.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/LivenessToken.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/UILayout.h"

class TooltipManage;

class AccountStatusLayer : public cocos2d::ui::Layout {
public:
    static constexpr const char* kName = "ACCOUNTSTATUSLAYER";
    static constexpr const char* kDismissTooltipsEvent = "DISMISS_GAME_TOOLTIPS_ACTION";
    // Between two looks at the timer, and the age of the last request after
    // which the layer asks again.
    static constexpr float kUpdateInterval = 5.0f;
    static constexpr double kRequestAfterSeconds = 30.0;
    static constexpr float kAskAgainAfterAnEnd = 3.0f;

    static AccountStatusLayer* create();
    ~AccountStatusLayer() override;

    void onEnter() override;
    void update(float dt) override;
    bool init() override;

    // Chooses and shows the tooltip for the record and the page on screen.
    void refreshTooltips(const Tarnix::GlsRunningGames& games);

    TooltipManage* getTooltips() const { return tooltips.get(); }
    const Tarnix::GlsRunningGames& getRunningGames() const { return runningGames; }

private:
    friend struct CreateNodeAccess;
    AccountStatusLayer();

    void requestRunningGames();
    void onMoveGameRequested();
    // Fetches the game's record (perhaps from the cache) and hands its short
    // name, or nothing when it cannot be had, to `then`.
    void withGameName(int gameId, std::function<void(AccountStatusLayer*, const std::string* name)> then);

    template <class Kind>
    Kind* showTooltip();

    std::unique_ptr<TooltipManage> tooltips;
    Tarnix::GlsRunningGames runningGames;
    // When the running games were last asked for (the director's clock).
    double lastRequest = 0;
    // Guards the web callbacks of a layer that is gone.
    LivenessToken alive;
};
