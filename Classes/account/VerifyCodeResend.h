// The code sent to the account's bound phone or e-mail address and the
// countdown on the resend button of the step that asks for it. A step owns
// one and hands it its sent tip and resend button; the row of its family
// says the rest:
//
//   const VerifyCodeResend::Family kCheckPhone{"changebindingcheckphone",
//       "changebindingcheckphone_timer_resendtick", 180, 5, VerifyCodeResend::BoundAccount::Phone};
//
// Each entry asks for a code, unless one that the server sent to the same
// account for the same purpose is still within its countdown: then nothing
// is sent and the countdown goes on with the seconds left (going back and
// forth would otherwise flood the bound phone). The answer travels as the
// family's named events, so a step that left the screen meanwhile is not
// touched. UI thread.
#pragma once

#include <string>

#include "account/SecurityParts.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class VerifyCodeResend {
public:
    enum class BoundAccount { Phone, Email };

    struct Family {
        const char* prefix;       // of the event names
        const char* scheduleKey;  // of the one-second tick on the step
        int startValue;           // seconds of the countdown
        int type;                 // the code's purpose, as the server names it
        BoundAccount account;
    };

    explicit VerifyCodeResend(const Family& family);
    VerifyCodeResend(const VerifyCodeResend&) = delete;
    VerifyCodeResend& operator=(const VerifyCodeResend&) = delete;

    // The step and its widgets; the button's click asks again.
    void attach(cocos2d::Node* step, cocos2d::ui::Text* sentTip, cocos2d::ui::Button* resendButton);

    // The step's onEnter and onExit call these.
    void onEnter();
    void onExit();

    void requestVerifyCode();
    void startResendCountdown(int seconds);
    void onResendTick();
    void onGetVerifyCodeFailed();

    // The bound account the codes go to, read now.
    std::string boundAccount() const;
    int getResendSeconds() const { return resendSeconds; }
    const Family& family() const { return row; }
    std::string eventName(const char* result) const { return std::string(row.prefix) + "_event_" + result; }

private:
    void setTitle(int seconds);

    Family row;
    cocos2d::Node* step = nullptr;
    cocos2d::ui::Text* sentTip = nullptr;
    cocos2d::ui::Button* resendButton = nullptr;
    int resendSeconds;
    security_parts::OwnListeners listeners;
};
