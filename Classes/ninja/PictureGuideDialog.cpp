/*
 * Stacks two pictures in one layout and shows one at a time, with page as the only state that
 * decides what a turn does. Clicks call turnPage() directly, while keys and gamepad buttons go
 * through a press and release pair that compares page with pageAtStroke, so one stroke turns at
 * most one page.
 */
#include "ninja/PictureGuideDialog.h"

#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/ZervaScene.h"

bool PictureGuideDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({ZervaScene::kKeyB});
    setShadeType(kShadeNone);

    firstPage = cocos2d::ui::ImageView::create(firstPicture);
    secondPage = cocos2d::ui::ImageView::create(secondPicture);
    for (cocos2d::ui::ImageView* picture : {firstPage, secondPage}) {
        picture->setFocusEnabled(true);
        picture->setTouchEnabled(true);
        picture->addClickEventListener([this](cocos2d::Ref*) { turnPage(); });
    }
    secondPage->setVisible(false);

    // A stroke is a press and its release: the release alone (of a key held
    // when the guide came) turns nothing.
    auto* keys = cocos2d::EventListenerKeyboard::create();
    // Remembers the page for onStrokeEnded() to compare with at the release.
    keys->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode, cocos2d::Event*) { pageAtStroke = page; };
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (key != cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) onStrokeEnded();
    };
    setKeyboardListener(keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int, cocos2d::Event*) { pageAtStroke = page; };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key != ZervaScene::kKeyB) onStrokeEnded();
    };
    setControllerListener(pad);

    auto* pages = cocos2d::ui::Layout::create();
    pages->addChild(firstPage);
    pages->addChild(secondPage);
    setContent(pages);
    FocusManager::setFocus(firstPage);
    return true;
}

void PictureGuideDialog::onStrokeEnded() {
    // A confirm key on page 0 stores 0, its click moves page to 1, and the release then finds 0 !=
    // 1 and turns nothing. Another key still finds 0 == 0 and turns.
    if (pageAtStroke == page) turnPage();
    pageAtStroke = -1;
}

void PictureGuideDialog::turnPage() {
    if (page == 0) {
        page = 1;
        firstPage->setVisible(false);
        secondPage->setVisible(true);
        FocusManager::setFocus(secondPage);
    } else if (page == 1) {
        // From page 2 on, further clicks and strokes match neither branch, so the dismissal is
        // asked for once.
        page = 2;
        dismissLater(this);
    }
}
