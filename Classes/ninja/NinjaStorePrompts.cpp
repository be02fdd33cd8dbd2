/*
 * Builds the two message dialogs for a purchase that the balance does not cover. Both take a
 * dialog with its text from one helper, add a cancel button and a focused action button, lay the
 * buttons out and show the dialog. Each button closes its dialog through dismissLater.
 */
#include "ninja/NinjaStorePrompts.h"

#include "2d/CCScene.h"
#include "api/records/commerce.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "recharge/PurchaseHelper.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"

namespace ninja_store {

namespace {

// Null when the dialog cannot be created over the running scene; both callers then return without
// showing anything.
DialogMessage* prompt(const char* textKey) {
    DialogMessage* message = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene());
    if (message) message->setMessage(Utils::getString(textKey));
    return message;
}

}  // namespace

void showRechargePrompt() {
    DialogMessage* message = prompt("blance_to_recharge_tips");
    if (!message) return;
    message->setBackKeys({1005});
    message->addButton(Utils::getString("common_cancel"), [message](cocos2d::Ref*) { dismissLater(message); }, false);
    message->addButton(Utils::getString("recharge_lab"),
                       [message](cocos2d::Ref*) {
                           PurchaseHelper::pushRechargeScene(ptc::chargepoint_entity());
                           dismissLater(message);
                       },
                       true);
    message->layoutButtons();
    message->show();
}

void showTaskPrompt() {
    DialogMessage* message = prompt("ninja_store_no_coin");
    if (!message) return;
    message->addButton(Utils::getString("common_cancel"), [message](cocos2d::Ref*) { dismissLater(message); }, false);
    message->addButton(Utils::getString("ninja_store_go_task_scene"),
                       [message](cocos2d::Ref*) {
                           // Stands outside the check below, so the prompt closes even when the
                           // tasks scene cannot be created and nothing is pushed.
                           dismissLater(message);
                           if (TasksScene* tasks = TasksScene::create()) cocos2d::Director::getInstance()->pushScene(tasks);
                       },
                       true);
    message->layoutButtons();
    message->show();
}

}  // namespace ninja_store
