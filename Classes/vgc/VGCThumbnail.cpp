/*
 * Draws a stored layout as a still picture made of real controller widgets. init() sets the
 * background and fetches the layout's text from the store, and build() parses that text and adds
 * one child for each button, stick or pad. Each widget gets its name, opacity, size, objects and
 * pictures from the parsed item, then has touch and focus handling switched off as its type needs.
 */
#include "vgc/VGCThumbnail.h"

#include "core/CreateNode.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerDpad.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/VirtualGameControllerLayout.h"

#include <new>

USING_NS_CC;
using namespace cocos2d::ui;

VGCThumbnail* VGCThumbnail::create(const std::string& layoutName) {
    return createNode<VGCThumbnail>(layoutName);
}

bool VGCThumbnail::init() {
    if (!ImageView::init()) return false;
    loadTexture(kBackground, TextureResType::LOCAL);
    // Lets the owner set the size of the preview; otherwise it would follow the background
    // picture.
    ignoreContentAdaptWithSize(false);
    auto* store = CustomVirtualGameControllerManagement::getInstance();
    // An empty store has no layout of the user's to show.
    if (!store->getConfigList().empty()) build(store->getConfig(layoutName));
    return true;
}

void VGCThumbnail::build(const std::string& text) {
    using Layout = VirtualGameControllerLayout;
    // The reader is given the preview's size, and the positions and sizes it returns are used
    // below unchanged. Both axes shrink alike, 1088 / 1920 = 612 / 1080, so the middle of the
    // controller, (960, 540), lands at (544, 306).
    auto layout = Layout::read(text, Layout::Reader::Preview, kWidth, kHeight);
    // A text that cannot be read leaves the background alone.
    if (!layout) return;
    const VirtualGameControllerSettings& settings = layout->settings;
    // One opacity serves the whole layout, so the percentage is converted to a byte value once,
    // ahead of the loop.
    const float opacity = static_cast<float>(GameControllerDef::opacityByte(settings.opacityPercent));

    for (const Layout::Element& item : layout->items) {
        // Holds the item by reference, so it is valid only within this pass of the loop.
        const auto picture = [&item](const char* key) { return item.picture(key); };
        if (item.type == "button") {
            auto* button = GameControllerButton::create();
            button->setName(item.name);
            button->setOpacity(static_cast<uint8_t>(opacity));
            button->setContentSize(item.size);
            button->setObject(GameControllerDef::buttonObject(item.name));
            button->loadTextures(picture("normal"), picture("press"), picture("disable"), TextureResType::LOCAL);
            button->setMscale(item.mscale);
            button->setSwallowTouches(false);
            // A hidden control is still created and keeps its name and hidden state; it is just
            // not drawn.
            if (item.hidden) {
                button->setState(GameControlWidgetState::STATE_HIDDEN);
                button->setVisible(false);
            }
            button->setPosition(item.position);
            button->setTouchOnStage(false);
            addChild(button);
            // The preview is only to be looked at, so the button must take neither touches nor the
            // focus of the page around it.
            button->setTouchEnabled(false);
            button->setFocusEnabled(false);
            // The touch-mode button shows exactly in touch mode, hidden or not.
            if (item.name == "rs") button->setVisible(settings.isTouchMode);
        } else if (item.type == "joystick") {
            auto* stick = GameControllerJoystick::create();
            stick->setName(item.name);
            stick->setWidgetOpacity(opacity);
            stick->setContentSize(item.size);
            const auto objects = GameControllerDef::joystickObjects(item.name);
            stick->setObjects(objects.x, objects.y, objects.thumb);
            stick->setTextures(picture("bg"), picture("effect"), picture("normal"), picture("press"),
                               picture("disable"));
            stick->setMscale(item.mscale);
            // Only this one stick takes the layout's movable setting; the others keep their
            // default.
            if (item.name == "l") stick->setMovable(settings.isMovable ? 1 : 0);
            if (item.hidden) {
                stick->setState(GameControlWidgetState::STATE_HIDDEN);
                stick->setVisible(false);
            }
            addChild(stick);
            stick->setWidgetTouchEnabled(false);
            stick->setSwallowTouches(false);
            // The position is set before the touch-mode test below, which has the last word on
            // visibility for the stick it names and overrides the hidden flag.
            stick->setPosition(item.position);
            // Touch mode drives the right stick from the screen instead.
            if (item.name == "r") stick->setVisible(!settings.isTouchMode);
        } else if (item.type == "dpad") {
            auto* pad = GameControllerDpad::create();
            pad->setName(item.name);
            // A pad is made of several parts, so touch and focus are switched off through calls
            // that cover the whole widget and its parts.
            pad->setWidgetTouchEnabled(false);
            pad->setPartsFocusEnabled(false);
            pad->setWidgetOpacity(opacity);
            pad->setContentSize(item.size);
            const auto objects = GameControllerDef::dpadObjects(item.name);
            pad->setObjects(objects.up, objects.down, objects.left, objects.right);
            pad->setTextures(picture("bg"), picture("normal"), picture("press"), picture("up_normal"),
                             picture("up_press"), picture("down_normal"), picture("down_press"),
                             picture("left_normal"), picture("left_press"), picture("right_normal"),
                             picture("right_press"));
            pad->setMscale(item.mscale);
            // Unlike the button and the stick above, a pad has no touch-mode exception, so the
            // hidden flag alone decides whether it is seen.
            if (item.hidden) {
                pad->setState(GameControlWidgetState::STATE_HIDDEN);
                pad->setVisible(false);
            }
            addChild(pad);
            pad->setPosition(item.position);
        }
        // Triggers, images and switches are not previewed.
    }
}
