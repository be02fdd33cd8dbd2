// The save market's flows out of the panel: managing a bought serial's
// saves, giving it to a friend, the trial and the purchase.
#include "saves/SaveMarketLayer.h"

#include "base/CCRefPtr.h"
#include "chat/FriendListDialog.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "lobby/StartGameParam.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyPackageDialog.h"
#include "purchase/BuyVipScene.h"
#include "saves/BuySaveDialog.h"
#include "saves/SaveDialogParts.h"
#include "saves/SaveMarketParts.h"
#include "saves/SaveScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;
using save_market::director;
using save_market::offer;

namespace {

// These two go to Utils::reportAction as action numbers. The next two are values of `ret` that
// onPurchased answers with an offer instead of dropping.
constexpr int kReportBought = 96;
constexpr int kReportBuyOpened = 97;
constexpr int kNotEnoughGold = -108;
constexpr int kNeedsVip = 100000003;

// Starts the game of the market for a trial of the serial sold by
// `chargepointId`, on the input device `mode`.
void launchTrial(const ptc::gameinfo_entity& game, int chargepointId, int mode) {
    GLS::StartGameParam param;
    param.serverId = UserProfile::getInstance()->getAccountSelectServer();
    param.gameId = game.game_id();
    param.singlePackId = game.single_pack_id();
    param.gameMode = Tarnix::Game_Mode(2);
    param.gamePayment = Tarnix::Game_Payment(0);
    param.inputDevice = Tarnix::Input_Device(mode);
    // A trial names no save and no serial, so both ids are -1. What is being tried is told only by
    // the charge point id, which travels in modId.
    param.saveId = -1;
    param.serialId = -1;
    param.extraFlag = false;
    param.fightGameId = -1;
    param.number = -1;
    param.modId = chargepointId;
    GLS::getInstance()->startGame(param);
}

}  // namespace

// ----- manage, gift, trial -----

void SaveMarketLayer::openSaveScene(const ptc::serial_entity& serial) {
    // The page is pushed over the market, which stays on the stack. SaveScene::returnToDetailPage
    // relies on this order: it looks up to two pages down for the game detail page and pops the
    // market along with itself.
    if (SaveScene* page = SaveScene::create(gameInfo.game_id(), gameInfo, serial.id())) director()->pushScene(page);
}

void SaveMarketLayer::giftSerial(const ptc::serial_entity& serial) {
    ptc::chargepoint_entity chargepoint = serial.chargepoint();
    // This changes a local copy, so the serial in the list keeps its values. A charge point with
    // id 52 and chargepoint_id -1 goes to the friend dialog as 52.
    if (chargepoint.chargepoint_id() == -1) chargepoint.set_chargepoint_id(chargepoint.id());
    if (FriendListDialog* dialog = FriendListDialog::create(nullptr, {chargepoint}, true)) dialog->show();
}

void SaveMarketLayer::onTryClicked(const ptc::serial_entity& serial) {
    if (serial.left_trial_time() < kMinTrialSeconds) {
        ToastManager::showKey("save_time_less_tips");
        return;
    }
    // The time left is in seconds and the text gets whole minutes: 630 seconds read as 10. The
    // handler captures the serial by value, so a reload of the list while the box is open can't
    // pull it away.
    DialogMessage* box =
        offer(this, Utils::formatLocalized("save_trial_game_tips", serial.left_trial_time() / 60), "common_cancel",
              "common_sure", [this, serial](DialogMessage* message) { startTrial(serial, message); });
    if (box) box->show();
}

void SaveMarketLayer::startTrial(const ptc::serial_entity& serial, Dialog* message) {
    // Copies, because the handlers below run after this method has returned. They capture the game
    // and the id but not the layer, so a later launch doesn't depend on the market still being
    // there.
    const ptc::gameinfo_entity game = gameInfo;
    const int chargepointId = serial.chargepoint_id();
    const int controller = game.controller();
    const bool hasGamepad = JoystickManager::getInstance()->getControllerCount() > 0;
    // The game's `controller` value picks the input device. With 2 the trial starts on the mouse
    // at once. With 1 it starts on the gamepad if one is connected, otherwise a box asks first and
    // still launches in gamepad mode.
    if (controller == 2) {
        launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kMouse);
    } else if (controller == 1 && hasGamepad) {
        launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kGamepad);
    } else if (controller == 1) {
        DialogMessage* box = offer(nullptr, Utils::getString("game_select_operator_only_controller"), "common_cancel",
                                   "game_select_operator_start_game", [game, chargepointId](DialogMessage*) {
                                       launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kGamepad);
                                   });
        if (box) box->show();
    } else if ((controller & 3) == 3) {
        // Both low bits are set here, and higher bits don't matter to the test: 3 and 7 both pass,
        // as 7 & 3 is 3. The user is asked to choose only when a gamepad is connected; otherwise
        // the mouse is the one device left.
        if (hasGamepad) {
            auto* choice = GameSelectOperatorModeDialog::create(
                [game, chargepointId](int mode, GameSelectOperatorModeDialog* dialog) {
                    launchTrial(game, chargepointId, mode);
                    save_parts::closeSoon(dialog);
                });
            if (choice) choice->show();
        } else {
            launchTrial(game, chargepointId, GameSelectOperatorModeDialog::kMouse);
        }
    }
    // Reached from each branch, so the trial message goes away whether the game was launched at
    // once or a second box was opened first.
    save_parts::closeSoon(message);
}

