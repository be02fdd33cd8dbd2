// The dialog in which the user names a quick-save video before it goes into
// his selection. It sends nothing: the opener gets the typed name through
// the confirm callback and closes the dialog once the service took it.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

class GameVideoToSelectionDialog : public Dialog {
public:
    static GameVideoToSelectionDialog* create(cocos2d::Node* parent, std::string name,
                                              std::function<void(std::string)> onConfirm);

    bool init() override;
    void onEnter() override;

    TextInput* getNameInput() const { return nameInput; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }

private:
    friend struct CreateNodeAccess;
    GameVideoToSelectionDialog(cocos2d::Node* parent, std::string name, std::function<void(std::string)> onConfirm)
        : Dialog(parent), videoName(std::move(name)), confirmCallback(std::move(onConfirm)) {}

    void onConfirmClicked();

    std::string videoName;
    std::function<void(std::string)> confirmCallback;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
    TextInput* nameInput = nullptr;
};
