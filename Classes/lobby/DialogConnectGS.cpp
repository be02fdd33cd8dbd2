// Placeholder: the dialog that offers the game server the lobby assigned.
#include "lobby/DialogConnectGS.h"

#include <new>

#include "ui/ZervaScene.h"

DialogConnectGS* DialogConnectGS::create(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info) {
    auto* dialog = new (std::nothrow) DialogConnectGS(parent, info);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    // Reached with null after a failed allocation, where delete does nothing, or with a dialog
    // whose init failed.
    delete dialog;
    return nullptr;
}

bool DialogConnectGS::init() {
    if (!Dialog::init()) return false;
    // Set only after the base init succeeds, so a dialog that fails there leaves the flag as it
    // was.
    ZervaScene::connectPromptOpen = true;
    return true;
}

void DialogConnectGS::onExit() {
    ZervaScene::connectPromptOpen = false;
    Dialog::onExit();
}

bool DialogConnectGS::isShowing() { return ZervaScene::connectPromptOpen; }
