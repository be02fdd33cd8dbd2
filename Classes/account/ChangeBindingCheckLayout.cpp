/*
 * Sends the code that proves the bound account together with the new account to be bound, and
 * announces the outcome as events under the step's prefix. init() builds the rows and
 * setBindType() then fits them to a phone number or an e-mail address. A click runs
 * onNextClicked() for the checks, requestVerifyCodeEx() to fill the request and sendCheck() to
 * send it. addCountryCodes() and sendCheck() work on their parameters alone, so they do not depend
 * on this layout's fields.
 */
#include "account/ChangeBindingCheckLayout.h"

#include "account/CountryCodeSelector.h"
#include "account/RegisterConfigButton.h"
#include "api/account/AccountRequests.h"
#include "api/records/calls_account.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
const Size kNarrowInput(471, 75);
}

ChangeBindingCheckLayout::ChangeBindingCheckLayout(const Member& row) : VerifyCodeStep(row.family), member(row) {}

namespace {
// Beside the code input (400 x 76 from x 570, y 700) and level with it: the
// button's left edge clear of the input's right end, its top under the
// sent tip's line at 800.
const Vec2 kResendCentre(1190, 738);
// Centred on x 1190 the button spans 980 to 1400, 10 clear of the input's end at 970; its top is
// 738 + 38 = 776.
const Size kResendSize(420, 76);
}  // namespace

ChangeBindingCheckLayout::~ChangeBindingCheckLayout() = default;

bool ChangeBindingCheckLayout::init() {
    if (!Layout::init()) return false;
    using security_parts::addLabel;
    // Comes first because it creates the code row, which setBindType() later moves through
    // getCodeInput().
    if (!addCodeRows(key("tip"), key("senttip"), Size(400, 76), Vec2(570, 700))) return false;

    auto* resendButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    resendButton->setScale9Enabled(true);
    resendButton->setContentSize(kResendSize);
    resendButton->setTitleFontSize(36);
    resendButton->setTitleText(Utils::getString("common_resend"));
    resendButton->setPosition(kResendCentre);
    resendButton->setEnabled(false);
    addChild(resendButton);
    attachResend(resendButton);

    // The phone texts here, and the input type 0 below, last only until setBindType() sets the
    // kind.
    accountTip = addLabel(this, Utils::getString(key("phonetip")), Vec2(960, 620));
    accountInput = security_parts::addInput(this, Size(800, 76), 0, Utils::getString(key("phoneplaceholder")),
                                            Vec2(570, 520));
    if (!accountInput) return false;
    addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 460));
    nextButton = security_parts::addButton(this, Utils::getString("common_next"), Vec2(960, 355));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNextClicked(); });
    security_parts::addAppealButton(this, Vec2(960, 250));
    return true;
}

// Kind 1 is a phone number; any other value is treated as an e-mail address. Call it after init(),
// which creates the tip and the input changed here.
void ChangeBindingCheckLayout::setBindType(int kind) {
    bindKind = kind;
    if (kind != 1) {
        accountTip->setString(Utils::getString(key("emailtip")));
        accountInput->setInputType(security_parts::kEmailInput);
        accountInput->setPlaceHolder(Utils::getString(key("emailplaceholder")));
        return;
    }
    accountTip->setString(Utils::getString(key("phonetip")));
    accountInput->setInputType(security_parts::kDigitsInput);
    accountInput->setPlaceHolder(Utils::getString(key("phoneplaceholder")));
    // A repeated call with kind 1 must not add a second country button or request the list again.
    if (countryCodes) return;
    countryCodes = addCountryCodes(this, accountInput, countryCodeButton);
    // Without a selector the rows stay where init() put them, and the number is later sent without
    // a country code. With one, the code input moves left to x 520, level with the country
    // button's left edge.
    if (countryCodes) {
        getCodeInput()->setContentSize(Size(400, 76));
        getCodeInput()->setPosition(Vec2(520, 700));
    }
}

