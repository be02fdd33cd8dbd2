/*
 * Composes a button from a plate, a title, a lock and a red point, and restyles those nodes as the
 * state changes. The children are made once in init; the setters and the press callbacks then
 * move, hide or re-picture them. The masked flag decides the resting picture, so the selected
 * picture lasts until the next return to normal.
 */
#include "detail/GameDetailMaskBtn.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "ui/DetailWidgets.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

GameDetailMaskBtn* GameDetailMaskBtn::create() {
    return createNode<GameDetailMaskBtn>();
}

bool GameDetailMaskBtn::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kHeight));

    background = sheetPanel("button_normal.png", Size(kWidth, kHeight), Vec2::ZERO, Vec2::ZERO);
    addChild(background);
    title = text("", 36, Color4B::WHITE, Vec2(0.5f, 0.5f), Vec2(151.5f, 64));
    addChild(title);
    lock = sheetPicture("button_gamebtn_lock.png", Vec2(0.5f, 0.5f), Vec2(151.5f, 64));
    lock->setVisible(false);
    addChild(lock);
    redPoint = sheetPicture("redpoint_img.png", Vec2::ZERO, Vec2(230, 70));
    redPoint->setVisible(false);
    addChild(redPoint);
    return true;
}

void GameDetailMaskBtn::setTitle(const std::string& value) {
    if (title) title->setString(value);
    // The lock's x depends on the title's width, so it is placed again after the string changes.
    placeLock();
}

void GameDetailMaskBtn::placeLock() {
    if (!lock || !title) return;
    // Centred on a button without a title; beside a title it would hide
    // some of its words, so it stands after them, inside the plate.
    const float titleWidth = title->getString().empty() ? 0 : title->getContentSize().width;
    const float lockWidth = lock->getContentSize().width;
    const Size plate = getContentSize();
    float x = plate.width / 2;
    if (titleWidth > 0) {
        // On the 303 wide plate with a 40 wide lock, a 100 wide title puts the lock at 151.5 + 50
        // + 8 + 20 = 229.5. A 200 wide title would give 279.5, so the limit 303 - 20 - 8 = 275
        // applies.
        x = std::min(plate.width / 2 + titleWidth / 2 + kLockGap + lockWidth / 2, plate.width - lockWidth / 2 - kLockGap);
    }
    lock->setPosition(Vec2(x, plate.height / 2));
}

void GameDetailMaskBtn::setPlateSize(const Size& size) {
    // Read before the resize, because the red point moves by the growth: from 303 x 128 to 343 x
    // 148 it goes from (230, 70) to (270, 90).
    const Size before = getContentSize();
    setContentSize(size);
    if (background) background->setContentSize(size);
    if (title) title->setPosition(Vec2(size.width / 2, size.height / 2));
    if (redPoint) redPoint->setPosition(redPoint->getPosition() + Vec2(size.width - before.width, size.height - before.height));
    placeLock();
}

std::string GameDetailMaskBtn::getTitle() const { return title ? title->getString() : std::string(); }

void GameDetailMaskBtn::setMasked(bool value) {
    masked = value;
    if (lock) lock->setVisible(value);
    placeLock();
    if (title) title->setTextColor(value ? Color4B(255, 255, 255, 153) : Color4B::WHITE);
    // At once, also while the button holds the focus: the next focus change
    // shows the pressed picture again.
    onPressStateChangedToNormal();
}

void GameDetailMaskBtn::setRedPointVisible(bool visible) {
    if (redPoint) redPoint->setVisible(visible);
}

void GameDetailMaskBtn::onPressStateChangedToNormal() {
    showFrame(background, masked ? "button_disenable.png" : "button_normal.png");
}

void GameDetailMaskBtn::onPressStateChangedToPressed() { showFrame(background, "button_select.png"); }

// Disabled looks like the resting state; the greyed picture comes from the masked flag alone.
void GameDetailMaskBtn::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
