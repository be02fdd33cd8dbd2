#include "recharge/MyPointCardManagerScene.h"

#include <new>
#include <utility>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "recharge/CardPointLayout.h"
#include "recharge/PointCardItem.h"
#include "recharge/TabColumn.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;

MyPointCardManagerScene* MyPointCardManagerScene::create() {
    return createNode<MyPointCardManagerScene>();
}

bool MyPointCardManagerScene::init() {
    if (!ZervaScene::init()) return false;
    Utils::reportAction(147, "");
    setBackEnabled(true);
    setColumnReturn([this] { return column->takeBack(); });

    TabColumn::Hooks hooks;
    hooks.show = [this](int index, bool) { showTab(index); };
    hooks.focusContent = [this](int) { return focusCards(); };
    column = TabColumn::create(Utils::getString("my_point_card_scene_title"), std::move(hooks));
    if (!column) return false;
    addChild(column);

    cardList = CardPointLayout::create();
    if (!cardList) return false;
    cardList->setAnchorPoint(Vec2::ZERO);
    cardList->setPosition(Vec2(448, 123));
    addChild(cardList);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    requestCardList();
    return true;
}

void MyPointCardManagerScene::onEnter() {
    System::sendAnalyticsEvent("RechargeScene");
    if (!useListener) {
        useListener = getEventDispatcher()->addCustomEventListener(USER_POINT_CARD_SUCCESS_ACTION,
                                                                   [this](cocos2d::EventCustom*) { requestCardList(); });
    }
    ZervaScene::onEnter();
}

void MyPointCardManagerScene::onExit() {
    ZervaScene::onExit();
    // Only this page's own listener goes: another page may listen as well.
    if (useListener) {
        getEventDispatcher()->removeEventListener(useListener);
        useListener = nullptr;
    }
}

void MyPointCardManagerScene::requestCardList() {
    ptc::GetGameCardCenterList::request request;
    fillRequestIdentity(request, "PointCard", "account_point_card_center");
    request.set_account_id(MyUser::getAccountId());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetGameCardCenterList::response* answer) {
            onCardList(code, answer);
        },
        kRequestErrorToast, nullptr, this);
}

void MyPointCardManagerScene::onCardList(int code, ptc::GetGameCardCenterList::response* answer) {
    if (code != 0 || !answer || answer->ret() != 0) return;
    if (column->getTitles().empty()) {
        column->setTitles({Utils::getString("point_card_can_use_lab"), Utils::getString("point_card_can_used_lab")});
        // The keys start from the shown tab, not from nowhere.
        if (!FocusManager::getFocusedWidget()) {
            if (cocos2d::ui::Button* first = column->buttonAt(kUsableTab)) FocusManager::setFocus(first);
        }
    }
    lists.clear();
    lists.push_back(answer->data().not_used());
    lists.push_back(answer->data().used());
    showTab(column->getShownIndex());
}

void MyPointCardManagerScene::showTab(int index) {
    if (index < 0 || static_cast<size_t>(index) >= lists.size()) return;
    cardList->setData(lists[static_cast<size_t>(index)]);
}

bool MyPointCardManagerScene::focusCards() {
    for (size_t i = 0; i < cardList->getCards().size(); ++i) {
        PointCardItem* row = cardList->rowAt(i);
        if (!row) continue;
        cocos2d::ui::Widget* target = row->isFocusEnabled() ? static_cast<cocos2d::ui::Widget*>(row)
                                                            : static_cast<cocos2d::ui::Widget*>(row->getUseButton());
        FocusManager::setFocus(target);
        return true;
    }
    return false;
}


