/*
 * Shows the saves of one serial as a row of cards and carries out what the user picks for them. A
 * loaded list is sorted, one serial is selected, and its ids are written back to the page so that
 * later requests follow it. A click opens an option dialog whose choice leads to a start, a
 * remark, a copy, a recovery or a deletion. After a deletion or recovery the page dispatches the
 * event it also hears lobby pushes on, and its own listener reloads the list. A start is handed
 * over in static fields of GameDetailScene, set before the pages are popped.
 */
#include "saves/SaveScene.h"

#include <algorithm>
#include <new>

#include <glog/logging.h>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/ReddotManager.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "saves/FirestEnterSaveDialog.h"
#include "saves/FormatSerialDialog.h"
#include "saves/SaveDialogParts.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveRemarkDialog.h"
#include "saves/SaveSerialItemLayout.h"
#include "saves/SerialListScene.h"
#include "saves/TempSaveScene.h"
#include "saves/UseSaveDialog.h"
#include "saves/UseTempSaveDialog.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/BigDialogMessage.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TipsLayout.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kReportOpened = 35;
constexpr int kReportDeleted = 98;
constexpr int kReportWithoutWriteBack = 100;
constexpr int kReportFormatted = 101;
// The save_type that sends a click to the temporary save dialog instead of the usual one.
constexpr int kUploadFailedType = 11;

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

cocos2d::ui::Button* sheetButton(const char* normal, const char* pressed) {
    // The normal picture doubles as the disabled one. PLIST makes the names refer to sprite frames
    // already in the cache, not to picture files.
    return cocos2d::ui::Button::create(normal, pressed, normal, Widget::TextureResType::PLIST);
}

// Drawn pictures carry no words: the buttons under the row name themselves.
cocos2d::ui::Button* titledButton(const char* normal, const char* pressed, const char* titleKey) {
    cocos2d::ui::Button* button = sheetButton(normal, pressed);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(32);
    return button;
}

}  // namespace

// -1 asks for no particular serial: the first one after sorting is then shown.
SaveScene* SaveScene::create(int gameId, ptc::gameinfo_entity /*gameInfo*/) { return make(gameId, -1); }

SaveScene* SaveScene::create(int gameId, ptc::gameinfo_entity /*gameInfo*/, int serialId) {
    return make(gameId, serialId);
}

SaveScene* SaveScene::make(int gameId, int serialId) {
    return createNode<SaveScene>(gameId, serialId);
}

SaveScene::~SaveScene() = default;

bool SaveScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    Utils::reportAction(kReportOpened, "");
    visibleSize = director()->getVisibleSize();
    const float width = visibleSize.width;

    const save_parts::SavesPage parts = save_parts::addSavesPage(this, Utils::getString("save_scene_title"), width);
    saveList = parts.row;
    serialItem = parts.header;

    tempSaveButton = titledButton("to_temp_save_scene_normal.png", "to_temp_save_scene_select.png", "save_temp_save_btn_title");
    // Anchored by its right edge, while the format button is anchored by its left, so the pair
    // keeps a gap of 300 around the middle whatever the width of the titles' pictures. At a width
    // of 1920 the edges stand at 810 and 1110.
    tempSaveButton->setAnchorPoint(Vec2(1, 0));
    tempSaveButton->setPosition(Vec2(width / 2 - 150, 142));
    tempSaveButton->addClickEventListener([this](cocos2d::Ref*) {
        // Remembered for the way back: onEnter loads the list again, and showSaves then leaves the
        // focus on this button instead of moving it to the first card.
        focusTarget = tempSaveButton;
        if (auto* page = TempSaveScene::create(gameId, serialId)) director()->pushScene(page);
    });
    addChild(tempSaveButton);

    formatButton = titledButton("serial_format_normal.png", "serial_format_select.png", "save_format_btn_title");
    formatButton->setAnchorPoint(Vec2::ZERO);
    formatButton->setPosition(Vec2(width / 2 + 150, 142));
    formatButton->addClickEventListener([this](cocos2d::Ref*) { openFormatDialog(); });
    addChild(formatButton);

    // In the middle of the row, where the cards would stand.
    emptyText = cocos2d::ui::Text::create(Utils::getString("save_scene_no_serial"), "", 36);
    emptyText->setPosition(Vec2(width / 2, saveList->getPositionY() + saveList->getContentSize().height / 2));
    emptyText->setVisible(false);
    addChild(emptyText);

    buildTips(parts.title->getPositionX() + parts.title->getContentSize().width);
    return true;
}

