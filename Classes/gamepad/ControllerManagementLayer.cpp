/*
 * Runs the page of four seat cards from two sources. The frame update copies seat ownership and
 * names from the joystick manager to the cards, while controller events light a card as its pad is
 * used and pulse it on release. Buttons and axes of a seat share one set of held keys, so a card
 * stays lit until the last of them is let go. Clicking a held seat pushes its settings scene, and
 * the sort button clears the button feedback before opening the position dialog.
 */
#include "gamepad/ControllerManagementLayer.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControlleManagementDialog.h"
#include "gamepad/ControllerManagementAdvancedSettingsScene.h"
#include "gamepad/ControllerManagementItem.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/GamepadPageParts.h"
#include "gamepad/JoystickManager.h"
#include "platform/System.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

#include <cmath>
#include <new>

using cocos2d::Vec2;

namespace {
constexpr float kTitleY = 1000;
// Bottom-left corners, in seat order. With cards of 400 x 225 these leave a gap of 80 both ways:
// 1000 - 520 - 400 and 620 - 315 - 225.
const Vec2 kCardPositions[ControllerManagementLayer::kSeats] = {{520, 620}, {1000, 620}, {520, 315}, {1000, 315}};
const cocos2d::Color4B kHeldColour(49, 237, 77, 255);
const cocos2d::Color4B kIdleColour(255, 255, 255, 255);
constexpr int kReportOpened = 40;
constexpr int kReportSort = 103;

// Relies on the four stick axes being consecutive in the engine's enum; the triggers come after
// them and need their own test.
bool isStick(int key) { return key >= cocos2d::Controller::JOYSTICK_LEFT_X && key <= cocos2d::Controller::JOYSTICK_RIGHT_Y; }
bool isTrigger(int key) {
    return key == cocos2d::Controller::AXIS_LEFT_TRIGGER || key == cocos2d::Controller::AXIS_RIGHT_TRIGGER;
}
} // namespace

ControllerManagementLayer* ControllerManagementLayer::create() {
    return createNode<ControllerManagementLayer>();
}

bool ControllerManagementLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    scheduleUpdate();
    // The cards follow the seats; while no seat changes there is nothing
    // to write.
    getScheduler()->setUpdateIdleTest(this, [this] { return shownSeats == currentSeats(); });
    GamepadPageParts::addBackground(this, GamepadPageParts::kPageBackground, &logo);
    GamepadPageParts::addBackAndTitle(this, Utils::getString("controller_management_title"), kTitleY, 42,
                                      cocos2d::Color4B(200, 200, 200, 200));
    page_header::addKeyHints(this, {1004, 1005, 1016});

    for (int seat = 0; seat < kSeats; ++seat) {
        ControllerManagementItem* item = ControllerManagementItem::create();
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(kCardPositions[seat]);
        item->setSeat(seat);
        // Captures the seat number, not the controller, so the click acts on whoever holds the
        // seat at that moment.
        item->setClickCallback([seat](cocos2d::Ref*) {
            // A free seat has no controller to set up.
            if (!JoystickManager::getInstance()->getJoystickInfo(seat)->isValid()) return;
            if (auto* page = ControllerManagementAdvancedSettingsScene::create(seat)) {
                cocos2d::Director::getInstance()->pushScene(page);
            }
        });
        addChild(item);
        items.push_back(item);
    }

    cocos2d::Label* tip =
        cocos2d::Label::createWithSystemFont(Utils::getString("controller_management_advanced_tip"), "", 30);
    tip->setPosition(Vec2(getContentSize().width / 2, 900));
    addChild(tip);

    sortButton = GamepadPageParts::makeButton(Utils::getString("controller_management_dialog_title"));
    sortButton->setAnchorPoint(Vec2(0.5f, 0));
    sortButton->setPosition(Vec2(getContentSize().width / 2, 80));
    sortButton->addClickEventListener([this](cocos2d::Ref*) { onSortClicked(); });
    addChild(sortButton);

    // Both must exist before addFeedbackListener, which copies the pointers into its callbacks;
    // later code may change their contents but must not replace the objects.
    pressedKeys = std::make_shared<HeldKeys>();
    axisStates = std::make_shared<AxisStates>();
    // Per seat, 1 means something is held, 0 that it was just released, and -1 is rest.
    axisStates->fill(-1);
    addFeedbackListener();

    cocos2d::EventDispatcher* events = getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ControllerManagementScene::kChangeFocusEvent,
                                             [this](cocos2d::EventCustom* event) {
                                                 // Both layers of the scene hear this event. The user
                                                 // data names the one now shown, so the hidden layer
                                                 // leaves the focus alone.
                                                 if (event->getUserData() == this) {
                                                     FocusManager::setFocus(items[0]->getBackground());
                                                 }
                                             }),
        this);
    events->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(
            ControllerManagementScene::kDisconnectEvent,
            [](cocos2d::EventCustom* event) {
                // The string belongs to the sender, so it is read during the dispatch and not
                // kept. With no user data the toast is formatted with an empty name.
                const auto* name = static_cast<const std::string*>(event->getUserData());
                ToastManager::showText(
                    Utils::formatLocalized("controller_management_disconnect", name ? *name : std::string()));
            }),
        this);
    events->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ControllerManagementScene::kAutoAllocationEvent,
                                             [](cocos2d::EventCustom*) {
                                                 ToastManager::showKey("controller_management_auto_allocation");
                                             }),
        this);
    Utils::reportAction(kReportOpened, "");
    return true;
}

