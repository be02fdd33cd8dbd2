// The last step of the change-binding page: the code that went to the new
// phone number or e-mail address, and the binding itself. On success the
// account's binding and the login data of the answer are kept and the page
// closes. ChangeBindingBindPhoneLayout and ChangeBindingBindEmailLayout are
// its two members.
#pragma once

#include <string>

#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class TextInput;

class ChangeBindingBindLayout : public cocos2d::ui::Layout {
public:
    struct Member {
        const char* keyPrefix;  // of the text keys
        bool phone;             // the binding is recorded as the phone, else the e-mail address
        int enterAction;        // statistics on entering and on success
        int successAction;
    };

    bool init() override;
    void onEnter() override;

    // The new account the code went to, spaces removed.
    void setAccount(const std::string& text);
    const std::string& getAccount() const { return account; }

    void onBindClicked();
    void requestBind();

    cocos2d::ui::Text* getSentTip() const { return sentTip; }
    TextInput* getCodeInput() const { return codeInput; }
    cocos2d::ui::Button* getBindButton() const { return bindButton; }

protected:
    explicit ChangeBindingBindLayout(const Member& member) : member(member) {}

private:
    std::string key(const char* ending) const { return std::string(member.keyPrefix) + ending; }

    Member member;
    cocos2d::ui::Text* sentTip = nullptr;
    std::string account;
    TextInput* codeInput = nullptr;
    cocos2d::ui::Button* bindButton = nullptr;
    LivenessToken alive;
};
