/*
 * Lays a full-screen input layer over a page and turns what the user does there into one of two
 * outcomes: a purchase offer or leaving the scene. init() builds the tip and installs touch,
 * keyboard and gamepad listeners, which stop events from reaching the page beneath. Touches and A
 * lead to openConfirmation(), whose buttons lead to buy() or leavePage(). The tag on a
 * confirmation opened by A is the state the gamepad callbacks share: while it is found in the
 * running scene, A is let through to it.
 */
#include "profile/TestSkinShade.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "profile/ProfileHooks.h"
#include "recharge/RechargeHooks.h"
#include "ui/DismissLater.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

TestSkinShade* TestSkinShade::create(cocos2d::Node* parent, ptc::skin skin, ptc::chargepoint_entity chargepoint) {
    return createNode<TestSkinShade>(parent, std::move(skin), std::move(chargepoint));
}

// Static, so the key callbacks and the confirmation's button can call it without holding the
// shade.
void TestSkinShade::leavePage() {
    // Posted: the key or button that asked is still being handled.
    ui_thread::post([] { cocos2d::Director::getInstance()->popScene(); });
}

bool TestSkinShade::init() {
    if (!Dialog::init()) return false;
    setName(kName);
    // Back and outside touches must not close the shade alone and leave the page standing: here
    // Escape leaves the scene and a touch offers the purchase, both through the listeners below.
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setContentSize(Size(1920, 1080));
    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(Size(1920, 1080));
    setContent(layout);

    auto* tipBox = cocos2d::ui::ImageView::create("game_trialtip_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    tipBox->setScale9Enabled(true);
    tipBox->ignoreContentAdaptWithSize(false);
    tipBox->setContentSize(Size(660, 65));
    // Anchored by its right edge: the 660 wide box spans x 1186 to 1846, and its middle is y 986.
    tipBox->setAnchorPoint(Vec2(1, 0.5f));
    tipBox->setPosition(Vec2(1846, 986));
    addChild(tipBox);
    // Input mode 0 selects the touch wording; any other mode gets the joystick wording and the
    // button's picture. It is read once, so a later change of mode leaves the tip as it is.
    const bool touchMode = FocusManager::getInputMode() == 0;
    tip = cocos2d::ui::Text::create(Utils::getString(touchMode ? "test_skin_tip_touch" : "test_skin_tip_joystick"), "",
                                    36);
    tip->ignoreContentAdaptWithSize(false);
    // Both widths are centred on x 330, the middle of the box; the joystick text is kept within x
    // 65 to 595.
    tip->setContentSize(Size(touchMode ? 660 : 530, 65));
    tip->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    tip->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    tip->setPosition(Vec2(330, 32.5f));
    tipBox->addChild(tip);
    if (!touchMode) {
        auto* a = cocos2d::ui::ImageView::create("test_skin_a.png", cocos2d::ui::Widget::TextureResType::PLIST);
        // Lies over the label near its middle, so the joystick wording and this picture share the
        // same space and have to be changed together.
        a->setPosition(Vec2(320, 32.5f));
        tipBox->addChild(a);
    }

    // Any touch that ends on the page, wherever it moved, offers the purchase.
    layout->setTouchEnabled(true);
    layout->setSwallowTouches(true);
    layout->addTouchEventListener([this](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) {
        // A release counts as ENDED while the finger is on the widget and as CANCELED once it has
        // moved off, so both are taken.
        if (type == cocos2d::ui::Widget::TouchEventType::ENDED || type == cocos2d::ui::Widget::TouchEventType::CANCELED) {
            openConfirmation(false);
        }
    });

    auto* keys = cocos2d::EventListenerKeyboard::create();
    // Presses are swallowed whole, so the page beneath does not act on a key whose release is
    // handled here.
    keys->onKeyPressed = [](cocos2d::EventKeyboard::KeyCode, cocos2d::Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) leavePage();
        event->stopPropagation();
    };
    setKeyboardListener(keys);

    auto* pad = cocos2d::EventListenerController::create();
    // A opens the confirmation when it is let go: opened on the press, the
    // release would go on to the confirmation's focused buy button and buy
    // without the user's word.
    auto confirmationUp = [] {
        // getChildByTag() looks at the scene's direct children only. Without a running scene the
        // answer is no.
        cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
        return running && running->getChildByTag(kConfirmationTag);
    };
    pad->onKeyDown = [confirmationUp](cocos2d::Controller*, int key, cocos2d::Event* event) {
        // The confirmation is up: the key is its own.
        if (key == kKeyA && confirmationUp()) return;
        // B can act on the press, unlike A: it opens nothing that its release could then trigger.
        if (key == kKeyB) leavePage();
        event->stopPropagation();
    };
    pad->onKeyUp = [this, confirmationUp](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == kKeyA) {
            // Returning before stopPropagation() is what passes the key on. First A: the press is
            // stopped and the release opens the tagged confirmation. Second A: press and release
            // both find it and both go through to its buttons.
            if (confirmationUp()) return;
            openConfirmation(true);
        }
        event->stopPropagation();
    };
    // Repeats and stick movements are stopped as well, or they would still reach listeners further
    // down, such as those of the page beneath.
    pad->onKeyRepeat = [](cocos2d::Controller*, int, cocos2d::Event* event) { event->stopPropagation(); };
    pad->onAxisEvent = [](cocos2d::Controller*, int, cocos2d::Event* event) { event->stopPropagation(); };
    setControllerListener(pad);
    return true;
}

