/*
 * Runs the settings page of one controller seat as a set of modes whose current value is kept by
 * the test layer. Buttons, Escape, pad keys and dialogs send a mode event, and onModeChanged()
 * answers it by showing or hiding widgets. Because the events are synchronous, statements after a
 * send run on the already changed page, and several handlers depend on that order. Key edits live
 * in the loaded key map until saveMap() stores them or reloadMap() replaces them with the stored
 * keys. One retained dialog pointer is shared by all the dialogs, and leaving the page closes that
 * dialog and drops edits still in progress.
 */
#include "gamepad/ControllerManagementAdvancedSettingsLayer.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControllerEvents.h"
#include "gamepad/ControllerTestLayer.h"
#include "gamepad/JoystickManager.h"
#include "gamepad/KeyConfigDialog.h"
#include "gamepad/SelectRepairDialog.h"
#include "ui/ControllerKeyButtonsWidget.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

#include <cstdarg>
#include <new>

using cocos2d::Controller;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace ControllerEvents;

namespace {
constexpr int kReportKeyCheck = 104;
constexpr int kReportAllKeys = 105;
constexpr int kReportSingleKeys = 106;
constexpr int kReportRestore = 107;
constexpr int kReportSaved = 108;
constexpr int kReportAbandoned = 109;

constexpr int kNoKey = 1024; // no pad sends it: no gamepad key closes the dialog
constexpr float kTitleFontSize = 42;
constexpr float kButtonFontSize = 36;
constexpr float kMenuGap = 34;

// Both ends count as pad keys: 1000 and 1023 pass, while 0 and 1024 fail. The 0 that closes an
// exit key list therefore stops the reading loop.
bool isPadKey(int key) { return key >= 1000 && key <= 1023; }
} // namespace

ControllerManagementAdvancedSettingsLayer* ControllerManagementAdvancedSettingsLayer::create(int position) {
    return createNode<ControllerManagementAdvancedSettingsLayer>(position);
}

// Gives back the reference taken by track(), which is held even after the dialog has been
// dismissed.
ControllerManagementAdvancedSettingsLayer::~ControllerManagementAdvancedSettingsLayer() {
    if (shownDialog) shownDialog->release();
}

// Widgets come first because addListeners() attaches handlers to the buttons without checking them
// for null.
bool ControllerManagementAdvancedSettingsLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addWidgets();
    addListeners();
    return true;
}

cocos2d::ui::Button* ControllerManagementAdvancedSettingsLayer::makeMenuButton(const std::string& titleKey) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    // Without this the button would size itself from its texture and the content size below would
    // not hold; scale-9 lets the image stretch to that size.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(360, 96));
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(kButtonFontSize);
    return button;
}

