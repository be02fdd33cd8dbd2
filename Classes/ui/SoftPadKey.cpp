#include "ui/SoftPadKey.h"

#include "core/CreateNode.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {
const Color4B kTitleColor(136, 142, 152, 255);
const Color4B kSubtitleColor(167, 174, 185, 255);
const Color4B kHighlightColor(255, 255, 255, 255);

ui::Text* makeLabel(const Color4B& color) {
    auto* label = ui::Text::create("", "", 36);
    label->setTextHorizontalAlignment(TextHAlignment::CENTER);
    label->setTextVerticalAlignment(TextVAlignment::CENTER);
    label->setTextColor(color);
    return label;
}
} // namespace

SoftPadKey* SoftPadKey::create() {
    return createNode<SoftPadKey>();
}

bool SoftPadKey::init() {
    if (!ui::Button::init()) {
        return false;
    }
    title = makeLabel(kTitleColor);
    addChild(title);
    subtitle = makeLabel(kSubtitleColor);
    addChild(subtitle);
    return true;
}

void SoftPadKey::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const bool lit = getBrightStyle() == BrightStyle::HIGHLIGHT;
    title->setTextColor(lit ? kHighlightColor : kTitleColor);
    subtitle->setTextColor(lit ? kHighlightColor : kSubtitleColor);
    ui::Button::draw(renderer, transform, flags);
}

void SoftPadKey::setTexts(const std::string& titleText, const std::string& subtitleText) {
    title->setString(titleText);
    subtitle->setString(subtitleText);
    const Size size = getContentSize();
    if (subtitleText.empty()) {
        subtitle->setVisible(false);
        title->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    } else {
        title->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
        subtitle->setPosition(Vec2(0.5f * size.width, 0.25f * size.height));
        subtitle->setVisible(true);
    }
}
