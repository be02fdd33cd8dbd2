#include "game/VirtualCursor_Win32.h"

#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/DirectInput.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "ui/ToastManager.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "platform/CCGLView.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <cstdint>
#include <new>

namespace {

constexpr const char* kMenuVisibleEvent = "GAMESCENE_STANDARD_MENU_VISIBLE";
// The spectator menu's open (non-null user data) and close (null).
constexpr const char* kObserveMenuEvent = "OBSERVEMENU_STATE";

cocos2d::GLView* view() { return cocos2d::Director::getInstance()->getOpenGLView(); }

} // namespace

VirtualCursor_Win32* VirtualCursor_Win32::create() {
    return createNode<VirtualCursor_Win32>();
}

VirtualCursor_Win32::VirtualCursor_Win32() = default;

VirtualCursor_Win32::~VirtualCursor_Win32() {
    // onExit has let the mouse go (and shown the desktop's cursor).
    if (auto* glView = view()) glView->clearRelativeMotionListener(this);
    if (mouse) {
        mouse->unacquire();
        mouse->release();
    }
}

bool VirtualCursor_Win32::init() {
    if (!cocos2d::ui::ImageView::init()) return false;
    setAnchorPoint({0.0f, 1.0f});
    loadTexture(kImage);
    ignoreContentAdaptWithSize(true);
    mouse = std::make_unique<DirectInput>();
    mouse->init(view());
    return true;
}

void VirtualCursor_Win32::setGameResolution(int width, int height) {
    gameWidth = width;
    gameHeight = height;
}

bool VirtualCursor_Win32::isCaptured() const { return mouse && mouse->isAcquired(); }

void VirtualCursor_Win32::onEnter() {
    cocos2d::ui::ImageView::onEnter();
    if (auto* glView = view()) hadFocus = glView->hasInputFocus();
    if (!centred) {
        positionX = gameWidth * 0.5f;
        positionY = gameHeight * 0.5f;
        centred = true;
    }
    notifyListener = cocos2d::EventListenerCustom::create(GameEvents::kNotifyEvent, [this](cocos2d::EventCustom* e) {
        const auto* event = static_cast<const GSEventData*>(e->getUserData());
        if (!event) return;
        if (event->code == Tarnix::GsNotify_Kicked) {
            letGo();
        } else if (event->code == Tarnix::GsNotify_Byte && event->hasPayload()) {
            if (const auto* visible = event->as<std::uint8_t>()) serverCursorVisible = *visible != 0;
            // At once: the loop may rest until the next picture.
            if (isCaptured() && mode == kModeAuto) setVisible(serverCursorVisible);
        } else if (event->code == Tarnix::GsNotify_FourInts && event->hasPayload()) {
            if (const auto* record = event->as<Tarnix::GsIntsRecord<4>>()) {
                onServerCursor(record->values[0], record->values[1], record->values[2], record->values[3]);
            }
        }
    });
    ui_thread::dispatcher()->addEventListenerWithFixedPriority(notifyListener, 1);

    menuListener = cocos2d::EventListenerCustom::create(kMenuVisibleEvent, [this](cocos2d::EventCustom* e) {
        if (const auto* visible = static_cast<const bool*>(e->getUserData())) menuOpened(*visible);
    });
    ui_thread::dispatcher()->addEventListenerWithFixedPriority(menuListener, 1);

    if (!observeListening) {
        // Bound to the node: it goes with the cursor.
        ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(
            cocos2d::EventListenerCustom::create(kObserveMenuEvent,
                                                 [this](cocos2d::EventCustom* e) {
                                                     menuOpened(e->getUserData() != nullptr);
                                                 }),
            this);
        observeListening = true;
    }

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) {
        if (code == cocos2d::EventKeyboard::KeyCode::KEY_F12) nextMode();
    };
    keyboardListener = keyboard;
    ui_thread::dispatcher()->addEventListenerWithFixedPriority(keyboardListener, 1);

    capture();
    scheduleUpdate();
    // What the update follows wakes the loop itself (the window's focus and
    // motion events, the game server's cursor by a posted task): it runs on
    // every tick there is and never asks for one.
    getScheduler()->setUpdateIdleTest(this, [] { return true; });
}

