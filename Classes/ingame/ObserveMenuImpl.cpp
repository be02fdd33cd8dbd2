/*
 * Holds the spectator panel's entries and its top strip, and folds or unfolds them by scaling the
 * whole node. Showing and hiding both set the flag, announce the new state and replace the running
 * animation, so callers see the new state at once and not when the movement ends. Entries can ask
 * for closing through OBSERVEMENU_MENU_CLOSE, which leads to the same hideMenu.
 */
#include "ingame/ObserveMenuImpl.h"

#include <cstdint>
#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ingame/ObserveMenu.h"
#include "ingame/ObserveMenuLayout.h"

namespace {

constexpr int kContentTag = 1;
constexpr int kStripTag = 0;
// Almost nothing instead of 0, because a node scaled to 0 has a transform that cannot be inverted,
// as converting touch positions requires.
constexpr float kFolded = 0.001f;
constexpr float kStepSeconds = 0.1f;

// The number travels in the pointer itself, so there is nothing to allocate or free; listeners
// cast it back.
void announceState(int open) {
    ui_thread::dispatch(OBSERVEMENU_STATE, reinterpret_cast<void*>(static_cast<intptr_t>(open)));
}

} // namespace

ObserveMenuImpl* ObserveMenuImpl::create(GameSceneParam* param) {
    return createNode<ObserveMenuImpl>(param);
}

bool ObserveMenuImpl::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setClippingEnabled(false);
    auto* content = ObserveMenuLayout::create(param);
    if (!content) return false;
    content->setTag(kContentTag);
    content->setAnchorPoint(cocos2d::Vec2::ZERO);
    content->setPosition(cocos2d::Vec2::ZERO);
    addChild(content);
    const float contentHeight = content->getContentSize().height;
    if (auto* strip = cocos2d::Sprite::createWithSpriteFrameName("game_eye_menu.png")) {
        strip->setTag(kStripTag);
        // Stretches the strip to the panel's width whatever the width of its picture; the height
        // stays as drawn.
        strip->setScaleX(ObserveMenuLayout::kWidth / strip->getContentSize().width);
        strip->setAnchorPoint(cocos2d::Vec2::ZERO);
        strip->setPosition(cocos2d::Vec2(0, contentHeight));
        addChild(strip);
    }
    // The strip stands on top of the content, so the panel is 9 higher than the content alone.
    setContentSize(cocos2d::Size(ObserveMenuLayout::kWidth, contentHeight + 9));

    auto* closeRequest = cocos2d::EventListenerCustom::create(OBSERVEMENU_MENU_CLOSE, [this](cocos2d::EventCustom*) {
        // Close after the click that asked for it has been handled, and keep
        // the panel alive until then.
        ui_thread::post([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
            hideMenu();
        });
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(closeRequest, this);
    // Starts folded without an announcement; the first state event comes from showMenu or
    // hideMenu.
    setScale(kFolded);
    return true;
}

void ObserveMenuImpl::showMenu() {
    shown = true;
    announceState(1);
    // Stops a fold still under way, which would otherwise go on changing the scale against the new
    // animation.
    stopAllActions();
    // First the width grows to full while the height stays near 0, then the height follows: 0.2 s
    // in all.
    runAction(cocos2d::Sequence::createWithTwoActions(cocos2d::ScaleTo::create(kStepSeconds, 1.0f, kFolded),
                                                      cocos2d::ScaleTo::create(kStepSeconds, 1.0f, 1.0f)));
}

void ObserveMenuImpl::hideMenu() {
    shown = false;
    // The entries are reset on closing, before the state is announced, so the next opening does
    // not find them as they were left.
    if (auto* content = dynamic_cast<ObserveMenuLayout*>(getChildByTag(kContentTag))) content->resetItems();
    announceState(0);
    stopAllActions();
    // The opening in reverse: the height collapses first, then the width. There is no check for an
    // already folded panel, so a further call announces 0 again.
    runAction(cocos2d::Sequence::createWithTwoActions(cocos2d::ScaleTo::create(kStepSeconds, 1.0f, kFolded),
                                                      cocos2d::ScaleTo::create(kStepSeconds, kFolded, kFolded)));
}
