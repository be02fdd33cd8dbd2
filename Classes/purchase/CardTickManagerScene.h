// The user's cards and coupons: a column of categories and, beside it, the
// coupons of the selected one, all loaded with one web API call and loaded
// again after every successful exchange, keeping the category shown. A
// click on a coupon uses it. The action router and the gained-coupons
// dialog push it.
#pragma once

#include <vector>

#include "api/records/calls_shop.h"
#include "core/CreateNode.h"
#include "ui/ZervaScene.h"

class CardTickLayout;
class TabColumn;
namespace cocos2d {
class EventListenerCustom;
}

class CardTickManagerScene : public ZervaScene {
public:
    // Set after an exchange made on a page that covered this one (the
    // event does not reach a covered page); the next entry reloads.
    static bool needReload;

    static CardTickManagerScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void requestCardTickList();

    TabColumn* getColumn() const { return column; }
    CardTickLayout* getItemLayout() const { return itemLayout; }
    const std::vector<ptc::card_tick_category_entity>& getCategories() const { return categories; }
    // The category whose coupons are shown.
    int getSelectedIndex() const;

private:
    friend struct ::CreateNodeAccess;
    CardTickManagerScene() = default;

    void onCardTickList(int code, ptc::GetCardTickManagerList::response* answer);
    void showCategory(int index);
    bool focusItems();

    CardTickLayout* itemLayout = nullptr;
    TabColumn* column = nullptr;
    std::vector<ptc::card_tick_category_entity> categories;
    cocos2d::EventListenerCustom* exchangeListener = nullptr;
};
