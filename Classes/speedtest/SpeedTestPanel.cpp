#include "speedtest/SpeedTestPanel.h"

#include <algorithm>
#include <new>

#include "base/CCEventDispatcher.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerMouse.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Every speed-test button has the same nine-sliced face. Two of them stand
// 330 apart, so they are narrower than 330 lest they overlap.
const Size kButtonSize(300, 128);
constexpr float kButtonFont = 36;

}  // namespace

const Vec2 SpeedTestPanel::kFirstButton(380, 140);
const Vec2 SpeedTestPanel::kSecondButton(710, 140);
const Vec2 SpeedTestPanel::kMiddleButton(550, 140);

SpeedTestPanel* SpeedTestPanel::create() {
    return createNode<SpeedTestPanel>();
}

bool SpeedTestPanel::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    addChild(DialogPanel::ninePatch("dialog_content_background.png", Size(kWidth, kHeight)));
    auto* strip = DialogPanel::ninePatch("dialog_title_background.png", Size(kWidth, 77));
    strip->setPosition(Vec2(0, 632));
    addChild(strip);
    // The pointer moves the focus as the keys do: the button under it takes
    // the focus and shows the frame the keys show.
    auto* mouse = cocos2d::EventListenerMouse::create();
    mouse->onMouseMove = [this](cocos2d::EventMouse* event) { onPointerMoved(event->getLocation()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse, this);
    // The dialog gives the focus again as it enters, which under the mouse
    // leaves it unlit: the panel lights it once the dialog stands.
    auto* entered = cocos2d::EventListenerCustom::create(Dialog::kEnterEvent, [this](cocos2d::EventCustom* event) {
        if (event->getUserData() != getParent()) return;
        auto* focused = dynamic_cast<cocos2d::ui::Button*>(FocusManager::getFocusedWidget());
        if (std::find(buttons.begin(), buttons.end(), focused) != buttons.end()) focused->setHighlighted(true);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(entered, this);
    return true;
}

void SpeedTestPanel::showFocus(cocos2d::ui::Button* button) {
    FocusManager::setFocus(button);
    // Keys and pads light the focus themselves; under the pointer the panel
    // lights it, or a mouse user never sees where A or Enter would act.
    button->setHighlighted(true);
}

void SpeedTestPanel::onPointerMoved(const Vec2& location) {
    if (!FocusManager::isVisibleInTree(this)) return;
    for (cocos2d::ui::Button* button : buttons) {
        if (!button->isVisible() || !button->isEnabled() || !button->hitTest(location)) continue;
        if (!button->isHighlighted() || FocusManager::getFocusedWidget() != button) showFocus(button);
        return;
    }
}

void SpeedTestPanel::setTitle(const std::string& text) {
    auto* title = cocos2d::ui::Text::create(text, "", 36);
    title->setPosition(Vec2(550, 670.5f));
    addChild(title);
}

cocos2d::ui::Button* SpeedTestPanel::addButton(const std::string& title, const Vec2& position, Focus focus,
                                               std::function<void()> onClick) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleFontSize(kButtonFont);
    button->setTitleText(title);
    button->setPosition(position);
    // A click leaves the focus frame on the button, as Enter would: the
    // engine clears the pressed look just before this.
    button->addTouchEventListener([this, button](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) {
        if (type == cocos2d::ui::Widget::TouchEventType::ENDED) showFocus(button);
    });
    button->addClickEventListener([onClick](cocos2d::Ref*) {
        if (onClick) onClick();
    });
    addChild(button);
    buttons.push_back(button);
    if (focus == Focus::Take) focusTarget = button;
    return button;
}

void SpeedTestPanel::takeFocus() {
    if (focusTarget) showFocus(focusTarget);
}

Dialog* SpeedTestPanel::showInDialog() {
    Dialog* dialog = Dialog::create(nullptr);
    if (!dialog) return nullptr;
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setDismissOnBack(false);
    dialog->setDismissOnTouchOutside(false);
    dialog->setContent(this);
    takeFocus();
    dialog->show();
    return dialog;
}

cocos2d::ui::Text* SpeedTestPanel::addBoxedText(const std::string& text, float fontSize, const Size& box,
                                                const Vec2& position, cocos2d::TextHAlignment horizontal,
                                                cocos2d::TextVAlignment vertical) {
    auto* label = cocos2d::ui::Text::create(text, "", fontSize);
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize(box);
    label->setTextAreaSize(box);
    label->setTextHorizontalAlignment(horizontal);
    label->setTextVerticalAlignment(vertical);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(position);
    addChild(label);
    return label;
}

void SpeedTestPanel::addResultMessage(const std::string& text) {
    addBoxedText(text, 36, Size(850, 150), Vec2(125, 225), cocos2d::TextHAlignment::CENTER,
                 cocos2d::TextVAlignment::TOP);
}
