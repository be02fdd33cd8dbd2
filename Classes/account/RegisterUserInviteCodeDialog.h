// The invitation code of the person who invited a registering user. The
// set-password step opens it once code and password pass, and hangs its own
// handler on the submit button, which registers with the code.
#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

class RegisterUserInviteCodeDialog : public Dialog {
public:
    // Longer codes are cut at this many bytes: the code travels in the address.
    static constexpr size_t kLongestCode = 32;

    static RegisterUserInviteCodeDialog* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;

    // The typed code without spaces; empty without an input.
    std::string getInviteCode() const;
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    TextInput* getCodeInput() const { return codeInput; }

private:
    friend struct CreateNodeAccess;
    explicit RegisterUserInviteCodeDialog(cocos2d::Node* parent) : Dialog(parent) {}

    cocos2d::ui::Button* submitButton = nullptr;
    TextInput* codeInput = nullptr;
    cocos2d::ui::Layout* content = nullptr;
};
