#pragma once

#include <string>
#include <vector>

#include "api/records/calls_account.h"
#include "api/records/calls_shop.h"
#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class SaveSerialItemLayout;
class UseTempSaveDialog;

// The temporary saves (backups) of one serial: each can be moved into the
// serial or deleted.
class TempSaveScene : public ZervaScene {
public:
    static TempSaveScene* create(int gameId, int serialId);
    bool init() override;

    void requestTempSaveList();
    void showTempSaves(std::vector<ptc::save_entity> saves, int shownSerialId);
    void moveTempSaveToSerial(ptc::save_entity save);
    void deleteTempSave(ptc::save_entity save);

    int getSerialId() const { return serialId; }
    const std::vector<ptc::save_entity>& getShownSaves() const { return shownSaves; }
    cocos2d::ui::ListView* getSaveList() const { return saveList; }
    SaveSerialItemLayout* getSerialItem() const { return serialItem; }

private:
    friend struct ::CreateNodeAccess;
    TempSaveScene(int game, int serial) : gameId(game), serialId(serial) {}
    void onSaveChosen(const ptc::save_entity& save);
    void onOption(int choice, const ptc::save_entity& save, UseTempSaveDialog* dialog);
    void onListResult(int code, ptc::getTempSaveList::response* response);
    void onMoveResult(int code, ptc::CooyTempSave::response* response);
    void onDeleteResult(int code, ptc::savedel::response* response);

    int gameId;
    int serialId;
    std::vector<ptc::save_entity> tempSaves;
    std::vector<ptc::save_entity> shownSaves;
    SaveSerialItemLayout* serialItem = nullptr;
    cocos2d::ui::ListView* saveList = nullptr;
    cocos2d::Size visibleSize;
};
