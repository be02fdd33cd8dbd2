// The press flows of the detail page's buttons: the start with its lock
// messages, speed test, play-time check, start hints, last save and input
// choice; the purchase, the rooms, the saves and the favourites; and the
// start whose save was chosen on another page (the free game has a file of
// its own).
//
// Dialogs opened here lie on the running scene and may be answered after
// the page has been popped. So every dialog keeps a copy of the record and
// of the start's values, and the start itself (StartFlow below) needs no
// page; only the favourites answer and the free-game claim touch the page,
// after checking that it is still there.
#include "detail/GameDetailLayer.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "detail/SaveUploadFaileDialog.h"
#include "detail/StartGameTipsDialog.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "lobby/StartGameParam.h"
#include "lobby/WaitingRequests.h"
#include "net/localserver/PageActionServices.h"
#include "platform/System.h"
#include "profile/GameLanPlayListScene.h"
#include "recharge/MyPointCardManagerScene.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"

namespace {

// Runs a start as a chain: the lock check, the region test, checkPlayTime, showHints, start,
// onLastSave, chooseInput and launch, each step handing on to the next directly or from a
// callback. StartArgs travels along by value and gathers payment, save and input on the way. The
// purchase shares the region test and the hints but ends in openPurchase, while room starts join
// at the hints and a pending start joins at chooseInput. Two things are shared outside the chain:
// the region kept in UserProfile, which has to be stored before launch reads it, and the static
// pending ids of GameDetailScene.
constexpr int kPadB = 1005;
constexpr int kDeviceGamepad = 0;
constexpr int kDeviceMouse = 1;
// Cast unchecked to Tarnix::Game_Payment in launch, so these numbers have to agree with that enum.
constexpr int kPaymentNormal = 4;
constexpr int kPaymentTrial = 0;
constexpr int kPaymentPurchase = 1;
// Cast unchecked to Tarnix::Game_Mode in launch. chooseInput compares the raw numbers 3 to 5, so
// renumbering the room modes would also change which starts insist on a gamepad.
constexpr int kModeWithSaves = 1;
constexpr int kModeWithoutSaves = 2;
constexpr int kModeRoomWithSaves = 3;
constexpr int kModeRoomWithoutSaves = 4;
// The comparison is strict: 300 seconds left are not enough, 301 are.
constexpr int kShortestTrial = 300;  // seconds of trial a start needs more than
constexpr int kActionStart = 72;
constexpr int kActionMultiPlayer = 73;
constexpr int kActionPurchase = 75;
constexpr int kActionSaveNotUploaded = 92;
constexpr int kSaveTypeUploadFailed = 11;
// A destination for PageActionServices::goAnyWhere, not a number for Utils::reportAction like the
// kAction values above.
constexpr int kActionWebPage = 18;

// Null is accepted and does nothing, so callers can pass on the result of a create or of an unset
// hook unchecked.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

// A game's saves at a serial (-1: the default one).
void pushSaveScene(int gameId, int serialId) {
    const auto& make = detailHooks().makeSaveScene;
    push(make ? make(gameId, serialId) : nullptr);
}

// What one start carries from step to step.
struct StartArgs {
    // The defaults describe a start without saves on the user's own time. An id of -1 means none
    // chosen; onLastSave or resumePendingStart fills the ids in.
    int gameMode = kModeWithoutSaves;
    int payment = kPaymentNormal;
    std::string roomName;
    std::string roomPassword;
    int saveId = -1;
    int serialId = -1;
    int modId = -1;
    // A start with the save chosen on another page: its start clears the
    // pending ids.
    bool pending = false;
};

// Declared ahead because StartFlow's member functions call the two helpers below, while
// offerPurchaseBox itself needs the complete StartFlow.
struct StartFlow;
std::string cleanHint(std::string text);
void offerPurchaseBox(const StartFlow& flow, const char* messageKey);

// A start needs only the game's record, and the list its hint dialogs keep
// themselves in; so it goes on from any dialog, also after the page has gone.
struct StartFlow {
    ptc::gameinfo_entity game;
    // Shared with the page's startHintDialogs. showHints dereferences it without a check, so a
    // flow that may show hints must be given a list.
    std::shared_ptr<std::vector<Dialog*>> hintDialogs;

