#include "account/GuestRegisterPrompt.h"

#include "account/AccountHooks.h"
#include "account/RegisterScene.h"
#include "account/SecurityParts.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "base/CCDirector.h"
#include "core/ChatStore.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/DialogMessage.h"
#include "ui/ZervaScene.h"

namespace GuestRegisterPrompt {

void show() {
    VisitorRegisterTipsDialog* guest = VisitorRegisterTipsDialog::create(nullptr);
    if (!guest) return;
    guest->addButton(Utils::getString("common_cancel"), false);
    guest->addButton(
        Utils::getString("welcom_login"),
        [guest](cocos2d::Ref*) { security_parts::closeLater(guest, askToSignIn); },
        false);
    guest->addButton(
        Utils::getString("common_register"),
        [guest](cocos2d::Ref*) {
            security_parts::closeLater(guest, [] {
                if (RegisterScene* registration = RegisterScene::create(4)) {
                    cocos2d::Director::getInstance()->pushScene(registration);
                }
            });
        },
        true);
    guest->show();
}

void askToSignIn() {
    DialogMessage* prompt = DialogMessage::create(nullptr);
    if (!prompt) return;
    prompt->setBackKeys({ZervaScene::kKeyB});
    prompt->setMessage(Utils::getString("visitor_to_login_tips"));
    prompt->addButton(Utils::getString("common_cancel"), true);
    prompt->addButton(
        Utils::getString("common_sure"),
        [prompt](cocos2d::Ref*) { security_parts::closeLater(prompt, signOutToWelcome); },
        false);
    prompt->show();
}

void signOutToWelcome() {
    System::ImLogout();
    UserProfile::getInstance()->setAccountLoginToken("");
    // The guest's friends, chat lists and conversations go with the login.
    ChatStore::get().clear();
    if (cocos2d::ZervaVirtualScene* welcome = makeWelcomeScene(true, true)) {
        cocos2d::Director::getInstance()->replaceScene(welcome);
    }
}

}  // namespace GuestRegisterPrompt
