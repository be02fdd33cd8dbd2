#include "ingame/GMenu.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerFocus.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "ingame/GMenuItem.h"
#include "ui/FocusManager.h"

using cocos2d::ui::Widget;

GMenu* GMenu::create(Widget* leftFocusWidget) {
    return createNode<GMenu>(leftFocusWidget);
}

bool GMenu::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    setScrollBarEnabled(false);
    setClippingEnabled(false);
    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [this](Widget*, Widget* gained) { onFocusChanged(gained); };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
    return true;
}

void GMenu::addItem(Widget* item) {
    if (!item) return;
    item->addClickEventListener([this, item](cocos2d::Ref*) { onItemClicked(item); });
    if (leftFocusWidget) item->setLeftFocusWidget(leftFocusWidget);
    addChild(item);
}

void GMenu::linkFocusRing() {
    auto& items = getItems();
    if (items.empty()) return;
    items.front()->setUpFocusWidget(items.back());
    items.back()->setDownFocusWidget(items.front());
}

bool GMenu::isOwnEntry(Widget* widget) {
    if (!widget) return false;
    for (auto* item : getItems()) {
        if (item == widget) return true;
    }
    return false;
}

void GMenu::onFocusChanged(Widget* gained) {
    if (!isOwnEntry(gained)) return;
    // Keep the entry alive through the announcement: a handler may close the
    // sub-list it sits in.
    gained->retain();
    ui_thread::dispatch(GAME_MENU_UPDATE_STATUS, gained);
    // An entry with a sub-list opens it as soon as it is focused, without a
    // click; what that activation returns does not matter here.
    if (auto* entry = dynamic_cast<GMenuItem*>(gained); entry && entry->hasSubMenu()) entry->activate();
    gained->release();
}

void GMenu::onItemClicked(Widget* item) {
    auto* entry = dynamic_cast<GMenuItem*>(item);
    // The focus manager clicks the focused entry on A or Enter: with its
    // sub-list open, that click means "go into the sub-list".
    if (entry && entry->getSubMenu() && FocusManager::getInputMode() == 1) {
        FocusManager::getInstance()->moveFocusRight();
        return;
    }
    if (!entry) return;
    // The activation may open a dialog that takes the menu away; hold on to
    // this list until the close below has run.
    retain();
    if (entry->activate()) close();
    release();
}

void GMenu::close() {
    if (closeCallback) {
        closeCallback();
        return;
    }
    // A sub-list defers to the nearest enclosing menu (exactly a GMenu: the
    // panels built on lists are not menus).
    if (auto* outer = NodeUtils::findParentOfType<GMenu>(this)) {
        if (auto callback = outer->getCloseCallback()) {
            callback();
            return;
        }
        outer->removeFromParent();
        return;
    }
    removeFromParent();
}
