#include "ui/DialogMessage.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/ZervaButton.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

DialogMessage* DialogMessage::create(cocos2d::Node* parent) {
    return createNode<DialogMessage>(parent);
}

bool DialogMessage::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys({1005});
    contentLayout = DialogPanel::makePanel(Size(kPanelWidth, kPanelHeight));
    setContent(contentLayout);
    setShowCallback([](Dialog* dialog) {
        auto* box = static_cast<DialogMessage*>(dialog);
        if (box->buttons.empty()) {
            box->addButton(Utils::getString("common_sure"), true);
        }
        box->layoutButtons();
        return true;
    });
    return true;
}

void DialogMessage::onEnter() {
    Dialog::onEnter();
    // A box whose maker marked no button still shows one lit, the last of
    // the row (where the answer that goes on stands), so that Return and A
    // press what the player sees, whatever opened it; unless it asks before
    // deleting or overwriting.
    if (!lightsNone && !buttons.empty() && !holdsFocus()) FocusManager::setFocus(buttons.back());
    // A button focused before the box entered the scene gets its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

bool DialogMessage::holdsFocus() {
    for (Widget* widget : FocusManager::collectFocusableWidgets(this, true)) {
        if (widget->isFocused()) return true;
    }
    return false;
}

void DialogMessage::setMessage(const std::string& message) {
    DialogPanel::textOf(contentLayout, kTagMessage, Size(756, 275), Vec2(50, 185))->setString(message);
}

void DialogMessage::setTitle(const std::string& title) {
    if (!contentLayout->getChildByTag(kTagTitle)) {
        const Size panel(kPanelWidth, kPanelHeight + kTitleHeight);
        // Everything keeps its place from the panel's bottom; only the
        // panel grows, and setContent's centring follows its new size.
        const Vec2 centre = contentLayout->getPosition();
        contentLayout->setContentSize(panel);
        contentLayout->setPosition(centre);
        if (auto* background = dynamic_cast<Widget*>(contentLayout->getChildByTag(kTagBackground))) {
            background->setContentSize(panel);
        }
    }
    DialogPanel::setTitle(contentLayout, title, kTitleBottom);
}

Button* DialogMessage::addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    return added(DialogPanel::addButton(contentLayout, buttons, title, std::move(onClick), focus));
}

Button* DialogMessage::addButton(const std::string& title, bool focus) {
    return addButton(title, [this](cocos2d::Ref*) { dismiss(); }, focus);
}

Button* DialogMessage::addColouredButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick,
                                         bool focus) {
    auto* button = ZervaButton::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST,
                                       cocos2d::Color3B::GREEN, cocos2d::Color3B::WHITE);
    return added(DialogPanel::appendButton(contentLayout, buttons, button, title, std::move(onClick), focus));
}

void DialogMessage::clear() { DialogPanel::clear(contentLayout, buttons); }

void DialogMessage::layoutButtons() { DialogPanel::spreadButtons(contentLayout, buttons, kButtonBottom); }

void DialogMessage::guardButtons() {
    guarded = true;
    for (Button* button : buttons) added(button);
}

Button* DialogMessage::added(Button* button) {
    if (guarded) guardButton(button);
    return button;
}