    // The last step of every start. It makes no checks of its own: time, saves and input have to
    // be settled by the steps before it.
    void launch(const StartArgs& args, int device) const {
        GLS::StartGameParam param;
        // Read at this late moment, so the region callbacks must have called
        // setAccountSelectServer before they go on with the flow.
        param.serverId = UserProfile::getInstance()->getAccountSelectServer();
        param.gameId = game.game_id();
        param.singlePackId = game.single_pack_id();
        param.gameMode = Tarnix::Game_Mode(args.gameMode);
        param.gamePayment = Tarnix::Game_Payment(args.payment);
        param.inputDevice = Tarnix::Input_Device(device);
        param.saveId = args.saveId;
        param.serialId = args.serialId;
        param.extraFlag = false;
        param.text1 = args.roomName;
        param.text2 = args.roomPassword;
        param.fightGameId = -1;
        param.number = -1;
        // Zero and negative ids both become -1: 0 gives -1, 7 stays 7.
        param.modId = args.modId > 0 ? args.modId : -1;
        // The pending ids are used up by one start. They can be cleared here because args holds
        // its own copies; a pending start that is refused or cancelled earlier leaves them in
        // place.
        if (args.pending) {
            GameDetailScene::s_pendingSerialId = -1;
            GameDetailScene::s_pendingSaveId = -1;
            GameDetailScene::s_pendingModId = -1;
        }
        GLS::getInstance()->startGame(param);
    }

    // A box with "common_cancel" and one button that starts on the gamepad.
    void askForGamepad(const StartArgs& args, const char* messageKey, const char* startKey) const {
        DialogMessage* box = DialogMessage::create(nullptr);
        if (!box) return;
        box->setMessage(Utils::getString(messageKey));
        box->addButton(Utils::getString("common_cancel"), false);
        // A copy, not this: flows are often temporaries, as in checkPlayTimeAndStart, and are gone
        // long before the button is pressed.
        const StartFlow flow = *this;
        box->addButton(
            Utils::getString(startKey),
            [flow, args, box](cocos2d::Ref*) {
                flow.launch(args, kDeviceGamepad);
                // The box is captured as a plain pointer because the handler belongs to the box's
                // own button; a retaining capture would let the box keep itself alive.
                closeAfterThisHandler(box);
            },
            true);
        box->show();
    }

    // The input device of the start. Rooms, modes 3 to 5 and arcade games
    // are played on gamepads; the pending start skips that rule.
    void chooseInput(const StartArgs& args, bool roomRule) const {
        // Below the room rule, controller works as two bits: 1 is gamepad, 2 is mouse, 3 is both.
        // The room rule is tested first and overrides them, so a mode 4 start of a game with
        // controller 2 and no gamepad connected asks for a gamepad instead of launching on the
        // mouse.
        const bool hasGamepad = JoystickManager::getInstance()->getControllerCount() > 0;
        const int controller = game.controller();
        if (roomRule && ((args.gameMode >= 3 && args.gameMode <= 5) || game.category() == 2)) {
            if (hasGamepad) {
                launch(args, kDeviceGamepad);
            } else {
                askForGamepad(args, "game_select_operator_mode_only_dpad", "common_sure");
            }
        } else if (controller == 2) {
            launch(args, kDeviceMouse);
        } else if (controller == 1) {
            if (hasGamepad) {
                launch(args, kDeviceGamepad);
            } else {
                askForGamepad(args, "game_select_operator_only_controller", "game_select_operator_start_game");
            }
        } else if ((controller & 3) == 3) {
            // The user is asked only when there is a real choice. With controller 3 and no gamepad
            // the mouse is taken at once; with a gamepad connected the dialog appears.
            if (!hasGamepad) {
                launch(args, kDeviceMouse);
                return;
            }
            const StartFlow flow = *this;
            GameSelectOperatorModeDialog* choice =
                GameSelectOperatorModeDialog::create([flow, args](int mode, GameSelectOperatorModeDialog* dialog) {
                    // The dialog's mode is used as the input device as it is, so its values have
                    // to match kDeviceGamepad (0) and kDeviceMouse (1).
                    flow.launch(args, mode);
                    closeAfterThisHandler(dialog);
                });
            if (choice) choice->show();
        } else {
            // Reached by values such as 0 or 4, which have neither of the two low bits. The start
            // ends with this log line and the user sees no message.
            LOG(WARNING) << "game " << game.game_id() << " names no input it supports (" << controller << ")";
        }
    }

