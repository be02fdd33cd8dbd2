/*
 * Shows a room's seats, name, password and server, keeps them in step with the lobby, and sends
 * the user's edits back. init builds the widgets, then subscribes to the lobby's event and starts
 * the polling. An accepted answer goes through onRoomInfo into the record, and from there through
 * refresh to the widgets. Edits wait in nameInput and selectedPassword until onConfirm compares
 * them with the known values. The record can vanish while the dialog is open, so the handlers
 * fetch it anew and test it for null.
 */
#include "ingame/GameRoomManageDialog.h"

#include <new>

#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "ingame/InGameWidgets.h"
#include "ingame/RoomDialogParts.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsEvents.h"
#include "lobby/GameSceneParam.h"
#include "ui/DismissLater.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/DialogMessage.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr int kKeyB = 1005;
constexpr float kPanelWidth = 1100;
constexpr float kPanelHeight = 735;
constexpr float kLabelLeft = 120;
constexpr float kFieldLeft = 380;
// Width of one letter's cell. Five cells and 10 of padding on each side make the password box 5 *
// 60 + 20 = 320 wide.
constexpr float kLetterPitch = 60;

// The anchor is the middle of the left edge, so y is the row's centre line; a field placed at the
// same y with the same anchor lines up with its label.
cocos2d::ui::Text* rowLabel(cocos2d::ui::Layout* panel, const char* key, float y) {
    auto* label = cocos2d::ui::Text::create(Utils::getString(key), "", 36);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(kLabelLeft, y));
    panel->addChild(label);
    return label;
}
} // namespace

GameRoomManageDialog* GameRoomManageDialog::create(GameSceneParam* param, bool canEdit, cocos2d::Node* parent) {
    return createNode<GameRoomManageDialog>(param, canEdit, parent);
}

GameRoomManageDialog::~GameRoomManageDialog() = default;

// Any character outside the four letters, including 0, gives the blank frame; the callers pass 0
// for a slot that has no letter.
const char* GameRoomManageDialog::letterFrame(char letter) {
    switch (letter) {
    case 'A': return "game_room_a.png";
    case 'B': return "game_room_b.png";
    case 'X': return "game_room_x.png";
    case 'Y': return "game_room_y.png";
    default: return "room_null_passwd.png";
    }
}

