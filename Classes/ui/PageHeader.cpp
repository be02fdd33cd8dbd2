#include "ui/PageHeader.h"

#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace page_header {

cocos2d::ui::ImageView* backIcon() {
    auto* icon = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    icon->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    icon->setPosition(cocos2d::Vec2(106, 994));
    return icon;
}

cocos2d::ui::Text* title(const std::string& text) {
    auto* label = cocos2d::ui::Text::create(text, "", 40);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    label->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    label->setPosition(cocos2d::Vec2(142, 994));
    return label;
}

}  // namespace page_header