void TestSkinShade::openConfirmation(bool fromPad) {
    DialogMessage* confirmation = DialogMessage::create(nullptr);
    if (!confirmation) return;
    // Set before show(), so the gamepad callbacks can find the confirmation as soon as it is in
    // the scene.
    if (fromPad) confirmation->setTag(kConfirmationTag);
    cocos2d::ui::Layout* content = confirmation->getContentLayout();
    CheckBoxItem* dress = CheckBoxItem::create(Utils::getString("test_skin_buy_and_dress"));
    if (dress) {
        dress->setAnchorPoint(Vec2(0.5f, 0));
        dress->setPosition(Vec2(content->getContentSize().width / 2, 50));
        // Ticked from the start: unless the user clears it, buy() records that the skin is to be
        // worn at once.
        dress->setChecked(true, false);
        content->addChild(dress);
    }
    confirmation->addButton(
        Utils::getString("test_skin_return_shop"),
        [confirmation](cocos2d::Ref*) {
            dismissLater(confirmation);
            leavePage();
        },
        false);
    // The button's callback holds a reference to the shade, so buy() has a living object even if
    // the shade has left the scene. The box and the confirmation are captured as plain pointers,
    // since the callback belongs to a button inside that confirmation.
    cocos2d::RefPtr<TestSkinShade> self(this);
    confirmation->addButton(Utils::getString("test_skin_buy_confirm"),
                            firstPressOnly([self, dress, confirmation](cocos2d::Ref*) { self->buy(dress, confirmation); }),
                            true);
    confirmation->setMessage(Utils::formatLocalized("test_skin_dialog_title", skin.skin_name(), chargepoint.gold()));
    confirmation->show();
}

void TestSkinShade::buy(CheckBoxItem* dress, DialogMessage* confirmation) {
    // Stored before the purchase starts, so the choice is in place however soon the answer comes.
    // Without a check box it counts as no.
    dressAfterBuy = dress && dress->isChecked();
    // The hook may be unset; then nothing is bought and the confirmation still closes. The
    // callback handed over is the one set by this time.
    if (rechargeHooks().purchaseChargepoint) rechargeHooks().purchaseChargepoint(chargepoint, this, false, purchaseCallback);
    dismissLater(confirmation);
}
