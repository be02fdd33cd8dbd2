/*
 * Lays a white text over a stretchable bubble image and sizes both the bubble and the widget from
 * the text. init builds the two children and calls fitBubble, which setText calls again after each
 * change.
 */
#include "ui/TipsLayout.h"

#include "core/CreateNode.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {
constexpr float kMargin = 31;
constexpr float kPointerHeight = 12;
const Rect kBubbleInsets(53, 20, 12, 20);
} // namespace

TipsLayout::TipsLayout(std::string bubbleText, bool pointerDown) : text(std::move(bubbleText)), down(pointerDown) {}

TipsLayout* TipsLayout::create(std::string text) { return create(std::move(text), false); }

TipsLayout* TipsLayout::create(std::string text, bool down) {
    return createNode<TipsLayout>(std::move(text), down);
}

bool TipsLayout::init() {
    if (!ui::Layout::init()) {
        return false;
    }
    bubble = ui::ImageView::create(down ? "question_tips_bk_down.png" : "question_tips_bk_up.png",
                                   ui::Widget::TextureResType::PLIST);
    bubble->setScale9Enabled(true);
    bubble->ignoreContentAdaptWithSize(false);
    bubble->setAnchorPoint(Vec2::ZERO);
    bubble->setPosition(Vec2::ZERO);
    addChild(bubble);

    label = ui::Text::create(text, "", 26);
    label->setAnchorPoint(Vec2::ZERO);
    label->setTextColor(Color4B(255, 255, 255, 255));
    // With the pointer above, the label starts at y 31; with `down` unset it starts at 43 to clear
    // the pointer's 12 points.
    label->setPosition(Vec2(kMargin, down ? kMargin : kMargin + kPointerHeight));
    addChild(label);
    fitBubble();
    return true;
}

// Needs both children. A text of 200 x 30 gives a bubble of 262 x 104: 31 on each side, plus 12 in
// height for the pointer.
void TipsLayout::fitBubble() {
    const Size textSize = label->getContentSize();
    bubble->setContentSize(Size(textSize.width + 2 * kMargin, textSize.height + 2 * kMargin + kPointerHeight));
    bubble->setCapInsets(kBubbleInsets);
    setContentSize(bubble->getContentSize());
}

// Changes the label alone; the stored `text` is what init starts from.
void TipsLayout::setText(std::string newText) {
    label->setString(newText);
    fitBubble();
}
