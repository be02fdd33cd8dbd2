/*
 * Draws a whole controller from a table of places and lets the user bring hidden controls back one
 * by one. The controller's hidden map is the state everything follows: onEnter reads it to give
 * each button its look, a click asks the controller to take the control out of hiding, and update
 * watches for the map to run empty. The buttons never report to the dialog, which learns of a
 * restore only by looking at the map on its next update.
 */
#include "vgc/HiddenWidgetControlDialog.h"
#include "base/CCScheduler.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "vgc/EditorDialogs.h"

#include "ui/UILayout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

#include <new>

USING_NS_CC;
using cocos2d::ui::VirtualGameController;

namespace {

constexpr auto kSheet = ui::Widget::TextureResType::PLIST;
constexpr int kGamepadB = 1005;

// A control's name, its two pictures, and its size and centre in the 1150 x 785 panel. The name is
// also the key looked up in the hidden map, so it must match the controller's own.
struct Place {
    const char* name;
    const char* dotted;
    const char* real;
    Size size;
    Vec2 at;
};

// The picture of a whole controller; the right stick's place holds "r" or,
// in touch mode, the right-stick button "rs".
const Place kPlaces[] = {
    {"lt", "vgc/dotted_button_lt.png", "vgc/button_lt_normal.png", Size(153, 80), Vec2(155, 602)},
    {"rt", "vgc/dotted_button_rt.png", "vgc/button_rt_normal.png", Size(153, 80), Vec2(995, 602)},
    {"start", "vgc/dotted_button_start.png", "vgc/button_start_normal.png", Size(207, 85), Vec2(435, 602)},
    {"select", "vgc/dotted_button_back.png", "vgc/button_select_normal.png", Size(207, 85), Vec2(715, 602)},
    {"lb", "vgc/dotted_button_lb.png", "vgc/button_lb_normal.png", Size(153, 80), Vec2(155, 468)},
    {"rb", "vgc/dotted_button_rb.png", "vgc/button_rb_normal.png", Size(153, 80), Vec2(995, 468)},
    {"a", "vgc/dotted_button_a.png", "vgc/button_a_normal.png", Size(105, 105), Vec2(323, 468)},
    {"b", "vgc/dotted_button_b.png", "vgc/button_b_normal.png", Size(105, 105), Vec2(491, 468)},
    {"x", "vgc/dotted_button_x.png", "vgc/button_x_normal.png", Size(105, 105), Vec2(659, 468)},
    {"y", "vgc/dotted_button_y.png", "vgc/button_y_normal.png", Size(105, 105), Vec2(827, 468)},
    {"l", "vgc/dotted_button_joystick.png", "vgc/button_l_joystick_normal.png", Size(298, 298), Vec2(193, 259)},
    {"r", "vgc/dotted_button_joystick.png", "vgc/button_r_joystick_normal.png", Size(298, 298), Vec2(957, 259)},
    {"rs", "vgc/dotted_button_rs.png", "vgc/button_rs_normal.png", Size(105, 105), Vec2(957, 259)},
    {"direction", "vgc/dotted_button_dpad.png", "vgc/button_dpad_normal.png", Size(298, 298), Vec2(575, 259)},
};

// Here `at` is the lower-left corner, unlike Place::at, which is a centre. Scale-9 mode lets the
// picture stretch to `size` without distorting its corners.
ui::ImageView* slicedPicture(const char* name, const Size& size, const Vec2& at) {
    auto* picture = ui::ImageView::create(name, kSheet);
    picture->setScale9Enabled(true);
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(at);
    return picture;
}

} // namespace

HiddenButton* HiddenButton::create(VirtualGameController* controller, VirtualGameControllerSettings settings) {
    return createNode<HiddenButton>(controller, settings);
}

bool HiddenButton::init() {
    if (!controller || !Button::init()) return false;
    setFocusEnabled(false);
    addClickEventListener([this](Ref*) { restore(); });
    return true;
}

