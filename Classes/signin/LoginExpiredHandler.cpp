#include "signin/LoginExpiredHandler.h"

#include <glog/logging.h>

#include <typeinfo>

#include "2d/ZervaVirtualScene.h"
#include "api/CallPipeline.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "net/LogMask.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"

void installLoginExpiredHandler() { ptc::setLoginExpiredHandler(showLoginExpired); }

void showLoginExpired(const std::string& msg) {
    cocos2d::ZervaVirtualScene* page = cocos2d::Director::getInstance()->getRunningVirtualScene();
    if (!page) {
        return;
    }
    // Only the exact class: a page derived from it is still somewhere else.
    if (typeid(*page) == typeid(WelcomScene)) {
        return;
    }
    LOG(INFO) << "login expired: " << LogMask::mask(msg);
    // On the page rather than over the whole window: the dialogs of further
    // expired answers then leave with the page instead of staying over the
    // welcome scene.
    DialogMessage* dialog = DialogMessage::create(page);
    if (!dialog) {
        return;
    }
    dialog->setDismissOnBack(false);
    dialog->setDismissOnTouchOutside(false);
    dialog->setMessage(msg);
    dialog->addButton(
        Utils::getString("common_sure"),
        [dialog](cocos2d::Ref*) {
            dialog->dismiss();
            if (WelcomScene* welcome = WelcomScene::create(WelcomScene::kToLoginPanel)) {
                cocos2d::Director::getInstance()->replaceScene(welcome);
            }
        },
        true);
    dialog->show();
}
