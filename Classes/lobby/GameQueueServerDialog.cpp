// Placeholder: the change-server dialog; an empty dialog until it is built.
#include "lobby/GameQueueServerDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"

GameQueueServerDialog* GameQueueServerDialog::create(std::map<int, bool> regions) {
    auto* dialog = new (std::nothrow)
        GameQueueServerDialog(cocos2d::Director::getInstance()->getRunningScene(), std::move(regions));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