    // Takes args by value so that it can fill in the ids while the callback's own copy stays
    // const.
    void onLastSave(StartArgs args, const ptc::get_last_save::serial& serial) const {
        const ptc::save_entity& save = serial.save();
        // An id of -1 means there is no save yet, so there is no upload to wait for and the start
        // goes on. A save with id 12 and upload_time 0 has not arrived on the server, and starting
        // now would leave the progress in it behind.
        if (save.id() != -1 && save.upload_time() <= 0) {
            if (save.save_type() == kSaveTypeUploadFailed) {
                showUploadFailure(save);
            } else {
                showUploading(save);
            }
            Utils::reportAction(kActionSaveNotUploaded, "");
            return;
        }
        // With no save, saveId stays -1 but the serial's id is still passed on.
        args.saveId = save.id();
        args.serialId = serial.id();
        args.modId = save.mod_id() > 0 ? save.mod_id() : -1;
        chooseInput(args, true);
    }

    void showUploading(const ptc::save_entity& save) const {
        DialogMessage* box = DialogMessage::create(nullptr);
        if (!box) return;
        box->setMessage(Utils::getString("gameinfo_save_uploading_tips"));
        const ptc::gameinfo_entity record = game;
        // Copied out because save refers into the answer, which is gone when the button is
        // pressed.
        const int serialId = save.serial_id();
        box->addButton(
            Utils::getString("save_scene_title"),
            [record, serialId, box](cocos2d::Ref*) {
                pushSaveScene(record.game_id(), serialId);
                closeAfterThisHandler(box);
            },
            false);
        box->addButton(Utils::getString("common_sure"), true);
        box->show();
    }

    void showUploadFailure(const ptc::save_entity& save) const {
        if (SaveUploadFaileDialog* dialog = SaveUploadFaileDialog::create(save, game)) dialog->show();
    }

    void start(const StartArgs& args) const {
        // The answer comes later, so the start continues from the callback and nothing after this
        // call may assume that it has happened. A game that skips the request keeps the save ids
        // args came with.
        if (game.save_enabled() == 1) {
            const StartFlow flow = *this;
            requestLastSave(game.game_id(), -1,
                            [flow, args](ptc::get_last_save::serial serial) { flow.onLastSave(args, serial); });
            return;
        }
        chooseInput(args, true);
    }

    // The play time the start needs, then the start hints: the user's own
    // time, else the trial, else the point card or the purchase.
    void checkPlayTime() const {
        // The order decides what is spent: own time first, then the trial, then a point card. With
        // expired 1, a trial of 301 seconds starts as kPaymentTrial; with 300 seconds and one
        // point card the card box appears, and without a card the purchase box.
        StartArgs args;
        args.gameMode = game.save_enabled() != 0 ? kModeWithSaves : kModeWithoutSaves;
        if (game.expired() != 1) {
            showHints(args, true);
        } else if (game.left_trial_time() > kShortestTrial) {
            args.payment = kPaymentTrial;
            showHints(args, true);
        } else if (game.have_point_card() > 0) {
            DialogMessage* box = DialogMessage::create(nullptr);
            if (!box) return;
            box->setBackKeys({kPadB});
            box->setMessage(Utils::getString("gameinfo_no_time_but_have_point_card_tips"));
            box->addButton(Utils::getString("common_cancel"), false);
            box->addColouredButton(
                Utils::getString("gameinfo_use_point_card_lab"),
                [box](cocos2d::Ref*) {
                    // This start ends here: nothing takes it up again after the card scene, so the
                    // user has to press start once more.
                    push(MyPointCardManagerScene::create());
                    closeAfterThisHandler(box);
                },
                true);
            box->show();
        } else {
            offerPurchaseBox(*this, "gameinfo_time_less_tips");
        }
    }