void SaveScene::buildTips(float titleRight) {
    auto* tips =
        save_parts::QuestionTips::create(visibleSize, Utils::getString("savelist_qustion_tips_str"), titleRight);
    addChild(tips);
    questionButton = tips->getButton();
    tipsBubble = tips->getBubble();
}

void SaveScene::onEnter() {
    // This runs on the first visit and again each time a page pushed above is popped, so all that
    // follows must bear repeating. The reload below is what brings in changes made on those pages.
    ZervaScene::onEnter();
    ReddotManager* redDots = ReddotManager::getInstance();
    if (redDots->getNewSerialStatus(gameId) != 2) redDots->setNewSerialStatus(gameId, true);

    // Wipes any choice left from before. If the user goes back without picking a save, no old id
    // stays pending; -1 stands for none.
    GameDetailScene::s_pendingStartWithSave = true;
    GameDetailScene::s_pendingSerialId = -1;
    GameDetailScene::s_pendingSaveId = -1;
    GameDetailScene::s_pendingModId = -1;

    requestSerialList();

    lobbyListener = getEventDispatcher()->addCustomEventListener(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        // The payload is an untyped pointer, so the code is compared before the cast to GlsPush.
        // Other lobby events share the same name and end here.
        if (!data || data->code != kLobbyPushCode || !data->data) return;
        if (static_cast<const Tarnix::GlsPush*>(data->data)->type == kSavesChangedPush) requestSerialList();
    });

    UserProfile* profile = UserProfile::getInstance();
    if (profile->getCustomIsFirestEnterSaveDialog()) {
        if (auto* guide = FirestEnterSaveDialog::create(this)) {
            // The flag is cleared when the guide is dismissed, not when it is shown, so until then
            // the guide counts as unseen.
            guide->setDismissCallback([](Dialog*) {
                UserProfile::getInstance()->setCustomIsFirestEnterSaveDialog(false);
                return true;
            });
            guide->show();
        }
    }
}

void SaveScene::onExit() {
    ZervaScene::onExit();
    // Paired with onEnter, which registers a new listener each time; without the removal a return
    // to the page would leave two, and one push would load the list twice. Pushes missed while the
    // page is covered are made up for by the load in onEnter.
    if (lobbyListener) getEventDispatcher()->removeEventListener(lobbyListener);
    lobbyListener = nullptr;
}

void SaveScene::requestSerialList() {
    ptc::get_my_serial_list::request request;
    fillRequestIdentity(request, "GameSave", "my_serial_list");
    request.set_gameid(gameId);
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::get_my_serial_list::response* response) {
            // The handler uses a bare `this`, which is why the page is also passed as the last
            // argument, the owner of the request.
            onSerialListResult(code, body, response);
        },
        kRequestErrorRetry, this, this);
}

void SaveScene::onSerialListResult(int code, const std::string&, ptc::get_my_serial_list::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        focusTarget = nullptr;
        return;
    }
    LOG(INFO) << "serials of game " << gameId << ": " << response->toJsonString();
    serials = response->serialssave();
    // Equal times keep the server's order.
    std::stable_sort(serials.begin(), serials.end(), [](const ptc::serial_entity& a, const ptc::serial_entity& b) {
        // Newest default first: times 10, 30, 20 become 30, 20, 10. The serial at index 0 is
        // therefore the one made default last.
        return a.default_time() > b.default_time();
    });
    emptyText->setVisible(serials.empty());
    // Without a serial the card would be an empty plate over the note.
    serialItem->setVisible(!serials.empty());
    if (serials.empty()) {
        focusTarget = nullptr;
        return;
    }

    // Index 0 is also the fallback when the wanted serial is no longer in the list. With serialId
    // 7 and sorted ids 9, 7, 4 the result is 1; with serialId 5 it stays 0.
    size_t selected = 0;
    const ptc::serial_entity* defaultSerial = nullptr;
    if (serialId > 0) {
        for (size_t i = 0; i < serials.size(); ++i) {
            if (serials[i].id() == serialId) selected = i;
            if (!defaultSerial || serials[i].default_time() > defaultSerial->default_time()) defaultSerial = &serials[i];
        }
    }
    // Index and list are always renewed together here, as the format dialog uses the index to find
    // its serial. The id is stored as well, so the next load keeps the same serial selected even
    // if its place in the list has changed.
    serialIndex = static_cast<int>(selected);
    const ptc::serial_entity& shown = serials[selected];
    serialId = shown.id();
    serialItem->setSerial(shown, defaultSerial && defaultSerial->id() == shown.id());
    // Later requests from this page use the game id of the shown serial.
    gameId = shown.game_id();
    showSaves(shown.gamesaveinfo(), shown.id());
    // Cleared only after showSaves has used it; earlier, the focus kept for the temporary save
    // button would be lost.
    focusTarget = nullptr;
}