// ----- purchase -----

void SaveMarketLayer::openBuyDialog(int index) {
    // The range is tested on the signed value, before the cast: -1 turned into size_t would be a
    // huge index.
    if (index < 0 || index >= static_cast<int>(serials.size())) return;
    const ptc::serial_entity& serial = serials[static_cast<size_t>(index)];
    Utils::reportAction(kReportBuyOpened, serialStatistic(serial.id()));
    BuySaveDialog* dialog = BuySaveDialog::create(serial);
    if (!dialog) return;
    // The click handler gets plain numbers because `serial` refers into the list. A load that
    // replaces the list while the dialog is open would leave that reference dangling.
    const int serialId = serial.id();
    const int chargepointId = serial.chargepoint_id();
    dialog->buyButton->addClickEventListener([this, dialog, serialId, chargepointId](cocos2d::Ref*) {
        purchase(serialId, chargepointId);
        save_parts::closeSoon(dialog);
    });
    dialog->show();
}

void SaveMarketLayer::purchase(int serialId, int chargepointId) {
    // The serial is looked up again at the moment of the click. If a reload has removed it from
    // the list, nothing is bought.
    const int index = indexOf(serialId, chargepointId);
    if (index < 0) return;
    ptc::chargepoint_entity chargepoint = serials[static_cast<size_t>(index)].chargepoint();
    // The purchase works on a copy that is given the charge point id from the serial. A coupon is
    // attached only when couponFor finds one, that is, when its id is above 0.
    chargepoint.set_chargepoint_id(chargepointId);
    const int coupon = couponFor(chargepoint);
    if (coupon > 0) chargepoint.set_user_coupon_id(coupon);
    // The list is replaced by every load: the answer finds the serial again
    // by its id and charge point.
    cocos2d::RefPtr<SaveMarketLayer> self(this);
    BuyGameDialog::purchaseChargepoint(
        chargepoint, this, false,
        [self, serialId, chargepointId, chargepoint](int ret, bool, std::string msg,
                                                     ptc::purchase_chargepoint::response) {
            // The counted reference in `self` keeps the layer's memory valid until the answer
            // arrives, but not its place on the stage. If the market was left or covered by
            // another page meanwhile, the answer is dropped and no buttons are touched.
            if (self->isRunning()) self->onPurchased(serialId, chargepointId, ret, msg, chargepoint);
        });
}

void SaveMarketLayer::onPurchased(int serialId, int chargepointId, int ret, const std::string& msg,
                                  const ptc::chargepoint_entity& chargepoint) {
    if (ret == 0) {
        const int index = indexOf(serialId, chargepointId);
        if (index >= 0) {
            ptc::serial_entity& serial = serials[static_cast<size_t>(index)];
            // The local record is marked as bought at once, so the buttons can change before the
            // reloaded list arrives.
            serial.set_is_buy(1);
            buyButton->setVisible(false);
            tryButton->setVisible(false);
            defaultButton->setVisible(true);
            manageButton->setVisible(true);
            manageButton->setPosition(Vec2(kSecondX, kRowY));
            giftButton->setPositionX(kThirdX);
            // A serial that is already the default needs no button to make it so. The other two
            // then move up one place: manage from the second to the first, gift from the third to
            // the second.
            if (serial.is_default() == 1) {
                defaultButton->setVisible(false);
                manageButton->setPosition(Vec2(kFirstX, kRowY));
                giftButton->setPositionX(kSecondX);
            }
            // The buy button that led here is now hidden, so the focus must move to a button that
            // is visible. Visibility is read after the default case above has been settled.
            FocusManager::setFocus(defaultButton->isVisible() ? defaultButton : manageButton);
        }
        // Report and reload happen even if the serial is no longer in the list; `index` is then
        // -1.
        Utils::reportAction(kReportBought, serialStatistic(serialId));
        requestSerialList(index, false);
        return;
    }
    if (ret == kNotEnoughGold) {
        // The recharge handler outlives this call, so it keeps its own copy of the charge point.
        // The text names only the missing amount: a price of 500 with 320 in hand gives 180.
        const ptc::chargepoint_entity cp = chargepoint;
        DialogMessage* box =
            offer(nullptr, Utils::formatLocalized("buyvip_blance_tips", chargepoint.gold() - MyUser::getGold()),
                  "common_cancel", "recharge_lab",
                  [cp](DialogMessage*) { BuyPackageDialog::rechargeForChargepoint(cp); });
        if (box) box->show();
        return;
    }
    // Here the text of the box is the message that came with the answer, not one built from a key.
    if (ret == kNeedsVip) {
        DialogMessage* box = offer(this, msg, "giveup_buy_lab", "buyvip_scene_title", [](DialogMessage*) {
            if (BuyVipScene* page = BuyVipScene::create()) director()->pushScene(page);
        });
        if (box) box->show();
    }
}
