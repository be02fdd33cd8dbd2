/*
 * Builds a dialog's frame from free functions that keep no state of their own: the panel's
 * children, found by tag, and the caller's button vector hold it all. A panel comes first, then
 * title, texts and buttons in any order. Buttons are sized as they are added but get their place
 * only from spreadButtons, which has to run again after the row changes.
 */
#include "ui/DialogPanel.h"

#include <algorithm>

#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace DialogPanel {

cocos2d::ui::ImageView* ninePatch(const std::string& frame, const Size& size) {
    auto* picture = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    picture->setScale9Enabled(true);
    // Without this the widget would keep the picture's own size and the next call would not
    // stretch it.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    return picture;
}

cocos2d::ui::Text* makeText(int tag, const Size& size, const Vec2& bottomLeft) {
    auto* text = cocos2d::ui::Text::create("", "", kFontSize);
    text->setTag(tag);
    text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(size);
    text->setTextAreaSize(size);
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(bottomLeft);
    return text;
}

cocos2d::ui::Layout* makePanel(const Size& size) {
    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(size);
    auto* background = ninePatch("dialog_content_background.png", size);
    // The tag lets DialogMessage::setTitle find the background again and grow it with the panel.
    background->setTag(kTagBackground);
    panel->addChild(background);
    return panel;
}

// Size and position count only when the text is made; a later call with other values returns the
// existing text where it stands.
cocos2d::ui::Text* textOf(cocos2d::ui::Layout* panel, int tag, const Size& size, const Vec2& bottomLeft) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(tag));
    if (text) return text;
    text = makeText(tag, size, bottomLeft);
    panel->addChild(text);
    return text;
}

// A barWidth of 0 or less means the panel's full width. On a panel 856 wide, a barWidth of 600
// puts the left edge at (856 - 600) / 2 = 128.
void setTitle(cocos2d::ui::Layout* panel, const std::string& title, float bottom, float barWidth) {
    const float width = barWidth > 0 ? barWidth : panel->getContentSize().width;
    const Vec2 bottomLeft((panel->getContentSize().width - width) / 2, bottom);
    // The bar itself carries no tag, so the title text stands for both. The bar is added before
    // the text, which therefore draws over it.
    if (!panel->getChildByTag(kTagTitle)) {
        auto* bar = ninePatch("dialog_title_background.png", Size(width, kTitleHeight));
        bar->setPosition(bottomLeft);
        panel->addChild(bar);
    }
    textOf(panel, kTagTitle, Size(width, kTitleHeight), bottomLeft)->setString(title);
}

cocos2d::ui::Layout* makeFrame(const Size& size, const std::string& title, float titleBottom, float barWidth) {
    cocos2d::ui::Layout* panel = makePanel(size);
    setTitle(panel, title, titleBottom, barWidth);
    return panel;
}

Button* addButton(cocos2d::ui::Layout* panel, std::vector<Button*>& buttons, const std::string& title,
                  std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    auto* button = Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    return appendButton(panel, buttons, button, title, std::move(onClick), focus);
}

Button* appendButton(cocos2d::ui::Layout* panel, std::vector<Button*>& buttons, Button* button,
                     const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    // The title's width is cut to whole units, then 120 is added: 200.7 gives 320, while 150 gives
    // 270 and is raised to 303.
    const float width =
        std::max(static_cast<float>(static_cast<int>(Utils::getTextWidth(title, kFontSize)) + 120), 303.0f);
    button->setContentSize(Size(width, 128));
    button->setTitleFontSize(kFontSize);
    button->setTitleText(title);
    button->setAnchorPoint(Vec2::ZERO);
    button->addClickEventListener(std::move(onClick));
    panel->addChild(button);
    // The first button that asks for the focus keeps it; later requests in the same row change
    // nothing.
    const bool anyFocused = std::any_of(buttons.begin(), buttons.end(), [](Button* b) { return b->isFocused(); });
    buttons.push_back(button);
    if (focus && !anyFocused) FocusManager::setFocus(button);
    return button;
}

void spreadButtons(cocos2d::ui::Layout* panel, const std::vector<Button*>& buttons, float bottom) {
    if (buttons.empty()) return;
    float total = 0;
    for (Button* button : buttons) total += button->getContentSize().width;
    // One gap more than there are buttons, so both ends get one too: two buttons of 303 on a panel
    // of 856 leave 250 / 3, about 83.3, and start at about 83.3 and 469.7.
    const float gap = (panel->getContentSize().width - total) / static_cast<float>(buttons.size() + 1);
    float x = gap;
    for (Button* button : buttons) {
        button->setPosition(Vec2(x, bottom));
        x += button->getContentSize().width + gap;
    }
}

// The title text is emptied, not removed, so its bar stays and a later setTitle adds no second
// one.
void clear(cocos2d::ui::Layout* panel, std::vector<Button*>& buttons) {
    for (int tag : {kTagTitle, kTagMessage}) {
        if (auto* text = dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(tag))) text->setString("");
    }
    for (Button* button : buttons) button->removeFromParentAndCleanup(true);
    // The vector holds plain pointers and the removal may have freed the buttons, so none may stay
    // in it.
    buttons.clear();
}

} // namespace DialogPanel