// Siblings with equal z-order are drawn in the order they are added, so the sequence here is also
// the layering: background, test view, shade over it, then the label and buttons on top. Moving an
// addChild() call changes what covers what.
void ControllerManagementAdvancedSettingsLayer::addWidgets() {
    auto* background = cocos2d::ui::ImageView::create("image/aboutus_bg.webp");
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(1920, 1080));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background);

    auto* backIcon = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    backIcon->setPosition(Vec2(106, 1000));
    addChild(backIcon);

    // Seats count from 0 and the title from 1, so position 0 is shown as 1. The translated text is
    // used as the format string and must take exactly one integer.
    titleLabel = cocos2d::Label::createWithSystemFont(
        Utils::format(Utils::getString("controller_advanced_setting_title").c_str(), position + 1), "",
        kTitleFontSize);
    titleLabel->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    titleLabel->setAnchorPoint(Vec2(0, 0.5f));
    titleLabel->setPosition(Vec2(150, 1000));
    addChild(titleLabel);

    keyTips = JoystickTipsWidget::create();
    keyTips->addTip(Controller::BUTTON_A);
    keyTips->addTip(Controller::BUTTON_B);
    keyTips->addTip(Controller::BUTTON_RIGHT_SHOULDER);
    keyTips->setAnchorPoint(Vec2(0.5f, 1));
    keyTips->setPosition(Vec2(960, 90));
    addChild(keyTips);

    testBottom = cocos2d::Sprite::create("vgc_xg/test_bottom.png");
    // Sprite::create() returns null when the image cannot be loaded. An empty sprite stands in, so
    // the calls below and in onModeChanged() need no null check.
    if (!testBottom) testBottom = cocos2d::Sprite::create();
    testBottom->setScale(1.1f);
    testBottom->setAnchorPoint(Vec2(0.5f, 1));
    testBottom->setPosition(Vec2(960, 80));
    testBottom->setVisible(false);
    addChild(testBottom);

    testLayer = ControllerTestLayer::create(controller());
    addChild(testLayer);

    shade = cocos2d::ui::ImageView::create("vgc_xg/controller_bg_shade.png");
    shade->ignoreContentAdaptWithSize(false);
    // Centred on (960, 540), the shade reaches from 128 to 952 in height, so the checking label at
    // 962 starts just above it.
    shade->setContentSize(Size(1323, 824));
    shade->setPosition(Vec2(960, 540));
    addChild(shade);

    checkingLabel =
        cocos2d::Label::createWithSystemFont(Utils::getString("controller_advanced_key_checking"), "", kButtonFontSize);
    // Above the test view: under it, the toast the key check opens with
    // stands over the same line.
    checkingLabel->setAnchorPoint(Vec2(0.5f, 0));
    checkingLabel->setPosition(Vec2(960, 962));
    checkingLabel->setVisible(false);
    addChild(checkingLabel);

    restoreButton = cocos2d::ui::Button::create("vgc_xg/restore_default_normal.png", "vgc_xg/restore_default_press.png");
    restoreButton->ignoreContentAdaptWithSize(false);
    restoreButton->setContentSize(Size(420, 80));
    restoreButton->setPosition(Vec2(960, 530));
    addChild(restoreButton);

    finishButton = makeMenuButton("controller_advanced_config_custom_finish");
    finishButton->setPosition(Vec2(960, 160));
    finishButton->setVisible(false);
    // Hidden and out of focus navigation until mode 4 switches both on; the two flags are changed
    // together everywhere on this page.
    finishButton->setFocusEnabled(false);
    addChild(finishButton);

    // The two menu buttons stand on either side of the middle.
    keyCheckButton = makeMenuButton("controller_advanced_key_check");
    keyCheckButton->setAnchorPoint(Vec2(1, 0));
    // The anchors are opposite bottom corners, so half the gap goes to each side: this button ends
    // at 960 - 17 = 943 and the next starts at 977, leaving 34 between them.
    keyCheckButton->setPosition(Vec2(960 - kMenuGap / 2, 640));
    addChild(keyCheckButton);
    keyConfigButton = makeMenuButton("controller_advanced_key_config");
    keyConfigButton->setAnchorPoint(Vec2(0, 0));
    keyConfigButton->setPosition(Vec2(960 + kMenuGap / 2, 640));
    addChild(keyConfigButton);
    FocusManager::setFocus(keyCheckButton);
}

// The dispatcher listeners are bound to this layer as their scene graph node and are removed with
// it, so the captured `this` is not called after the layer is gone.
void ControllerManagementAdvancedSettingsLayer::addListeners() {
    restoreButton->addClickEventListener([this](cocos2d::Ref*) { openRestoreDialog(); });
    finishButton->addClickEventListener([this](cocos2d::Ref*) { finishCustomConfig(); });
    keyCheckButton->addClickEventListener([this](cocos2d::Ref*) { onKeyCheck(); });
    keyConfigButton->addClickEventListener([this](cocos2d::Ref*) { openRepairDialog(); });

    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kBehaviorMode, [this](cocos2d::EventCustom* e) { onModeChanged(e); }),
        this);

    setKeyCheckExitKeys(Controller::BUTTON_LEFT_SHOULDER, Controller::BUTTON_SELECT, 0);
    auto* combination = ControllerKeyButtonsWidget::create();
    combination->setKeyCallback([this](ControllerKeyButtons* held, bool pressed) {
        // The held set still holds the released key: exactly LB and SELECT
        // were down together.
        if (mode() == kKeyChecking && !pressed && held->getKeys() == exitKeys) endKeyCheck(kGamepadExit);
    });
    addChild(combination);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) onEscape();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    auto* pads = cocos2d::EventListenerController::create();
    pads->onKeyUp = [this](Controller*, int key, cocos2d::Event*) { onPadKeyUp(key); };
    pads->onDisconnected = [this](Controller* gone, cocos2d::Event*) { onDisconnect(gone); };
    dispatcher->addEventListenerWithSceneGraphPriority(pads, this);
}

