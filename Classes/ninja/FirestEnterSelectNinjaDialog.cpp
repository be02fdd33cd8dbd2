/*
 * Leads a first-time user through the role selection by covering it with a picture and at most one
 * live hot spot at a time. init builds all widgets at once with just the first spot visible;
 * afterwards sendStep posts an event, which the listener from onEnter hands to onStep. A press on
 * a spot is passed by pressCell to the table's own card, so the guide makes no choice itself.
 * Every way out, by key, gamepad, leave event, closing picture or missing cell, ends in close,
 * which acts once.
 */
#include "ninja/FirestEnterSelectNinjaDialog.h"

#include <cstdint>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "extension/CCTableViewCell.h"
#include "ninja/NinjaLooks.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

constexpr const char* kClosingPicture = "image/firest_enter_select_ninja_7.png";

// The steps use pictures 1 to 6 through this function; number 7 is the closing picture, which has
// its own constant.
std::string pictureOf(int number) { return "image/firest_enter_select_ninja_" + std::to_string(number) + ".png"; }

// An invisible but pressable area. Adapting to the picture's size must be off before the size is
// set, or the button would take the size of its texture instead of 230 x 333. The anchor at zero
// makes the position its lower left corner.
cocos2d::ui::Button* hotSpot(const Vec2& at, bool shown) {
    const char* clear = "image/transparency_img.png";
    auto* spot = cocos2d::ui::Button::create(clear, clear, clear, TextureResType::LOCAL);
    spot->setScale9Enabled(true);
    spot->ignoreContentAdaptWithSize(false);
    spot->setContentSize(Size(230, 333));
    spot->setAnchorPoint(Vec2::ZERO);
    spot->setPosition(at);
    spot->setVisible(shown);
    return spot;
}

// Direction keys never leave a guided button.
void keepFocus(cocos2d::ui::Button* button) {
    button->setLeftFocusWidget(button);
    button->setRightFocusWidget(button);
    button->setUpFocusWidget(button);
    button->setDownFocusWidget(button);
}

}  // namespace

FirestEnterSelectNinjaDialog* FirestEnterSelectNinjaDialog::create(cocos2d::Node* parent, GridView* table) {
    return createNode<FirestEnterSelectNinjaDialog>(parent, table);
}

// The number itself travels in the pointer, so nothing is allocated or freed. Going through
// intptr_t gives it the width of a pointer; the listener in onEnter casts it back the same way.
void FirestEnterSelectNinjaDialog::sendStep(int step) {
    ui_thread::dispatch(kStepEvent, reinterpret_cast<void*>(static_cast<intptr_t>(step)));
}

void FirestEnterSelectNinjaDialog::sendLeave() { ui_thread::dispatch(kLeaveEvent); }

bool FirestEnterSelectNinjaDialog::init() {
    if (!Dialog::init()) return false;
    // The listeners below handle leaving instead, so that it goes through close and its closing
    // flag.
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setShadeType(kShadeNone);

    guideImage = cocos2d::ui::ImageView::create();
    guideImage->setAnchorPoint(Vec2::ZERO);
    guideImage->setPosition(Vec2::ZERO);
    showPicture(pictureOf(1));
    firstCellButton = hotSpot(Vec2(115, 564), true);
    firstCellButton->addClickEventListener([this](cocos2d::Ref*) { pressCell(0); });
    secondCellButton = hotSpot(Vec2(365, 564), false);
    secondCellButton->addClickEventListener([this](cocos2d::Ref*) { pressCell(1); });
    // Cells 1 and 5 share x = 365: in rows of four, index 5 is the second card of the second row
    // (5 - 4 = 1).
    sixthCellButton = hotSpot(Vec2(365, 210), false);
    sixthCellButton->addClickEventListener([this](cocos2d::Ref*) { pressCell(5); });
    finishButton = cocos2d::ui::Button::create(kClosingPicture, kClosingPicture, kClosingPicture, TextureResType::LOCAL);
    finishButton->setAnchorPoint(Vec2::ZERO);
    finishButton->setPosition(Vec2::ZERO);
    finishButton->setVisible(false);
    finishButton->addClickEventListener([this](cocos2d::Ref*) { close(); });

    auto* sheet = cocos2d::ui::Layout::create();
    sheet->setContentSize(cocos2d::Director::getInstance()->getVisibleSize());
    // Later children are drawn above earlier ones: the picture lies at the bottom, the hot spots
    // over it, and the closing picture on top.
    for (cocos2d::ui::Widget* part : std::initializer_list<cocos2d::ui::Widget*>{
             guideImage, firstCellButton, secondCellButton, sixthCellButton, finishButton}) {
        sheet->addChild(part);
    }
    for (cocos2d::ui::Button* button : {firstCellButton, secondCellButton, sixthCellButton, finishButton}) {
        keepFocus(button);
    }
    setContent(sheet);
    FocusManager::setFocus(firstCellButton);

    // Escape and B leave the guide at every step; the confirm keys reach the
    // focused hot spot through the focus manager.
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        if (anyKeyCloses || key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) close();
    };
    setKeyboardListener(keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (anyKeyCloses || key == ZervaScene::kKeyB) close();
    };
    setControllerListener(pad);
    return true;
}

