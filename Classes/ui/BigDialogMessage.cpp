/*
 * Shows a message either as fixed text or in a scroll area worked by keyboard and gamepad. init
 * builds the panel, and the show callback adds the default button if wanted and lays out the row.
 * setScrollMessage puts a scroll view inside a transparent button that takes the focus, and hangs
 * both key listeners on that button. Scrolling moves the inner container's y between view height
 * minus inner height, the top of the text, and 0, its end.
 */
#include "ui/BigDialogMessage.h"

#include <algorithm>
#include <new>

#include "2d/CCLabel.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
// The gamepad scrolls up only past this text height.
constexpr float kPadUpMinHeight = 574;
constexpr float kPadDownStep = 470;
} // namespace

BigDialogMessage* BigDialogMessage::create(cocos2d::Node* parent, bool addDefaultButton) {
    return createNode<BigDialogMessage>(parent, addDefaultButton);
}

bool BigDialogMessage::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    contentLayout = DialogPanel::makePanel(Size(kPanelWidth, kPanelHeight));
    setContent(contentLayout);
    setShowCallback([](Dialog* dialog) {
        auto* self = static_cast<BigDialogMessage*>(dialog);
        // With addDefaultButton false the dialog may be shown with no button at all; keyboardDown
        // allows for that.
        if (self->buttons.empty() && self->addDefaultButton) self->addButton(Utils::getString("common_sure"), true);
        self->layoutButtons();
        return true;
    });
    return true;
}

void BigDialogMessage::onEnter() {
    Dialog::onEnter();
    // A button focused before the dialog entered the scene gets its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void BigDialogMessage::setTitle(const std::string& title) { DialogPanel::setTitle(contentLayout, title); }

void BigDialogMessage::setMessage(const std::string& message) {
    // 951 x 318 with its bottom centre at (574.5, 312).
    DialogPanel::textOf(contentLayout, DialogPanel::kTagMessage, Size(951, 318), Vec2(574.5f - 951 / 2.0f, 312))
        ->setString(message);
}

cocos2d::ui::Button* BigDialogMessage::addButton(const std::string& title,
                                                 std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    return DialogPanel::addButton(contentLayout, buttons, title, std::move(onClick), focus);
}

cocos2d::ui::Button* BigDialogMessage::addButton(const std::string& title, bool focus) {
    return addButton(title, [this](cocos2d::Ref*) { dismiss(); }, focus);
}

void BigDialogMessage::clear() { DialogPanel::clear(contentLayout, buttons); }

void BigDialogMessage::layoutButtons() { DialogPanel::spreadButtons(contentLayout, buttons, kButtonBottom); }

void BigDialogMessage::setScrollMessage(const std::string& text) {
    using cocos2d::ui::Widget;
    // An invisible button, there to take the focus and the key listeners for the text.
    scrollHolder = cocos2d::ui::Button::create("transparency_img.png", "transparency_img.png", "transparency_img.png",
                                               Widget::TextureResType::PLIST);
    scrollHolder->setScale9Enabled(true);
    scrollHolder->ignoreContentAdaptWithSize(false);
    scrollHolder->setContentSize(Size(961, 480));
    scrollHolder->setAnchorPoint(Vec2(0.5f, 0));
    scrollHolder->setPosition(Vec2(574.5f, 151));
    contentLayout->addChild(scrollHolder);

    scrollView = cocos2d::ui::ScrollView::create();
    scrollView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    scrollView->setScrollBarEnabled(true);
    scrollView->setScrollBarColor(cocos2d::Color3B::WHITE);
    scrollView->setBackGroundImageScale9Enabled(true);
    scrollView->ignoreContentAdaptWithSize(false);
    scrollView->setContentSize(Size(kScrollViewWidth, kScrollViewHeight));
    scrollView->setAnchorPoint(Vec2::ZERO);
    scrollView->setPosition(Vec2(2, 2));
    // The focus belongs to the holder around it.
    scrollView->setFocusEnabled(false);
    scrollView->setDownFocusWidget(scrollView);
    scrollHolder->addChild(scrollView);

    auto* label = cocos2d::Label::createWithSystemFont("", "", DialogPanel::kFontSize);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setMaxLineWidth(kTextWidth);
    // A height of 0 lets the label grow with its wrapped text, so the height can be measured
    // below.
    label->setDimensions(kTextWidth, 0);
    label->setAnchorPoint(Vec2(0, 1));
    scrollView->addChild(label);
    label->setString(text);

    // Read after setString, since the text decides it.
    const float labelHeight = label->getContentSize().height;
    scrollView->setInnerContainerSize(Size(kTextWidth, std::max(kMinInnerHeight, labelHeight)));
    // The label hangs from its top edge. A text 300 high gets an inner height of 476 with its top
    // at 470; one 900 high gets 900 for both.
    label->setPosition(Vec2(17, labelHeight <= kMinInnerHeight ? 470 : labelHeight));
    // The text's top first.
    scrollView->setInnerContainerPosition(Vec2(0, kScrollViewHeight - scrollView->getInnerContainerSize().height));

    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        using Code = cocos2d::EventKeyboard::KeyCode;
        bool handled = false;
        if (key == Code::KEY_UP_ARROW || key == Code::KEY_DPAD_UP) {
            handled = scrollUp(kMinInnerHeight);
        } else if (key == Code::KEY_DOWN_ARROW || key == Code::KEY_DPAD_DOWN) {
            handled = keyboardDown();
        }
        // An unhandled key travels on to the other listeners.
        if (handled) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(scrollHolder, keys);

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == kPadUp) {
            // Texts up to 574 high ignore this key, while the keyboard's limit is 476.
            if (scrollUp(kPadUpMinHeight)) event->stopPropagation();
        } else if (key == kPadDown) {
            Vec2 at = scrollView->getInnerContainerPosition();
            // 0 is the end of the text: from -600 a press leads to -130, and the next one stops at
            // 0.
            at.y = std::min(at.y + kPadDownStep, 0.0f);
            scrollView->setInnerContainerPosition(at);
        }
    };
    FocusManager::getInstance()->addListener(scrollHolder, pad);
    FocusManager::setFocus(scrollHolder);
}

// Moves one view height towards the top, and returns false if the text is too short or was already
// at its top. With an inner height of 900 and a view of 456, a press at 0 stops at -444 rather
// than -456 and returns true; the next returns false, so the key is passed on.
bool BigDialogMessage::scrollUp(float limitHeight) {
    const float inner = scrollView->getInnerContainerSize().height;
    if (inner <= limitHeight) return false;
    const float viewHeight = scrollView->getContentSize().height;
    const float top = viewHeight - inner;
    Vec2 at = scrollView->getInnerContainerPosition();
    const bool atTop = at.y <= top;
    at.y = std::max(at.y - viewHeight, top);
    scrollView->setInnerContainerPosition(at);
    return !atTop;
}

bool BigDialogMessage::keyboardDown() {
    Vec2 at = scrollView->getInnerContainerPosition();
    // At the end of the text the focus moves to the first button and the key is reported as
    // unused. Without buttons it is used up, and the focus stays on the text.
    if (at.y >= 0) {
        if (buttons.empty()) return true;
        FocusManager::setFocus(buttons.front());
        return false;
    }
    at.y = std::min(at.y + scrollView->getContentSize().height, 0.0f);
    scrollView->setInnerContainerPosition(at);
    return true;
}
