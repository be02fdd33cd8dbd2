// The user's point cards: a tab of the cards he can still use and one of
// those he has used, both loaded with one web API call and loaded again
// after every use of a card, keeping the tab shown. The caller pushes it.
#pragma once

#include <vector>

#include "api/records/calls_shop.h"
#include "api/records/commerce.h"
#include "core/CreateNode.h"
#include "ui/ZervaScene.h"

class CardPointLayout;
class TabColumn;
namespace cocos2d {
class EventListenerCustom;
}

class MyPointCardManagerScene : public ZervaScene {
public:
    static constexpr int kUsableTab = 0;
    static constexpr int kUsedTab = 1;

    static MyPointCardManagerScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void requestCardList();

    TabColumn* getColumn() const { return column; }
    CardPointLayout* getCardList() const { return cardList; }
    const std::vector<std::vector<ptc::coupon_entity>>& getLists() const { return lists; }

private:
    friend struct ::CreateNodeAccess;
    MyPointCardManagerScene() = default;

    void onCardList(int code, ptc::GetGameCardCenterList::response* answer);
    void showTab(int index);
    bool focusCards();

    std::vector<std::vector<ptc::coupon_entity>> lists;
    CardPointLayout* cardList = nullptr;
    TabColumn* column = nullptr;
    cocos2d::EventListenerCustom* useListener = nullptr;
};
