#include "ui/DialogMessage.h"

#include <algorithm>
#include <new>

#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/ZervaButton.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

constexpr int kFontSize = DialogPanel::kFontSize;

} // namespace

DialogMessage* DialogMessage::create(cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) DialogMessage(parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool DialogMessage::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys({1005});
    contentLayout = cocos2d::ui::Layout::create();
    contentLayout->ignoreContentAdaptWithSize(false);
    contentLayout->setContentSize(Size(kPanelWidth, kPanelHeight));
    auto* background = DialogPanel::ninePatch("dialog_content_background.png", Size(kPanelWidth, kPanelHeight));
    background->setTag(kTagBackground);
    contentLayout->addChild(background);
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
    // A button focused before the box entered the scene gets its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void DialogMessage::setMessage(const std::string& message) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(contentLayout->getChildByTag(kTagMessage));
    if (!text) {
        text = DialogPanel::makeText(kTagMessage, Size(756, 275), Vec2(50, 185));
        contentLayout->addChild(text);
    }
    text->setString(message);
}

void DialogMessage::setTitle(const std::string& title) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(contentLayout->getChildByTag(kTagTitle));
    if (!text) {
        const Size panel(kPanelWidth, kPanelHeight + kTitleHeight);
        // Everything keeps its place from the panel's bottom; only the
        // panel grows, and setContent's centring follows its new size.
        const Vec2 centre = contentLayout->getPosition();
        contentLayout->setContentSize(panel);
        contentLayout->setPosition(centre);
        if (auto* background = dynamic_cast<Widget*>(contentLayout->getChildByTag(kTagBackground))) {
            background->setContentSize(panel);
        }
        auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(kPanelWidth, kTitleHeight));
        bar->setPosition(Vec2(0, 474));
        contentLayout->addChild(bar);
        text = DialogPanel::makeText(kTagTitle, Size(kPanelWidth, kTitleHeight), Vec2(0, 474));
        contentLayout->addChild(text);
    }
    text->setString(title);
}

Button* DialogMessage::appendButton(Button* button, const std::string& title,
                                    std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    const float width = std::max(static_cast<float>(static_cast<int>(Utils::getTextWidth(title, kFontSize)) + 120),
                                 303.0f);
    button->setContentSize(Size(width, 128));
    button->setTitleFontSize(kFontSize);
    button->setTitleText(title);
    button->setAnchorPoint(Vec2::ZERO);
    button->addClickEventListener(std::move(onClick));
    contentLayout->addChild(button);
    const bool anyFocused =
        std::any_of(buttons.begin(), buttons.end(), [](Button* existing) { return existing->isFocused(); });
    buttons.push_back(button);
    if (focus && !anyFocused) {
        FocusManager::setFocus(button);
    }
    return button;
}

Button* DialogMessage::addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus) {
    auto* button = Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    return appendButton(button, title, std::move(onClick), focus);
}

Button* DialogMessage::addButton(const std::string& title, bool focus) {
    return addButton(title, [this](cocos2d::Ref*) { dismiss(); }, focus);
}

Button* DialogMessage::addColouredButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick,
                                         bool focus) {
    auto* button = ZervaButton::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST,
                                       cocos2d::Color3B::GREEN, cocos2d::Color3B::WHITE);
    return appendButton(button, title, std::move(onClick), focus);
}

void DialogMessage::clear() {
    for (int tag : {kTagTitle, kTagMessage}) {
        if (auto* text = dynamic_cast<cocos2d::ui::Text*>(contentLayout->getChildByTag(tag))) {
            text->setString("");
        }
    }
    for (Button* button : buttons) {
        button->removeFromParentAndCleanup(true);
    }
    buttons.clear();
}

void DialogMessage::layoutButtons() {
    const float panelWidth = contentLayout->getContentSize().width;
    float total = 0;
    for (Button* button : buttons) {
        total += button->getContentSize().width;
    }
    const float gap = (panelWidth - total) / static_cast<float>(buttons.size() + 1);
    float x = gap;
    for (Button* button : buttons) {
        button->setPosition(Vec2(x, kButtonBottom));
        x += button->getContentSize().width + gap;
    }
}
