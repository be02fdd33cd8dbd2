/*
 * Lets a signed-in user replace his password by typing the old one and a new one. onChange() runs
 * both through refusalOf() and, if neither is refused, sends their digests through
 * ChangePasswordScene::sendPassword(), which also takes the success text. The other button opens a
 * dialog for choosing how to prove himself instead. Its choice comes back as an event, which this
 * step repeats under the scene's event name while it is on screen.
 */
#include "account/ChangePasswordChangePasswordLayout.h"

#include <new>

#include "account/ChangePasswordScene.h"
#include "account/SafetyChooseCheckInfoDialog.h"
#include "api/account/AccountRequests.h"
#include "api/records/calls_account.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Both limits are allowed lengths and count bytes: 6 and 18 pass, 5 and 19 do not.
constexpr size_t kShortest = 6;
constexpr size_t kLongest = 18;
const Size kInputSize(800, 76);

std::string text(const char* key) { return Utils::getString(key); }

// Bytes the step refuses in a password: anything outside ASCII, tab, CR, LF.
bool hasRefusedByte(const std::string& password) {
    // The bytes must be read as unsigned. Where char is signed, a byte such as 0xC3 would be
    // negative and the test against 0x80 would miss it.
    for (unsigned char c : password) {
        if (c >= 0x80 || c == '\t' || c == '\r' || c == '\n') return true;
    }
    return false;
}

std::string withoutSpaces(const std::string& typed) { return ptc::AccountRequests::withoutBlanks(typed); }

// Returns null when the field cannot be made; init() looks at both fields at its end and fails
// then.
TextInput* passwordInput(cocos2d::Node* parent, const char* placeholderKey, const Vec2& lowerLeft) {
    TextInput* input = security_parts::addInput(parent, kInputSize, 0, text(placeholderKey), lowerLeft);
    if (input) input->setPasswordEnabled(true);
    return input;
}

}  // namespace

ChangePasswordChangePasswordLayout* ChangePasswordChangePasswordLayout::create() {
    return createNode<ChangePasswordChangePasswordLayout>();
}

bool ChangePasswordChangePasswordLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    security_parts::addLabel(this, text("changepassword_changepasswordchangepasswordlayout_logintip"), Vec2(960, 900));
    security_parts::addLabel(this, text("changepassword_changepasswordchangepasswordlayout_oldpasswordtip"),
                             Vec2(960, 860));
    oldPasswordInput =
        passwordInput(this, "changepassword_changepasswordchangepasswordlayout_oldpasswordpaceholder", Vec2(560, 760));
    security_parts::addLabel(this, text("changepassword_changepasswordchangepasswordlayout_newpasswordtip"),
                             Vec2(960, 720));
    newPasswordInput =
        passwordInput(this, "changepassword_changepasswordchangepasswordlayout_newpasswordpaceholder", Vec2(560, 620));
    security_parts::addLabel(this, text("common_tvtip"), Vec2(960, 580));
    changeButton = security_parts::addButton(
        this, text("changepassword_changepasswordchangepasswordlayout_changepassword"), Vec2(960, 500));
    changeButton->addClickEventListener([this](cocos2d::Ref*) { onChange(); });
    forgetButton = cocos2d::ui::Button::create("forget_pwd_normal.png", "forget_pwd_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    // The painted pill has no words of its own: the title says what it does,
    // as on the sign-in page.
    forgetButton->setTitleText(text("forget_pwd_lab"));
    forgetButton->setTitleFontSize(30);
    forgetButton->setPosition(Vec2(960, 405));
    forgetButton->addClickEventListener([this](cocos2d::Ref*) { onForget(); });
    addChild(forgetButton);
    // The converted pointers decide the result: one missing field is enough to make create fail,
    // though the rest of the screen has been built.
    return oldPasswordInput && newPasswordInput;
}

// Puts the focus on the old password at each entry. The listener passes the dialog's data on as
// the same pointer, so whoever hears kForgetEvent must read it as the dialog sent it.
void ChangePasswordChangePasswordLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    FocusManager::setFocus(oldPasswordInput);
    listeners.add(SafetyChooseCheckInfoDialog::kChooseEvent, [](cocos2d::EventCustom* event) {
        ui_thread::dispatch(ChangePasswordScene::kForgetEvent, event->getUserData());
    });
}

// Once the step is off the screen a choice made in the dialog is no longer passed on.
void ChangePasswordChangePasswordLayout::onExit() {
    listeners.removeAll();
    cocos2d::ui::Layout::onExit();
}

// Returns the text key of the first rule broken, or null when both passwords may be sent. The old
// password is judged in full before the new one, so the user sees one reason at a time. Length
// comes before the byte test: a new password "ééé" is 6 bytes in UTF-8, passes the length tests
// and is then refused for its bytes.
const char* ChangePasswordChangePasswordLayout::refusalOf(const std::string& typedOld, const std::string& typedNew) {
    const std::string oldPassword = withoutSpaces(typedOld);
    // The old password has a lower limit only; kLongest is applied to the new one alone.
    if (oldPassword.size() < kShortest) return "changepassword_changepasswordchangepasswordlayout_oldpasswordlessthan6tip";
    if (hasRefusedByte(oldPassword)) return "changepassword_error_oldpasswordtypewrong";
    const std::string newPassword = withoutSpaces(typedNew);
    if (newPassword.size() < kShortest) return "changepassword_changepasswordchangepasswordlayout_newpasswordlessthan6tip";
    if (newPassword.size() > kLongest) return "password_too_long_tips";
    if (hasRefusedByte(newPassword)) return "changepassword_changepasswordchangepasswordlayout_error_newpasswordtypewrong";
    return nullptr;
}

// Nothing is returned from the dialog here: the choice arrives later through the listener set in
// onEnter(). If the dialog cannot be made, the step stays as it is.
void ChangePasswordChangePasswordLayout::onForget() {
    SafetyChooseCheckInfoDialog* choose = SafetyChooseCheckInfoDialog::create(this);
    if (!choose) return;
    choose->setShadeType(2);
    choose->setBackKeys({ZervaScene::kKeyB});
    choose->show();
}

void ChangePasswordChangePasswordLayout::onChange() {
    // The first refusal ends the call before a request is built, so both fields keep their text
    // for correcting.
    if (const char* refusal = refusalOf(oldPasswordInput->getString(), newPasswordInput->getString())) {
        ToastManager::showText(text(refusal), EmptyToast::Skip);
        return;
    }
    ptc::setpassword::request request;
    fillRequestIdentity(request, "User", "set_password");
    // The request names the account from the stored user data, because this screen has no field
    // for it.
    request.set_username(
        ptc::AccountRequests::accountName(MyUser::getBindPhone(), MyUser::getBindEmail(), MyUser::getAccountId()));
    // The passwords go into the request as digests, not as the typed text.
    request.set_old_pass(ptc::AccountRequests::passwordDigest(oldPasswordInput->getString()));
    request.set_password(ptc::AccountRequests::passwordDigest(newPasswordInput->getString()));
    request.set_is_login(0);
    // The token goes along because the answer can come after the step and its button are gone.
    ChangePasswordScene::sendPassword(request, this, changeButton, alive.share(),
                                      text("changepassword_changepasswordchangepasswordlayout_success"));
}
