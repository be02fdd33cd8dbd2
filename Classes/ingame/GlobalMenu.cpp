/*
 * Turns keyboard, gamepad and scene-event input into one call, openMenu, which slides in a
 * GameMenu or, in battle mode, shows a leave confirmation. The listeners set up in init feed small
 * handlers that keep the Ctrl and Alt state and the flag for editing the virtual controller. The
 * spectator check sits in the input handlers and not in openMenu, so the scene's command reaches
 * it for spectators too. Whether a menu is open is not stored but read from the children.
 */
#include "ingame/GlobalMenu.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ingame/GameMenu.h"
#include "lobby/GameSceneParam.h"
#include "ui/ControllerKeyButtonsWidget.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"

namespace {

// Compared with the engine's KeyCode values after a cast to int, so these numbers must stay in
// step with that enum.
constexpr int kKeyCtrl = 14;
constexpr int kKeyRightCtrl = 15;
constexpr int kKeyAlt = 16;
constexpr int kKeyRightAlt = 17;
constexpr int kKeyMenu = 18;
constexpr int kButtonLeftShoulder = 1015;
constexpr int kButtonStart = 1021;
constexpr int kButtonSelect = 1022;
constexpr int kBattleMode = 5;
constexpr float kSlideSeconds = 0.35f;
// Names the scheduled hold, so that releasing START cancels exactly this timer and no other on the
// node.
const char* const kStartHoldKey = "GlobalMenu.startHeld";
const char* const kOpenCommand = "GAMESCENE_STANDARD_GLOBAL_MENU";
const char* const kExitScene = "GAMESCENE_STANDARD_EXITSCENE";

// Sends an event whose data holds only a key and 0; nothing goes out if the data cannot be
// created.
void send(const char* event, const char* key) {
    if (auto* data = ZervaEventData::create(key, 0)) {
        ui_thread::dispatch(event, data);
    }
}

} // namespace

GlobalMenu* GlobalMenu::create(GameSceneParam* param) {
    return createNode<GlobalMenu>(param);
}

bool GlobalMenu::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(1920, 1080));

    auto* pad = ControllerKeyButtonsWidget::create();
    pad->setKeyCallback([this](ControllerKeyButtons* keys, bool pressed) { onPadKeys(keys, pressed); });
    addChild(pad);

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        onKeyPressed(static_cast<int>(key), event);
    };
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        onKeyReleased(static_cast<int>(key), event);
    };
    // The lambdas hold a plain this. That works because a listener with scene graph priority
    // belongs to the node and is removed when the node is destroyed.
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    auto* controller = cocos2d::EventListenerController::create();
    controller->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key != kButtonStart || isSpectating()) return;
        // The press only starts a timer. Letting go after 1 s unschedules it and nothing opens; at
        // 1.5 s it fires once, and the later release finds nothing to cancel.
        scheduleOnce([this](float dt) { openMenu(dt); }, kStartHoldSeconds, kStartHoldKey);
    };
    controller->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kButtonStart) unschedule(kStartHoldKey);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(controller, this);

    auto* command = cocos2d::EventListenerCustom::create(GameEvents::kSceneEvent, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<ZervaEventData*>(event->getUserData());
        // The scene event carries other commands as well, so the key decides; an event without
        // data is ignored.
        if (data && data->key == kOpenCommand) openMenu(-1);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(command, this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("VIRTUAL_GAME_CONTROLLER_CHANGE_TO_WAITING_EDIT",
                                             [this](cocos2d::EventCustom*) { controllerEditing = true; }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("VIRTUAL_GAME_CONTROLLER_CHANGE_TO_NORMAL",
                                             [this](cocos2d::EventCustom*) { controllerEditing = false; }),
        this);
    return true;
}

// Built afresh from the parameters on each call; without parameters the game counts as neither
// spectated nor a battle.
bool GlobalMenu::isSpectating() const { return gameParam && gameParam->buildStartInfo().desc.spectating == 1; }

bool GlobalMenu::isBattle() const { return gameParam && gameParam->buildStartInfo().desc.gameMode == kBattleMode; }

// Looking through the children needs no flag that would have to be reset whenever the menu goes
// away.
bool GlobalMenu::isMenuShown() const {
    for (auto* child : getChildren()) {
        if (dynamic_cast<GameMenu*>(child)) return true;
    }
    return false;
}

void GlobalMenu::onKeyPressed(int key, cocos2d::Event* event) {
    // The on-screen text keyboard types through the same events; its Ctrl
    // and Alt are text, not a request for the menu.
    if (event && event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) return;
    // Left and right keys share one flag, so either Ctrl pairs with either Alt.
    if (key == kKeyCtrl || key == kKeyRightCtrl) ctrlDown = true;
    if (key == kKeyAlt || key == kKeyRightAlt) altDown = true;
}

void GlobalMenu::onKeyReleased(int key, cocos2d::Event* event) {
    if (event && event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) return;
    if (controllerEditing) return;
    if (key == kKeyMenu) {
        if (!isSpectating()) openMenu(-1);
        return;
    }
    const bool ctrl = key == kKeyCtrl || key == kKeyRightCtrl;
    const bool alt = key == kKeyAlt || key == kKeyRightAlt;
    if (!ctrl && !alt) return;
    // The flags still show both keys here, because the released one is cleared only below. With
    // Ctrl and Alt held, releasing Alt opens the menu and clears both flags, so the Ctrl release
    // that follows does not open it a second time.
    if (ctrlDown && altDown && !isSpectating()) {
        openMenu(-1);
        ctrlDown = false;
        altDown = false;
    } else if (ctrl) {
        ctrlDown = false;
    } else {
        altDown = false;
    }
}

void GlobalMenu::onPadKeys(const ControllerKeyButtons* keys, bool pressed) {
    // Only presses count, so letting go of the pair does not ask for the menu again.
    if (!pressed || !keys || isSpectating()) return;
    if (keys->isExactly(kButtonLeftShoulder, kButtonSelect, 0)) openMenu(-1);
}

void GlobalMenu::openMenu(float) {
    // Checked first, so a battle gets the question and not the menu, whichever input asked.
    if (isBattle()) {
        askToLeaveBattle();
        return;
    }
    // One menu at a time: a second request while it is shown would stack a
    // second panel over the first.
    if (isMenuShown()) return;
    // The game would otherwise keep the keys that opened the menu held.
    send(GameEvents::kCommandEvent, GameEvents::kClearKeyCode);
    auto* menu = GameMenu::create(this, gameParam);
    if (!menu) return;
    // The action ends at the origin after 0.35 s; where the slide starts is up to the menu itself.
    menu->show(cocos2d::MoveTo::create(kSlideSeconds, cocos2d::Vec2::ZERO));
    // Set only once a menu exists, so a failed creation leaves the flag as it was.
    if (gameParam) gameParam->setGlobalMenuVisible(true);
}

void GlobalMenu::askToLeaveBattle() {
    auto* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->setMessage(Utils::getString("game_battle_exit_self"));
    dialog->addButton(Utils::getString("common_cancel"), true);
    // The callback keeps a plain pointer to the dialog, which holds no reference. It therefore
    // sends the exit command first and dismisses the dialog last, touching nothing of it
    // afterwards.
    dialog->addButton(
        Utils::getString("common_exit"),
        [dialog](cocos2d::Ref*) {
            send(GameEvents::kSceneEvent, kExitScene);
            dialog->dismiss();
        },
        false);
    dialog->show();
}
