/*
 * Shows how much gold is missing, asks the web API which methods can pay for the charge point and
 * fills a horizontal list with one button for each method it has pictures for. A click goes to
 * GameChannelOrder::choose, which uses this dialog's charge point and flag. If no method applies,
 * the dialog gives way to a question that leads to the recharge page. The balance action row opens
 * its target at once when the game state is 0; otherwise the running game is abandoned first and a
 * lobby event, received by this same dialog, finishes the step.
 */
#include "recharge/GameNoEnoughMoneyDialog.h"

#include <functional>
#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "net/localserver/PageActionServices.h"
#include "recharge/GameChannelOrder.h"
#include "recharge/GamePayMoneyDialog.h"
#include "recharge/InGameDialogPanel.h"
#include "recharge/RechargeScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The width fixes the centre used below: the method list and the balance action row both stand at
// x 574.5, half of 1149.
const cocos2d::Size kContentSize(1149, 786);
constexpr int kAbandonGamesEvent = 26;
// offerRecharge compares the game state with this value, whereas onBalanceActionClicked compares
// it with 0. A state of 1 therefore gets the plain recharge question in the first but the
// stop-the-game question in the second.
constexpr int kGameRunning = 2;
constexpr int kRetLoginExpired = -1024;
constexpr int kRetAccountBanned = 100000005;
// Height of the strip under each method button that holds the method's name.
constexpr float kItemCaption = 53;

// One method's button pictures. The keys are the same four that GameChannelOrder::channelOf
// accepts; a key added only here would give a button whose click does nothing.
struct MethodPictures {
    const char* key;
    const char* normal;
    const char* pressed;
};
constexpr MethodPictures kMethodPictures[] = {
    {"alipay", "image/game_purchase_zhifubao.png", "image/game_purchase_zhifubao_focus.png"},
    {"wxpay", "image/game_purchase_weixin.png", "image/game_purchase_weixin_focus.png"},
    {"qqpay", "image/game_purchase_qq.png", "image/game_purchase_qq_focus.png"},
    {"paypal", "image/game_purchase_paypal.png", "image/game_purchase_paypal_focus.png"},
};

// The result points into the static table, so it never dangles; null means the method gets no
// button.
const MethodPictures* picturesOf(const std::string& key) {
    for (const MethodPictures& pictures : kMethodPictures) {
        if (key == pictures.key) return &pictures;
    }
    return nullptr;
}

void pushRechargePage() {
    if (RechargeScene* page = RechargeScene::create()) cocos2d::Director::getInstance()->pushScene(page);
}

// Asks the running game to end and then to run `then`; the game scene
// copies the function during the dispatch. Without a game nothing happens.
void leaveGameThen(const std::function<void()>& then) {
    // The event carries the address of then, not a copy. It is valid only while this call runs, so
    // the delivery must happen inside dispatch and cannot be put off to a later pass.
    ZervaEventData* data = ZervaEventData::create("GAMESCENE_TO_RECHARGE", reinterpret_cast<intptr_t>(&then));
    ui_thread::dispatch(GamePayMoneyDialog::kGameSceneEvent, data);
}

}  // namespace

GameNoEnoughMoneyDialog* GameNoEnoughMoneyDialog::create(bool useRechargeScene, ptc::chargepoint_entity chargepoint,
                                                         bool, cocos2d::Node* parent, bool useBalance) {
    // The constructor takes its arguments in another order than create: parent, charge point, and
    // then the two flags side by side. Swapping the flags would still compile.
    return createNode<GameNoEnoughMoneyDialog>(parent, std::move(chargepoint), useRechargeScene, useBalance);
}

GameNoEnoughMoneyDialog* GameNoEnoughMoneyDialog::create(bool useRechargeScene, ptc::chargepoint_entity chargepoint,
                                                         bool unused, cocos2d::Node* parent) {
    return create(useRechargeScene, std::move(chargepoint), unused, parent, true);
}

int64_t GameNoEnoughMoneyDialog::getShortfallRmb() const {
    const int64_t gold = chargepoint.gold();
    const int64_t rmb = chargepoint.rmb();
    const int64_t missing = gold - MyUser::getGold();
    // Besides giving 0 when nothing is missing, this keeps a gold price of 0 away from the
    // division below.
    if (gold <= 0 || rmb <= 0 || missing <= 0) return 0;
    // missing x (rmb / gold), rounded up, without a binary fraction.
    return (missing * rmb + gold - 1) / gold;
}

bool GameNoEnoughMoneyDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    cocos2d::ui::Layout* content = InGameDialogPanel::build(this, kContentSize, 685);

    shortfallText = cocos2d::ui::Text::create(
        Utils::formatLocalized("game_menu_move_game_no_g_money", chargepoint.gold() - MyUser::getGold()), "", 36);
    // Without this the widget would take the size of its text and the fixed box would be lost, and
    // with it the centring of short and wrapped messages.
    shortfallText->ignoreContentAdaptWithSize(false);
    shortfallText->setContentSize(cocos2d::Size(700, 160));
    shortfallText->setTextAreaSize(cocos2d::Size(700, 160));
    shortfallText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    shortfallText->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    shortfallText->setPosition(Vec2(550, 535));
    content->addChild(shortfallText);

    methodList = cocos2d::ui::ListView::create();
    methodList->setBounceEnabled(true);
    methodList->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    methodList->ignoreContentAdaptWithSize(false);
    methodList->setContentSize(cocos2d::Size(935, 346));
    methodList->setAnchorPoint(Vec2(0.5f, 0.5f));
    methodList->setPosition(Vec2(574.5f, 333));
    content->addChild(methodList);

    // Comes after the list is built, because the answer adds its items to methodList.
    requestPaymentMethods(useBalance);
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName,
                                                       [this](cocos2d::EventCustom* event) { onLobbyEvent(event); });
    // The listener is bound to this node, so cocos2d removes it together with the dialog and the
    // captured pointer is not called afterwards.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);

    const ptc::balance_action_entity action = MyUser::getBalanceAction();
    // The row needs both the switch and a name; a switched-on action without a name adds nothing.
    if (action.action_switch() > 0 && !action.action_name().empty()) addBalanceActionRow();
    return true;
}

void GameNoEnoughMoneyDialog::addBalanceActionRow() {
    auto* row = cocos2d::ui::Layout::create();
    row->ignoreContentAdaptWithSize(false);
    auto* name = cocos2d::ui::Text::create(MyUser::getBalanceAction().action_name(), "", 30);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(Vec2(0, 67.5f));
    row->addChild(name);
    auto* details = cocos2d::ui::Button::create("see_detail_btn_normal.png", "see_detail_btn_select.png",
                                                "see_detail_btn_normal.png", Widget::TextureResType::PLIST);
    const float textWidth = name->getContentSize().width;
    details->setAnchorPoint(Vec2(0, 0.5f));
    details->setPosition(Vec2(textWidth + 10, 67.5f));
    details->addClickEventListener([this](cocos2d::Ref*) { onBalanceActionClicked(); });
    row->addChild(details);
    // The width is summed from the parts so that the pair is centred as a whole: a name 200 wide
    // puts the button at 210, and a button 60 wide makes the row 270. The 67.5 used above is half
    // the row height of 135.
    row->setContentSize(cocos2d::Size(textWidth + 10 + details->getContentSize().width, 135));
    row->setAnchorPoint(Vec2(0.5f, 0));
    row->setPosition(Vec2(574.5f, 38));
    getContent()->addChild(row);
    balanceActionRow = row;
}

void GameNoEnoughMoneyDialog::requestPaymentMethods(bool withBalance) {
    auto request = ptc::withCommonKeys<ptc::GetPaymentConfigWithBlance::request>(
        ptc::GetPaymentConfigWithBlance::kModule, ptc::GetPaymentConfigWithBlance::kAction);
    // Falls back to the record's own id when chargepoint_id is absent or below 1.
    request.set_chargepoint_id(chargepoint.chargepoint_id() >= 1 ? chargepoint.chargepoint_id() : chargepoint.id());
    request.set_use_balance(withBalance ? 1 : 0);
    requestWithWaiting(request,
                       [this](int code, const std::string& body, ptc::GetPaymentConfigWithBlance::response* answer) {
                           onPaymentMethods(code, body, answer);
                       },
                       kRequestErrorToastFailedTransfer, nullptr, this);
}

void GameNoEnoughMoneyDialog::onPaymentMethods(int code, const std::string&,
                                               ptc::GetPaymentConfigWithBlance::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() == 0) {
        // The whole list is kept, including methods without pictures, so getMethods can return
        // more entries than the list view shows.
        methods = answer->data().paymend_methods();
        for (const ptc::payment_method_cp_entity& method : methods) addMethodItem(method);
        // In place now: the buttons take touches before the next drawing.
        methodList->forceDoLayout();
        return;
    }
    if (answer->ret() == kNoMethodApplies) {
        offerRecharge();
        return;
    }
    // These two codes are passed over without a toast here; any other refusal shows the service's
    // text followed by its number.
    if (answer->ret() != kRetLoginExpired && answer->ret() != kRetAccountBanned) {
        ToastManager::showText(Utils::format("%s(%d)", answer->msg().c_str(), answer->ret()));
    }
}

