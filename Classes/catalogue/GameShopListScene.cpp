#include "catalogue/GameShopListScene.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "catalogue/GameShopListLayer.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

constexpr int kActionOpened = 190;
// Widgets right of the tab column belong to the lists.
constexpr float kListLeft = 460;

}  // namespace

GameShopListScene* GameShopListScene::create(int goodsTypeId) {
    return createNode<GameShopListScene>(goodsTypeId);
}

GameShopListScene::~GameShopListScene() { rememberRefocus(nullptr); }

bool GameShopListScene::init() {
    if (!ZervaScene::init()) return false;
    Utils::reportAction(kActionOpened, "");
    setVirtualSceneFlag(1);
    setBackEnabled(true);
    layer = GameShopListLayer::create(goodsTypeId);
    if (!layer) return false;
    addChild(layer);
    setColumnReturn([this] { return returnToColumn(); });
    auto* chosen = cocos2d::EventListenerCustom::create("get_goods_type", [this](cocos2d::EventCustom* event) {
        rememberRefocus(static_cast<cocos2d::ui::Widget*>(event->getUserData()));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(chosen, this);
    return true;
}

void GameShopListScene::rememberRefocus(cocos2d::ui::Widget* widget) {
    if (widget == refocusWidget) return;
    if (widget) widget->retain();
    if (refocusWidget) refocusWidget->release();
    refocusWidget = widget;
}

void GameShopListScene::onEnter() {
    ZervaScene::onEnter();
    // Back from a page a cell opened: that cell, unless it has left the page
    // since. Otherwise the chosen tab: the tabs may have come before the page
    // entered, and the focus must not stay on a page that has gone.
    if (refocusWidget && refocusWidget->getParent()) {
        FocusManager::setFocus(refocusWidget);
        return;
    }
    FocusManager::setFocus(layer ? layer->tabAt(layer->getSelectedIndex()) : nullptr);
}

void GameShopListScene::onExit() { ZervaScene::onExit(); }

bool GameShopListScene::returnToColumn() {
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    if (!focused || NodeUtils::getWorldFrame(focused).left <= kListLeft) return false;
    if (cocos2d::ui::Button* tab = layer->tabAt(layer->getSelectedIndex())) FocusManager::setFocus(tab);
    return true;
}
