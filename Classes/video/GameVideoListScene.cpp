/*
 * Puts a GameVideoListLayer on stage as a scene of its own and looks after the focus around it.
 * When kLeaveEvent arrives, the widget it carries is remembered, and the next onEnter() gives the
 * focus back to it. returnToColumn(), registered in init(), leads the focus from the grid back to
 * the selected tab.
 */
#include "video/GameVideoListScene.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIWidget.h"
#include "video/GameVideoListLayer.h"

namespace {

constexpr int kActionVideoCentre = 29;
// The tab column ends here; a focus to its right is in the grid.
constexpr float kColumnRight = 460;

}  // namespace

GameVideoListScene* GameVideoListScene::create() { return create(std::string()); }

GameVideoListScene* GameVideoListScene::create(std::string tabType) {
    return createNode<GameVideoListScene>(std::move(tabType));
}

bool GameVideoListScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = GameVideoListLayer::create(tabType);
    if (!layer) return false;
    addChild(layer);
    setColumnReturn([this] { return returnToColumn(); });
    Utils::reportAction(kActionVideoCentre, "");
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kLeaveEvent,
                                             [this](cocos2d::EventCustom* event) {
                                                 // The event's user data must be a Widget or null, as
                                                 // the cast is unchecked. The RefPtr keeps the widget
                                                 // alive even if its grid drops it, so onEnter() can
                                                 // still examine it.
                                                 focusOnReturn = cocos2d::RefPtr<cocos2d::ui::Widget>(
                                                     static_cast<cocos2d::ui::Widget*>(event->getUserData()));
                                             }),
        this);
    return true;
}

void GameVideoListScene::onEnter() {
    ZervaScene::onEnter();
    cocos2d::ui::Widget* widget = focusOnReturn.get();
    // A cell that left the grid meanwhile is not focused.
    FocusManager::setFocus(widget && NodeUtils::isDescendant(this, widget) ? widget : nullptr);
}

bool GameVideoListScene::returnToColumn() {
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    // Tells grid from column by position: the layer places its grids at x = 496, right of the 460
    // limit, while a focused tab starts left of it and gives false.
    if (!focused || NodeUtils::getWorldFrame(focused).left <= kColumnRight) return false;
    // From the grid back to the selected tab first.
    if (cocos2d::ui::Widget* tab = layer->selectedTabButton()) FocusManager::setFocus(tab);
    return true;
}
