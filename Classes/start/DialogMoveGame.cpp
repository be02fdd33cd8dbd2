/*
 * Picks what to show from the account's running games and turns the buttons' events into one
 * recorded choice. init makes the empty content area, the choice cell and the listeners, so it has
 * to run before setRunningGames, which lets contentFor judge the record and then fills the area
 * through showLayout or closes the dialog. Recording a choice does not itself close the dialog;
 * the dismiss event and the lobby's close code do, and the dismiss callback then hands the choice
 * over.
 */
#include "start/DialogMoveGame.h"

#include <glog/logging.h>

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "purchase/GameBuySVIPDialog.h"
#include "start/GameQueueScene.h"
#include "start/MoveGameLayout.h"
#include "start/MoveObserveGameAndQueueLayout.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/UILayout.h"
#include "ui/ZervaScene.h"

namespace {

// The last two put no layout into the dialog; both lead to its closing.
enum class Content { MoveGame, ObserveAndQueue, BattleNotMovable, Nothing };

bool onQueueScene() {
    return dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
}

// The content that fits the account's state; the first match wins.
Content contentFor(const Tarnix::GlsRunningGames* games) {
    const bool playingOrWatching = GLS::isPlaying(games) || GLS::isWatching(games);
    // Queueing is tested before the plain playing case, which would otherwise catch these records
    // and give MoveGame for them all.
    if (playingOrWatching && GLS::isQueueing(games)) {
        // The || binds tighter than ?:, so either test alone gives MoveGame. With a game that
        // cannot be resumed, the same record gives MoveGame on the queue scene and ObserveAndQueue
        // elsewhere.
        return onQueueScene() || GLS::canResume(games) ? Content::MoveGame : Content::ObserveAndQueue;
    }
    if (playingOrWatching && GLS::isArenaMatching(games)) {
        return GLS::canResume(games) ? Content::MoveGame : Content::ObserveAndQueue;
    }
    if (playingOrWatching) return Content::MoveGame;
    // Reads the record directly, so it counts on isPlayingArena being false for a null one.
    if (GLS::isPlayingArena(games)) return games->resumable ? Content::MoveGame : Content::BattleNotMovable;
    return Content::Nothing;
}

}  // namespace

DialogMoveGame* DialogMoveGame::create() {
    return createNode<DialogMoveGame>();
}

DialogMoveGame::~DialogMoveGame() = default;

bool DialogMoveGame::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setDismissOnBack(true);
    setDismissOnTouchOutside(true);
    // Escape closes every dialog; of the gamepad only B.
    setBackKeys(std::set<int>{ZervaScene::kKeyB});

    auto* area = cocos2d::ui::Layout::create();
    area->setContentSize(cocos2d::Size(1920, 1080));
    area->setAnchorPoint({0.5f, 0.5f});
    area->setPosition({960, 540});
    setContent(area);

    // The choice lives with the listeners and the dismiss check, one cell
    // per dialog; a rebuilt content keeps it.
    auto choice = std::make_shared<MoveGameResult>(NONE);
    // resultCallback is looked up at dismissal, so it may be set after init; with no choice made
    // the cell still holds NONE.
    setDismissCallback([this, choice](Dialog*) {
        if (resultCallback) resultCallback(*choice);
        return true;
    });

    auto* dispatcher = getEventDispatcher();
    // Tied to this node, the listeners are removed when it is destroyed, so the captured pointer
    // is not used after the dialog.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kDismissEvent, [this](cocos2d::EventCustom*) { closeAfterThisHandler(this); }),
        this);
    auto choose = [this, choice, dispatcher](const char* event, MoveGameResult result, std::function<void()> effect) {
        dispatcher->addEventListenerWithSceneGraphPriority(
            cocos2d::EventListenerCustom::create(event,
                                                 [choice, result, effect](cocos2d::EventCustom*) {
                                                     *choice = result;
                                                     // The choice is stored before the effect runs, so a
                                                     // dismissal during the effect would already report
                                                     // it. A later choice overwrites an earlier one.
                                                     if (effect) effect();
                                                 }),
            this);
    };
    choose(kStopGameEvent, STOP_GAME, [] { GLS::getInstance()->abandonGames(true, true); });
    choose(kContinueGameEvent, CONTINUE_GAME, nullptr);
    choose(kOpenSvipEvent, OPEN_SVIP, [] {
        if (GameBuySVIPDialog* svip = GameBuySVIPDialog::create(nullptr, true)) svip->show();
    });
    choose(kGotoQueueEvent, GOTO_QUEUE, [] {
        if (GameQueueScene* queue = GameQueueScene::create()) cocos2d::Director::getInstance()->pushScene(queue);
    });
    choose(kGotoArenaQueueEvent, GOTO_ARENA_QUEUE, [] {
        ui_thread::dispatch(kBattleMatchDialogEvent);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(GLS::EventCuscomName,
                                             [this](cocos2d::EventCustom* custom) {
                                                 auto* event = static_cast<GLSEventData*>(custom->getUserData());
                                                 // Events without data or with another code leave the
                                                 // dialog open.
                                                 if (event && event->code == kCloseLobbyCode) closeAfterThisHandler(this);
                                             }),
        this);
    return true;
}

void DialogMoveGame::setRunningGames(const Tarnix::GlsRunningGames* games, const std::string& name) {
    switch (contentFor(games)) {
    case Content::MoveGame:
        showLayout(MoveGameLayout::create(*games, name));
        return;
    case Content::ObserveAndQueue:
        showLayout(MoveObserveGameAndQueueLayout::create(*games, name));
        return;
    case Content::BattleNotMovable:
        if (DialogMessage* message = DialogMessage::create(nullptr)) {
            message->setMessage(Utils::getString("gls_move_game_battle_not_cross_device"));
            message->show();
        }
        closeAfterThisHandler(this);
        return;
    case Content::Nothing:
        closeAfterThisHandler(this);
        return;
    }
}

void DialogMoveGame::showLayout(cocos2d::Node* layout) {
    cocos2d::Node* area = getContent();
    // Checked before the old content is removed, so a layout that could not be made leaves the
    // previous one in place.
    if (!area || !layout) {
        LOG(WARNING) << "move-game dialog: no content";
        return;
    }
    area->removeAllChildren();
    layout->setAnchorPoint({0, 0});
    layout->setPosition({0, 0});
    area->addChild(layout);
    // The area resizes about its centre anchor: at 960, 540 an 800 by 600 layout spans 560 to 1360
    // across and 240 to 840 up.
    area->setContentSize(layout->getContentSize());
}
