/*
 * Builds one screen with the account's security question, a field for the answer and a field for
 * the new account, and sends both in a single request. setBindType() fits the texts and the input
 * to a phone number or an e-mail address, so it belongs before the user types. The button runs
 * onNextClicked(), which tests the fields, then requestVerifyCodeEx(), which reads them again and
 * sends. The result comes back as events under kPrefix, and "checkok" takes the account to
 * ChangeBindingScene.
 */
#include "account/ChangeBindingCheckQuestionLayout.h"

#include <new>

#include "account/ChangeBindingCheckLayout.h"
#include "account/CountryCodeSelector.h"
#include "api/account/AccountRequests.h"
#include "api/records/calls_account.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr const char* kKeys = "changebinding_changebindingcheckquestionlayout_";
std::string text(const char* ending) { return Utils::getString(std::string(kKeys) + ending); }
}  // namespace

ChangeBindingCheckQuestionLayout* ChangeBindingCheckQuestionLayout::create() {
    return createNode<ChangeBindingCheckQuestionLayout>();
}

// Both are defined here because the header only forward-declares CountryCodeSelector, and the
// unique_ptr needs the complete type to delete it.
ChangeBindingCheckQuestionLayout::ChangeBindingCheckQuestionLayout() = default;
ChangeBindingCheckQuestionLayout::~ChangeBindingCheckQuestionLayout() = default;

bool ChangeBindingCheckQuestionLayout::init() {
    if (!Layout::init()) return false;
    using security_parts::addLabel;
    addLabel(this, text("tip"), Vec2(960, 860));
    // The question as the account stores it, not looked up.
    questionText = addLabel(this, text("answertip") + MyUser::getSafeQuestion(), Vec2(960, 800));
    answerInput = security_parts::addInput(this, Size(800, 76), 0, text("inputanswertip"), Vec2(570, 700));
    accountTip = addLabel(this, text("phonetip"), Vec2(960, 620));
    accountInput = security_parts::addInput(this, Size(800, 76), 0, text("phoneplaceholder"), Vec2(570, 520));
    if (!answerInput || !accountInput) return false;
    addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 460));
    nextButton = security_parts::addButton(this, Utils::getString("common_next"), Vec2(960, 355));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNextClicked(); });
    security_parts::addAppealButton(this, Vec2(960, 250));
    return true;
}

void ChangeBindingCheckQuestionLayout::onEnter() {
    Layout::onEnter();
    // Nobody acts on these; they are the step's own, as on the other steps.
    listeners.add(std::string(kPrefix) + "_event_getverifycodeexok", [](cocos2d::EventCustom*) {});
    listeners.add(std::string(kPrefix) + "_event_getverifycodeexfailed", [](cocos2d::EventCustom*) {});
}

// Pairs with onEnter(), so that a step shown again does not register a second set of listeners.
void ChangeBindingCheckQuestionLayout::onExit() {
    listeners.removeAll();
    Layout::onExit();
}

// The selector is made here and not in init(), so that a step set only to e-mail does not ask for
// the countries. A second call with kind 1 keeps the selector already there.
void ChangeBindingCheckQuestionLayout::setBindType(int kind) {
    bindType = kind;
    if (kind != 1) {
        accountTip->setString(text("emailtip"));
        accountInput->setInputType(security_parts::kEmailInput);
        accountInput->setPlaceHolder(text("emailplaceholder"));
        return;
    }
    accountTip->setString(text("phonetip"));
    accountInput->setInputType(security_parts::kDigitsInput);
    accountInput->setPlaceHolder(text("phoneplaceholder"));
    if (countryCodes) return;
    countryCodes = ChangeBindingCheckLayout::addCountryCodes(this, accountInput, countryCodeButton);
    if (countryCodes) {
        // The answer spans the selector and the narrowed number field.
        answerInput->setContentSize(Size(881, 76));
        answerInput->setPosition(Vec2(520, 700));
    }
}

// One toast at a time: a missing answer comes before a missing account, and that before a badly
// formed one. Nothing is sent until all three tests pass.
void ChangeBindingCheckQuestionLayout::onNextClicked() {
    // Tested as typed: a space is not a digit here.
    const std::string account = accountInput->getString();
    if (answerInput->getString().empty()) {
        ToastManager::showText(text("inputanswer"), EmptyToast::Skip);
        return;
    }
    if (account.empty()) {
        ToastManager::showText(text(bindType == 1 ? "inputphone" : "inputemail"), EmptyToast::Skip);
        return;
    }
    if (const char* refusal = security_parts::newAccountFormatRefusal(bindType, account)) {
        ToastManager::showKey(refusal, EmptyToast::Skip);
        return;
    }
    requestVerifyCodeEx();
}

void ChangeBindingCheckQuestionLayout::requestVerifyCodeEx() {
    std::string account = security_parts::withoutSpaces(accountInput->getString());
    // The country code is joined on after the spaces are gone. Request and event both carry this
    // joined number, so the page goes on with the very account the server was given.
    if (bindType == 1 && countryCodes) account = ptc::AccountRequests::phoneNumber(countryCodes->countryCode(), account);
    ptc::getverifycodeex::request request;
    fillRequestIdentity(request, "User", "get_verify_code_ex");
    request.set_type(4);
    request.set_username(account);
    // The builder writes these two as given: encoded here, so that an "&"
    // in the answer cannot add a key to the request.
    request.set_safe_question(UrlCodec::urlEncode(MyUser::getSafeQuestion()));
    // The answer keeps its spaces, unlike the account. An answer "a&b" goes out as "a%26b".
    request.set_answer(UrlCodec::urlEncode(answerInput->getString()));
    ChangeBindingCheckLayout::sendCheck(request, kPrefix, account, alive, nextButton);
}