// Replaces the previous set. With (LB, SELECT, 0) the first key is inserted unchecked, SELECT
// passes isPadKey() and 0 ends the loop. The list must end in an int outside the pad range, or
// va_arg would read past the arguments. Order and duplicates do not matter in a set.
void ControllerManagementAdvancedSettingsLayer::setKeyCheckExitKeys(int first, ...) {
    exitKeys.clear();
    exitKeys.insert(first);
    va_list args;
    va_start(args, first);
    for (int key = va_arg(args, int); isPadKey(key); key = va_arg(args, int)) exitKeys.insert(key);
    va_end(args);
}

void ControllerManagementAdvancedSettingsLayer::onExit() {
    // The page's dialogs sit on the screen's own scene and act on this
    // layer: they go with it.
    if (shownDialog && shownDialog->isShowing()) shownDialog->dismiss();
    Layer::onExit();
}

// Runs while the test layer is still a child, so mode() can still tell whether a repair was under
// way. The base call comes last because it goes on to clean up the children.
void ControllerManagementAdvancedSettingsLayer::cleanup() {
    // Leaving in the middle of a repair, by whatever path, drops its
    // unsaved edits: play goes on with the stored keys.
    const int now = mode();
    if (now == kWholeConfig || now == kCustomConfig) {
        // An empty seat has no fingerprint to load a map by, so the reload is skipped, but the
        // configuring flag is cleared either way.
        if (controller()) reloadMap();
        Controller::KeyCodeMapManager::getInstance()->isConfiguring = false;
    }
    Layer::cleanup();
}

// The stored pointer may belong to a dialog already dismissed, so it counts only while showing.
// The retain in track() is what allows isShowing() to be asked at that point.
Dialog* ControllerManagementAdvancedSettingsLayer::getShownDialog() const {
    return shownDialog && shownDialog->isShowing() ? shownDialog : nullptr;
}

// Retains the new dialog before releasing the old one, so passing the dialog already held cannot
// destroy it in between. Null just drops the current one.
void ControllerManagementAdvancedSettingsLayer::track(Dialog* dialog) {
    if (dialog) dialog->retain();
    if (shownDialog) shownDialog->release();
    shownDialog = dialog;
}

// The page keeps no copy of the mode, so it cannot disagree with the test layer. Before that layer
// exists the answer is mode 1.
int ControllerManagementAdvancedSettingsLayer::mode() const { return testLayer ? testLayer->getMode() : kNormal; }

// Looked up on each call and not cached, so the result follows the seat table. It is null when the
// seat has no entry, and can be null when the entry has no controller.
Controller* ControllerManagementAdvancedSettingsLayer::controller() const {
    JoystickInfo* seat = JoystickManager::getInstance()->getJoystickInfo(position);
    return seat ? seat->controller : nullptr;
}

// Puts the stored keys back over whatever was edited in the loaded map. The seat must hold a
// controller, as its fingerprint selects the map.
void ControllerManagementAdvancedSettingsLayer::reloadMap() {
    Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap(controller()->getFingerprint())
        ->setKeyCodeMapFromFile();
}

void ControllerManagementAdvancedSettingsLayer::saveMap(const char* successKey) {
    if (KeyConfig::save(controller())) ToastManager::showKey(successKey);
}

// Also hides the checking label, because every return to the menu ends a key check. Focus is
// enabled here, so callers set the focus after this call.
void ControllerManagementAdvancedSettingsLayer::showMenu() {
    for (cocos2d::ui::Button* button : {keyCheckButton, keyConfigButton, restoreButton}) {
        button->setVisible(true);
        button->setFocusEnabled(true);
    }
    shade->setVisible(true);
    checkingLabel->setVisible(false);
}

// Turns focus off along with visibility, so that navigation does not land on a button nobody can
// see. The checking label is left alone, since onKeyCheck() shows it right after.
void ControllerManagementAdvancedSettingsLayer::hideMenu() {
    for (cocos2d::ui::Button* button : {keyCheckButton, keyConfigButton, restoreButton}) {
        button->setVisible(false);
        button->setFocusEnabled(false);
    }
    shade->setVisible(false);
}