// Null when the channel has no country codes or the button cannot be created; the account input is
// then left as it was, since it is changed only after both tests. The button becomes a child of
// the step, while the selector belongs to the caller.
std::unique_ptr<CountryCodeSelector> ChangeBindingCheckLayout::addCountryCodes(cocos2d::ui::Layout* step,
                                                                               TextInput* accountInput,
                                                                               RegisterConfigButton*& button) {
    if (!(Utils::isPartnerChannel() || Utils::isEnglishChannel())) return nullptr;
    button = RegisterConfigButton::create();
    if (!button) return nullptr;
    accountInput->setContentSize(kNarrowInput);
    // With both anchors in the lower left corner, the positions are left edges: the button has 410
    // from x 520 to 930, and the input runs from there to 1401. The text area starts 26 in and
    // fills the rest, 26 + 445 = 471.
    accountInput->setAnchorPoint(Vec2::ZERO);
    accountInput->setPosition(Vec2(930, 520));
    accountInput->setTextArea(cocos2d::Rect(26, 0, 445, 75));
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(520, 520));
    step->addChild(button);
    auto selector =
        std::make_unique<CountryCodeSelector>(step, button, accountInput, CountryCodeSelector::EmailRow::None);
    selector->leaveInputAlone();
    selector->requestCountryCodes();
    return selector;
}

// The first check that fails shows its toast and ends the click, so the user sees one message at a
// time: the empty code, then the empty account, then the format.
void ChangeBindingCheckLayout::onNextClicked() {
    std::string account = accountInput->getString();
    // With the flag off, an account of spaces only passes the empty test and is left to the format
    // check.
    if (member.spacesOffBeforeChecks) account = security_parts::withoutSpaces(account);
    if (getCodeInput()->getString().empty()) {
        ToastManager::showKey(key("inputcheckcode"), EmptyToast::Skip);
        return;
    }
    if (account.empty()) {
        ToastManager::showKey(bindKind == 1 ? key("inputphone") : member.emptyEmailKey, EmptyToast::Skip);
        return;
    }
    // The result is the text key of the toast; null lets the account through.
    if (const char* refusal = security_parts::newAccountFormatRefusal(bindKind, account)) {
        ToastManager::showKey(refusal, EmptyToast::Skip);
        return;
    }
    requestVerifyCodeEx();
}

// Reads both inputs again and strips their spaces whatever the row's flag says, so the account
// sent can differ from the text that was checked.
void ChangeBindingCheckLayout::requestVerifyCodeEx() {
    const std::string code = security_parts::withoutSpaces(getCodeInput()->getString());
    std::string account = security_parts::withoutSpaces(accountInput->getString());
    // The country code is added only after the format check, which therefore sees the bare number.
    // The text with the code is also what the check-ok event hands on.
    if (bindKind == 1 && countryCodes) account = ptc::AccountRequests::phoneNumber(countryCodes->countryCode(), account);

    ptc::getverifycodeex::request request;
    fillRequestIdentity(request, "User", "get_verify_code_ex");
    request.set_type(4);
    request.set_username(account);
    // Two accounts travel in one request: username is the new one, username_for5 the bound one
    // that the typed code belongs to.
    request.set_username_for5(codeResend.boundAccount());
    request.set_verify_code(code);
    sendCheck(request, member.family.prefix, account, alive, nextButton);
}

// The token must belong to the layout that holds the button, because it alone tells the callback
// whether the button still exists.
void ChangeBindingCheckLayout::sendCheck(const ptc::getverifycodeex::request& request, const std::string& prefix,
                                         const std::string& account, const LivenessToken& alive,
                                         cocos2d::ui::Button* button) {
    // One click, one check: the button waits for the answer.
    button->setEnabled(false);
    request.send(
        [prefix, account, alive = alive.share(), button](int transfer, const std::string& body,
                                                         ptc::getverifycodeex::response* response) {
            const bool accepted = transfer == 0 && response && response->ret() == 0;
            std::string text;
            if (transfer != 0 || !response) {
                text = security_parts::transportFailureText(transfer, body);
            } else if (!accepted) {
                text = response->msg();
            }
            auto copy = std::make_shared<ptc::getverifycodeex::response>(response ? *response
                                                                                  : ptc::getverifycodeex::response());
            ui_thread::post([prefix, account, alive, button, accepted, text, copy] {
                // Enabled again on either outcome, and before the events go out, whose listeners
                // may change the page.
                if (*alive) button->setEnabled(true);
                if (!accepted) {
                    ToastManager::showText(text, EmptyToast::Skip);
                    ui_thread::dispatch(prefix + "_event_getverifycodeexfailed");
                    return;
                }
                // Listeners get pointers to objects that end with this task, so they must copy
                // whatever they want to keep. The event with the whole answer goes out before the
                // one with the account.
                ui_thread::dispatch(prefix + "_event_getverifycodeexok", copy.get());
                std::string handed = account;
                ui_thread::dispatch(prefix + "_event_checkok", &handed);
            });
        },
        HTTP_REQUEST_TIMEOUT);
}
