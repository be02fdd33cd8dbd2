#include "ui/BuyTitlteBtn.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UIImageView.h"

namespace {
const cocos2d::Color3B kPressedTitle(37, 174, 60);
constexpr const char* kLitFrame = "focus_frame.png";
// The frame stands this far outside the button on every side.
constexpr float kLitFrameMargin = 12;
}

BuyTitlteBtn* BuyTitlteBtn::create(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, TextureResType type) {
    return createNodeWith<BuyTitlteBtn>(
        [&](BuyTitlteBtn* node) { return node->init(normalImage, selectedImage, disabledImage, type); });
}

void BuyTitlteBtn::frameWhileLit() {
    if (litFrame) return;
    litFrame = cocos2d::ui::ImageView::create(kLitFrame, TextureResType::PLIST);
    litFrame->setScale9Enabled(true);
    litFrame->ignoreContentAdaptWithSize(false);
    litFrame->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    addChild(litFrame, 1);
    showLitFrame(isHighlighted() && isEnabled());
}

// Sized as it shows: the owner sets the button's size after making it.
void BuyTitlteBtn::showLitFrame(bool shown) {
    if (!litFrame) return;
    const cocos2d::Size size = getContentSize();
    litFrame->setContentSize(cocos2d::Size(size.width + 2 * kLitFrameMargin, size.height + 2 * kLitFrameMargin));
    litFrame->setPosition(cocos2d::Vec2(size.width / 2, size.height / 2));
    litFrame->setVisible(shown);
}

void BuyTitlteBtn::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    setTitleColor(cocos2d::Color3B::WHITE);
    showLitFrame(false);
}

void BuyTitlteBtn::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    setTitleColor(kPressedTitle);
    showLitFrame(true);
}

void BuyTitlteBtn::onPressStateChangedToDisabled() {
    Button::onPressStateChangedToDisabled();
    setTitleColor(cocos2d::Color3B::WHITE);
    showLitFrame(false);
}
