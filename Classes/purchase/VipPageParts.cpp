#include "purchase/VipPageParts.h"

#include "core/Global.h"
#include "ui/CocosGUI.h"
#include "ui/JoystickTipsWidget.h"

namespace vip_page {

using cocos2d::Vec2;

JoystickTipsWidget* keyHints(std::initializer_list<int> keys) {
    JoystickTipsWidget* hints = JoystickTipsWidget::create();
    if (!hints) return nullptr;
    for (int key : keys) hints->addTip(key);
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(960, 90));
    return hints;
}

bool pagesNotOffered() { return Global::getChannelName() == kNoVipPagesChannel; }

}  // namespace vip_page
