/*
 * Builds a slider out of three image widgets and keeps no separate number for its value: the
 * handle's x position is the value, and the fill's width is kept equal to it. Dragging the handle
 * goes through slideTo, arrow keys and pad keys go through step, and both end by calling
 * onPercentChanged. setPercent moves the same two parts silently, so step has to report for
 * itself. Resizing and press-state changes reach the parts through overrides that tolerate parts
 * not yet built.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;

namespace {
const char* const kBallNormal = "vgc/control_ball_normal.png";
const char* const kBallBig = "vgc/game_controller_opacity_joystick_big.png";
const char* const kTrack = "vgc/game_controller_opacity_false.png";
const char* const kFill = "vgc/game_controller_opacity_true.png";
} // namespace

ProgressBar* ProgressBar::create() {
    return createNode<ProgressBar>();
}

// Shows the picture at twice its natural size, so a 40 by 40 picture gives an 80 by 80 handle.
// Adaptation is switched on first so that the size read back is the texture's own; otherwise it
// would be the size set last time, and each call would double it again.
void ProgressBar::loadHandle(const char* picture) {
    handle->ignoreContentAdaptWithSize(true);
    handle->loadTexture(picture);
    const Size natural = handle->getContentSize();
    handle->ignoreContentAdaptWithSize(false);
    handle->setContentSize(Size(natural.width * 2, natural.height * 2));
}

bool ProgressBar::init() {
    if (!Widget::init()) {
        return false;
    }
    setFocusEnabled(true);
    ignoreContentAdaptWithSize(false);
    // The parts do not exist yet, so only the widget's own size is set here; each part is sized
    // from it below.
    Widget::setContentSize(Size(1000, 10));
    const Size size = getContentSize();

    handle = ImageView::create();
    loadHandle(kBallNormal);
    handle->setTouchEnabled(true);
    handle->setAnchorPoint(Vec2(0.5f, 0.5f));
    handle->setPosition(Vec2(0, size.height * 0.5f));

    track = ImageView::create(kTrack);
    track->setScale9Enabled(true);
    track->ignoreContentAdaptWithSize(false);
    track->setAnchorPoint(Vec2::ZERO);
    track->setContentSize(size);
    addChild(track);

    fill = ImageView::create(kFill);
    fill->setScale9Enabled(true);
    fill->ignoreContentAdaptWithSize(false);
    fill->setAnchorPoint(Vec2::ZERO);
    fill->setContentSize(Size(0, size.height));
    addChild(fill);
    // Added last so that the ball is drawn over both the track and the fill.
    addChild(handle);

    // Only the handle takes touches: a tap on the track away from it does
    // nothing.
    handle->addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) {
        if (!slideEnabled) {
            return;
        }
        switch (type) {
        case TouchEventType::BEGAN:
            handle->loadTexture(kBallBig);
            // The touch comes in world coordinates, while slideTo expects an x measured from the
            // bar's left edge.
            slideTo(convertToNodeSpace(handle->getTouchBeganPosition()).x);
            break;
        case TouchEventType::MOVED: slideTo(convertToNodeSpace(handle->getTouchMovePosition()).x); break;
        default: handle->loadTexture(kBallNormal); break;
        }
    });

    auto* gamepad = cocos2d::EventListenerController::create();
    gamepad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == 1012 || key == 1013) step(key == 1012 ? -10.0f : 10.0f);
    };
    // The keyboard's arrows step it as the pad's do: a player without a pad
    // sets the level by keys too.
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        if (key == Key::KEY_LEFT_ARROW || key == Key::KEY_RIGHT_ARROW) step(key == Key::KEY_LEFT_ARROW ? -10.0f : 10.0f);
    };
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(gamepad, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

void ProgressBar::step(float by) {
    // A bar that refuses the finger refuses the keys too: the closed voice's
    // bar stays at 0.
    if (!isFocused() || !slideEnabled) return;
    // The value is read back from a float position, so the ends snap: 92 + 10 = 102 becomes 100, 5
    // - 10 = -5 becomes 0, and a result such as 99.5 counts as full.
    float percent = getPercent() + by;
    if (percent > 99) {
        percent = 100;
    } else if (percent < 1) {
        percent = 0;
    }
    setPercent(percent);
    onPercentChanged(percent);
}

// Follows the finger but keeps the handle within the bar. On a bar 1000 wide, x = 250 reports 25
// and x = 1200 stops at 1000 and reports 100. A zero width reports 0 instead of dividing by it.
void ProgressBar::slideTo(float x) {
    const float width = getContentSize().width;
    x = std::max(0.0f, std::min(x, width));
    handle->setPositionX(x);
    fill->setContentSize(Size(x, fill->getContentSize().height));
    onPercentChanged(width > 0 ? x / width * 100 : 0);
}

void ProgressBar::setPercent(float percent) {
    const Size size = getContentSize();
    const float x = size.width * percent * 0.01f;
    handle->setPositionX(x);
    fill->setContentSize(Size(x, size.height));
}

float ProgressBar::getPercent() const {
    const float width = getContentSize().width;
    return width > 0 ? handle->getPositionX() / width * 100 : 0;
}

void ProgressBar::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // The base class can set a size during its own init, before the parts exist. The handle's x
    // and the fill's width stay as they are in pixels, so the percentage follows the new width:
    // 500 reads as 50 at width 1000 and as 25 at 2000.
    if (handle && track && fill) {
        handle->setPosition(Vec2(handle->getPositionX(), size.height * 0.5f));
        track->setContentSize(size);
        fill->setContentSize(Size(fill->getContentSize().width, size.height));
    }
}

void ProgressBar::onPressStateChangedToPressed() {
    // The handle is made first in init, so a null one means the state changed before there was
    // anything to restyle.
    if (!handle) return;
    loadHandle(kBallBig);
    fill->getVirtualRenderer()->setColor(cocos2d::Color3B(35, 170, 55));
}

void ProgressBar::onPressStateChangedToNormal() {
    if (!handle) return;
    loadHandle(kBallNormal);
    fill->getVirtualRenderer()->setColor(cocos2d::Color3B::WHITE);
}
