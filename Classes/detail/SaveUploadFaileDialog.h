#pragma once

#include "api/records/calls_account.h"
#include "api/records/calls_catalogue.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// Shown when the last save of a game never reached the server: either the
// save manager on that save's serial, or the recovery of the server's
// temporary copy, after which the game starts with the save the server
// names (through the detail page's pending start). B closes it.
class SaveUploadFaileDialog : public Dialog {
public:
    // No parent: show() puts it on the running scene.
    static SaveUploadFaileDialog* create(ptc::save_entity save, ptc::gameinfo_entity game);
    bool init() override;

    cocos2d::ui::Button* getSaveManagerButton() const { return saveManagerButton; }
    cocos2d::ui::Button* getRecoveryButton() const { return recoveryButton; }
    const ptc::save_entity& getSave() const { return save; }
    const ptc::gameinfo_entity& getGame() const { return game; }

private:
    friend struct ::CreateNodeAccess;
    SaveUploadFaileDialog(ptc::save_entity failed, ptc::gameinfo_entity record)
        : Dialog(nullptr), save(std::move(failed)), game(std::move(record)) {}
    void openSaveManager();
    void recover();
    void onRecovery(ptc::RecoveryTempSave::response* response);

    ptc::save_entity save;
    ptc::gameinfo_entity game;
    cocos2d::ui::Button* saveManagerButton = nullptr;
    cocos2d::ui::Button* recoveryButton = nullptr;
};
