// Placeholder: the dialog that prepares a multiplayer room (its name and password); until the rooms are built it only confirms, with both texts empty.
#pragma once

#include <functional>
#include <string>

#include "ui/DialogMessage.h"

class MultGameDialog : public DialogMessage {
public:
    // The callback gets the room's name and password when the user confirms;
    // the dialog then closes.
    static MultGameDialog* create(cocos2d::Node* parent, std::function<void(std::string, std::string)> callback);

    bool init() override;

private:
    MultGameDialog(cocos2d::Node* parent, std::function<void(std::string, std::string)> callback)
        : DialogMessage(parent), onCreate(std::move(callback)) {}

    std::function<void(std::string, std::string)> onCreate;
};
