/*
 * Lays out a fixed-size tile and passes its click handler to the two children, which take the
 * touches themselves.
 */
#include "profile/ShareButton.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

ShareButton* ShareButton::create(std::string image, std::string title) {
    return createNode<ShareButton>(std::move(image), std::move(title));
}

bool ShareButton::init() {
    if (!Widget::init()) return false;
    // Keeps the size set next; otherwise the widget would fit itself to its content. The icon and
    // the label need the same call.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    icon = cocos2d::ui::ImageView::create(imageName, TextureResType::PLIST);
    icon->ignoreContentAdaptWithSize(false);
    icon->setContentSize(Size(140, 140));
    icon->setAnchorPoint(Vec2(0.5f, 0));
    // The icon spans 69 to 209 of the 210 height and the label 2 to 32, so they never overlap; x
    // 100 is half the width.
    icon->setPosition(Vec2(100, 69));
    icon->setTouchEnabled(true);
    icon->setSwallowTouches(true);
    addChild(icon);

    label = cocos2d::ui::Text::create(title, "", 30);
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize(Size(kWidth, 30));
    label->setTextAreaSize(Size(kWidth, 30));
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    label->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    label->setAnchorPoint(Vec2(0.5f, 0));
    label->setPosition(Vec2(100, 2));
    label->setTouchEnabled(true);
    label->setSwallowTouches(true);
    addChild(label);

    setSwallowTouches(true);
    return true;
}

// Call after init, as neither child is checked. A click in the gap between them runs nothing.
void ShareButton::addClickEventListener(const std::function<void(cocos2d::Ref*)>& handler) {
    icon->addClickEventListener(handler);
    label->addClickEventListener(handler);
}
