/*
 * Makes the header and hint bar of a page from fixed coordinates. backIcon and title return loose
 * widgets that the caller must add, while add, addCompact and addKeyHints add theirs to the page
 * and return a pointer for later changes. Both addKeyHints overloads meet in the one that takes
 * KeyHint pairs.
 */
#include "ui/PageHeader.h"

#include "ui/JoystickTipsWidget.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace page_header {

namespace {

// The places of the two headers and of the hint bar.
constexpr float kIconX = 106;
// The title's left edge, while the icon's x is its centre; both are centred on kHeaderY, so they
// stay in line at different heights.
constexpr float kTitleX = 142;
constexpr float kHeaderY = 994;
const cocos2d::Color4B kTitleColour(200, 200, 200, 200);

const Size kCompactIconSize(32, 35);
// The icon's left edge: it spans 92 to 124, which leaves 12 before the title at 136.
constexpr float kCompactIconX = 92;
constexpr float kCompactTitleX = 136;
constexpr float kCompactBottom = 974;

constexpr float kHintsX = 960;
constexpr float kHintsY = 90;

}  // namespace

cocos2d::ui::ImageView* backIcon() {
    auto* icon = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(Vec2(kIconX, kHeaderY));
    return icon;
}

cocos2d::ui::Text* title(const std::string& text) {
    auto* label = cocos2d::ui::Text::create(text, "", 40);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setTextColor(kTitleColour);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(kTitleX, kHeaderY));
    return label;
}

cocos2d::ui::Text* add(cocos2d::Node* page, const std::string& text) {
    page->addChild(backIcon());
    cocos2d::ui::Text* label = title(text);
    page->addChild(label);
    return label;
}

cocos2d::ui::Text* addCompact(cocos2d::Node* page, const std::string& text, float fontSize) {
    auto* icon = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    // Must come before setContentSize, or the image would keep the size of its texture instead of
    // 32 x 35.
    icon->ignoreContentAdaptWithSize(false);
    icon->setContentSize(kCompactIconSize);
    icon->setAnchorPoint(Vec2::ZERO);
    icon->setPosition(Vec2(kCompactIconX, kCompactBottom));
    page->addChild(icon);
    auto* label = cocos2d::ui::Text::create(text, "", fontSize);
    // Anchored at the bottom left like the icon, so the bottoms stay level whatever the font size.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(kCompactTitleX, kCompactBottom));
    page->addChild(label);
    return label;
}

JoystickTipsWidget* addKeyHints(cocos2d::Node* page, const std::vector<KeyHint>& keys) {
    auto* hints = JoystickTipsWidget::create();
    if (!hints) return nullptr;
    for (const KeyHint& key : keys) hints->addTip(key.first, key.second);
    // Anchored at its top middle, so the bar hangs down from kHintsY and stays centred however
    // many hints it has.
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(kHintsX, kHintsY));
    page->addChild(hints);
    return hints;
}

JoystickTipsWidget* addKeyHints(cocos2d::Node* page, std::initializer_list<int> keys) {
    std::vector<KeyHint> hints;
    // The empty name makes addTip take the key's own icons.
    for (int key : keys) hints.emplace_back(key, "");
    return addKeyHints(page, hints);
}

}  // namespace page_header
