/*
 * Takes a new phone number or e-mail address, has the server send a code to it and passes the
 * account on to the page. A press of the button goes through onNextClicked(), which tests the
 * text, to requestVerifyCode(), which sends or finds that a recent code still holds. Either way
 * "getverifycodeok" is dispatched, and the listener set in onEnter() repeats it as the "checkok"
 * that ChangeBindingScene waits for. An answer that arrives after the step has left the screen
 * therefore moves nothing on.
 */
#include "account/ChangeBindingInputLayout.h"

#include "account/ChangeBindingCheckLayout.h"
#include "account/CountryCodeSelector.h"
#include "account/RegisterConfigButton.h"
#include "base/CCEventCustom.h"
#include "account/VerifyCodeThrottle.h"
#include "api/account/AccountRequests.h"
#include "api/records/calls_account.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

ChangeBindingInputLayout::ChangeBindingInputLayout(const Member& row) : member(row) {}
// Defined where CountryCodeSelector is a complete type, which the unique_ptr needs to delete it.
ChangeBindingInputLayout::~ChangeBindingInputLayout() = default;

bool ChangeBindingInputLayout::init() {
    if (!Layout::init()) return false;
    accountTip = security_parts::addLabel(this, Utils::getString(member.tipKey), Vec2(960, 800));
    accountInput = security_parts::addInput(
        this, Size(800, 76), member.bindKind == 1 ? security_parts::kDigitsInput : security_parts::kEmailInput,
        Utils::getString(member.placeholderKey), Vec2(570, 700));
    if (!accountInput) return false;
    security_parts::addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 640));
    nextButton = security_parts::addButton(this, Utils::getString("common_next"), Vec2(960, 535));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNextClicked(); });
    // The page builds every step when it opens, so the phone step asks for
    // the countries then, whichever step shows first.
    if (member.bindKind == 1) {
        countryCodes = ChangeBindingCheckLayout::addCountryCodes(this, accountInput, countryCodeButton);
        // Without a selector the field stays at x 570. With one, the selector's button takes x 520
        // and the field moves right to 930, both on the row at y 700.
        if (countryCodes) accountInput->setPosition(Vec2(930, 700));
        if (countryCodeButton) countryCodeButton->setPosition(Vec2(520, 700));
    }
    return true;
}

void ChangeBindingInputLayout::onEnter() {
    Layout::onEnter();
    // The lambda's parameter hides the member function event(), hence this->event below.
    listeners.add(event("getverifycodeok"), [this](cocos2d::EventCustom* event) {
        // The account sent, handed on to the page while the step shows.
        ui_thread::dispatch(this->event("checkok"), event->getUserData());
    });
    // The toast has already told the user and the button works again, so nothing is left to do.
    listeners.add(event("getverifycodefailed"), [](cocos2d::EventCustom*) {});
}

void ChangeBindingInputLayout::onExit() {
    listeners.removeAll();
    Layout::onExit();
}

void ChangeBindingInputLayout::onNextClicked() {
    // Spaces go first, so a field holding only spaces counts as empty.
    const std::string account = security_parts::withoutSpaces(accountInput->getString());
    if (account.empty()) {
        ToastManager::showKey(member.emptyKey, EmptyToast::Skip);
        return;
    }
    if (const char* refusal = security_parts::newAccountFormatRefusal(member.bindKind, account)) {
        ToastManager::showKey(refusal, EmptyToast::Skip);
        return;
    }
    requestVerifyCode();
}

void ChangeBindingInputLayout::requestVerifyCode() {
    std::string account = security_parts::withoutSpaces(accountInput->getString());
    if (countryCodes) account = ptc::AccountRequests::phoneNumber(countryCodes->countryCode(), account);
    const std::string ok = event("getverifycodeok");
    // The wait is kept per code type and full account, country code included. With 60 seconds set,
    // a press 20 seconds after the last accepted request finds about 40 left and sends nothing.
    if (VerifyCodeThrottle::secondsLeft(kCodeType, account) > 0) {
        // The code sent a moment ago still holds: on to the code step.
        std::string handed = account;
        ui_thread::dispatch(ok, &handed);
        return;
    }
    ptc::getverifycode::request request;
    fillRequestIdentity(request, "User", "get_verify_code");
    request.set_username(account);
    request.set_type(kCodeType);
    // Off until the answer comes, so that a second press cannot send a second request.
    nextButton->setEnabled(false);
    // The callback holds copies and no this, because the step may be gone when the answer comes.
    // The button belongs to the step, so it is touched only while the token says the step lives.
    request.send(
        [ok, failed = event("getverifycodefailed"), account, alive = alive.share(), button = nextButton](
            int code, const std::string& body, ptc::getverifycode::response* response) {
            // Handled at once: web API callbacks arrive on the UI thread.
            if (*alive) button->setEnabled(true);
            if (code != 0 || !response) {
                ToastManager::showText(security_parts::transportFailureText(code, body), EmptyToast::Skip);
                ui_thread::dispatch(failed);
                return;
            }
            if (response->ret() != 0) {
                ToastManager::showText(response->msg(), EmptyToast::Skip);
                ui_thread::dispatch(failed);
                return;
            }
            // Recorded only once the server has accepted: after a refusal the user may try again
            // at once.
            VerifyCodeThrottle::accepted(kCodeType, account, kCodeWaitSeconds);
            // The event carries a pointer to this local string, good only until the callback
            // returns.
            std::string handed = account;
            ui_thread::dispatch(ok, &handed);
        },
        HTTP_REQUEST_TIMEOUT);
}
