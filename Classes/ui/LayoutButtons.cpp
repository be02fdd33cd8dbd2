/*
 * Builds a row of title-sized buttons and spreads them with equal gaps. Adding a button or
 * resizing the row runs layoutButtons again, so positions follow from the current widths. Focus
 * goes through FocusManager, and a button gets it on being added only if no earlier one in the row
 * has it.
 */
#include "ui/LayoutButtons.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

LayoutButtons* LayoutButtons::create() {
    return createNode<LayoutButtons>();
}

cocos2d::ui::Button* LayoutButtons::addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick,
                                              bool focus) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    // Text 200 wide gives a button of 320; text 100 wide gives 220, which is raised to 303.
    int width = static_cast<int>(Utils::getTextWidth(title, 36)) + 120;
    if (width < 304) {
        width = 303;
    }
    button->setContentSize(cocos2d::Size(static_cast<float>(width), 128));
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setAnchorPoint(cocos2d::Vec2::ZERO);
    button->addClickEventListener(std::move(onClick));
    addChild(button);
    // Checked before the new button joins the list, so the first button that asked for focus keeps
    // it.
    const bool anyFocused = std::any_of(buttons.begin(), buttons.end(),
                                        [](cocos2d::ui::Button* existing) { return existing->isFocused(); });
    buttons.push_back(button);
    if (focus && !anyFocused) {
        FocusManager::setFocus(button);
    }
    layoutButtons();
    return button;
}

void LayoutButtons::layoutButtons() {
    if (buttons.empty()) {
        return;
    }
    float total = 0;
    for (auto* button : buttons) {
        total += button->getContentSize().width;
    }
    // One gap more than buttons, for both ends: a row of 1206 with two buttons of 303 leaves 600,
    // so the gap is 200 and they start at 200 and 703.
    const float gap = (getContentSize().width - total) / static_cast<float>(buttons.size() + 1);
    float x = gap;
    for (auto* button : buttons) {
        button->setPosition(cocos2d::Vec2(x, 0));
        x += button->getContentSize().width + gap;
    }
}

void LayoutButtons::setContentSize(const cocos2d::Size& size) {
    cocos2d::Size adjusted = size;
    // A caller may give just the width; the height then becomes that of a button.
    if (adjusted.height <= 0) {
        adjusted.height = 128;
    }
    Layout::setContentSize(adjusted);
    layoutButtons();
}

void LayoutButtons::onEnter() {
    Layout::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}
