/*
 * Builds and shows the question over the given node and hands back the dialog, or null when none
 * could be made; the confirming button dismisses the dialog before it ends the director.
 */
#include "signin/ExitConfirmation.h"

#include "base/CCDirector.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/ZervaScene.h"

DialogMessage* confirmClientExit(cocos2d::Node* over) {
    DialogMessage* dialog = DialogMessage::create(over);
    if (!dialog) {
        return nullptr;
    }
    dialog->setBackKeys({ZervaScene::kKeyB});
    dialog->setMessage(Utils::getString("homepage_sure_exit"));
    dialog->addButton(Utils::getString("common_cancel"), true);
    dialog->addButton(
        Utils::getString("common_sure"),
        [dialog](cocos2d::Ref*) {
            dialog->dismiss();
            cocos2d::Director::getInstance()->end();
        },
        false);
    dialog->show();
    return dialog;
}