bool GameRoomManageDialog::init() {
    GameSceneParam* param = record.get();
    // The heads, the name and the server row below are built from the record without another test,
    // so a null one has to end init here.
    if (!Dialog::init() || !param) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});
    cocos2d::ui::Layout* panel =
        ingame_widgets::framedPanel(Size(kPanelWidth, kPanelHeight), Utils::getString("game_menu_room_manage"));
    setContent(panel);

    room_dialog::addHeads(panel, *param, 570, [this](const GamePlayerSlot& slot) { onHead(slot); });

    rowLabel(panel, "game_menu_room_manage_room_name", 440);
    nameInput = TextInput::create(true);
    nameInput->setContentSize(Size(560, 70));
    nameInput->setFontSize(36);
    nameInput->setAnchorPoint(Vec2(0, 0.5f));
    nameInput->setPosition(Vec2(kFieldLeft, 440));
    nameInput->setString(param->getRoomName());
    // Without the right to edit, the field only displays the name: it takes neither touch nor
    // focus, and onConfirm checks canEdit again before it sends anything.
    if (!canEdit) {
        nameInput->setTouchEnabled(false);
        nameInput->setFocusEnabled(false);
    }
    panel->addChild(nameInput);

    rowLabel(panel, "game_menu_room_manage_room_passwd", 340);
    passwordBox = cocos2d::ui::ImageView::create("general_input_normal.png", kSheet);
    passwordBox->setScale9Enabled(true);
    // Makes the image keep the size set on the next line; otherwise the widget would take the size
    // of its texture.
    passwordBox->ignoreContentAdaptWithSize(false);
    passwordBox->setContentSize(Size(kLetterPitch * kPasswordSlots + 20, 70));
    passwordBox->setAnchorPoint(Vec2(0, 0.5f));
    passwordBox->setPosition(Vec2(kFieldLeft, 340));
    // The box and the noPassword text occupy the same place and both start hidden; refresh shows
    // one of them according to the room's password flag.
    passwordBox->setVisible(false);
    for (size_t i = 0; i < kPasswordSlots; ++i) {
        letters[i] = cocos2d::ui::ImageView::create(letterFrame(0), kSheet);
        // Centre of cell i inside the box: slot 0 lies at 10 + 60 * 0.5 = 40 and slot 4 at 10 + 60
        // * 4.5 = 280, which leaves 40 free at either end of the 320.
        letters[i]->setPosition(Vec2(10 + kLetterPitch * (static_cast<float>(i) + 0.5f), 35));
        passwordBox->addChild(letters[i]);
    }
    panel->addChild(passwordBox);
    noPassword = cocos2d::ui::Text::create(Utils::getString("game_menu_room_manage_room_no_passwd"), "", 36);
    noPassword->setAnchorPoint(Vec2(0, 0.5f));
    noPassword->setPosition(Vec2(kFieldLeft, 340));
    noPassword->setVisible(false);
    panel->addChild(noPassword);
    cocos2d::ui::Button* modify = ingame_widgets::rowButton(Utils::getString("game_menu_room_manage_room_modify_passwd"));
    // The x comes to 928.5: the name field ends at 380 + 560 = 940, less 151.5, plus 140.
    modify->setPosition(Vec2(kFieldLeft + 560 - 303 / 2.0f + 140, 340));
    modify->addClickEventListener([this](cocos2d::Ref*) { onPasswordButton(); });
    panel->addChild(modify);

    playTime = room_dialog::addServerRow(panel, *param, 240);

    cocos2d::ui::Button* sure = ingame_widgets::rowButton(Utils::getString("common_sure"));
    sure->setPosition(Vec2(kPanelWidth / 2, 90));
    sure->addClickEventListener([this](cocos2d::Ref*) { onConfirm(); });
    panel->addChild(sure);

    // Shows what the record already holds before the lobby answers. Both password strings are
    // still empty here, so a locked room appears with five blank slots.
    refresh(*param);
    // Registered with this node as its scene graph target, so cocos2d drops the listener along
    // with the dialog and the captured this is not used after it.
    auto* listener = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        // The same event name carries different codes, and the type behind data->data depends on
        // the code, so the code must be tested before the cast below.
        if (!data || data->code != Tarnix::GlsEvent_RoomInfo || !data->data) return;
        const auto& info = *static_cast<const Tarnix::GlsRoomInfo*>(data->data);
        onRoomInfo(info.result, info.roomId, info.password, &info.room);
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    record.closeWhenGone(this);
    // The pump's clock, not the wall clock: a loaded machine asks no more
    // often than once a second of frames.
    schedule([this](float) { queryRoom(); }, kQuerySeconds, "roomQuery");
    // The scheduled call first fires after a full interval, so this one fetches the room at once.
    // It comes after the listener is registered, so that even an immediate answer is heard.
    queryRoom();
    return true;
}

void GameRoomManageDialog::queryRoom() {
    if (const GameSceneParam* param = record.get()) GLS::getInstance()->queryRoomInfo(param->getRoomInfoId());
}

void GameRoomManageDialog::refresh(const GameSceneParam& param) {
    const bool locked = param.getRoomInfo().hasPassword;
    passwordBox->setVisible(locked);
    // Letters are redrawn only while no edit is pending; a password the user has just picked is
    // not painted over by the next answer.
    if (locked && selectedPassword == baselinePassword) drawLetters();
    noPassword->setVisible(!locked);
    playTime->setString(room_dialog::playTimeText(param));
}

void GameRoomManageDialog::drawLetters() {
    for (size_t i = 0; i < kPasswordSlots; ++i) {
        // Slots past the end of the password get the blank frame: "AB" draws A, B and three
        // blanks. Characters beyond the fifth are not drawn.
        letters[i]->loadTexture(letterFrame(i < selectedPassword.size() ? selectedPassword[i] : 0), kSheet);
    }
}

