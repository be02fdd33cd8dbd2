#include "gamepad/TestControllerButton.h"

#include "base/CCController.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"

#include <new>

using cocos2d::Controller;

namespace {
// A trigger's answer must be pulled past this (0..255); a stick pushed in
// its positive direction qualifies too.
constexpr int kTriggerAnswer = 77;
} // namespace

TestControllerButton* TestControllerButton::create(const std::string& normalPicture,
                                                   const std::string& pressedPicture) {
    return createNode<TestControllerButton>(normalPicture, pressedPicture);
}

TestControllerButton::~TestControllerButton() = default;

bool TestControllerButton::init() {
    if (!Layout::init()) {
        return false;
    }
    button = cocos2d::ui::Button::create(normalPicture, pressedPicture, "", TextureResType::LOCAL);
    button->setAnchorPoint(cocos2d::Vec2::ZERO);
    button->setPosition(cocos2d::Vec2::ZERO);
    button->ignoreContentAdaptWithSize(false);
    button->setFocusEnabled(false);
    addChild(button);
    Layout::setContentSize(button->getContentSize());

    KeyConfig::listenAsTestWidget(this, &selectedController, &configDialog, {button});
    button->addClickEventListener([this](cocos2d::Ref*) { openConfigDialog(); });
    return true;
}

void TestControllerButton::onExit() {
    configDialog.close();
    Layout::onExit();
}

void TestControllerButton::setContentSize(const cocos2d::Size& size) {
    if (button) button->setContentSize(size);
    Layout::setContentSize(size);
}

void TestControllerButton::highlight() { button->setHighlighted(true); }
void TestControllerButton::unhighlight() { button->setHighlighted(false); }

bool TestControllerButton::isTrigger() const { return KeyConfig::isTrigger(keyCode); }

void TestControllerButton::openConfigDialog() {
    auto* picture = cocos2d::ui::Button::create(normalPicture, pressedPicture, "", TextureResType::LOCAL);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(button->getContentSize());
    picture->setFocusEnabled(false);

    auto* pads = cocos2d::EventListenerController::create();
    // Any release counts, also of a key pressed before the dialog opened;
    // triggers answer with their axis only.
    pads->onKeyUp = [this](Controller* controller, int key, cocos2d::Event*) {
        if (isTrigger() || controller != selectedController) return;
        KeyConfig::remap(controller, keyCode, key);
        configDialog.finish();
    };
    pads->onAxisEvent = [this](Controller* controller, int key, cocos2d::Event*) {
        if (!isTrigger() || controller != selectedController) return;
        if (static_cast<int>(controller->getKeyStatus(key).value) <= kTriggerAnswer) return;
        KeyConfig::remap(controller, keyCode, key);
        configDialog.finish();
    };
    configDialog.open(picture, tipsIndex, pads);
}