// The plus sign keeps a held seat whose controller reports an empty name apart from a free one.
// With only seat 0 held by "Pad" the result is "+Pad" and three empty strings.
std::vector<std::string> ControllerManagementLayer::currentSeats() {
    JoystickManager* seats = JoystickManager::getInstance();
    std::vector<std::string> names;
    names.reserve(kSeats);
    for (int seat = 0; seat < kSeats; ++seat) {
        const JoystickInfo* slot = seats->getJoystickInfo(seat);
        // A free seat's name is never asked for: no name marks it.
        names.push_back(slot->position == -1 ? std::string() : "+" + slot->name);
    }
    return names;
}

void ControllerManagementLayer::update(float) {
    JoystickManager* seats = JoystickManager::getInstance();
    // Stored for the idle test set in init, which compares it with a fresh list. It starts with no
    // entries against four, so the two can't match before the first update has written the cards.
    shownSeats = currentSeats();
    for (int seat = 0; seat < kSeats; ++seat) {
        const JoystickInfo* slot = seats->getJoystickInfo(seat);
        ControllerManagementItem* item = items[static_cast<size_t>(seat)];
        const bool free = slot->position == -1;
        item->setName(free ? Utils::getString("controller_management_null") : slot->name);
        // A controller that leaves in the middle of a press may send no release, so the lit look
        // is taken off here.
        if (free) {
            item->getNameLabel()->setTextColor(kIdleColour);
            item->getPlayerButton()->setHighlighted(false);
            item->getBackground()->setHighlighted(false);
        }
        // The focus rests only on the cards of held seats.
        item->getBackground()->setFocusEnabled(!free);
    }
}

// Turns an unknown controller, or a position outside the four cards, into -1. The callbacks must
// test for that before they index the per-seat arrays.
int ControllerManagementLayer::seatOf(cocos2d::Controller* controller) {
    const JoystickInfo* slot = JoystickManager::getInstance()->getJoystickInfoByController(controller);
    return slot && slot->position >= 0 && slot->position < kSeats ? slot->position : -1;
}

