#include "saves/TempSaveScene.h"

#include <new>

#include <glog/logging.h>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "saves/SaveDialogParts.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveSerialItemLayout.h"
#include "saves/UseTempSaveDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {

constexpr int kReportDeleted = 98;

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

}  // namespace

TempSaveScene* TempSaveScene::create(int gameId, int serialId) {
    return createNode<TempSaveScene>(gameId, serialId);
}

bool TempSaveScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    visibleSize = director()->getVisibleSize();
    const float width = visibleSize.width;

    const save_parts::SavesPage parts = save_parts::addSavesPage(this, Utils::getString("backup_save_scene_title"), width);
    saveList = parts.row;
    serialItem = parts.header;

    auto* hint = cocos2d::ui::Text::create(Utils::getString("temp_save_scene_tips"), "", 32);
    hint->setAnchorPoint(Vec2(0.5f, 1));
    hint->setPosition(Vec2(width / 2, 669));
    addChild(hint);

    requestTempSaveList();
    return true;
}

void TempSaveScene::requestTempSaveList() {
    ptc::getTempSaveList::request request;
    fillRequestIdentity(request, "GameSave", "tmp_serial_list");
    request.set_gameid(gameId);
    request.set_serialid(serialId);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::getTempSaveList::response* response) { onListResult(code, response); },
        kRequestErrorRetry, this, this);
}

void TempSaveScene::onListResult(int code, ptc::getTempSaveList::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "temporary saves of game " << gameId << ": " << response->toJsonString();
    tempSaves = response->tmp_serials().tmp_save_serial();
    serialId = response->tmp_serials().serial_info().id();
    serialItem->setSerial(response->tmp_serials().serial_info(), false);
    showTempSaves(tempSaves, serialId);
}

void TempSaveScene::showTempSaves(std::vector<ptc::save_entity> saves, int shownSerialId) {
    shownSaves = save_parts::padded(std::move(saves), shownSerialId);
    const std::vector<SaveItemLayout*> cards =
        save_parts::fillRow(saveList, shownSaves, [this](const ptc::save_entity& save) { onSaveChosen(save); });
    if (!cards.empty()) FocusManager::setFocus(cards.front());
}

void TempSaveScene::onSaveChosen(const ptc::save_entity& save) {
    if (save.id() <= 0) return;
    UseTempSaveDialog* dialog = UseTempSaveDialog::create(this, save, false);
    if (!dialog) return;
    dialog->setCallback([this, save, dialog](int choice) { onOption(choice, save, dialog); });
    dialog->show();
}

void TempSaveScene::onOption(int choice, const ptc::save_entity& save, UseTempSaveDialog* dialog) {
    if (choice != 0 && choice != 1) return;
    if (choice == 0 && save.upload_time() <= 0) {
        ToastManager::showKey("gameinfo_save_uploading_tips");
        return;
    }
    cocos2d::RefPtr<TempSaveScene> page(this);
    cocos2d::RefPtr<UseTempSaveDialog> options(dialog);
    const bool moving = choice == 0;
    save_parts::confirmation(moving ? "save_userdialog_copy_dialog_message" : "save_del_tips",
                             moving ? "cancel_copy" : "common_cancel", moving ? "continue_copy" : "common_sure",
                             [page, options, save, moving](DialogMessage* confirm) {
                                 if (moving) {
                                     page->moveTempSaveToSerial(save);
                                 } else {
                                     page->deleteTempSave(save);
                                 }
                                 save_parts::closeSoon(options.get());
                                 save_parts::closeSoon(confirm);
                             });
}

void TempSaveScene::moveTempSaveToSerial(ptc::save_entity save) {
    ptc::CooyTempSave::request request;
    fillRequestIdentity(request, "GameSave", "move_tmp_save_to_serial");
    request.set_saveid(save.id());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::CooyTempSave::response* response) { onMoveResult(code, response); },
        kRequestErrorRetry, this, this);
}

void TempSaveScene::onMoveResult(int code, ptc::CooyTempSave::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "temporary save moved: " << response->toJsonString();
    ToastManager::showKey("save_copy_success_tips");
    // Only while this page is the one shown: never pop a page above it.
    if (director()->getRunningVirtualScene() == this) director()->popScene();
}

void TempSaveScene::deleteTempSave(ptc::save_entity save) {
    ptc::savedel::request request;
    fillRequestIdentity(request, "GameSave", "del_tmp_save");
    request.set_gameid(gameId);
    request.set_saveid(save.id());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::savedel::response* response) { onDeleteResult(code, response); },
        kRequestErrorRetry, nullptr, this);
}

void TempSaveScene::onDeleteResult(int code, ptc::savedel::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "temporary save deleted: " << response->toJsonString();
    Utils::reportAction(kReportDeleted, "");
    ToastManager::showKey("save_del_success_tips");
    requestTempSaveList();
}
