/*
 * Offers two ways on after a failed save upload: opening the save manager, or asking the server to
 * recover the temporary save. recover() sends the request and hands a good reply to onRecovery(),
 * which starts with the save, offers a retry or a restart in a message box, or just shows the
 * server's message. The save to start with travels through static fields of GameDetailScene and an
 * event, so this dialog needs no pointer to the detail page.
 */
#include "detail/SaveUploadFaileDialog.h"

#include <glog/logging.h>

#include <new>

#include "2d/CCLabel.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "detail/GameDetailScene.h"
#include "ui/DetailWidgets.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {

constexpr int kPadB = 1005;
const Size kContentSize(1154, 792);
// These are values of the reply's own ret(), looked at only after the request itself has come back
// with code 0.
constexpr int kRecovered = 0;
constexpr int kRecoveryFailed = 102301008;
constexpr int kRecoveredQuietly = 102301009;
constexpr const char* kPendingStartEvent = "upload_save_faile_use_tmp_action";

// The stem names both pictures: "save_upload_faile_autobackup" gives
// "save_upload_faile_autobackup_normal.png" and "save_upload_faile_autobackup_select.png". They
// are sprite frames, so their sheet must be loaded before the dialog is built.
cocos2d::ui::Button* choice(const std::string& stem, float x) {
    const std::string normal = stem + "_normal.png";
    auto* button =
        cocos2d::ui::Button::create(normal, stem + "_select.png", normal, cocos2d::ui::Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2(0.5f, 0));
    button->setPosition(Vec2(x, 189));
    return button;
}

// Anchored at its top, so a longer text grows downwards from 17 points below the buttons' lower
// edge at 189. The two captions are centred 422 apart and at most 313 wide, which keeps them from
// touching.
cocos2d::Label* caption(const std::string& key, float x) {
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(Utils::getString(key), "", 26);
    label->setMaxLineWidth(313);
    label->enableWrap(true);
    label->setAlignment(cocos2d::TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2(0.5f, 1));
    label->setPosition(Vec2(x, 172));
    return label;
}

// The save the server named becomes the pending start; the detail page
// carries it out while the event is dispatched.
void startWith(const ptc::save_info_entity& info) {
    GameDetailScene::s_pendingSaveId = info.save_id();
    GameDetailScene::s_pendingSerialId = info.serial_id();
    GameDetailScene::s_pendingModId = info.mod_id();
    // Dispatched last, so that listeners find all three ids in place.
    ui_thread::dispatch(kPendingStartEvent);
}

}  // namespace

SaveUploadFaileDialog* SaveUploadFaileDialog::create(ptc::save_entity save, ptc::gameinfo_entity game) {
    return createNode<SaveUploadFaileDialog>(std::move(save), std::move(game));
}

bool SaveUploadFaileDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kPadB});

    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(kContentSize);
    panel->addChild(sheetPanel("dialog_content_background.png", kContentSize, Vec2::ZERO, Vec2::ZERO));
    panel->addChild(sheetPanel("dialog_title_background.png", Size(kContentSize.width, 77), Vec2::ZERO, Vec2(0, 690)));
    cocos2d::Label* title = cocos2d::Label::createWithSystemFont(Utils::getString("save_upload_faile_lab"), "", 36);
    // The title bar is 77 high and starts at 690, so its middle is 690 + 38.5 = 728.5.
    title->setPosition(Vec2(550, 728.5f));
    panel->addChild(title);

    saveManagerButton = choice("save_upload_faile_savemanager", 363);
    saveManagerButton->addClickEventListener([this](cocos2d::Ref*) { openSaveManager(); });
    panel->addChild(saveManagerButton);
    recoveryButton = choice("save_upload_faile_autobackup", 785);
    recoveryButton->addClickEventListener([this](cocos2d::Ref*) { recover(); });
    auto* badge = cocos2d::ui::ImageView::create("image/key_repair_recommended.png");
    badge->setPosition(Vec2(290, 225));
    // A child of the button, so its position is in the button's coordinates and it moves along
    // with it.
    recoveryButton->addChild(badge);
    panel->addChild(recoveryButton);
    panel->addChild(caption("save_upload_faile_dialog_btn_tips1", 363));
    panel->addChild(caption("save_upload_faile_dialog_btn_tips2", 785));
    panel->addChild(text(Utils::getString("save_upload_faile_dialog_tips"), 36, cocos2d::Color4B::WHITE,
                         Vec2(0.5f, 0), Vec2(577, 587)));
    setContent(panel);
    // Set after setContent(), when the button is already part of the dialog; the recommended
    // choice is the one focused at the start.
    FocusManager::setFocus(recoveryButton);
    return true;
}

void SaveUploadFaileDialog::openSaveManager() {
    const auto& makeSaveScene = detailHooks().makeSaveScene;
    // The hook may be unset or give no scene. Nothing is pushed then, but the dialog closes all
    // the same.
    if (auto* saves = makeSaveScene ? makeSaveScene(game.game_id(), save.serial_id()) : nullptr) {
        cocos2d::Director::getInstance()->pushScene(saves);
    }
    closeAfterThisHandler(this);
}

void SaveUploadFaileDialog::recover() {
    ptc::RecoveryTempSave::request request;
    fillRequestIdentity(request, "GameSave", "recovery_tmp_to_save");
    request.set_gameid(game.game_id());
    request.set_saveid(save.id());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::RecoveryTempSave::response* response) {
            // Any other outcome does nothing here and leaves the dialog open, so the player can
            // choose again.
            if (code == 0 && response) onRecovery(response);
        },
        kRequestErrorToastFailedTransfer, nullptr, this);
}

void SaveUploadFaileDialog::onRecovery(ptc::RecoveryTempSave::response* response) {
    // Copied out of the response, because the restart button's listener uses it long after this
    // call has returned.
    const ptc::save_info_entity info = response->save_info();
    switch (response->ret()) {
    case kRecovered:
        LOG(INFO) << "temporary save recovered: " << response->toJsonString();
        startWith(info);
        ToastManager::showText(response->msg());
        closeAfterThisHandler(this);
        break;
    case kRecoveredQuietly:
        startWith(info);
        closeAfterThisHandler(this);
        break;
    case kRecoveryFailed: {
        DialogMessage* box = DialogMessage::create(nullptr);
        if (box) {
            box->setMessage(Utils::getString("gameinfo_save_upload_faile_recovery_faile_tips"));
            // The box outlasts this dialog, which closes below, so its listeners take copies of
            // the records and never touch this.
            const ptc::save_entity failed = save;
            const ptc::gameinfo_entity record = game;
            box->addButton(
                Utils::getString("common_cancel"),
                [failed, record, box](cocos2d::Ref*) {
                    // Cancelling leads back to the same choice through a new dialog with the same
                    // records; if none can be created, only the box closes.
                    if (SaveUploadFaileDialog* again = SaveUploadFaileDialog::create(failed, record)) again->show();
                    closeAfterThisHandler(box);
                },
                false);
            box->addButton(
                Utils::getString("restart_lab"),
                [info, box](cocos2d::Ref*) {
                    // The reply names a save even when the recovery failed, and a restart begins
                    // with that one.
                    startWith(info);
                    closeAfterThisHandler(box);
                },
                true);
            box->show();
        }
        // Stands outside the check on the box, so the dialog closes even when no box could be
        // created.
        closeAfterThisHandler(this);
        break;
    }
    // An unknown result shows the server's message and keeps the dialog open, with both choices
    // still there.
    default:
        ToastManager::showText(response->msg());
        break;
    }
}
