#pragma once

#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class GameShopListLayer;

// The shop centre page, opened at the tab of a goods-type id (the first
// tab when the service lists no such id). The back key first brings the
// focus from a list back to its tab, then leaves the page. Coming back from
// a page that a goods cell opened puts the focus on that cell again.
class GameShopListScene : public ZervaScene {
public:
    static GameShopListScene* create(int goodsTypeId);
    ~GameShopListScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    GameShopListLayer* getLayer() const { return layer; }
    cocos2d::ui::Widget* getRefocusWidget() const { return refocusWidget; }

private:
    friend struct ::CreateNodeAccess;
    explicit GameShopListScene(int goodsTypeId) : goodsTypeId(goodsTypeId) {}

    // Back from the list: the focus goes to the selected tab first.
    bool returnToColumn();
    void rememberRefocus(cocos2d::ui::Widget* widget);

    int goodsTypeId;
    GameShopListLayer* layer = nullptr;
    // Held, so a focus return never meets a freed cell.
    cocos2d::ui::Widget* refocusWidget = nullptr;
};
