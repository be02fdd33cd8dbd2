/*
 * Keeps an entry's look and sub-list in step with the focus: the listener made in init receives
 * the newly focused entry, and onFocusAnnounced turns it into one of three states for
 * stateCallback.
 */
#include "ingame/GMenuItem.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/NodeUtils.h"

const char* const GAME_MENU_UPDATE_STATUS = "GAME_MENU_UPDATE_STATUS";

bool GMenuItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    setBackGroundColorType(BackGroundColorType::SOLID);
    // A callback set before init gets this first NORMAL; one set later waits for the next state.
    if (stateCallback) stateCallback(NORMAL);
    auto* listener = cocos2d::EventListenerCustom::create(
        GAME_MENU_UPDATE_STATUS,
        [this](cocos2d::EventCustom* event) { onFocusAnnounced(static_cast<cocos2d::Node*>(event->getUserData())); });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void GMenuItem::setState(MenuItemState state) {
    if (stateCallback) stateCallback(state);
}

void GMenuItem::openSubMenu(GMenu* menu) {
    if (!menu) return;
    menu->setTag(SUB_MENU_TAG);
    addChild(menu);
}

cocos2d::Node* GMenuItem::getSubMenu() const { return getChildByTag(SUB_MENU_TAG); }

void GMenuItem::closeSubMenu() {
    if (auto* sub = getChildByTag(SUB_MENU_TAG)) sub->removeFromParentAndCleanup(true);
}

void GMenuItem::onFocusAnnounced(cocos2d::Node* focused) {
    if (focused == this) {
        setState(FOCUSED);
    } else if (NodeUtils::isDescendant(this, focused)) {
        setState(OPENED);
    } else {
        setState(NORMAL);
        // The focus is outside this entry and its subtree, so its sub-list goes too; without one
        // closeSubMenu does nothing.
        closeSubMenu();
    }
}