    // The enabled hints one after another, the last first; the first one's
    // sure button goes on with the start (startAfter) or the purchase.
    void showHints(const StartArgs& args, bool startAfter) const {
        // Builds all the dialogs first and then links them backwards. With hints A, B and C
        // enabled, C is shown at once, its button shows B, B's button shows A, and A's button
        // calls goOn.
        const StartFlow flow = *this;
        // Holds copies of the flow and args, so the last button can run it however late it is
        // pressed. openPurchase takes no args, so with startAfter false their values have no
        // effect.
        const std::function<void()> goOn = [flow, args, startAfter] {
            if (startAfter) {
                flow.start(args);
            } else {
                flow.openPurchase();
            }
        };
        if (game.hint().empty()) {
            goOn();
            return;
        }
        // The list describes one round of hints, so entries of an earlier round are dropped before
        // new ones go in. It holds plain pointers and keeps no dialog alive.
        hintDialogs->clear();
        std::vector<StartGameTipsDialog*> dialogs;
        // Weak, so that a dialog's dismiss callback does not keep the list alive; if the list has
        // gone, the callback has nothing to tidy up.
        const std::weak_ptr<std::vector<Dialog*>> list = hintDialogs;
        for (const ptc::hint_entity& hint : game.hint()) {
            const int hintId = hint.id();
            // The switch is 0 once the user has ticked the box, and the hint is then left out
            // before the linking, so the chain below has no gaps.
            if (!UserProfile::getInstance()->getStartGameTipsSwitch(hintId)) continue;
            StartGameTipsDialog* dialog = StartGameTipsDialog::create(nullptr);
            if (!dialog) continue;
            dialog->setTitle(Utils::getString("tips_lab"));
            dialog->setMessage(cleanHint(hint.content()));
            // The box toggles itself; ticked means the hint stays away.
            dialog->getCheckBox()->onCheckChanged = [hintId](bool ticked) {
                UserProfile::getInstance()->setStartGameTipsSwitch(hintId, ticked ? 0 : 1);
            };
            dialogs.push_back(dialog);
            // Dialogs waiting for their turn are listed too, not just the one on screen.
            hintDialogs->push_back(dialog);
        }
        for (size_t k = 0; k < dialogs.size(); ++k) {
            StartGameTipsDialog* own = dialogs[k];
            // Shown later by this button. The button's handler holds it, so
            // it goes with the dialog however the dialog closes.
            cocos2d::RefPtr<StartGameTipsDialog> previous(k > 0 ? dialogs[k - 1] : nullptr);
            // Shared because the button handler writes it and the dismiss callback reads it; a
            // plain bool would be copied into each separately. It is set first in the handler,
            // before the closing that leads to the dismiss callback.
            auto pressed = std::make_shared<bool>(false);
            own->addButton(
                Utils::getString("common_sure"),
                [own, previous, goOn, pressed](cocos2d::Ref*) {
                    *pressed = true;
                    if (previous) {
                        // The next hint is shown before this one closes. own is still needed at
                        // that point, because this handler, and with it the reference to previous,
                        // belongs to it.
                        previous->show();
                    } else {
                        goOn();
                    }
                    closeAfterThisHandler(own);
                },
                true);
            // Closed without its button, the dialog takes the hints still to
            // come with it: they leave the list as well.
            const std::vector<Dialog*> later(dialogs.begin(), dialogs.begin() + static_cast<std::ptrdiff_t>(k));
            // Closing C by its button removes only C from the list. Closing it any other way also
            // removes A and B, which can no longer be reached, and goOn is not called, so the
            // start or purchase ends there.
            own->setDismissCallback([list, pressed, later](Dialog* gone) {
                const auto kept = list.lock();
                if (!kept) return true;
                const auto leaves = [&](Dialog* d) {
                    return d == gone || (!*pressed && std::find(later.begin(), later.end(), d) != later.end());
                };
                // Entries are compared by address only and not dereferenced, so it does not matter
                // whether a listed dialog still exists.
                kept->erase(std::remove_if(kept->begin(), kept->end(), leaves), kept->end());
                return true;
            });
        }
        // Happens when the user has switched off all of the game's hints. Without this exit,
        // back() below would be called on an empty vector.
        if (dialogs.empty()) {
            goOn();
            return;
        }
        dialogs.back()->show();
    }

