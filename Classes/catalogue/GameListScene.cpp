/*
 * Builds a page around one GameListLayer and hands its base class a callback for moving the focus
 * back to the tab column. The category id is fixed at creation, and -1 stands for no chosen
 * category, so init() then uses the layer's own default.
 */
#include "catalogue/GameListScene.h"

#include <new>

#include "base/CCDirector.h"
#include "catalogue/GameListLayer.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

constexpr int kActionOpened = 27;
// Widgets right of the tab column belong to the grid.
constexpr float kGridLeft = 460;

}  // namespace

GameListScene* GameListScene::create() { return create(-1); }

GameListScene* GameListScene::create(int categoryId) {
    return createNode<GameListScene>(categoryId);
}

bool GameListScene::init() {
    if (!ZervaScene::init()) return false;
    setVirtualSceneFlag(1);
    setBackEnabled(true);
    layer = categoryId == -1 ? GameListLayer::create() : GameListLayer::create(categoryId);
    if (!layer) return false;
    addChild(layer);
    setColumnReturn([this] { return returnToColumn(); });
    Utils::reportAction(kActionOpened, "");
    return true;
}

bool GameListScene::returnToColumn() {
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    // The limit itself counts as tab column: a left edge at 460 returns false, one at 461 goes on
    // to the tab.
    if (!focused || NodeUtils::getWorldFrame(focused).left <= kGridLeft) return false;
    cocos2d::ui::Button* tab = layer->revealHighlightedTab();
    if (!tab) return false;
    FocusManager::setFocus(tab);
    return true;
}
