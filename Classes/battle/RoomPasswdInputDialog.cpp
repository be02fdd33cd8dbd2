// Placeholder: the room password input.
#include "battle/RoomPasswdInputDialog.h"

#include <new>

RoomPasswdInputDialog* RoomPasswdInputDialog::create(std::string passwd, std::string confirmTitle) {
    auto* dialog = new (std::nothrow) RoomPasswdInputDialog(std::move(passwd), std::move(confirmTitle));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool RoomPasswdInputDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    return true;
}

void RoomPasswdInputDialog::answer(bool ok, const std::string& entered) {
    retain();
    if (resultCallback) resultCallback(ok, entered);
    dismiss();
    release();
}