    void openPurchase() const {
        // The same limit as showLockMessage(game, 3): action 3 may buy, 2 gets the toast. The
        // check is repeated here because the purchase boxes also lead here without passing the
        // purchase button's lock.
        if (game.action() > 2) {
            Utils::reportAction(kActionPurchase, "");
            const auto& makePurchase = detailHooks().makeBuyGameScene;
            push(makePurchase ? makePurchase(game) : nullptr);
            return;
        }
        ToastManager::showText(
            Utils::format(Utils::getString("can_not_buy_game_tips").c_str(), game.game_name().c_str()));
    }
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop. The searched text must not be empty, since an empty one matches at every
    // position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string cleanHint(std::string text) {
    // Matches these exact spellings only; a tag with attributes stays in the text.
    // "<p>A&nbsp;B</p>" becomes four spaces and "A B", and "<br />" vanishes without leaving a
    // line break.
    const std::pair<const char*, const char*> replacements[] = {
        {"<p>", "    "}, {"</p>", ""}, {"<br />", ""}, {"&nbsp;", " "}, {"&ldquo;", "\""}, {"&rdquo;", "\""},
    };
    for (const auto& [from, to] : replacements) text = replaceAll(text, from, to);
    return text;
}

// At most one toast saying why a locked button does nothing.
void showLockMessage(const ptc::gameinfo_entity& game, int lowestAction) {
    // The level comes first: a user of level 3 facing a game of level 5 is told about the level
    // even if his action is too low as well. Callers pass 3 for start and purchase, 2 for rooms
    // and saves. If neither test applies, nothing is shown.
    if (MyUser::getLevel() < game.level()) {
        ToastManager::showText(Utils::format(Utils::getString("gameinfo_level_less_tips").c_str(), game.level()));
    } else if (game.action() < lowestAction) {
        ToastManager::showKey("gameinfo_group_no_permission_tips");
    }
}

// A box with "common_cancel" and a focused button that opens the purchase.
void offerPurchaseBox(const StartFlow& flow, const char* messageKey) {
    DialogMessage* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setBackKeys({kPadB});
    box->setMessage(Utils::getString(messageKey));
    box->addButton(Utils::getString("common_cancel"), false);
    // Capturing flow copies it although the parameter is a reference, which matters because
    // onMultiPlayBtn passes a temporary.
    box->addButton(
        Utils::getString("room_no_time_buy"),
        [flow, box](cocos2d::Ref*) {
            flow.openPurchase();
            closeAfterThisHandler(box);
        },
        true);
    box->show();
}

// The speed test over the game's regions; the callback gets the region the
// user settled on.
void testRegions(const ptc::gameinfo_entity& game, std::function<void(const ptc::Region&)> onRegion) {
    SpeedAllTestDialog* test =
        SpeedAllTestDialog::create(game.region_list(), SpeedAllTestDialog::kModeGameDetail, nullptr);
    if (!test) return;
    // The callback may come without a region; onRegion is then not called and the caller's flow
    // simply ends.
    test->setCallback([onRegion](const ptc::Region* region) {
        if (region) onRegion(*region);
    });
    test->show();
}

}  // namespace

// ----- start ---------------------------------------------------------------

void GameDetailLayer::onStartBtn(cocos2d::Ref*) {
    // Reported before the lock check, so presses on a masked button count here, while the
    // analytics event below is sent only for presses that get through.
    Utils::reportAction(kActionStart, "");
    if (startBtn && startBtn->isMasked()) {
        showLockMessage(game, 3);
        return;
    }
    System::sendAnalyticsEvent("StartGameWithGameDetailStartGameBtn");
    // With no regions to test, the start uses whichever server UserProfile already holds.
    if (game.region_list().empty()) {
        checkPlayTimeAndStart();
        return;
    }
    const StartFlow flow{game, startHintDialogs};
    testRegions(game, [flow](const ptc::Region& region) {
        // A region too slow to play on ends the start here.
        if (region.last_speed_test().kbps() < SpeedAllTestDialog::kEnoughForGameKbps) return;
        // Has to come before checkPlayTime, because launch takes the server from UserProfile and
        // not from the flow.
        UserProfile::getInstance()->setAccountSelectServer(region.id(), true);
        flow.checkPlayTime();
    });
}

