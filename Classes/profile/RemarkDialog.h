#pragma once

#include <string>

#include "ui/BigDialogMessage.h"

class TextInput;

// Reads and saves the private name the user gives a player. The saved text
// goes to the web API percent-encoded, so "+", "=" or a typed "%41" arrive
// as typed; the chat's cached record of the player takes the new name.
class RemarkDialog : public BigDialogMessage {
public:
    static constexpr int kMaxLength = 12;

    static RemarkDialog* create(const std::string& nickname, int accountId);

    bool init() override;
    void layoutButtons() override;
    void onSave();

    TextInput* getRemarkInput() const { return input; }

private:
    friend struct CreateNodeAccess;
    RemarkDialog(std::string name, int account) : BigDialogMessage(nullptr, false), nickname(std::move(name)), accountId(account) {}

    std::string nickname;
    int accountId;
    TextInput* input = nullptr;
};