// Starts in the dotted look, which agrees with `hidden` being false. Both names are kept because
// setHidden loads one of them again on each call.
void HiddenButton::setPictures(std::string dotted, std::string real) {
    dottedPicture = std::move(dotted);
    realPicture = std::move(real);
    loadTextureNormal(dottedPicture);
    loadTexturePressed(realPicture);
}

// Only the normal picture changes; the pressed one stays the real look in both states.
void HiddenButton::setHidden(bool value) {
    hidden = value;
    loadTextureNormal(hidden ? realPicture : dottedPicture);
}

// A button that is not hidden ignores the click, and one the controller declines to restore keeps
// its real look. The event carries the address of a local float, valid only until this function
// returns.
void HiddenButton::restore() {
    if (!hidden || !controller->restoreHidden(getName())) return;
    setHidden(false);
    float opacity = settings.opacityPercent;
    vgc_editor::send(VirtualGameController::kEventOpacity, &opacity);
}

HiddenWidgetControlDialog* HiddenWidgetControlDialog::create(VirtualGameController* controller,
                                                             VirtualGameControllerSettings settings) {
    return createNode<HiddenWidgetControlDialog>(controller, settings);
}

bool HiddenWidgetControlDialog::init() {
    if (!controller || !Dialog::init()) return false;
    scheduleUpdate();
    // The same condition as the early return in update: idle means update has nothing to do.
    // Change both together, or the dialog may not notice that the map has run empty.
    getScheduler()->setUpdateIdleTest(this, [this] { return closing || !controller->getHiddenMap().empty(); });
    setShadeType(kShadePicture);
    setBackKeys({kGamepadB});

    auto* panel = ui::Layout::create();
    panel->setContentSize(Size(kWidth, kHeight));
    setContent(panel);
    // Children of equal z-order draw in the order they are added, so the background goes first.
    // The title bar spans 682 to 759, which puts the title's centre at 682 + 77 / 2 = 720.5.
    panel->addChild(slicedPicture("dialog_content_background.png", Size(kWidth, kHeight), Vec2::ZERO));
    panel->addChild(slicedPicture("dialog_title_background.png", Size(kWidth, 77), Vec2(0, 682)));
    auto* title = ui::Text::create(Utils::getString("virtual_controller_restore_button"), "", 36);
    title->setPosition(Vec2(575, 720.5f));
    panel->addChild(title);

    // "r" and "rs" share the centre (957, 259), so one of them must be left out: of the 14 places,
    // 13 become buttons.
    const char* rightStickOutOfUse = settings.isTouchMode ? "r" : "rs";
    for (const Place& place : kPlaces) {
        // The std::string makes this compare the text; two bare char pointers would compare
        // addresses.
        if (place.name == std::string(rightStickOutOfUse)) continue;
        auto* button = HiddenButton::create(controller.get(), settings);
        if (!button) return false;
        button->setName(place.name);
        button->setPictures(place.dotted, place.real);
        // Needed for the size below to count: otherwise the button takes its picture's own size,
        // also when setHidden swaps the picture.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(place.size);
        button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        button->setPosition(place.at);
        // A plain pointer: the panel's child list is what keeps the button alive.
        buttons.push_back(button);
        panel->addChild(button);
    }
    auto* tip = ui::Text::create(Utils::getString("virtual_controller_tip"), "", 30);
    tip->setPosition(Vec2(575, 81));
    panel->addChild(tip);
    return true;
}

void HiddenWidgetControlDialog::onEnter() {
    Dialog::onEnter();
    const VirtualGameController::HiddenMap& hidden = controller->getHiddenMap();
    for (HiddenButton* button : buttons) button->setHidden(hidden.count(button->getName()) > 0);
}

void HiddenWidgetControlDialog::onExit() {
    buttons.clear();
    Dialog::onExit();
}

void HiddenWidgetControlDialog::update(float) {
    if (closing || !controller->getHiddenMap().empty()) return;
    // Set before closing, so that further updates while the dialog goes away don't close it again.
    closing = true;
    vgc_editor::close(this);
}
