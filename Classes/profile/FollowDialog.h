#pragma once

#include "ui/BigDialogMessage.h"

class SelectLayout;
class TextInput;

// Confirms following a player, with an optional greeting: the automatic
// "I follow you" text always goes out; the typed greeting too when its
// option is ticked. Opened from the chat dialog (onChatting) the messages
// go to the chat's own event.
class FollowDialog : public BigDialogMessage {
public:
    static FollowDialog* create(int accountId, bool onChatting);

    bool init() override;
    void layoutButtons() override;
    // The follow button.
    void onConfirm();

    TextInput* getGreetingInput() const { return greeting; }
    SelectLayout* getGreetingOption() const { return option; }
    int getAccountId() const { return accountId; }

private:
    friend struct CreateNodeAccess;
    FollowDialog(int account, bool chatting) : BigDialogMessage(nullptr, false), accountId(account), onChatting(chatting) {}

    TextInput* greeting = nullptr;
    SelectLayout* option = nullptr;
    int accountId;
    bool onChatting;
};
