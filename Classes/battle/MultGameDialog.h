#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

// Prepares a multiplayer room before a game starts: its name (VIP users may
// change the default) and a room password of face-button symbols (SVIP
// users). It sends nothing itself: the create button hands both to the
// opener, which starts the game as a room.
class MultGameDialog : public Dialog {
public:
    using CreateRoomCallback = std::function<void(std::string name, std::string passwd)>;

    static MultGameDialog* create(cocos2d::Node* parent, CreateRoomCallback callback);
    bool init() override;
    void onEnter() override;

    const std::string& getPasswd() const { return passwd; }
    cocos2d::ui::Button* getCreateButton() const { return createButton; }
    cocos2d::ui::Button* getSetPasswdButton() const { return setPasswdButton; }
    cocos2d::ui::Button* getClearPasswdButton() const { return clearPasswdButton; }
    cocos2d::ui::Layout* getNoPasswdPanel() const { return noPasswdPanel; }
    cocos2d::ui::Layout* getPasswdPanel() const { return passwdPanel; }
    cocos2d::ui::Layout* getPasswdSymbols() const { return passwdSymbols; }
    TextInput* getNameInput() const { return nameInput; }

private:
    friend struct CreateNodeAccess;
    MultGameDialog(cocos2d::Node* parent, CreateRoomCallback callback)
        : Dialog(parent), createRoomCallback(std::move(callback)) {}

    void buildContent();
    void onSetPasswd();
    void offerSvip();
    void onPasswdResult(bool confirmed, const std::string& entered);
    void clearPasswd();
    void onCreate();

    CreateRoomCallback createRoomCallback;
    cocos2d::ui::Layout* noPasswdPanel = nullptr;
    cocos2d::ui::Layout* passwdPanel = nullptr;
    cocos2d::ui::Layout* passwdSymbols = nullptr;
    cocos2d::ui::Button* createButton = nullptr;
    TextInput* nameInput = nullptr;
    cocos2d::ui::Button* setPasswdButton = nullptr;
    cocos2d::ui::Button* clearPasswdButton = nullptr;
    std::string passwd;
};