void GameNoEnoughMoneyDialog::addMethodItem(const ptc::payment_method_cp_entity& method) {
    const MethodPictures* pictures = picturesOf(method.payment_method());
    if (!pictures) return;
    auto* button = cocos2d::ui::Button::create(pictures->normal, pictures->pressed);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(0, kItemCaption));
    const cocos2d::Size buttonSize = button->getContentSize();
    auto* item = cocos2d::ui::Layout::create();
    item->ignoreContentAdaptWithSize(false);
    // The item is as wide as the button and 53 higher: a button of 200 x 250 gives an item of 200
    // x 303, with the name centred in the lower strip.
    item->setContentSize(cocos2d::Size(buttonSize.width, buttonSize.height + kItemCaption));
    item->addChild(button);
    auto* name = cocos2d::ui::Text::create(method.payment_name(), "", 32);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setAnchorPoint(Vec2(0.5f, 0));
    name->setPosition(Vec2(item->getContentSize().width * 0.5f, 0));
    item->addChild(name);
    methodList->pushBackCustomItem(item);
    // The method is captured by value, because the reference belongs to the caller's list, which a
    // later answer replaces.
    button->addClickEventListener([this, method](cocos2d::Ref*) { GameChannelOrder::choose(this, method); });
}

// Replaces this dialog by a question about going to the recharge page. The button callbacks
// capture only message, since this dialog is dismissed at the end and may be gone by the time of
// the click. If the message cannot be created, this dialog stays open.
void GameNoEnoughMoneyDialog::offerRecharge() {
    DialogMessage* message = DialogMessage::create(nullptr);
    if (!message) return;
    if (Global::getGameState() == kGameRunning) {
        message->setMessage(Utils::getString("game_menu_chongzhi_tips_third_channel"));
        message->addButton(Utils::getString("common_cancel"), false);
        message->addButton(
            Utils::getString("common_sure"),
            [message](cocos2d::Ref*) {
                // The page is not pushed here: the game scene receives the function and runs it
                // after the game has ended, so the page does not open over a game that is still
                // running.
                leaveGameThen(pushRechargePage);
                message->dismiss();
            },
            true);
    } else {
        message->setBackKeys({ZervaScene::kKeyB});
        message->setMessage(Utils::getString("blance_to_recharge_tips"));
        message->addButton(Utils::getString("common_cancel"), false);
        message->addButton(
            Utils::getString("recharge_lab"),
            [message](cocos2d::Ref*) {
                leaveGameThen(pushRechargePage);
                // Outside the running state the page is opened directly, without waiting for a
                // game to end.
                pushRechargePage();
                message->dismiss();
            },
            true);
    }
    message->show();
    dismiss();
}

void GameNoEnoughMoneyDialog::onBalanceActionClicked() {
    const ptc::balance_action_entity action = MyUser::getBalanceAction();
    // With state 0 there is no game to stop, so the target opens immediately.
    if (Global::getGameState() == 0) {
        PageActionServices::goAnyWhere(action.action_page(), action.action_params());
        dismiss();
        return;
    }
    DialogMessage* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(Utils::getString("chat_add_friend_tips_by_gameing"));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("gls_move_game_stop_game"),
        [message](cocos2d::Ref*) {
            // The answer comes back as lobby event 26.
            GLS::getInstance()->abandonGames(true, true);
            message->dismiss();
        },
        true);
    // This dialog is left open under the question on purpose: its lobby listener has to be there
    // to receive the event that completes the action.
    message->show();
}

void GameNoEnoughMoneyDialog::onLobbyEvent(cocos2d::EventCustom* event) {
    auto* data = static_cast<GLSEventData*>(event->getUserData());
    // The code is tested before the cast below, because the payload is an untyped pointer and is
    // read as a pair of numbers for this event only.
    if (!data || data->code != kAbandonGamesEvent || !data->data) return;
    const auto* abandoned = static_cast<const Tarnix::GlsIntPair*>(data->data);
    // One positive number is enough to go on: (0, 1) continues, (0, 0) stops here and leaves the
    // dialog as it is.
    if (abandoned->first <= 0 && abandoned->second <= 0) return;
    // The next pass of the main loop, once the game has let go of the
    // screen; the dialog stays alive for it.
    ui_thread::post([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
        // The pop comes before the navigation; the other way round it could take away the page
        // that goAnyWhere has just opened. The action is read again at this moment and not carried
        // over from the click.
        cocos2d::Director::getInstance()->popScene();
        const ptc::balance_action_entity action = MyUser::getBalanceAction();
        PageActionServices::goAnyWhere(action.action_page(), action.action_params());
        dismiss();
    });
}