// Changes widgets only and never the key map; saving or reloading is up to whoever sends the mode.
// An event without a payload reads as -1 and falls to the default branch, as does mode 0.
void ControllerManagementAdvancedSettingsLayer::onModeChanged(cocos2d::EventCustom* event) {
    switch (intOf(event)) {
    case kNormal:
        // Must come before the focus call, because hideMenu() may have left keyCheckButton unable
        // to take focus.
        showMenu();
        FocusManager::setFocus(keyCheckButton);
        finishButton->setVisible(false);
        finishButton->setFocusEnabled(false);
        keyTips->setVisible(true);
        testBottom->setVisible(false);
        break;
    case kKeyChecking:
        keyTips->setVisible(false);
        testBottom->setVisible(true);
        break;
    // The menu is not hidden in this case, unlike in mode 4, so each sender of mode 3 calls
    // hideMenu() itself.
    case kWholeConfig:
        keyTips->setVisible(false);
        ToastManager::showKey("controller_advanced_config_whole_tip");
        break;
    case kCustomConfig:
        finishButton->setVisible(true);
        finishButton->setFocusEnabled(true);
        checkingLabel->setVisible(false);
        hideMenu();
        keyTips->setVisible(true);
        break;
    default:
        break;
    }
}

// Hides the menu itself because the mode 2 branch of onModeChanged() touches only the tips and the
// bottom image.
void ControllerManagementAdvancedSettingsLayer::onKeyCheck() {
    Utils::reportAction(kReportKeyCheck, "");
    hideMenu();
    checkingLabel->setVisible(true);
    checkingLabel->setString(Utils::getString("controller_advanced_key_checking"));
    sendMode(kKeyChecking);
    ToastManager::showKey("controller_advanced_key_checking_tip");
}

// Shared by the pad combination and Escape, which differ only in the source they pass. The mode
// goes out first, so listeners have already been told of mode 1 when they learn what ended the
// check.
void ControllerManagementAdvancedSettingsLayer::endKeyCheck(int source) {
    showMenu();
    FocusManager::setFocus(keyCheckButton);
    sendMode(kNormal);
    sendSource(source);
}

// Only the key check ends at once. The two repair modes hold unsaved keys, so they ask first and
// the mode stays as it is until a button is chosen.
void ControllerManagementAdvancedSettingsLayer::onEscape() {
    switch (mode()) {
    case kKeyChecking:
        endKeyCheck(kKeyboardExit);
        break;
    case kWholeConfig:
        openWholeConfigWarning();
        break;
    case kCustomConfig:
        openSaveDialog();
        break;
    default:
        break; // mode 1: the scene's back leaves the page
    }
}

void ControllerManagementAdvancedSettingsLayer::onPadKeyUp(int key) {
    // Any connected pad's B asks to leave the custom configuration.
    if (key == Controller::BUTTON_B && mode() == kCustomConfig) openSaveDialog();
}

// Uses the controller handed over by the event for the reload, so it does not depend on the seat
// table still listing it. Popping the scene leads to onExit() and cleanup(), which close an open
// dialog and end a repair in progress.
void ControllerManagementAdvancedSettingsLayer::onDisconnect(Controller* gone) {
    Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap(gone->getFingerprint())->setKeyCodeMapFromFile();
    ToastManager::showText(Utils::format(Utils::getString("controller_advanced_disconnect").c_str(), position + 1));
    cocos2d::Director::getInstance()->popScene();
}

void ControllerManagementAdvancedSettingsLayer::openWholeConfigWarning() {
    // Escape can be released again while the question is up; this keeps a second dialog from
    // opening over the first.
    if (getShownDialog()) return;
    auto* dialog = DialogMessage::create(nullptr);
    dialog->setDismissOnTouchOutside(false);
    // Touching outside, back and pad keys are all ruled out as ways to close it, so the run goes
    // on or ends only through one of the two buttons.
    dialog->setDismissOnBack(false);
    dialog->setBackKeys(kNoKey, 0);
    dialog->setMessage(Utils::getString("controller_advanced_config_whole_warning"));
    // Leaving drops the keys set in this run: no answer is lit, so a key
    // meant for the run answers nothing.
    dialog->lightNoButton();
    dialog->addButton(
        Utils::getString("controller_advanced_config_whole_restart_title"),
        [this, dialog](cocos2d::Ref*) {
            dialog->dismiss();
            // Mode 1 first, so every listener resets before the new run.
            sendMode(kNormal);
            sendMode(kWholeConfig);
            // Mode 1 has just brought the menu back and mode 3 does not hide it, so it must be
            // hidden here, after both sends. The reload then starts the new run from the stored
            // keys.
            hideMenu();
            reloadMap();
        },
        false);
    dialog->addButton(
        Utils::getString("common_sure"),
        [this, dialog](cocos2d::Ref*) {
            dialog->dismiss();
            sendMode(kNormal);
            reloadMap();
            showMenu();
            FocusManager::setFocus(keyCheckButton);
        },
        false);
    track(dialog);
    dialog->show();
}

