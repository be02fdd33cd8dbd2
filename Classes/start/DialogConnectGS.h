// The offer of the game server the lobby assigned: start within the time
// the user's membership grants, give the server up, or, once the time has
// run out, queue again. The same file holds GameVRConfim, the start page's
// row that switches the VR display on for the coming game.
#pragma once

#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/UILayout.h"

class DialogConnectGS : public DialogMessage {
public:
    enum Page { kNoPage = 0, kStartPage = 1, kGiveUpPage = 2, kRejoinPage = 3 };
    static constexpr int kTagMembershipTitle = 88;
    static constexpr int kRumblePulses = 4;
    static constexpr int kRumbleOn = 65535;
    // How long the start job waits for a watched game to close before it
    // starts anyway.
    static constexpr double kObserveCloseSeconds = 10.0;

    // Sets the process-wide flag of a pending offer; its dismissal clears it.
    static DialogConnectGS* create(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The countdown's step, once a second.
    void update(float dt) override;

    // A pending offer: a dialog was made and not yet dismissed (the base
    // scene shows a fresh one on the next page while it is set).
    static bool isShowing();
    // Whether the VR display goes on at the start (the VR row's tick).
    static bool openVrOnStart;

    const Tarnix::GlsConnectGSInfo& getGsInfo() const { return info; }
    int getPage() const { return page; }
    int getTotal() const { return total; }
    int getRemaining() const { return remaining; }
    int getRumblePulses() const { return rumblePulses; }

protected:
    friend struct CreateNodeAccess;
    DialogConnectGS(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info);

private:
    void buildStartPage();
    void buildGiveUpPage();
    void buildRejoinPage();
    void writeStartTitle();
    void onStart();
    void giveUp();
    void rejoin(bool again);
    // Runs `step` once the handler that asks for it has returned (a page
    // change frees the buttons of the page before).
    void afterThisHandler(std::function<void(DialogConnectGS*)> step);

    void rumblePulse();
    void rumbleStop();
    static void setMotors(int strength);

    int rumblePulses = 0;
    int page = kNoPage;
    int total = 0;
    int remaining = 0;
    Tarnix::GlsConnectGSInfo info;
};

// The start page's VR row: a check box and its text; a click flips
// DialogConnectGS::openVrOnStart.
class GameVRConfim : public cocos2d::ui::Layout {
public:
    static constexpr int kTagCheck = 3001;
    static constexpr int kTagLabel = 3002;

    static GameVRConfim* create();
    bool init() override;
    void onFocusStateChanged(bool focused) override;
    void toggle();
};
