/*
 * Builds one action row and makes the right arrow do the same as a click. The keyboard and
 * controller listeners, registered with FocusManager for this row, both end in activate, which
 * runs the callback the owner set through addClickEventListener. The highlight follows the
 * widget's press state and is found again by its tag.
 */
#include "arena/ProcessBattleVideoDialogItem.h"

#include <new>

#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {
constexpr int kPadRight = 1013;
}

ProcessBattleVideoDialogItem* ProcessBattleVideoDialogItem::create(const std::string& title) {
    return createNode<ProcessBattleVideoDialogItem>(title);
}

bool ProcessBattleVideoDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1017, 102));
    setTouchEnabled(true);
    setFocusEnabled(true);

    // The highlight is a filled plate: it lies under the title, which the
    // focused row must still show.
    auto* highlight = cocos2d::ui::ImageView::create("general_input_selected.png", Widget::TextureResType::PLIST);
    highlight->setScale9Enabled(true);
    highlight->ignoreContentAdaptWithSize(false);
    // 100 high from y = 2, which leaves the lowest 2 of the row's 102 free for the separator.
    highlight->setContentSize(Size(1017, 100));
    highlight->setAnchorPoint(Vec2::ZERO);
    highlight->setPosition(Vec2(0, 2));
    highlight->setTag(kHighlightTag);
    highlight->setVisible(false);
    addChild(highlight);
    label = cocos2d::ui::Text::create(title, "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(57, 51));
    addChild(label);
    auto* separator = cocos2d::ui::ImageView::create("gamedetail_rank_line.png", Widget::TextureResType::PLIST);
    separator->ignoreContentAdaptWithSize(false);
    separator->setContentSize(Size(944, 2));
    separator->setAnchorPoint(Vec2(0.5f, 0));
    // Centred on x = 503, the 944 wide line runs from 31 to 975.
    separator->setPosition(Vec2(503, 0));
    addChild(separator);
    auto* arrow = cocos2d::ui::ImageView::create("horizroll_arrow_right_icon.png", Widget::TextureResType::PLIST);
    arrow->setAnchorPoint(Vec2(1, 0.5f));
    arrow->setPosition(Vec2(956, 51));
    addChild(arrow);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    // Acts when the key is let go, so holding it down doesn't choose the row yet. The listener
    // keeps a plain pointer to the row and must not outlive it.
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        if (key == Key::KEY_RIGHT_ARROW || key == Key::KEY_KP_RIGHT || key == Key::KEY_DPAD_RIGHT) activate();
    };
    FocusManager::getInstance()->addListener(this, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadRight) activate();
    };
    FocusManager::getInstance()->addListener(this, pad);
    return true;
}

void ProcessBattleVideoDialogItem::activate() {
    // A row without a click callback ignores the arrow. The callback runs inside the row's own key
    // handler, so it must not destroy the row on the spot; the dialog closes through closeSoon for
    // that.
    if (const ccWidgetClickCallback& click = getClickEventListener()) click(this);
}

void ProcessBattleVideoDialogItem::onPressStateChangedToNormal() {
    // Widget's init already sets the normal state, before the highlight has been added, so the
    // child can be missing here.
    if (Node* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(false);
}

void ProcessBattleVideoDialogItem::onPressStateChangedToPressed() {
    if (Node* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(true);
}
