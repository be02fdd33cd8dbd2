#include "battle/GameBattleLayer.h"

#include <chrono>
#include <new>
#include <string>
#include <thread>

#include "base/CCEventCustom.h"
#include "battle/BattleParts.h"
#include "battle/GameBattleCountDown.h"
#include "battle/GameBattleGroupDialog.h"
#include "battle/GameBattleHeadInfo.h"
#include "battle/GameBattleResultDialog.h"
#include "battle/GameBattleRoleChooseFinishDialog.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/GameSceneParam.h"
#include "purchase/InGamePurchase.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace {

// The end notices the game server sends a battle (kind 1), by code: those
// below the first wait for the lobby's result, those of the second show
// their text first; everything else offers to leave at once.
constexpr int kWaitForResultFrom = 301011000;
constexpr int kToastThenWaitFrom = 301012000;
constexpr int kOfferAtOnceFrom = 301013000;

}  // namespace

bool GameBattleLayer::s_resultShown = false;

GameBattleLayer::GameBattleLayer(GameSceneParam* param) : param(param), onStack(this) { s_resultShown = false; }

GameBattleLayer::~GameBattleLayer() { alive.end(); }

GameBattleLayer* GameBattleLayer::create(GameSceneParam* param) {
    return createNode<GameBattleLayer>(param);
}

bool GameBattleLayer::init() {
    if (!Layer::init()) return false;
    for (int position = 0; position < 2; ++position) {
        heads[position] = GameBattleHeadInfo::create(position, param);
        if (!heads[position]) continue;
        heads[position]->setPosition(cocos2d::Vec2::ZERO);
        heads[position]->setAnchorPoint(cocos2d::Vec2::ZERO);
        addChild(heads[position]);
    }
    if (auto* countdown = GameBattleCountDown::create(param)) addChild(countdown);

    onStack.listen(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        if (data) onLobbyEvent(data->code, data->data);
    });
    onStack.listen(battle::kRoleChooseFinishClose,
                   [this](cocos2d::EventCustom*) { setPhase(param->getGsInfoInt() == 0 ? 2 : 3); });
    onStack.listen(GameEvents::kNotifyEvent, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GSEventData*>(event->getUserData());
        if (!data || data->code != Tarnix::GsNotify_Kicked) return;
        if (const auto* notice = data->as<Tarnix::GsKickInfo>()) onEndNotice(*notice);
    });
    return true;
}

void GameBattleLayer::setPhase(int phase) {
    for (GameBattleHeadInfo* head : heads) {
        if (head) head->setState(phase);
    }
}

void GameBattleLayer::onLobbyEvent(int code, const void* data) {
    switch (code) {
        case battle::kLobbyRolesChosen:
            setPhase(1);
            param->updateUserInfo([param = param] {
                if (auto* dialog = GameBattleRoleChooseFinishDialog::create(param)) dialog->show();
            });
            break;
        case battle::kLobbyPush:
            if (data && static_cast<const Tarnix::GlsPush*>(data)->type == battle::kPushBattleResult) {
                setPhase(5);
                onResultPushed(static_cast<const Tarnix::GlsPush*>(data)->content);
            }
            break;
        case battle::kLobbyStage: {
            const int value = data ? *static_cast<const int*>(data) : -1;
            if (value == 0 || value == 1) setPhase(0);
            if (value == 2) setPhase(4);
            break;
        }
        case battle::kLobbyGroup: {
            const int value = data ? *static_cast<const int*>(data) : -1;
            if (value == 1 && param->getGsInfoInt() == 1) {
                if (auto* dialog = GameBattleGroupDialog::create(param)) dialog->show();
            } else if (value == 2) {
                setPhase(4);
            }
            break;
        }
        default:
            break;
    }
}

void GameBattleLayer::onResultPushed(const std::string& text) {
    ptc::arena_score_entity result;
    // A result that does not read keeps any exit timer: the offer to leave
    // still comes.
    if (!result.parse(text)) return;
    onStack.unschedule(kExitTimer);
    s_resultShown = true;
    auto* waiting = DialogWaiting::create(nullptr);
    if (!waiting) return;
    // The step after the pause runs only while the layer and the game's
    // record are both still there; the worker itself holds nothing but
    // copies.
    waiting->setTask([result, layerAlive = alive.share(), recordAlive = param->liveness(), layer = this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kResultDelayMs));
        ui_thread::post(
            [result, layerAlive, recordAlive, layer] {
                if (!*layerAlive || !*recordAlive) return;
                if (auto* dialog = GameBattleResultDialog::create(result, layer->param)) dialog->show();
            });
    });
    waiting->show();
}

void GameBattleLayer::onEndNotice(const Tarnix::GsKickInfo& notice) {
    if (notice.reason != 1 || s_resultShown) return;
    const Tarnix::GsKickInfo copy = notice;
    auto offerLater = [this, copy] {
        onStack.scheduleOnce([this, copy](float) { offerExitOrRematch(copy); }, kExitWaitSeconds, kExitTimer);
    };
    if (notice.value >= kWaitForResultFrom && notice.value < kToastThenWaitFrom) {
        offerLater();
    } else if (notice.value >= kToastThenWaitFrom && notice.value < kOfferAtOnceFrom) {
        ToastManager::showText(notice.text);
        offerLater();
    } else {
        offerExitOrRematch(copy);
    }
}

void GameBattleLayer::offerExitOrRematch(const Tarnix::GsKickInfo& notice) {
    if (s_resultShown) return;
    auto* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setDismissOnBack(false);
    message->setDismissOnTouchOutside(false);
    message->setMessage(notice.text);
    message->addButton(
        Utils::getString("game_battle_exit"),
        [message](cocos2d::Ref*) {
            ZervaScene::pendingRunningGamesQuery = true;
            battle::sendExit();
            message->dismiss();
        },
        false);
    message->addButton(
        Utils::getString("game_battle_rematch"),
        [message, param = param, recordAlive = param->liveness()](cocos2d::Ref*) {
            // The message stands over whatever page covers the game, and
            // may outlive the game (a sign-out takes every page): then it
            // only closes.
            if (!*recordAlive) {
                message->dismiss();
                return;
            }
            // The message stays until the rematch routine leaves the game;
            // by then it may have gone with the scene, so it is looked up,
            // never touched blindly.
            InGamePurchase::requestRematch(*param, [message] {
                if (battle::isOnRunningScene(message) && message->isShowing()) message->dismiss();
            });
        },
        true);
    message->show();
}
