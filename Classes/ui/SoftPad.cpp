#include "ui/SoftPad.h"

#include <cstdint>

#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "platform/CCGLView.h"
#include "ui/Char5Pad.h"
#include "ui/FocusManager.h"
#include "ui/SoftPadKey.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {

const char* const kTurboKey = "softpad_timer_turbo";
constexpr int kBackspaceIndex = 2;
constexpr int kFiveKeyIndex = 7;
constexpr float kTurboDelay = 0.8f;
constexpr float kTurboInterval = 0.1f;
const char* const kKeyNames[SoftPad::kKeyCount] = {"space", "0", "backspace", "7", "8", "9",
                                                   "4",     "5", "6",         "1", "2", "3"};
const char* const kDirectionNames[5] = {"center", "up", "down", "left", "right"};

char firstByte(const std::string& text) { return text.empty() ? 0 : text[0]; }


bool onlyCentre(const char* characters) {
    return characters[0] != 0 && !characters[1] && !characters[2] && !characters[3] && !characters[4];
}

} // namespace

SoftPad::SoftPad() {
    for (int i = 0; i < kKeyCount; ++i) {
        const std::string name = kKeyNames[i];
        keyTexts[i * 2] = Utils::getString("softpad_" + name + "_title");
        keyTexts[i * 2 + 1] = Utils::getString("softpad_" + name + "_subtitle");
        for (int d = 0; d < 5; ++d) {
            keyChars[i][d] = firstByte(Utils::getString("softpad_" + name + "_" + kDirectionNames[d]));
        }
    }
    keyChars[kBackspaceIndex][0] = 8;
    for (int d = 1; d < 5; ++d) {
        keyChars[kBackspaceIndex][d] = 0;
    }
}

SoftPad* SoftPad::create() {
    return createNode<SoftPad>();
}

SoftPad::~SoftPad() {
    if (charPad) {
        if (charPad->getParent()) {
            charPad->removeFromParent();
        }
        charPad->release();
    }
}

Vec2 SoftPad::keyPosition(int index) { return Vec2((index % 3) * 126.0f + 96, (index / 3) * 126.0f + 96); }

char SoftPad::getKeyChar(int index, int direction) const {
    if (index < 0 || index >= kKeyCount || direction < 0 || direction >= 5) {
        return 0;
    }
    return keyChars[index][direction];
}

bool SoftPad::init() {
    if (!ui::Layout::init()) {
        return false;
    }
    charPad = ui::Char5Pad::create();
    if (!charPad) {
        return false;
    }
    charPad->ignoreContentAdaptWithSize(false);
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        charPad->setContentSize(view->getDesignResolutionSize());
    }
    charPad->setSkin("char5pad_bg.png", "", "", "char5pad_key_center_normal.png", "char5pad_key_center_press.png",
                     "char5pad_key_updown_normal.png", "char5pad_key_updownleftright_press.png",
                     "char5pad_key_updown_normal.png", "char5pad_key_updownleftright_press.png",
                     "char5pad_key_leftright_normal.png", "char5pad_key_updownleftright_press.png",
                     "char5pad_key_leftright_normal.png", "char5pad_key_updownleftright_press.png",
                     ui::Widget::TextureResType::PLIST);
    charPad->retain();

    FocusManager* focus = FocusManager::getInstance();
    for (int i = 0; i < kKeyCount; ++i) {
        SoftPadKey* key = SoftPadKey::create();
        keys[i] = key;
        key->loadTextures("softpad_key_normal.png", "softpad_key_press.png", "", ui::Widget::TextureResType::PLIST);
        key->ignoreContentAdaptWithSize(false);
        key->setContentSize(Size(120, 120));
        key->setTexts(keyTexts[i * 2], keyTexts[i * 2 + 1]);
        key->setPosition(keyPosition(i));
        addChild(key);
        key->setTouchEnabled(true);
        key->addTouchEventListener(
            [this, i](Ref* sender, ui::Widget::TouchEventType type) { onKeyTouch(i, sender, type); });

        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
        keyboard->onKeyReleased = [this, i](EventKeyboard::KeyCode code, Event*) {
            if (FocusManager::isPressKey(static_cast<int>(code))) {
                onKeyConfirm(i);
            }
        };
        focus->addListener(key, keyboard);

        auto* controller = EventListenerController::create();
        controller->onKeyDown = [](Controller*, int, Event*) {};
        controller->onKeyRepeat = [](Controller*, int, Event*) {};
        controller->onAxisEvent = [](Controller*, int, Event*) {};
        controller->onKeyUp = [this, i](Controller*, int code, Event*) {
            if (FocusManager::isPressButton(code)) {
                onKeyConfirm(i);
            }
        };
        focus->addListener(key, controller);

        // While the pad is open the arrows steer it, not the keypad's focus.
        focus->addFocusInterceptor(key, [this](ui::Widget*, ui::Widget*) { return isChar5PadShown(); });
        key->onFocusChanged = [this](ui::Widget*, ui::Widget* gaining) { followFocus(gaining); };
    }
    focusFrame = ui::ImageView::create("softpad_key_frame.png", ui::Widget::TextureResType::PLIST);
    focusFrame->setVisible(false);
    addChild(focusFrame, 2);
    return true;
}