void SaveScene::showSaves(std::vector<ptc::save_entity> saves, int shownSerialId) {
    // The padded list is stored in a member and not only passed on, so the page keeps the records
    // that the cards were made from.
    shownSaves = save_parts::padded(std::move(saves), shownSerialId);
    const std::vector<SaveItemLayout*> cards =
        save_parts::fillRow(saveList, shownSaves, [this](const ptc::save_entity& save) { onSaveClicked(save); });
    // The first card takes the focus unless the user has just come back from the temporary saves.
    // With no cards the earlier target, if there is one, stays.
    if (!cards.empty() && focusTarget != tempSaveButton) focusTarget = cards.front();
    if (focusTarget) FocusManager::setFocus(focusTarget);
}

// ----- the actions -----

void SaveScene::onSaveClicked(ptc::save_entity save) {
    // A card without a positive save id stands for no real save, so a click on it does nothing.
    if (save.id() <= 0) return;
    if (save.save_type() == kUploadFailedType) {
        UseTempSaveDialog* dialog = UseTempSaveDialog::create(this, save, true);
        if (!dialog) return;
        // The dialog is captured as a bare pointer: it holds this callback itself, and a counted
        // reference would make it keep itself alive. The save is captured by value.
        dialog->setCallback([this, save, dialog](int choice) { onTempSaveChoice(choice, save, dialog); });
        dialog->show();
        return;
    }
    bool canCopy = false;
    for (const ptc::serial_entity& serial : serials) {
        // Copying needs a target: some other serial that is both bought and on sale. For a save of
        // serial 5, a bought serial 8 on sale is enough; serial 5 itself never counts.
        if (serial.id() != save.serial_id() && serial.is_buy() == 1 && serial.is_sale() == 1) canCopy = true;
    }
    UseSaveDialog* dialog = UseSaveDialog::create(this, save, canCopy);
    if (!dialog) return;
    dialog->setCallback([this, save, dialog](int choice) { onUseSaveChoice(choice, save, dialog); });
    dialog->show();
}

void SaveScene::onUseSaveChoice(int choice, const ptc::save_entity& save, UseSaveDialog* dialog) {
    switch (choice) {
        case UseSaveDialog::kUse: {
            // No upload time yet means the save can't be used. The method returns before
            // closeSoon, so the options stay open for another choice.
            if (save.upload_time() <= 0) {
                ToastManager::showKey("gameinfo_save_uploading_tips");
                return;
            }
            BigDialogMessage* confirm = BigDialogMessage::create(this, false);
            confirm->setTitle(Utils::getString("save_use_dialog_title"));
            confirm->setMessage(Utils::getString("save_usesave_tips"));
            // Both handlers carry their own copy of the save. The one passed in belongs to the
            // callback of the option dialog, which is closed below while this confirmation is
            // still waiting.
            confirm->addButton(Utils::getString("normal_mod_lab"), [this, save](cocos2d::Ref*) { useSave(save); }, true);
            confirm->addButton(Utils::getString("save_use_save_with_unwrite_lab"),
                               [this, save](cocos2d::Ref*) { useSaveWithoutWriteBack(save); }, false);
            confirm->show();
            save_parts::closeSoon(dialog);
            return;
        }
        case UseSaveDialog::kRemark:
            if (auto* remark = SaveRemarkDialog::create(save.desc(), save)) remark->show();
            save_parts::closeSoon(dialog);
            return;
        case UseSaveDialog::kDelete: confirmDelete(save, dialog); return;
        case UseSaveDialog::kCopy: {
            if (save.upload_time() <= 0) {
                ToastManager::showKey("gameinfo_save_uploading_tips");
                return;
            }
            // The confirmation can be answered much later, so it holds counted references to the
            // options and the page. Cancelling leaves the options open; only going on closes both.
            cocos2d::RefPtr<Dialog> options(dialog);
            cocos2d::RefPtr<SaveScene> page(this);
            save_parts::confirmation("save_userdialog_copy_dialog_message", "cancel_copy", "continue_copy",
                                     [page, options, save](DialogMessage* confirm) {
                                         page->copySave(save);
                                         save_parts::closeSoon(confirm);
                                         save_parts::closeSoon(options.get());
                                     });
            return;
        }
        default: return;
    }
}

