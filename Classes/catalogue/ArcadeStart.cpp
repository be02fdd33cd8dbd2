#include "catalogue/ArcadeStart.h"

#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/DetailHooks.h"
#include "lobby/GLS.h"
#include "ui/UIButton.h"

namespace {

constexpr int kActionAlone = 72;
constexpr int kActionRoom = 73;

ArcadeStart::Starter& starter() {
    static ArcadeStart::Starter handler;
    return handler;
}

GLS::StartGameParam base(int gameId, int mode) {
    GLS::StartGameParam param;
    param.serverId = UserProfile::getInstance()->getAccountSelectServer();
    param.gameId = gameId;
    param.singlePackId = 0;
    param.gameMode = Tarnix::Game_Mode(mode);
    param.gamePayment = Tarnix::Game_Payment(1);
    param.inputDevice = Tarnix::Input_Device(0);
    return param;
}

}  // namespace

GLS::StartGameParam ArcadeStart::alone(int gameId) { return base(gameId, kModeAlone); }

GLS::StartGameParam ArcadeStart::room(int gameId, std::string name, std::string password) {
    GLS::StartGameParam param = base(gameId, kModeRoom);
    if (MyUser::isSvip()) {
        param.text1 = std::move(name);
        param.text2 = std::move(password);
    }
    return param;
}

void ArcadeStart::start(const GLS::StartGameParam& param) {
    if (starter()) {
        starter()(param);
        return;
    }
    GLS::getInstance()->startGame(param);
}

void ArcadeStart::setStarter(Starter handler) { starter() = std::move(handler); }

ArcadeGameDialog* ArcadeStart::showChoice(int gameId, cocos2d::Node* parent) {
    ArcadeGameDialog* dialog = ArcadeGameDialog::create(parent);
    if (!dialog) return nullptr;
    dialog->getSingleButton()->addClickEventListener([dialog, gameId](cocos2d::Ref*) {
        Utils::reportAction(kActionAlone, "");
        start(alone(gameId));
        dialog->dismiss();
    });
    dialog->getMultiButton()->addClickEventListener([dialog, gameId](cocos2d::Ref*) {
        Utils::reportAction(kActionRoom, "");
        // dismiss() frees the dialog and with it this very handler: nothing
        // it captured may be read after it.
        const int game = gameId;
        dialog->dismiss();
        // The same room dialog as a multiplayer start from the detail page.
        const auto& showRoomDialog = detailHooks().showRoomDialog;
        if (!showRoomDialog) return;
        showRoomDialog(nullptr, [game](std::string name, std::string password) {
            start(room(game, std::move(name), std::move(password)));
        });
    });
    dialog->show();
    return dialog;
}