void VirtualCursor_Win32::onExit() {
    letGo();
    for (cocos2d::EventListener** listener : {&keyboardListener, &menuListener, &notifyListener}) {
        if (*listener) ui_thread::dispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
    unscheduleUpdate();
    cocos2d::ui::ImageView::onExit();
}

void VirtualCursor_Win32::capture() {
    auto* glView = view();
    if (!glView || !mouse->hasDevice()) return;
    lostFocus = false;
    // Every capture confines again, so the grab follows a window that moved.
    glView->setCursorGrab(true);
    if (mouse->isAcquired()) return;
    glView->setCursorVisible(false);
    if (!serverCursorVisible) setVisible(false);
    mouse->acquire();
    // The game's mouse follows each motion as it comes: the game server has
    // it within the frame, not at the next one.
    glView->setRelativeMotionListener(this, [this] { followMouse(); });
    sendListenerEnable(true);
}

void VirtualCursor_Win32::letGo() {
    auto* glView = view();
    if (glView) {
        glView->setCursorGrab(false);
        // Whatever happened before, the desktop gets its cursor back.
        glView->setCursorVisible(true);
    }
    if (glView) glView->clearRelativeMotionListener(this);
    if (!mouse->isAcquired()) return;
    mouse->unacquire();
    setVisible(false);
    sendListenerEnable(false);
}

void VirtualCursor_Win32::apply() {
    if (openMenus > 0) {
        letGo();
    } else {
        capture();
    }
}

void VirtualCursor_Win32::menuOpened(bool open) {
    if (open) {
        ++openMenus;
    } else if (openMenus > 0) {
        --openMenus;
    }
    apply();
}

void VirtualCursor_Win32::nextMode() {
    mode = (mode + 1) % 3;
    switch (mode) {
    case kModeAuto:
        setVisible(serverCursorVisible);
        ToastManager::showKey("game_cursor_mode_auto");
        break;
    case kModeShow:
        setVisible(true);
        ToastManager::showKey("game_cursor_mode_show");
        break;
    default:
        setVisible(false);
        ToastManager::showKey("game_cursor_mode_hide");
        break;
    }
}

void VirtualCursor_Win32::onServerCursor(int x, int y, int flag, int value) {
    // Without the picture's size a position means nothing (and placing it
    // would divide by zero).
    if (gameWidth < 1 || gameHeight < 1) return;
    positionX = static_cast<float>(x);
    positionY = static_cast<float>(y);
    if (flag != 0) serverValue = value;
}

void VirtualCursor_Win32::watchFocus() {
    auto* glView = view();
    if (!glView) return;
    // Changes count, not the state: a window that never had the keyboard
    // (no window manager gave it) keeps the capture it started with.
    const bool focused = glView->hasInputFocus();
    const bool changed = focused != hadFocus;
    hadFocus = focused;
    if (!changed) return;
    if (!focused && isCaptured()) {
        letGo();
        lostFocus = true;
    } else if (focused && lostFocus) {
        lostFocus = false;
        if (openMenus == 0) capture();
    }
}

void VirtualCursor_Win32::update(float delta) {
    cocos2d::ui::ImageView::update(delta);
    watchFocus();
    if (!isCaptured()) return;
    if (mode == kModeAuto) setVisible(serverCursorVisible);
    // Motion is followed as it comes (see capture); this catches any the
    // view did not announce and keeps the image where the game's mouse is.
    followMouse();
}

void VirtualCursor_Win32::followMouse() {
    if (!isCaptured()) return;
    int totalX = 0, totalY = 0, dx = 0, dy = 0;
    mouse->read(totalX, totalY, dx, dy);
    // No picture size yet: the motion is dropped and nothing is placed.
    if (gameWidth < 1 || gameHeight < 1) return;
    const bool moved = dx != 0 || dy != 0;
    // The totals and the position they lead to are one moment's input: the
    // game layer's two sends leave in one write, so the position does not
    // wait for the totals' own write.
    Tarnix::GsConnect::InputMoment moment;
    if (moved) sendMouse(GameEvents::kMouseRelative, static_cast<float>(totalX), static_cast<float>(totalY));
    positionX += static_cast<float>(dx);
    positionY += static_cast<float>(dy);
    if (positionX < 0) positionX = 0;
    if (positionY < 0) positionY = 0;
    if (positionX > gameWidth - 1) positionX = static_cast<float>(gameWidth - 1);
    if (positionY > gameHeight - 1) positionY = static_cast<float>(gameHeight - 1);
    placeImage();
    if (moved) sendMouse(GameEvents::kMouseAbsolute, positionX, positionY);
}

void VirtualCursor_Win32::placeImage() {
    if (!isCaptured() || gameWidth < 1 || gameHeight < 1) return;
    cocos2d::Node* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (!scene) scene = getParent();
    if (!scene) return;
    const cocos2d::Size size = scene->getContentSize();
    setPosition({size.width / gameWidth * positionX + 0.01f,
                 size.height / gameHeight * (gameHeight - positionY) + 0.01f});
}

void VirtualCursor_Win32::sendMouse(const char* key, float x, float y) {
    GameMouseVector vector{x, y, static_cast<float>(serverValue)};
    ui_thread::dispatcher()->dispatchCustomEvent(GameEvents::kCommandEvent,
                                                 ZervaEventData::createWithPayload(key, vector));
}

void VirtualCursor_Win32::sendListenerEnable(bool enable) {
    bool value = enable;
    ui_thread::dispatcher()->dispatchCustomEvent(GameEvents::kMouseListenerEnable, &value);
}
