// Placeholder: the room dialog; its one button confirms a room without name or password.
#include "battle/MultGameDialog.h"

#include <new>

#include "core/Utils.h"

MultGameDialog* MultGameDialog::create(cocos2d::Node* parent, std::function<void(std::string, std::string)> callback) {
    auto* dialog = new (std::nothrow) MultGameDialog(parent, std::move(callback));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool MultGameDialog::init() {
    if (!DialogMessage::init()) return false;
    setMessage(Utils::getString("arcade_mulit_tips"));
    addButton(
        Utils::getString("common_sure"),
        [this](cocos2d::Ref*) {
            // The callback may start a game that replaces the page under the
            // dialog; keep the dialog until it has run.
            retain();
            if (onCreate) onCreate(std::string(), std::string());
            dismiss();
            release();
        },
        true);
    return true;
}
