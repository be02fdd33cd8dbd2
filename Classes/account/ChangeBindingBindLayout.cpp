/*
 * Sends the typed code together with the new account and records the binding once the server
 * accepts it. setAccount() has to come before the bind, because requestBind() sends the stored
 * account. A click passes through onBindClicked(), which only refuses an empty code. After a good
 * answer the user's data is updated first, which needs no layout; closing the page is then posted
 * to the UI thread and depends on the layout still being there.
 */
#include "account/ChangeBindingBindLayout.h"

#include <memory>

#include "account/SecurityParts.h"
#include "api/account/AccountRequests.h"
#include "api/records/calls_account.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

bool ChangeBindingBindLayout::init() {
    if (!Layout::init()) return false;
    sentTip = security_parts::addLabel(this, Utils::getString(key("senttip")), Vec2(960, 800));
    codeInput = security_parts::addInput(this, Size(800, 75), security_parts::kDigitsInput,
                                         Utils::getString("common_inputcheckcode"), Vec2(560, 700));
    if (!codeInput) return false;
    security_parts::addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 640));
    bindButton = security_parts::addButton(this, Utils::getString(key("bind")), Vec2(960, 535));
    bindButton->addClickEventListener([this](cocos2d::Ref*) { onBindClicked(); });
    return true;
}

void ChangeBindingBindLayout::onEnter() {
    Layout::onEnter();
    Utils::reportAction(member.enterAction, "");
}

void ChangeBindingBindLayout::setAccount(const std::string& text) {
    account = security_parts::withoutSpaces(text);
    // Built anew from the text key each time, so a second account replaces the first in the tip
    // instead of following it.
    sentTip->setString(Utils::getString(key("senttip")) + account);
}

void ChangeBindingBindLayout::onBindClicked() {
    // As typed: a code of spaces only goes to the server, which refuses it.
    if (codeInput->getString().empty()) {
        ToastManager::showKey(key("inputcheckcode"), EmptyToast::Skip);
        return;
    }
    requestBind();
}

void ChangeBindingBindLayout::requestBind() {
    UserProfile* profile = UserProfile::getInstance();
    const ptc::VerifyVerifyCode::request request = ptc::AccountRequests::binding(
        profile->getDeviceId(), profile->getAccountLoginToken(), account, codeInput->getString());
    // Stays off until the answer comes, so one click sends one request.
    bindButton->setEnabled(false);
    // The row and the account are copied because the layout may be gone, or hold another account,
    // when the answer arrives. The layout itself is touched only behind *alive.
    request.send(
        [this, row = member, bound = account, alive = alive.share()](
            int code, const std::string& body, ptc::VerifyVerifyCode::response* response) {
            // Done before the outcome is looked at, so the user can try again after a failure.
            if (*alive) bindButton->setEnabled(true);
            if (code != 0 || !response) {
                // The text is made here and moved into the task, since body is only a reference
                // that a later task could not rely on.
                ui_thread::post([text = security_parts::transportFailureText(code, body)] {
                    ToastManager::showText(text, EmptyToast::Skip);
                });
                return;
            }
            if (response->ret() != 0) {
                ui_thread::post([text = response->msg()] { ToastManager::showText(text, EmptyToast::Skip); });
                return;
            }
            // The binding is the account's now, whether or not the page is
            // still open to see it.
            MyUser::beginUpdate();
            if (row.phone) {
                MyUser::setBindPhone(bound);
            } else {
                MyUser::setBindEmail(bound);
                Utils::reportAction(row.successAction, "");
            }
            MyUser::endUpdate();
            // Reached only when ret() is 0, so a refused code leaves the stored sign-in as it was.
            ptc::AccountRequests::storeSignIn(response->user_info().device_info());
            Utils::requestFriendPrivacy();
            // The phone's success is reported only here, after the sign-in is stored; the e-mail's
            // was reported inside the update above.
            if (row.phone) Utils::reportAction(row.successAction, "");
            // Close the page only while it is the one on screen: an answer
            // that comes after the user left must not pop the page below.
            cocos2d::Node* page = *alive ? getParent() : nullptr;
            // The checks are made inside the task because the user can leave between the posting
            // and the run. The page is only compared, never used through its pointer. The layout
            // must be a direct child of the scene: with a node in between, the comparison would
            // fail and the page would stay open.
            ui_thread::post([page, alive, done = Utils::getString(std::string(row.keyPrefix) + "bindok")] {
                cocos2d::Director* director = cocos2d::Director::getInstance();
                if (!*alive || !page || static_cast<cocos2d::Node*>(director->getRunningVirtualScene()) != page) return;
                director->popScene();
                ToastManager::showText(done, EmptyToast::Skip);
            });
        },
        HTTP_REQUEST_TIMEOUT);
}