// Reached from Escape and from B on a pad, so it too refuses to open twice. If the dialog closes
// without either button, neither handler runs and mode 4 continues with the edits intact.
void ControllerManagementAdvancedSettingsLayer::openSaveDialog() {
    if (getShownDialog()) return;
    auto* dialog = DialogMessage::create(nullptr);
    dialog->setMessage(Utils::getString("controller_advanced_config_custom_warning"));
    // Dropping the keys set or saving them over the stored ones is for the
    // player to choose: no button is lit.
    dialog->lightNoButton();
    dialog->addButton(
        Utils::getString("controller_advanced_config_custom_abandon"),
        [this, dialog](cocos2d::Ref*) {
            Utils::reportAction(kReportAbandoned, "");
            dialog->dismiss();
            // The edits are replaced before mode 1 is announced, so listeners reacting to the mode
            // find the stored keys in place.
            reloadMap();
            sendMode(kNormal);
        },
        false);
    dialog->addButton(
        Utils::getString("controller_advanced_config_custom_save"),
        [this, dialog](cocos2d::Ref*) {
            Utils::reportAction(kReportSaved, "");
            dialog->dismiss();
            // Stored before the mode changes. If saving fails there is no success toast, yet the
            // page still returns to the menu.
            saveMap("controller_advanced_config_custom_success");
            sendMode(kNormal);
        },
        false);
    track(dialog);
    dialog->show();
}

// Saves without asking, as pressing the finish button is already the player's choice; otherwise it
// takes the same steps as the save answer in openSaveDialog().
void ControllerManagementAdvancedSettingsLayer::finishCustomConfig() {
    Utils::reportAction(kReportSaved, "");
    saveMap("controller_advanced_config_custom_success");
    sendMode(kNormal);
}

void ControllerManagementAdvancedSettingsLayer::openRepairDialog() {
    auto* dialog = SelectRepairDialog::create();
    if (!dialog) return;
    // The order of this list matters: index 0 starts the single key repair and index 1 the whole
    // run, and at least two entries are needed.
    std::vector<cocos2d::ui::Button*> choices = dialog->getRepairButtons();
    choices[0]->addClickEventListener([dialog](cocos2d::Ref*) {
        Utils::reportAction(kReportSingleKeys, "");
        dialog->dismiss();
        // No hideMenu() is needed here, because onModeChanged() does it for mode 4; the other
        // choice has to call it after its send.
        sendMode(kCustomConfig);
    });
    choices[1]->addClickEventListener([this, dialog](cocos2d::Ref*) {
        Utils::reportAction(kReportAllKeys, "");
        dialog->dismiss();
        sendMode(kWholeConfig);
        hideMenu();
    });
    track(dialog);
    dialog->show();
    // Focus is given after show(), and it goes to the whole run, not to the first entry.
    FocusManager::setFocus(choices[1]);
}

void ControllerManagementAdvancedSettingsLayer::openRestoreDialog() {
    auto* dialog = DialogMessage::create(nullptr);
    dialog->setMessage(Utils::getString("controller_advanced_config_custom_default_warning"));
    dialog->addButton(Utils::getString("common_cancel"), true);
    dialog->addButton(
        Utils::getString("common_sure"),
        [this, dialog](cocos2d::Ref*) {
            Utils::reportAction(kReportRestore, "");
            // Resets the loaded map, and saveMap() then stores it. Without the save, the next
            // reloadMap() would bring the old keys back. The mode is not touched, so the menu
            // stays as it was behind the dialog.
            Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap(controller()->getFingerprint())->setDefault();
            saveMap("controller_advanced_config_custom_default_success");
            dialog->dismiss();
        },
        false);
    track(dialog);
    dialog->show();
}
