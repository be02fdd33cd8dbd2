#include "settings/HideMenuDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "settings/HideMenuItem.h"
#include "ui/CocosGUI.h"
#include "ui/DismissLater.h"

using cocos2d::Size;

HideMenuDialog* HideMenuDialog::create(cocos2d::Node* parent) {
    return createNode<HideMenuDialog>(parent);
}

bool HideMenuDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(2);
    setBackKeys({1005});

    list = cocos2d::ui::ListView::create();
    list->setItemsMargin(5);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(1920 * 0.8f, 1080 * 0.8f));
    list->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    list->setBackGroundColor(cocos2d::Color3B::BLACK);
    list->setBackGroundColorOpacity(200);

    cocos2d::ui::Widget* rows[] = {
        HideMenuWebURLItem::create(),      HideMenuDebugItem::create(),         HideMenuDebugDetailItem::create(),
        HideMenuHoldItem::create(),        HideMenuClearSpeedItem::create(),    HideMenuControllerTest::create(),
        HideMenuDirectConnectGS::create(), HideMenuModifyFPS::create(),         HideMenuModifyTestSpeed::create(),
        HideMenuModifyTestBitrate::create(), HideMenuGameVoiceItem::create(),   HideMenuTestShock::create(),
        HideMenuChannelItem::create(),     HideMenuDecodeTypeItem::create(),    HideMenuBuildTimeItem::create(),
    };
    for (auto* row : rows) {
        if (row) list->pushBackCustomItem(row);
    }
    setContent(list);

    // A row's action opened another screen: this menu closes, on the next
    // turn, never inside the row's own click.
    auto* exit = cocos2d::EventListenerCustom::create(HideMenuItem::kExitEvent,
                                                      [this](cocos2d::EventCustom*) { dismissLater(this); });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(exit, this);
    return true;
}
