/*
 * Builds a widget of four picture buttons over a background sprite and lets a click on one of them
 * assign a physical key to that direction. The Direction value is the common index into buttons,
 * keyCodes, tipsIndices and the dialog pictures, so their orders must agree. init creates and lays
 * out the buttons and hands selectedController and configDialog to KeyConfig::listenAsTestWidget;
 * openConfigDialog later accepts keys only from that controller.
 */
#include "gamepad/TestControllerDpad.h"

#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "ui/UIButton.h"

#include <new>

using cocos2d::Controller;

namespace {
constexpr const char* kConfigPictures[4] = {
    "vgc_xg/dpad_config_custom_up.png",
    "vgc_xg/dpad_config_custom_down.png",
    "vgc_xg/dpad_config_custom_left.png",
    "vgc_xg/dpad_config_custom_right.png",
};
} // namespace

TestControllerDpad* TestControllerDpad::create(const std::string& background, const std::string& upNormal,
                                               const std::string& upPressed, const std::string& downNormal,
                                               const std::string& downPressed, const std::string& leftNormal,
                                               const std::string& leftPressed, const std::string& rightNormal,
                                               const std::string& rightPressed) {
    return createNodeWith<TestControllerDpad>([&](TestControllerDpad* widget) {
        // The pictures go in before init, which builds the sprite and the buttons from them.
        widget->pictures = {background, upNormal,   upPressed,   downNormal,  downPressed,
                            leftNormal, leftPressed, rightNormal, rightPressed};
        return widget->init();
    });
}

TestControllerDpad::TestControllerDpad()
    : keyCodes{{Controller::BUTTON_DPAD_UP, Controller::BUTTON_DPAD_DOWN, Controller::BUTTON_DPAD_LEFT,
                Controller::BUTTON_DPAD_RIGHT}} {}

TestControllerDpad::~TestControllerDpad() = default;

bool TestControllerDpad::init() {
    if (!Layout::init()) {
        return false;
    }
    background = cocos2d::Sprite::create(pictures[0]);
    if (!background) background = cocos2d::Sprite::create();
    background->setAnchorPoint(cocos2d::Vec2::ZERO);
    background->setPosition(cocos2d::Vec2::ZERO);
    addChild(background);
    // The qualified call sets the widget's own size without going through the override below, so
    // the background keeps scale 1.
    Layout::setContentSize(background->getContentSize());
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the background, so direction i has its normal picture at 1 + 2i and its
        // pressed one at 2 + 2i: left (2) takes 5 and 6.
        auto* button = cocos2d::ui::Button::create(pictures[1 + 2 * i], pictures[2 + 2 * i], "", TextureResType::LOCAL);
        button->ignoreContentAdaptWithSize(false);
        button->setFocusEnabled(false);
        button->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
        const auto direction = static_cast<Direction>(i);
        button->addClickEventListener([this, direction](cocos2d::Ref*) { openConfigDialog(direction); });
        addChild(button);
        buttons[i] = button;
    }
    layoutButtons();

    KeyConfig::listenAsTestWidget(this, &selectedController, &configDialog,
                                  {buttons[0], buttons[1], buttons[2], buttons[3]});
    return true;
}

void TestControllerDpad::onExit() {
    // The dialog's key listener captures this, so the dialog must not stay open once the widget
    // has left the scene.
    configDialog.close();
    Layout::onExit();
}

void TestControllerDpad::setContentSize(const cocos2d::Size& size) {
    // Before init there is nothing to fit, not even the widget itself.
    if (!background) return;
    Layout::setContentSize(size);
    const cocos2d::Size picture = background->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        background->setScale(size.width / picture.width, size.height / picture.height);
    }
    if (buttons[0] && buttons[1] && buttons[2] && buttons[3]) layoutButtons();
}

// Example for a 300 x 300 pad: each button is 100 x 100, with up centred at (150, 250), down at
// (150, 50), left at (50, 150) and right at (250, 150).
void TestControllerDpad::layoutButtons() {
    const cocos2d::Size size = getContentSize();
    const float w = size.width, h = size.height;
    const cocos2d::Vec2 centres[4] = {{w / 2, 5 * h / 6}, {w / 2, h / 6}, {w / 6, h / 2}, {5 * w / 6, h / 2}};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setContentSize(cocos2d::Size(w / 3, h / 3));
        buttons[i]->setPosition(centres[i]);
    }
}

void TestControllerDpad::setLit(Direction direction, bool lit) { buttons[direction]->setHighlighted(lit); }

void TestControllerDpad::openConfigDialog(Direction direction) {
    auto* picture = cocos2d::Sprite::create(kConfigPictures[direction]);
    if (!picture) picture = cocos2d::Sprite::create();
    const cocos2d::Size pad = background->getContentSize();
    const cocos2d::Size own = picture->getContentSize();
    // Stretches the dialog picture to the background's content size, which leaves out the
    // background's own scale. An empty sprite has zero size and would divide by zero.
    if (own.width > 0 && own.height > 0) picture->setScale(pad.width / own.width, pad.height / own.height);

    auto* pads = cocos2d::EventListenerController::create();
    pads->onKeyUp = [this, direction](Controller* controller, int key, cocos2d::Event*) {
        // The release is what assigns: the key let go on the selected controller becomes the
        // source of this direction's key code.
        if (controller != selectedController) return;
        KeyConfig::remap(controller, keyCodes[direction], key);
        configDialog.finish();
    };
    configDialog.open(picture, tipsIndices[direction], pads);
}
