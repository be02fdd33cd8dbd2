/*
 * Draws one row of an options menu: a title, a separating line, two arrows and a highlight that
 * follows the pressed state. Besides touch, the right key of a keyboard or a pad triggers the
 * row's click listener while the row has the focus. Press and release are both consumed under the
 * same condition, so a row without a click listener lets the key through to others.
 */
#include "video/GameVieoMoreOptionDilaogItem.h"

#include <new>

#include "base/CCController.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr int kPadRight = 1013;

ImageView* sheetPicture(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    auto* picture = ImageView::create(frame, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    return picture;
}

bool isRightKey(int key) {
    using K = cocos2d::EventKeyboard::KeyCode;
    return key == static_cast<int>(K::KEY_RIGHT_ARROW) || key == static_cast<int>(K::KEY_DPAD_RIGHT) ||
           key == static_cast<int>(K::KEY_KP_RIGHT);
}

}  // namespace

GameVieoMoreOptionDilaogItem* GameVieoMoreOptionDilaogItem::create(std::string title) {
    auto* item = new (std::nothrow) GameVieoMoreOptionDilaogItem(std::move(title));
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    // The item is not yet in the autorelease pool when init() fails, so it has to be deleted by
    // hand. Deleting null is harmless.
    delete item;
    return nullptr;
}

bool GameVieoMoreOptionDilaogItem::init() {
    if (!Layout::init()) {
        return false;
    }
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Lets the touch go on to the list behind, so that a drag starting on a row can still scroll
    // it.
    setSwallowTouches(false);
    // Must be off for the fixed size below to hold.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    auto* label = cocos2d::ui::Text::create(title, "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(57, 50));
    addChild(label);

    // Added after the label at the same z order, so it is drawn over the title. It starts hidden,
    // and showSelection() finds it again by its tag.
    ImageView* selection = sheetPicture("general_input_selected.png", Vec2::ZERO, Vec2(0, 2));
    selection->setScale9Enabled(true);
    selection->ignoreContentAdaptWithSize(false);
    selection->setContentSize(Size(kWidth, kHeight));
    selection->setVisible(false);
    addChild(selection, 0, kTagSelection);

    ImageView* line = sheetPicture("gamedetail_rank_line.png", Vec2(0.5f, 0), Vec2(kWidth / 2, 0));
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(Size(944, 2));
    addChild(line);

    // A plain row shows just the right arrow. The left one is created hidden, and both carry tags
    // by which they can be found later.
    addChild(sheetPicture("horizroll_arrow_right_icon.png", Vec2(1, 0.5f), Vec2(956, 50)), 0, kTagRightArrow);
    ImageView* left = sheetPicture("horizroll_arrow_left_icon.png", Vec2(0, 0.5f), Vec2(757, 50));
    left->setVisible(false);
    addChild(left, 0, kTagLeftArrow);

    // Only while the row holds the focus.
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (!isRightKey(static_cast<int>(key)) || !getClickEventListener()) return;
        event->stopPropagation();
        // A copy, so the function stays alive while it runs even if the handler gives the row
        // another listener.
        const ccWidgetClickCallback click = getClickEventListener();
        click(this);
    };
    // The release of that key must not move the focus on as well.
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (isRightKey(static_cast<int>(key)) && getClickEventListener()) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(this, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        // The same rule as for the keyboard: without a click listener the press is not consumed.
        if (key != kPadRight || !getClickEventListener()) return;
        event->stopPropagation();
        const ccWidgetClickCallback click = getClickEventListener();
        click(this);
    };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        // Consumes the release that belongs to the press above, or it could be taken for a move of
        // the focus.
        if (key == kPadRight && getClickEventListener()) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(this, pad);
    return true;
}

void GameVieoMoreOptionDilaogItem::showSelection(bool shown) {
    // Does nothing as long as the highlight picture has not been added, so a state change during
    // construction does no harm.
    if (cocos2d::Node* selection = getChildByTag(kTagSelection)) selection->setVisible(shown);
}

// Widget calls these two hooks when its bright style changes between normal and highlighted.
void GameVieoMoreOptionDilaogItem::onPressStateChangedToNormal() { showSelection(false); }
void GameVieoMoreOptionDilaogItem::onPressStateChangedToPressed() { showSelection(true); }
