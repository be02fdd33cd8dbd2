/*
 * Connects the start flow's dialogs, scenes and chains to the hook tables that the lobby, sign-in,
 * chat and profile code call through. registerStartPages assigns plain functions where the
 * signatures fit and small lambdas where a page has to be created, shown or pushed first. Nothing
 * is opened at registration; a page is created when its hook is called. The hooks lead to these
 * pages only after registerStartPages has run, so it must come before their first use.
 */
#include "start/StartPages.h"

#include <memory>
#include <utility>

#include "2d/CCNode.h"
#include "arena/ArenaWaitDialog.h"
#include "base/CCDirector.h"
#include "chat/ChatHooks.h"
#include "lobby/LobbyHooks.h"
#include "profile/ProfileHooks.h"
#include "signin/SigninHooks.h"
#include "start/AccountStatusLayer.h"
#include "start/DialogConnectGS.h"
#include "lobby/GameFindObserveGame.h"
#include "start/GameQueueScene.h"
#include "start/GameStartResults.h"
#include "start/ObverseWatch.h"
#include "start/RefusedJoin.h"
#include "start/ResumeRunningGame.h"
#include "start/RoomJoin.h"
#include "start/StartPrompts.h"
#include "ui/ToastManager.h"

namespace {

void fillLobbyHooks() {
    LobbyHooks& hooks = lobbyHooks();
    hooks.offerGameServer = [](cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info) {
        DialogConnectGS* dialog = DialogConnectGS::create(parent, info);
        // False tells the caller that no dialog came up, so it does not wait for an answer from
        // one.
        if (!dialog) return false;
        dialog->show();
        return true;
    };
    hooks.openQueueScene = [] {
        // The queue scene is pushed, not swapped in, so the page below it stays on the director's
        // stack.
        if (GameQueueScene* queue = GameQueueScene::create()) cocos2d::Director::getInstance()->pushScene(queue);
    };
    hooks.showNoServerDialog = start_prompts::showNoServerDialog;
    hooks.bandwidthAllowsJoin = start_prompts::bandwidthAllowsJoin;
    hooks.startDirect = startDirectGame;
    hooks.showArenaWait = [](int firstServerId, int serverCount, const std::string& shortGameName) {
        if (ArenaWaitDialog* wait = ArenaWaitDialog::create(firstServerId, serverCount, shortGameName)) wait->show();
    };
    hooks.onQueueJoinRefused = onQueueJoinRefused;
    hooks.resumeRunningGame = resumeRunningGame;
    // The room list and a player's profile join a room or watch a game.
    hooks.joinRoomChecked = joinRoomChecked;
    hooks.startWatchChain = startWatchChain;
}

void fillSigninHooks() {
    SigninHooks& hooks = signinHooks();
    hooks.attachAccountStatus = [](cocos2d::Node* window) {
        // The layer is found by its name, which makes a repeated call for the same window
        // harmless: the second call sees the first layer and adds none.
        if (window->getChildByName(AccountStatusLayer::kName)) return;
        if (AccountStatusLayer* status = AccountStatusLayer::create()) {
            status->setName(AccountStatusLayer::kName);
            window->addChild(status);
        }
    };
    // The search result arrives in a callback, and only a found game leads on to the full-screen
    // watch.
    hooks.watchGameIn = [](GameFindObserveGame& finder, const std::vector<int>& regionIds) {
        finder.find(regionIds, -1,
                    [](GameFindObserveGame::GameFindResult result, const std::string& message,
                       Tarnix::GlsObservableGameList::ObservableGame game,
                       Tarnix::GlsObserveGameResult::ObserveGsInfo where) {
                        // On any other result `game` and `where` are not used; the user just sees
                        // the finder's message.
                        if (result != GameFindObserveGame::FindOk) {
                            ToastManager::showText(message);
                            return;
                        }
                        // The account may already play or watch a game: the
                        // chain asks the lobby first.
                        watchGameFullScreen(game, where, RunningGamesCheck::First);
                    });
    };
}

} // namespace

void registerStartPages() {
    fillLobbyHooks();
    fillSigninHooks();
    // Set directly, since the chat and the profile take one function each and need no adapting
    // lambda.
    chatHooks().joinInvitedRoom = startInvitedRoomJoin;
    // A player's profile joins his room.
    profileHooks().startJoinRoomChain = startJoinRoomChain;
}
