/*
 * Shows an eye that stays in place and a panel that it opens and closes from keys, gamepad buttons
 * and touches. The input handlers call showMenu or hideMenu on the ObserveMenuImpl child, which
 * answers with the OBSERVEMENU_STATE event, and that event switches the eye picture. So the eye
 * follows the panel's announcements and not the input, whoever closed the panel. The open state
 * lives in the panel alone; this class remembers only the last pressed key and button.
 */
#include "ingame/ObserveMenu.h"

#include <cstdint>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerTouch.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "ingame/ObserveMenuImpl.h"
#include "ui/UIImageView.h"

const char* const OBSERVEMENU_STATE = "OBSERVEMENU_STATE";
const char* const OBSERVEMENU_MENU_CLOSE = "OBSERVEMENU_MENU_CLOSE";

namespace {

// Tags of this node's own children; they must differ from each other and from kPanelTag, since the
// children are looked up by tag.
constexpr int kEyeTag = 0;
constexpr int kOpenEyeTag = 1;
constexpr int kKeyEscape = 6;
constexpr int kButtonB = 1005;
constexpr float kSize = 110;

} // namespace

ObserveMenu* ObserveMenu::create(GameSceneParam* param) {
    return createNode<ObserveMenu>(param);
}

bool ObserveMenu::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(kSize, kSize));
    setClippingEnabled(false);

    auto* panel = ObserveMenuImpl::create(param);
    // The input handlers below use the panel without a null check, so the menu must not come into
    // being without it.
    if (!panel) return false;
    panel->setTag(kPanelTag);
    // The panel's top-left corner sits at the eye's centre, (55, 55), so it unfolds to the right
    // and downwards from there.
    panel->setAnchorPoint(cocos2d::Vec2(0, 1));
    panel->setPosition(cocos2d::Vec2(kSize / 2, kSize / 2));
    addChild(panel);
    // After the panel, so the eye draws above it.
    const std::pair<int, const char*> eyes[] = {{kEyeTag, "game_eye.png"}, {kOpenEyeTag, "game_eye_clicked.png"}};
    for (const auto& [tag, frame] : eyes) {
        auto* eye = cocos2d::ui::ImageView::create(frame, TextureResType::PLIST);
        eye->setTag(tag);
        eye->setPosition(cocos2d::Vec2(kSize / 2, kSize / 2));
        // Both pictures share one spot and exactly one is visible; the closed eye comes first
        // because the panel starts folded.
        eye->setVisible(tag == kEyeTag);
        addChild(eye);
    }

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(OBSERVEMENU_STATE,
                                             [this](cocos2d::EventCustom* event) {
                                                 // The pointer is a number in disguise, 0 or 1, and
                                                 // must not be dereferenced.
                                                 showEye(reinterpret_cast<intptr_t>(event->getUserData()) != 0);
                                             }),
        this);

    auto* pad = cocos2d::EventListenerController::create();
    // Remembering the press lets the release be matched to it; a button already held when this
    // menu appeared does nothing when let go.
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) { pressedControllerKey = key; };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onButtonUp(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        pressedKeyboardKey = static_cast<int>(key);
    };
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        onKeyReleased(static_cast<int>(key));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    // No hit test and no swallowing: every touch that no widget above takes
    // toggles the panel; touches on the entries are the entries'.
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    // Claiming the touch is what makes the engine deliver its end, where the toggle happens.
    touch->onTouchBegan = [](cocos2d::Touch*, cocos2d::Event*) { return true; };
    touch->onTouchEnded = [this](cocos2d::Touch*, cocos2d::Event*) {
        auto* impl = static_cast<ObserveMenuImpl*>(getChildByTag(kPanelTag));
        impl->isShown() ? impl->hideMenu() : impl->showMenu();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

void ObserveMenu::onExit() {
    // Taken away while open (the spectator took a seat): the game scene's
    // cursor still counts this panel as open until it hears it closed.
    if (isMenuOpen()) {
        ui_thread::dispatch(OBSERVEMENU_STATE, reinterpret_cast<void*>(static_cast<intptr_t>(0)));
    }
    cocos2d::ui::Layout::onExit();
}

// Also answers when no panel is found, and then reports closed.
bool ObserveMenu::isMenuOpen() {
    auto* impl = dynamic_cast<ObserveMenuImpl*>(getChildByTag(kPanelTag));
    return impl && impl->isShown();
}

void ObserveMenu::onKeyReleased(int key) {
    // Only the last key pressed counts: press A, then B, and releasing A does nothing while
    // releasing B acts. Clearing the value afterwards makes one press act at most once.
    if (key != pressedKeyboardKey) return;
    pressedKeyboardKey = 0;
    auto* impl = static_cast<ObserveMenuImpl*>(getChildByTag(kPanelTag));
    // While folded, any key opens the panel, Escape included; while open, keys other than Escape
    // are left to the entries and do not close it.
    if (!impl->isShown()) {
        impl->showMenu();
    } else if (key == kKeyEscape) {
        impl->hideMenu();
    }
}

void ObserveMenu::onButtonUp(int key) {
    if (key != pressedControllerKey) return;
    // Back to a value that stands for no button, so a repeated release is ignored.
    pressedControllerKey = kNoControllerKey;
    auto* impl = static_cast<ObserveMenuImpl*>(getChildByTag(kPanelTag));
    if (!impl->isShown()) {
        impl->showMenu();
    } else if (key == kButtonB) {
        impl->hideMenu();
    }
}

void ObserveMenu::showEye(bool open) {
    if (auto* eye = getChildByTag(kEyeTag)) eye->setVisible(!open);
    if (auto* openEye = getChildByTag(kOpenEyeTag)) openEye->setVisible(open);
}

bool ObserveMenu::allowsShortcutOf(cocos2d::Node* entry) {
    // An entry outside any spectator menu finds no such parent and is allowed; inside one, a
    // folded panel must not react to shortcuts the user cannot see.
    auto* menu = NodeUtils::findParentOfType<ObserveMenu>(entry);
    return !menu || menu->isMenuOpen();
}
