#include "account/VerifyCodeResend.h"

#include <memory>

#include "account/VerifyCodeThrottle.h"
#include "api/records/calls_account.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

VerifyCodeResend::VerifyCodeResend(const Family& family) : row(family), resendSeconds(family.startValue) {}

void VerifyCodeResend::attach(cocos2d::Node* owner, cocos2d::ui::Text* tip, cocos2d::ui::Button* button) {
    step = owner;
    sentTip = tip;
    resendButton = button;
    resendButton->addClickEventListener([this](cocos2d::Ref*) {
        resendButton->setEnabled(false);
        requestVerifyCode();
    });
}

std::string VerifyCodeResend::boundAccount() const {
    return row.account == BoundAccount::Phone ? MyUser::getBindPhone() : MyUser::getBindEmail();
}

void VerifyCodeResend::onEnter() {
    listeners.add(eventName("getverifycodeok"), [this](cocos2d::EventCustom*) {
        sentTip->setVisible(true);
        startResendCountdown(row.startValue);
    });
    listeners.add(eventName("getverifycodefailed"), [this](cocos2d::EventCustom*) { onGetVerifyCodeFailed(); });
    const int left = VerifyCodeThrottle::secondsLeft(row.type, boundAccount());
    if (left > 0) {
        // The last code is still good: show where it went and count on.
        sentTip->setVisible(true);
        startResendCountdown(left);
        return;
    }
    requestVerifyCode();
}

void VerifyCodeResend::onExit() {
    step->unschedule(row.scheduleKey);
    listeners.removeAll();
}

void VerifyCodeResend::requestVerifyCode() {
    sentTip->setVisible(false);
    resendButton->setEnabled(false);
    const std::string account = boundAccount();
    ptc::getverifycode::request request;
    fillRequestIdentity(request, "User", "get_verify_code");
    request.set_username(account);
    request.set_type(row.type);
    // The answer is handled through the family's events only, never through
    // this object, which may be gone by then.
    request.send(
        [family = row, account](int code, const std::string& body, ptc::getverifycode::response* response) {
            const std::string prefix = family.prefix;
            if (code != 0 || !response) {
                ui_thread::post([prefix, text = security_parts::transportFailureText(code, body)] {
                    ToastManager::showText(text, EmptyToast::Skip);
                    ui_thread::dispatch(prefix + "_event_getverifycodefailed");
                });
                return;
            }
            auto copy = std::make_shared<ptc::getverifycode::response>(*response);
            ui_thread::post([prefix, copy, family, account] {
                if (copy->ret() != 0) {
                    ToastManager::showText(copy->msg(), EmptyToast::Skip);
                    ui_thread::dispatch(prefix + "_event_getverifycodefailed");
                    return;
                }
                VerifyCodeThrottle::accepted(family.type, account, family.startValue);
                ui_thread::dispatch(prefix + "_event_getverifycodeok", copy.get());
            });
        },
        HTTP_REQUEST_TIMEOUT);
}

void VerifyCodeResend::setTitle(int seconds) {
    std::string title = Utils::getString("common_resend");
    if (seconds > 0) title += "(" + std::to_string(seconds) + "s)";
    resendButton->setTitleText(title);
}

void VerifyCodeResend::startResendCountdown(int seconds) {
    step->unschedule(row.scheduleKey);
    resendSeconds = seconds;
    resendButton->setEnabled(false);
    setTitle(resendSeconds);
    step->schedule([this](float) { onResendTick(); }, 1.0f, static_cast<unsigned int>(seconds - 1), 1.0f,
                   row.scheduleKey);
}

void VerifyCodeResend::onResendTick() {
    --resendSeconds;
    if (resendSeconds < 1) {
        resendButton->setEnabled(true);
        setTitle(0);
        step->unschedule(row.scheduleKey);
        return;
    }
    setTitle(resendSeconds);
}

void VerifyCodeResend::onGetVerifyCodeFailed() {
    step->unschedule(row.scheduleKey);
    setTitle(0);
    resendButton->setEnabled(true);
}