void GameDetailLayer::checkPlayTimeAndStart() { StartFlow{game, startHintDialogs}.checkPlayTime(); }

// Enters the chain at the hints, so the caller must already have settled the payment;
// checkPlayTime is not run.
void GameDetailLayer::showStartHints(int gameMode, int payment, std::string roomName, std::string roomPassword,
                                     bool startAfter) {
    StartArgs args;
    args.gameMode = gameMode;
    args.payment = payment;
    args.roomName = std::move(roomName);
    args.roomPassword = std::move(roomPassword);
    StartFlow{game, startHintDialogs}.showHints(args, startAfter);
}

// Enters behind the hints. The last save is still looked up for games with saves, and an upload
// that has not finished still stops the start.
void GameDetailLayer::startGame(int gameMode, int payment, std::string roomName, std::string roomPassword) {
    StartArgs args;
    args.gameMode = gameMode;
    args.payment = payment;
    args.roomName = std::move(roomName);
    args.roomPassword = std::move(roomPassword);
    StartFlow{game, startHintDialogs}.start(args);
}

void GameDetailLayer::resumePendingStart() {
    StartArgs args;
    // The save is already chosen, so neither the region test, the hints nor the last-save request
    // runs; asking for the last save would overwrite these ids.
    args.gameMode = GameDetailScene::s_pendingStartWithSave ? kModeWithSaves : kModeWithoutSaves;
    args.saveId = GameDetailScene::s_pendingSaveId;
    args.serialId = GameDetailScene::s_pendingSerialId;
    args.modId = GameDetailScene::s_pendingModId;
    // Tells launch to reset the static ids once they are used.
    args.pending = true;
    // Point cards are not offered here. With expired 1, 301 seconds of trial start as a trial; 300
    // show the toast, and the pending ids keep their values.
    if (game.expired() == 0) {
        args.payment = kPaymentNormal;
    } else if (game.left_trial_time() > kShortestTrial) {
        args.payment = kPaymentTrial;
    } else {
        ToastManager::showKey("gameinfo_unbuy_tips");
        return;
    }
    StartFlow{game, startHintDialogs}.chooseInput(args, false);
}

// ----- purchase, rooms, saves ----------------------------------------------

void GameDetailLayer::onBuyTimeBtn(cocos2d::Ref*) {
    if (buyTimeBtn && buyTimeBtn->isLocked()) {
        showLockMessage(game, 3);
        return;
    }
    System::sendAnalyticsEvent("BuyBtnWithGameDetail");
    if (game.region_list().empty()) {
        showStartHints(kModeRoomWithoutSaves, kPaymentPurchase, "", "", false);
        return;
    }
    const StartFlow flow{game, startHintDialogs};
    testRegions(game, [flow](const ptc::Region& region) {
        // Unlike the start, the purchase accepts a region of any speed.
        UserProfile::getInstance()->setAccountSelectServer(region.id(), true);
        StartArgs args;
        args.gameMode = kModeRoomWithoutSaves;
        args.payment = kPaymentPurchase;
        flow.showHints(args, false);
    });
}

void GameDetailLayer::openPurchase() { StartFlow{game, startHintDialogs}.openPurchase(); }

