// Placeholder: the dialog that offers the game server the lobby assigned.
#pragma once

#include "tarnix/lobby/GlsRecords.h"
#include "ui/Dialog.h"

class DialogConnectGS : public Dialog {
public:
    // Sets the process-wide flag of a pending offer; its dismissal clears it.
    static DialogConnectGS* create(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info);
    bool init() override;
    void onExit() override;

    static bool isShowing();

    const Tarnix::GlsConnectGSInfo& getGsInfo() const { return gsInfo; }

protected:
    DialogConnectGS(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info) : Dialog(parent), gsInfo(info) {}

private:
    Tarnix::GlsConnectGSInfo gsInfo;
};
