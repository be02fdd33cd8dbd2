// Placeholder: the room password input; an empty dialog that keeps its callback until its subsystem builds it.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"

class RoomPasswdInputDialog : public Dialog {
public:
    using ResultCallback = std::function<void(bool ok, std::string password)>;

    // Prefilled with `passwd`; the confirm button bears `confirmTitle`.
    static RoomPasswdInputDialog* create(std::string passwd, std::string confirmTitle);
    bool init() override;

    // Runs when the user confirms (true, the password) or cancels.
    void setResultCallback(ResultCallback callback) { resultCallback = std::move(callback); }

    const std::string& getPassword() const { return password; }
    const std::string& getConfirmTitle() const { return confirmTitle; }
    // The user's answer, for the callers' tests; it closes the dialog.
    void answer(bool ok, const std::string& entered);

private:
    RoomPasswdInputDialog(std::string passwd, std::string title)
        : Dialog(nullptr), password(std::move(passwd)), confirmTitle(std::move(title)) {}

    std::string password;
    std::string confirmTitle;
    ResultCallback resultCallback;
};