void GameDetailLayer::onMultiPlayBtn(cocos2d::Ref*) {
    Utils::reportAction(kActionMultiPlayer, "");
    if (multiPlayBtn && multiPlayBtn->isLocked()) {
        showLockMessage(game, 2);
        return;
    }
    System::sendAnalyticsEvent("MulitPlayerBtnWithGameDetail");
    // Games with LAN play leave for their own list before the play time is looked at.
    if (game.support_lan_online() == 1) {
        push(GameLanPlayListScene::create(gameId, game.short_game_name()));
        return;
    }
    // Trial time does not help here: an expired game is offered for purchase, so a room start that
    // goes on keeps the normal payment.
    if (game.expired() == 1) {
        offerPurchaseBox(StartFlow{game, startHintDialogs}, "gameinfo_unbuy_tips");
        return;
    }
    const StartFlow flow{game, startHintDialogs};
    // Both values lie in 3 to 5, so chooseInput will insist on a gamepad for the room.
    const int mode = game.save_enabled() != 0 ? kModeRoomWithSaves : kModeRoomWithoutSaves;
    const auto& showRoomDialog = detailHooks().showRoomDialog;
    if (!showRoomDialog) return;
    showRoomDialog(this, [flow, mode](std::string name, std::string password) {
        StartArgs args;
        args.gameMode = mode;
        // A named, locked room is an SVIP privilege.
        if (MyUser::isSvip()) {
            // For other users the typed name and password are dropped and the start goes on with
            // both empty.
            args.roomName = std::move(name);
            args.roomPassword = std::move(password);
        }
        flow.showHints(args, true);
    });
}

void GameDetailLayer::onSaveBtn(cocos2d::Ref*) {
    if (saveBtn && saveBtn->isLocked()) {
        showLockMessage(game, 2);
        return;
    }
    System::sendAnalyticsEvent("SaveBtnWithGameDetail");
    // Shares the way to the saves with the other button; onDlcBtn does no lock check, so it has to
    // be done above. The sender is unused, hence nullptr.
    onDlcBtn(nullptr);
}

// The game's saves; a game with saves on sale opens the save market.
void GameDetailLayer::onDlcBtn(cocos2d::Ref*) {
    if (game.onsale_save_count() > 0) {
        const auto& makeMarket = detailHooks().makeSaveMarket;
        push(makeMarket ? makeMarket(game) : nullptr);
    } else {
        pushSaveScene(gameId, -1);
    }
}

void GameDetailLayer::onPluginBtn(cocos2d::Ref*) {
    ptc::action_params_v2_entity params;
    // goAnyWhere takes its parameters as JSON text, so the address is wrapped in an entity and
    // serialised.
    params.set_url(game.xiaoge_url());
    PageActionServices::goAnyWhere(kActionWebPage, params.toJsonString());
}

void GameDetailLayer::onSteamBtn(cocos2d::Ref*) {
    ptc::action_params_v2_entity params;
    params.set_url(game.steam_bind_url());
    PageActionServices::goAnyWhere(kActionWebPage, params.toJsonString());
}

// ----- favourites ----------------------------------------------------------

void GameDetailLayer::onFavoritesBtn(cocos2d::Ref*) {
    ptc::FavoritesGameHttp::request request;
    // Picks the request from the state at the press: a game already kept is cancelled, any other
    // is collected.
    const bool kept = game.is_favorites() == 1;
    request.set_m("GameList");
    request.set_a(kept ? "cancel_collect_game" : "collect_game");
    request.set_game_id(Utils::format("%d", gameId));
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    // The share keeps alive a cell holding the page's pointer, not the page itself; the cell reads
    // null once the page has gone.
    const std::shared_ptr<GameDetailLayer*> page = liveness;
    requestWithWaiting(
        request,
        [page](int code, const std::string&, ptc::FavoritesGameHttp::response* response) {
            // On failure the record and the icon stay as they were.
            if (code != 0 || !response || response->ret() != 0) return;
            LOG(INFO) << "favourites: " << response->toJsonString();
            if (GameDetailLayer* self = *page) {
                const bool nowKept = self->game.is_favorites() != 1;
                self->game.set_is_favorites(nowKept ? 1 : 0);
                if (self->favoritesBtn) {
                    self->favoritesBtn->setIcon(nowKept ? "gamd_favorites_select.png" : "gamd_favorites_normal.png");
                    self->favoritesBtn->setSubText(Utils::getString(nowKept ? "gameinfo_cancel_favorites_btn_desc"
                                                                            : "gameinfo_favorites_btn_desc"));
                }
            }
            // Outside the page check, so the user gets the server's message even after leaving the
            // page.
            ToastManager::showText(response->msg());
        },
        kRequestErrorToast);
}
