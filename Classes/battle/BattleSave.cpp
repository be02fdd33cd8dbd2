#include "battle/BattleSave.h"

#include "api/CallPipeline.h"
#include "api/records/calls_arena.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "battle/BattleParts.h"
#include "battle/GameBattleRewardDialog.h"
#include "battle/SaveVideoDialog.h"
#include "core/MyUser.h"
#include "core/PurchasedAccount.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "purchase/InGamePurchase.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

namespace battle {

namespace {

// The service's answer when the balance does not cover keeping the video.
constexpr int kGoldShort = -108;

void askGiveUp(SaveVideoDialog* save, const ptc::arena_score_entity& result, GameSceneParam* param,
               GiveUpReturn giveUp) {
    auto* question = DialogMessage::create(nullptr);
    if (!question) return;
    question->setDismissOnTouchOutside(false);
    question->setMessage(Utils::getString("save_fight_video_cancel_tip"));
    // Giving the match's video up for good is for the player to choose: no
    // button is lit; the first arrow lights 返回, which Escape and B answer.
    question->lightNoButton();
    const auto saveAlive = save->liveness();
    question->addButton(
        Utils::getString("save_fight_video_give_up"),
        [question, save, saveAlive](cocos2d::Ref*) {
            sendExit();
            question->dismiss();
            if (*saveAlive && save->isShowing()) save->dismiss();
        },
        false);
    question->setKeepingAnswer(question->addButton(
        Utils::getString("common_return"),
        [question, result, param, recordAlive = param->liveness(), giveUp](cocos2d::Ref*) {
            if (giveUp == GiveUpReturn::kRewards && *recordAlive) {
                if (auto* rewards = GameBattleRewardDialog::create(result, param)) rewards->show();
            }
            question->dismiss();
        },
        false));
    question->show();
    if (giveUp == GiveUpReturn::kRewards) save->dismiss();
}

}  // namespace

void addEndButtons(Dialog* owner, cocos2d::ui::Layout* panel, float y, const ptc::arena_score_entity& result,
                   GameSceneParam* param, GiveUpReturn giveUp) {
    addButton(panel, Utils::getString("game_battle_exit"), cocos2d::Vec2(275, y))
        ->addClickEventListener([](cocos2d::Ref*) { sendExit(); });
    // The dialog stands over whatever page covers the game and may outlive
    // the game's record (a sign-out takes every page): then its buttons
    // that need the record only close it.
    const LivenessToken::Share recordAlive = param->liveness();
    auto* rematch = addButton(panel, Utils::getString("game_battle_rematch"), cocos2d::Vec2(575, y));
    rematch->addClickEventListener([owner, param, recordAlive](cocos2d::Ref*) {
        if (!*recordAlive) {
            owner->dismiss();
            return;
        }
        InGamePurchase::requestRematch(*param, [] {});
    });
    auto* save = addButton(panel, Utils::getString("game_battle_save_video_lab"), cocos2d::Vec2(875, y));
    save->addClickEventListener([owner, result, param, recordAlive, giveUp](cocos2d::Ref*) {
        if (!*recordAlive || openSaveVideo(result, param, giveUp)) owner->dismiss();
    });
    // Rematch, then save: the save button, marked last, holds the focus.
    FocusManager::setFocus(rematch);
    FocusManager::setFocus(save);
}

SaveVideoDialog* openSaveVideo(const ptc::arena_score_entity& result, GameSceneParam* param, GiveUpReturn giveUp) {
    const std::string name = Utils::formatLocalized("save_fight_video_name_default", MyUser::getNickname(),
                                                    param->getGameInfo().game().short_game_name());
    auto* save = SaveVideoDialog::create(nullptr, name, result.save_video_chargepoint().gold());
    if (!save) return nullptr;
    save->setDismissOnBack(false);
    save->setDismissOnTouchOutside(false);
    save->setSaveCallback([save, result](std::string confirmed) { sendSave(save, result, confirmed); });
    save->setCancelCallback([save, result, param, giveUp](cocos2d::Ref*) { askGiveUp(save, result, param, giveUp); });
    save->show();
    return save;
}

void sendSave(SaveVideoDialog* dialog, const ptc::arena_score_entity& result, const std::string& name) {
    // One request per dialog at a time: a second press before the answer
    // would pay twice.
    if (dialog->isRequestInFlight()) return;
    ptc::ReportSaveBattleVideo::request request;
    fillRequestIdentity(request, "Fight", "save_battle_video");
    request.set_fight_id(result.fight_id());
    request.set_video_name(UrlCodec::urlEncodeForm(name));
    const ptc::chargepoint_entity price = result.save_video_chargepoint();
    dialog->setRequestInFlight(true);
    request.send(
        [dialog, alive = dialog->liveness(), price](int code, const std::string&,
                                                    ptc::ReportSaveBattleVideo::response* answer) {
            // Whatever the answer, the service has decided on the gold: the
            // account is read again even when the dialog has gone meanwhile,
            // as the home page and the user page show its balance.
            if (code == 0 && answer) purchased_account::refresh();
            if (!*alive) return;
            dialog->setRequestInFlight(false);
            // The user may have given saving up while the request ran.
            if (!dialog->isShowing()) return;
            if (code != 0 || !answer) return;
            if (answer->ret() == kGoldShort) {
                ptc::chargepoint_entity missing;
                missing.set_gold(price.gold());
                missing.set_rmb(price.rmb());
                missing.set_chargepoint_id(0);
                auto* scene = cocos2d::Director::getInstance()->getRunningScene();
                if (auto* shortage = GameNoEnoughMoneyDialog::create(false, missing, true, scene, false)) {
                    shortage->show();
                }
                return;
            }
            ToastManager::showText(answer->msg());
            dialog->dismiss();
            sendExit();
        },
        HTTP_REQUEST_TIMEOUT);
}

}  // namespace battle