void SaveScene::confirmDelete(const ptc::save_entity& save, Dialog* options) {
    // Takes the base type because both option dialogs come here. Holding it makes the later
    // closeSoon valid even if the dialog was closed in the meantime.
    cocos2d::RefPtr<Dialog> held(options);
    cocos2d::RefPtr<SaveScene> page(this);
    save_parts::confirmation("save_del_tips", "common_cancel", "common_sure", [page, held, save](DialogMessage* confirm) {
        page->deleteSave(save);
        save_parts::closeSoon(held.get());
        save_parts::closeSoon(confirm);
    });
}

void SaveScene::onTempSaveChoice(int choice, const ptc::save_entity& save, UseTempSaveDialog* dialog) {
    if (choice == UseTempSaveDialog::kUse) {
        cocos2d::RefPtr<Dialog> options(dialog);
        cocos2d::RefPtr<SaveScene> page(this);
        save_parts::confirmation("save_userdialog_copy_dialog_message", "cancel_copy", "continue_copy",
                                 [page, options, save](DialogMessage* confirm) {
                                     page->recoverTempSave(save);
                                     save_parts::closeSoon(confirm);
                                     save_parts::closeSoon(options.get());
                                 });
    } else if (choice == UseTempSaveDialog::kDelete) {
        confirmDelete(save, dialog);
    }
}

void SaveScene::useSave(const ptc::save_entity& save) {
    // The four fields are the whole message to the detail page and must be set before any page is
    // popped. The variant below differs in the first flag, which is false there.
    GameDetailScene::s_pendingStartWithSave = true;
    GameDetailScene::s_pendingSerialId = save.serial_id();
    GameDetailScene::s_pendingSaveId = save.id();
    GameDetailScene::s_pendingModId = save.mod_id();
    returnToDetailPage();
}

void SaveScene::useSaveWithoutWriteBack(const ptc::save_entity& save) {
    Utils::reportAction(kReportWithoutWriteBack, "");
    GameDetailScene::s_pendingStartWithSave = false;
    GameDetailScene::s_pendingSerialId = save.serial_id();
    GameDetailScene::s_pendingSaveId = save.id();
    // A mod id of 0 or less becomes -1, the same value for none that onEnter writes; an id of 12
    // stays 12.
    GameDetailScene::s_pendingModId = save.mod_id() > 0 ? save.mod_id() : -1;
    returnToDetailPage();
}

// Back to the game detail page below, which starts the game with the chosen
// save: one pop, or two when a page (the save market) lies between. Never
// the last page; with no detail page below the save page goes alone and no
// start stays pending.
void SaveScene::returnToDetailPage() {
    // Lives until the end of the frame: the pops let go of the page while
    // the confirmation's button still runs.
    retain();
    autorelease();
    // Collected first and closed in a second loop, so that closing a confirmation can't change the
    // list of children while it is being walked.
    std::vector<BigDialogMessage*> confirmations;
    for (cocos2d::Node* child : getChildren()) {
        if (auto* confirm = dynamic_cast<BigDialogMessage*>(child)) confirmations.push_back(confirm);
    }
    for (BigDialogMessage* confirm : confirmations) save_parts::closeSoon(confirm);
    const auto& stack = director()->getSceneStack();
    // Stays -1 if the page is not on the stack; the search below then ends at once and nothing is
    // popped.
    ssize_t at = -1;
    for (ssize_t i = 0; i < static_cast<ssize_t>(stack.size()); ++i) {
        if (stack.at(i) == this) at = i;
    }
    int pops = 0;
    // The nearest detail page wins. With detail, market, saves on the stack the page is at 2: one
    // below is the market, two below is the detail page, so pops is 2. With detail, saves it is 1.
    // The bound on `at` keeps the index from going below 0.
    for (int below = 1; below <= 2 && at - below >= 0; ++below) {
        if (dynamic_cast<GameDetailScene*>(stack.at(at - below))) {
            pops = below;
            break;
        }
    }
    if (pops == 0) {
        GameDetailScene::s_pendingSerialId = -1;
        GameDetailScene::s_pendingSaveId = -1;
        GameDetailScene::s_pendingModId = -1;
        GameDetailScene::s_pendingStartWithSave = true;
        if (at > 0) director()->popScene();
        return;
    }
    // The count was settled before the loop because each pop shortens the stack that `at` refers
    // to.
    for (int i = 0; i < pops; ++i) director()->popScene();
}

