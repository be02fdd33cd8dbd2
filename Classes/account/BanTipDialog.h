// Placeholder: the notice of a banned account, the server's text in a
// message box that takes buttons, until registration and account security
// build it.
#pragma once

#include <string>

#include "ui/DialogMessage.h"

class BanTipDialog : public DialogMessage {
public:
    static BanTipDialog* create(const std::string& text);

    const std::string& getText() const { return text; }

private:
    explicit BanTipDialog(std::string banText) : DialogMessage(nullptr), text(std::move(banText)) {}

    std::string text;
};
