#pragma once

#include <string>
#include <vector>

#include "api/records/calls_account.h"
#include "api/records/catalogue.h"
#include "api/records/gameinfo.h"
#include "base/CCRefPtr.h"
#include "math/CCGeometry.h"
#include "saves/FormatSerialDialog.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class Dialog;
class SaveSerialItemLayout;
class UseSaveDialog;
class UseTempSaveDialog;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// The user's cloud saves of one game: one serial as a header card and its
// saves as a row of cards. From a card the user uses a save for the next
// start, gives it a remark, deletes, copies or recovers it; under the row he
// opens the serial's temporary saves or empties the serial.
class SaveScene : public ZervaScene {
public:
    // Saves pushed by the lobby, and dispatched here after a delete or a
    // recovery: code 6 with push type 2.
    static constexpr int kLobbyPushCode = 6;
    static constexpr int kSavesChangedPush = 2;

    static SaveScene* create(int gameId, ptc::gameinfo_entity gameInfo);
    static SaveScene* create(int gameId, ptc::gameinfo_entity gameInfo, int serialId);
    ~SaveScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void requestSerialList();
    void onSerialListResult(int code, const std::string& body, ptc::get_my_serial_list::response* response);
    void showSaves(std::vector<ptc::save_entity> saves, int shownSerialId);

    // The actions on a save and on the serial.
    void onSaveClicked(ptc::save_entity save);
    void onUseSaveChoice(int choice, const ptc::save_entity& save, UseSaveDialog* dialog);
    void onTempSaveChoice(int choice, const ptc::save_entity& save, UseTempSaveDialog* dialog);
    void useSave(const ptc::save_entity& save);
    void useSaveWithoutWriteBack(const ptc::save_entity& save);
    void deleteSave(ptc::save_entity save);
    void recoverTempSave(ptc::save_entity save);
    void copySave(const ptc::save_entity& save);
    void openFormatDialog();
    void formatSerial(FormatSerialDialog* dialog);

    int getGameId() const { return gameId; }
    int getSerialId() const { return serialId; }
    const std::vector<ptc::serial_entity>& getSerials() const { return serials; }
    const std::vector<ptc::save_entity>& getShownSaves() const { return shownSaves; }
    cocos2d::ui::ListView* getSaveList() const { return saveList; }
    SaveSerialItemLayout* getSerialItem() const { return serialItem; }
    cocos2d::ui::Button* getTempSaveButton() const { return tempSaveButton; }
    cocos2d::ui::Button* getFormatButton() const { return formatButton; }
    cocos2d::ui::Button* getQuestionButton() const { return questionButton; }
    cocos2d::ui::Widget* getTipsBubble() const { return tipsBubble; }
    // The words standing in the row while the account holds no serial of the game.
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }

private:
    friend struct CreateNodeAccess;
    SaveScene(int game, int serial) : serialId(serial), gameId(game) {}
    static SaveScene* make(int gameId, int serialId);

    void buildTips(float titleRight);
    void onDeleteSaveResult(int code, ptc::savedel::response* response);
    void onRecoverTempSaveResult(int code, ptc::savedel::response* response);
    void onFormatSerialResult(int code, ptc::serialdel::response* response);
    void announceSavesChanged();
    void sendSaveChange(const ptc::save_entity& save, const char* action, int errorMode, bool recovering);
    void confirmDelete(const ptc::save_entity& save, Dialog* options);
    void returnToDetailPage();

    int serialId = -1;
    int serialIndex = 0;
    SaveSerialItemLayout* serialItem = nullptr;
    std::vector<ptc::serial_entity> serials;
    cocos2d::ui::ListView* saveList = nullptr;
    int gameId;
    cocos2d::ui::Button* formatButton = nullptr;
    cocos2d::ui::Button* tempSaveButton = nullptr;
    cocos2d::ui::Widget* focusTarget = nullptr;
    cocos2d::EventListenerCustom* lobbyListener = nullptr;
    std::vector<ptc::save_entity> shownSaves;
    cocos2d::Size visibleSize;

    cocos2d::ui::Button* questionButton = nullptr;
    cocos2d::ui::Widget* tipsBubble = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    // The format dialog while its request may still answer; the waiting
    // dialog gives up at its deadline, and a late answer must find it alive.
    cocos2d::RefPtr<FormatSerialDialog> pendingFormat;
};