void SaveScene::copySave(const ptc::save_entity& save) {
    // The page for the copy gets the list already loaded here, so it works with the same serials
    // that decided whether copying was offered.
    if (auto* page = SerialListScene::create(gameId, serials, save)) director()->pushScene(page);
}

// Deletion and recovery share one request type; only the action name tells the service which is
// meant. The flag `recovering` must match the action, since it alone picks the handler for the
// answer.
void SaveScene::sendSaveChange(const ptc::save_entity& save, const char* action, int errorMode, bool recovering) {
    ptc::savedel::request request;
    fillRequestIdentity(request, "GameSave", action);
    request.set_gameid(gameId);
    request.set_saveid(save.id());
    requestWithWaiting(
        request,
        [this, recovering](int code, const std::string&, ptc::savedel::response* response) {
            if (recovering) {
                onRecoverTempSaveResult(code, response);
            } else {
                onDeleteSaveResult(code, response);
            }
        },
        errorMode, nullptr, this);
}

void SaveScene::deleteSave(ptc::save_entity save) { sendSaveChange(save, "save_del", kRequestErrorRetry, false); }

void SaveScene::recoverTempSave(ptc::save_entity save) {
    sendSaveChange(save, "recovery_tmp_to_save", kRequestErrorToast, true);
}

void SaveScene::announceSavesChanged() {
    // The push lives on the stack and only its address is sent. That holds because listeners run
    // inside dispatchCustomEvent; none of them may keep the pointer.
    Tarnix::GlsPush push;
    push.type = kSavesChangedPush;
    push.content = "";
    if (GLSEventData* data = GLSEventData::create(kLobbyPushCode, &push)) {
        getEventDispatcher()->dispatchCustomEvent(GLS::EventCuscomName, data);
    }
}

void SaveScene::onDeleteSaveResult(int code, ptc::savedel::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "save deleted: " << response->toJsonString();
    Utils::reportAction(kReportDeleted, "");
    // There is no direct reload here or after a recovery. The event comes back to the listener set
    // in onEnter, which requests the list, and other listeners to the same event learn of the
    // change too.
    announceSavesChanged();
    ToastManager::showKey("save_del_success_tips");
}

void SaveScene::onRecoverTempSaveResult(int code, ptc::savedel::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    LOG(INFO) << "save recovered: " << response->toJsonString();
    announceSavesChanged();
    ToastManager::showText(response->msg());
}

void SaveScene::openFormatDialog() {
    // An empty list leaves serialIndex at its former value, so this test must come before the
    // index is used.
    if (serials.empty()) return;
    FormatSerialDialog* dialog = FormatSerialDialog::create(serials[static_cast<size_t>(serialIndex)]);
    if (!dialog) return;
    dialog->setCallback([this, dialog](cocos2d::Ref*) { formatSerial(dialog); });
    dialog->show();
}

void SaveScene::formatSerial(FormatSerialDialog* dialog) {
    // Checked again because a push may have replaced the list while the dialog was open. The id
    // sent is the one at this index now.
    if (serialIndex < 0 || static_cast<size_t>(serialIndex) >= serials.size()) return;
    // Keeps the dialog alive until the answer, which has to reach its button. It is let go after a
    // success.
    pendingFormat = cocos2d::RefPtr<FormatSerialDialog>(dialog);
    ptc::serialdel::request request;
    fillRequestIdentity(request, "GameSave", "save_del_by_serial");
    request.set_gameid(gameId);
    request.set_serialid(serials[static_cast<size_t>(serialIndex)].id());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::serialdel::response* response) { onFormatSerialResult(code, response); },
        // Over the running scene, where the format dialog stands: its failure
        // message must come above that dialog, not under it.
        kRequestErrorRetry, nullptr, this);
}

void SaveScene::onFormatSerialResult(int code, ptc::serialdel::response* response) {
    FormatSerialDialog* dialog = pendingFormat.get();
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        // After a refusal the button is enabled again, so the user can try once more from the same
        // dialog.
        if (dialog) dialog->confirmButton->setEnabled(true);
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "serial formatted: " << response->toJsonString();
    Utils::reportAction(kReportFormatted, "");
    ToastManager::showKey("save_serial_del_success_tips");
    // The user may have closed the dialog while the request was under way, so it is dismissed only
    // if it still shows.
    if (dialog && dialog->isShowing()) dialog->dismiss();
    pendingFormat.reset();
    // Unlike a deletion, formatting sends no event and reloads this page directly.
    requestSerialList();
}
