#include "purchase/VipPageParts.h"

#include "core/Global.h"
#include "ui/CocosGUI.h"
#include "ui/JoystickTipsWidget.h"

namespace vip_page {

using cocos2d::Vec2;

cocos2d::ui::ImageView* backIcon() {
    auto* icon = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(Vec2(106, 994));
    return icon;
}

cocos2d::ui::Text* title(const std::string& text) {
    auto* label = cocos2d::ui::Text::create(text, "", 40);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(142, 994));
    return label;
}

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
