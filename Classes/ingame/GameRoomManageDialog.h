// The room of a room game as the lobby knows it: a head per seat, the
// room's name, its password, the server and the play time. The room is
// asked from the lobby once a second while the dialog is open; each answer
// goes into the game's record and refreshes the password and play time.
// The room master with SVIP renames the room and sets its password (sent on
// confirmation); a master without SVIP is offered SVIP.
#pragma once

#include <array>
#include <string>

#include "ingame/GameRecordHandle.h"
#include "ui/Dialog.h"

class GameSceneParam;
class TextInput;
struct GamePlayerSlot;
namespace cocos2d::ui {
class ImageView;
class Layout;
class Text;
} // namespace cocos2d::ui

class GameRoomManageDialog : public Dialog {
public:
    static constexpr size_t kPasswordSlots = 5;
    static constexpr float kQuerySeconds = 1.0f;

    // `canEdit`: the user may rename the room and set its password.
    static GameRoomManageDialog* create(GameSceneParam* param, bool canEdit, cocos2d::Node* parent);
    ~GameRoomManageDialog() override;
    bool init() override;

    // Null once the game's record has gone (the dialog closes then).
    GameSceneParam* getParam() const { return record.get(); }
    bool getCanEdit() const { return canEdit; }
    const std::string& getSelectedPassword() const { return selectedPassword; }
    TextInput* getNameInput() const { return nameInput; }

    // The sheet frame of a password letter.
    static const char* letterFrame(char letter);

private:
    friend struct CreateNodeAccess;
    GameRoomManageDialog(GameSceneParam* param, bool canEdit, cocos2d::Node* parent)
        : Dialog(parent), record(param), canEdit(canEdit) {}
    void refresh(const GameSceneParam& param);
    void drawLetters();
    void onRoomInfo(int result, int roomId, const std::string& password, const void* room);
    void onHead(const GamePlayerSlot& slot);
    void onPasswordButton();
    void onConfirm();
    int ownPosition() const;
    // Asks the lobby for the room, on opening and then by a timer of the
    // director's clock.
    void queryRoom();

    GameRecordHandle record;
    bool canEdit;
    // Applied on confirmation.
    std::string selectedPassword;
    // The password last taken from the lobby: a pending edit differs from it.
    std::string baselinePassword;

    TextInput* nameInput = nullptr;
    cocos2d::ui::ImageView* passwordBox = nullptr;
    std::array<cocos2d::ui::ImageView*, kPasswordSlots> letters{};
    cocos2d::ui::Text* noPassword = nullptr;
    cocos2d::ui::Text* playTime = nullptr;
};