void ControllerManagementLayer::addFeedbackListener() {
    std::shared_ptr<HeldKeys> held = pressedKeys;
    std::shared_ptr<AxisStates> states = axisStates;
    auto* listener = cocos2d::EventListenerController::create();
    const auto isOnScreen = [](cocos2d::Controller* controller) {
        return controller->getDeviceName() == JoystickManager::kOnScreenControllerName;
    };
    listener->onKeyDown = [this, held, isOnScreen](cocos2d::Controller* controller, int key, cocos2d::Event*) {
        const int seat = seatOf(controller);
        // Buttons of the on-screen controller give no card feedback.
        if (seat < 0 || isOnScreen(controller)) return;
        (*held)[static_cast<size_t>(seat)].insert(key);
        highlight(seat);
    };
    listener->onKeyUp = [this, held, isOnScreen](cocos2d::Controller* controller, int key, cocos2d::Event*) {
        const int seat = seatOf(controller);
        if (seat < 0 || isOnScreen(controller)) return;
        std::set<int>& keys = (*held)[static_cast<size_t>(seat)];
        keys.erase(key);
        // Only the last release pulses: with two buttons down, letting go of the first leaves the
        // card lit.
        if (keys.empty()) pulse(seat);
    };
    listener->onAxisEvent = [this, held, states](cocos2d::Controller* controller, int key, cocos2d::Event*) {
        const int seat = seatOf(controller);
        if (seat < 0) return;
        // Dropping the fraction comes before the strict comparison, so a trigger at 100.7 becomes
        // 100 and is not held.
        const int value = static_cast<int>(controller->getKeyStatus(key).value); // toward zero
        std::set<int>& keys = (*held)[static_cast<size_t>(seat)];
        // Triggers are compared as they are, sticks by absolute value because they deflect both
        // ways: -25000 counts as held, -20000 does not. Any other axis leaves the set unchanged.
        if (isTrigger(key)) {
            if (value > kTriggerThreshold) keys.insert(key); else keys.erase(key);
        } else if (isStick(key)) {
            if (std::abs(value) > kStickThreshold) keys.insert(key); else keys.erase(key);
        }
        int& state = (*states)[static_cast<size_t>(seat)];
        // Counts down one step per event once nothing is held. A stick at 25000 gives 1 and lights
        // the card; back at 5000 it gives 0 and pulses; a further 3000 gives -1 and does nothing.
        // The lower bound keeps a long idle stream at -1.
        state = keys.empty() ? std::max(state - 1, -1) : 1;
        // A held stick or trigger keeps the card lit; its release pulses once
        // and later idle values do nothing.
        if (state == 0) {
            pulse(seat);
        } else if (state == 1) {
            highlight(seat);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Stopping the actions comes first. A pulse still running would go on fading the card and its
// final step would switch the highlight off while the key is held. Scale and opacity are then
// restored because the stopped pulse may have left them halfway.
void ControllerManagementLayer::highlight(int seat) {
    ControllerManagementItem* item = items[static_cast<size_t>(seat)];
    for (cocos2d::Node* node : {static_cast<cocos2d::Node*>(item->getPlayerButton()),
                                static_cast<cocos2d::Node*>(item->getNameLabel())}) {
        node->stopAllActions();
        node->setScale(1.0f);
        node->setOpacity(255);
    }
    item->getNameLabel()->setTextColor(kHeldColour);
    item->getPlayerButton()->setHighlighted(true);
}

// Picture and name grow to 1.6 times their size while fading out over 0.4 seconds, then jump back
// to normal and lose the held look. Each node runs its own sequence, and both endings reset the
// same highlight and colour, so the repeat changes nothing.
void ControllerManagementLayer::pulse(int seat) {
    ControllerManagementItem* item = items[static_cast<size_t>(seat)];
    for (cocos2d::Node* node : {static_cast<cocos2d::Node*>(item->getPlayerButton()),
                                static_cast<cocos2d::Node*>(item->getNameLabel())}) {
        node->runAction(cocos2d::Sequence::create(
            cocos2d::Spawn::createWithTwoActions(cocos2d::ScaleTo::create(kPulseSeconds, kPulseScale),
                                                 cocos2d::FadeOut::create(kPulseSeconds)),
            cocos2d::CallFunc::create([node, item] {
                node->setScale(1.0f);
                node->setOpacity(255);
                item->getPlayerButton()->setHighlighted(false);
                item->getNameLabel()->setTextColor(kIdleColour);
            }),
            nullptr));
    }
}

void ControllerManagementLayer::onSortClicked() {
    System::sendAnalyticsEvent("JoySticiManagerSort");
    Utils::reportAction(kReportSort, "");
    // Forgets the held buttons and unlights the cards before the dialog appears; otherwise the
    // press that opened it could leave its card lit behind the dialog.
    for (int seat = 0; seat < kSeats; ++seat) {
        (*pressedKeys)[static_cast<size_t>(seat)].clear();
        ControllerManagementItem* item = items[static_cast<size_t>(seat)];
        item->getNameLabel()->setTextColor(kIdleColour);
        item->getPlayerButton()->setHighlighted(false);
    }
    if (auto* dialog = ControlleManagementDialog::create(nullptr)) {
        dialog->show();
    }
}