void FirestEnterSelectNinjaDialog::onEnter() {
    Dialog::onEnter();
    // Whichever widget holds the focus now gets it again, so a focus moved since init is kept.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    stepListener = cocos2d::EventListenerCustom::create(kStepEvent, [this](cocos2d::EventCustom* event) {
        onStep(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
    });
    leaveListener = cocos2d::EventListenerCustom::create(kLeaveEvent, [this](cocos2d::EventCustom*) { close(); });
    // Fixed-priority listeners are not tied to a node's lifetime, and these capture this, so
    // onExit has to remove them.
    for (cocos2d::EventListenerCustom* listener : {stepListener, leaveListener}) {
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
}

void FirestEnterSelectNinjaDialog::onExit() {
    Dialog::onExit();
    // Only its own: others may follow the steps too.
    for (cocos2d::EventListenerCustom** listener : {&stepListener, &leaveListener}) {
        // The loop runs over the addresses of the two members, so that the reset below clears the
        // members and not copies. A null one was not registered and is passed over.
        if (*listener) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}

void FirestEnterSelectNinjaDialog::showPicture(const std::string& file) {
    picture = file;
    guideImage->loadTexture(file, TextureResType::LOCAL);
}

// The old button loses its focused state before the new one gains it, so the two are not
// highlighted together.
void FirestEnterSelectNinjaDialog::moveFocus(cocos2d::ui::Button* from, cocos2d::ui::Button* to) {
    from->setFocused(false);
    to->setFocused(true);
    FocusManager::setFocus(to);
}

void FirestEnterSelectNinjaDialog::onStep(int step) {
    // The closing flag matters because the dialog lives on for a while after close, and a step
    // arriving then must not change it.
    if (step < 1 || step > 9 || closing) return;
    const auto hideMiddle = [this] {
        secondCellButton->setVisible(false);
        sixthCellButton->setVisible(false);
    };
    switch (step) {
        case 2:
            firstCellButton->setVisible(false);
            break;
        case 3:
            secondCellButton->setVisible(true);
            moveFocus(firstCellButton, secondCellButton);
            break;
        case 4:
        case 5:
        case 7:
        case 8:
            hideMiddle();
            break;
        case 6:
            sixthCellButton->setVisible(true);
            moveFocus(secondCellButton, sixthCellButton);
            break;
        case 9:
            hideMiddle();
            // The closing picture is a button of its own, so the guide image is hidden and the
            // shared code after the switch is skipped: it would load picture 6 (9 - 3). For the
            // same reason picture is set by hand here.
            guideImage->setVisible(false);
            finishButton->setVisible(true);
            moveFocus(sixthCellButton, finishButton);
            picture = kClosingPicture;
            // A key still held when step 9 arrives and released within the delay does not close
            // the guide unseen. Clicking the closing picture works at once.
            scheduleOnce([this](float) { enableKeys(); }, kKeyDelay, "guide_keys");
            return;
        default:
            break;
    }
    // Steps 7 and 8 show the helper pictures of steps 4 and 5 again.
    showPicture(pictureOf(step > 6 ? step - 3 : step));
}

void FirestEnterSelectNinjaDialog::enableKeys() { anyKeyCloses = true; }

// index counts from 0, so the sixth card is 5.
void FirestEnterSelectNinjaDialog::pressCell(int index) {
    cocos2d::extension::TableViewCell* cell = table ? table->cellAtIndex(index) : nullptr;
    if (!cell) {
        // Without the cell the user could not go on, so the guide gives way instead of blocking
        // the page.
        close();
        return;
    }
    auto* card = dynamic_cast<cocos2d::ui::Widget*>(cell->getChildByTag(1));
    // The card's listener is called directly with the card as sender, just as for a real click. A
    // cell without a card, or a card without a listener, leaves the guide as it is.
    if (!card || !card->getClickEventListener()) return;
    card->getClickEventListener()(card);
}

void FirestEnterSelectNinjaDialog::close() {
    // Several triggers can arrive before the dialog is gone, such as a click and a leave event;
    // just the first asks for the dismissal. The flag is not reset, so a guide serves for one
    // showing.
    if (closing) return;
    closing = true;
    dismissLater(this);
}