void SoftPad::setEventName(const std::string& name) {
    eventName = name;
    charPad->setEventName(name);
}

bool SoftPad::isChar5PadShown() const {
    return charPad->getParent() != nullptr && charPad->isVisible() && charPad->isTouchEnabled();
}

void SoftPad::hideChar5Pad() {
    charPad->setVisible(false);
    if (charPad->getParent()) {
        charPad->removeFromParent();
    }
}

void SoftPad::announce(char character) {
    const intptr_t code = static_cast<signed char>(character);
    getEventDispatcher()->dispatchCustomEvent(eventName, reinterpret_cast<void*>(code));
}

void SoftPad::showChar5Pad(const char* characters, const Vec2& worldPosition, bool byTouch) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || isChar5PadShown()) {
        return;
    }
    bool any = false;
    for (int d = 0; d < 5; ++d) {
        any = any || characters[d] != 0;
    }
    if (!any) {
        return;
    }
    if (onlyCentre(characters)) {
        announce(characters[0]);
        return;
    }
    charPad->setChars(characters);
    scene->addChild(charPad);
    charPad->setPosition(worldPosition);
    charPad->setLocalZOrder(9);
    charPad->setSelectedDirection(byTouch ? ui::Char5Pad::CENTER : -1);
    charPad->setVisible(true);
}

void SoftPad::onKeyConfirm(int index) {
    if (isChar5PadShown()) {
        return;
    }
    SoftPadKey* key = keys[index];
    FocusManager::setFocus(key);
    const Size size = key->getContentSize();
    showChar5Pad(keyChars[index], key->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)), false);
}

void SoftPad::onKeyTouch(int index, Ref* sender, ui::Widget::TouchEventType type) {
    using Type = ui::Widget::TouchEventType;
    SoftPadKey* key = keys[index];
    if (isChar5PadShown()) {
        charPad->onTouchEvent(sender, type);
    }
    if (type == Type::BEGAN) {
        FocusManager::setFocus(key);
        key->setBrightStyle(ui::Widget::BrightStyle::HIGHLIGHT);
        focusFrame->setPosition(key->getPosition());
        focusFrame->setVisible(true);
        showChar5Pad(keyChars[index], key->getTouchBeganPosition(), true);
        if (onlyCentre(keyChars[index])) {
            startTurbo(keyChars[index][0]);
        }
        return;
    }
    if (type == Type::ENDED || type == Type::CANCELED) {
        key->setBrightStyle(ui::Widget::BrightStyle::NORMAL);
        focusFrame->setVisible(false);
        stopTurbo();
    }
    if (key->isFocused()) {
        FocusManager::setFocus(key);
    }
}

void SoftPad::startTurbo(char character) {
    unschedule(kTurboKey);
    turboChar = character;
    schedule([this](float) { announce(turboChar); }, kTurboInterval, CC_REPEAT_FOREVER, kTurboDelay, kTurboKey);
}

void SoftPad::stopTurbo() {
    unschedule(kTurboKey);
    turboChar = 0;
}

void SoftPad::followFocus(ui::Widget* gaining) {
    for (SoftPadKey* key : keys) {
        if (key == gaining) {
            focusFrame->setPosition(key->getPosition());
            focusFrame->setVisible(true);
            return;
        }
    }
    focusFrame->setVisible(false);
}

void SoftPad::onEnter() {
    ui::Layout::onEnter();
    SoftPadKey* five = keys[kFiveKeyIndex];
    FocusManager::setFocus(five);
    focusShownAtEntry = five->isHighlighted();
    if (focusShownAtEntry) {
        focusFrame->setPosition(five->getPosition());
    }
    focusFrame->setVisible(focusShownAtEntry);
}

void SoftPad::onExit() {
    unschedule(kTurboKey);
    turboChar = 0;
    ui::Layout::onExit();
}