void GameRoomManageDialog::onRoomInfo(int result, int roomId, const std::string& password, const void* room) {
    GameSceneParam* param = record.get();
    // A failed answer, or one about another room, leaves the record and the widgets untouched.
    if (!param || result != 0 || roomId != param->getRoomInfoId()) return;
    // The untyped pointer must point to a GlsRoomRecord; the listener in init passes the address
    // of the answer's room. The record is updated before refresh, which reads the password flag
    // from it.
    param->setRoomInfo(*static_cast<const GlsRoomRecord*>(room));
    // Equal strings mean no pending edit. Both start empty, so a first answer "ABXY" sets both;
    // once the user picks "AAAA" they differ, and later answers leave the choice alone.
    if (selectedPassword == baselinePassword) {
        selectedPassword = password;
        // The baseline is taken once, from the first answer with a password.
        if (baselinePassword.empty()) baselinePassword = password;
    }
    refresh(*param);
}

// Gives the user's seat, or -1 when the record has gone or he has no seat. Callers treat seat 0 as
// the master's, so -1 can't pass for it.
int GameRoomManageDialog::ownPosition() const {
    const GameSceneParam* param = record.get();
    if (!param) return -1;
    const GamePlayerSlot own = param->getPlayerByAccount(MyUser::getAccountId());
    return own.isValid() ? own.position : -1;
}

void GameRoomManageDialog::onHead(const GamePlayerSlot& slot) {
    GameSceneParam* param = record.get();
    if (!param) return;
    // A seat without a positive account id is free: clicking it asks the game scene for the
    // invitation instead of opening a card.
    if (slot.accountId <= 0) {
        ZervaEventData* data = ZervaEventData::create("GAMESCENE_STANDARD_ROOM_INVITE_CHAT", 0);
        if (data) ui_thread::dispatch(GameEvents::kSceneEvent, data);
    } else {
        // True only when the user sits in seat 0 and clicked someone else; the master's click on
        // his own head opens the ordinary card.
        const bool masterView = slot.accountId != MyUser::getAccountId() && ownPosition() == 0;
        room_dialog::openPlayerCard(param, slot.accountId, masterView);
    }
    dismissLater(this);
}

void GameRoomManageDialog::onPasswordButton() {
    // The seat is read at the click, not at opening, so the test follows the latest answer from
    // the lobby. A refusal leaves the dialog open.
    if (ownPosition() != 0) {
        ToastManager::showKey("game_menu_room_manage_room_modify_with_mast");
        return;
    }
    if (MyUser::isSvip()) {
        RoomPasswdInputDialog* input = RoomPasswdInputDialog::create(selectedPassword, Utils::getString("common_sure"));
        if (!input) return;
        // The input may answer after this dialog has been dismissed. The reference keeps the
        // object alive for the callback, and isRunning then drops the late answer.
        cocos2d::RefPtr<GameRoomManageDialog> self(this);
        input->setResultCallback([self](bool ok, std::string password) {
            if (!ok || !self->isRunning()) return;
            // Nothing is sent yet: a choice that differs from baselinePassword is the pending
            // edit. An empty one swaps the letters for the no-password text.
            self->selectedPassword = password;
            self->passwordBox->setVisible(!password.empty());
            self->noPassword->setVisible(password.empty());
            self->drawLetters();
        });
        input->show();
        return;
    }
    DialogMessage* offer = DialogMessage::create(nullptr);
    if (offer) {
        offer->setMessage(Utils::getString("game_room_modify_passwd_tips"));
        offer->addButton(Utils::getString("common_cancel"), false);
        offer->addButton(
            Utils::getString("game_menu_move_game_buy_svip"),
            [offer](cocos2d::Ref*) {
                if (auto* svip = GameBuySVIPDialog::create(nullptr, true)) svip->show();
                dismissLater(offer);
            },
            true);
        offer->show();
    }
    // On this path the dialog closes even if the offer could not be created.
    dismissLater(this);
}

void GameRoomManageDialog::onConfirm() {
    const GameSceneParam* param = record.get();
    // Without the right to edit, or with the record gone, confirming merely closes the dialog.
    if (canEdit && param) {
        const std::string name = nameInput->getString();
        if (name != param->getRoomName()) GLS::getInstance()->changeRoomName(param->getRoomInfoId(), name);
        // Only a difference is sent. With the baseline "ABXY", an unchanged "ABXY" sends nothing,
        // while an emptied choice sends the empty string.
        if (selectedPassword != baselinePassword) {
            GLS::getInstance()->changeRoomPasswd(param->getRoomInfoId(), selectedPassword);
        }
    }
    dismissLater(this);
}
