// Undoing edits in place: every button, stick and pad puts itself back from
// its own entry of the saved layout (a cancel) or of the default layout,
// without the controller being rebuilt.
#include "core/UiThread.h"
#include "vgc/VirtualGameController.h"
#include "vgc/VirtualGameControllerElement.h"

#include "api/RecordModel.h"
#include "core/UserProfile.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include "ui/UIScale9Sprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

#include <optional>
#include <string>
#include <vector>

namespace cocos2d {
namespace ui {

namespace {

const Vec2 kScreenCentre(960, 540);
// The default layout's sizes are fractions of the full screen.
constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;

// A layout as the restores read it: an entry with a key missing or of the
// wrong kind is passed over, the rest of the layout still counts.
std::optional<VirtualGameControllerLayout> readLayout(const std::string& text, float width, float height) {
    return VirtualGameControllerLayout::read(text, VirtualGameControllerLayout::Reader::Preview, width, height);
}

// Whether a layout text has an entry of that name at all, healthy or not.
bool namesControl(const std::string& text, const std::string& name) {
    Json::Value root;
    if (!ptc::record::readJsonText(text, root) || !root.isObject() || !root["items"].isArray()) return false;
    for (const Json::Value& item : root["items"]) {
        if (item.isObject() && item["name"].isString() && item["name"].asString() == name) return true;
    }
    return false;
}

// A control's entries in the default layout. The service's default may
// leave out keys that the user's layout has (the sticks' presses, the
// triggers): for those "default" still means the place the client ships
// them at, not wherever the user dragged them. A control the default does
// name, with an entry too broken to read, stays where it is.
std::vector<const VirtualGameControllerLayout::Element*> defaultEntries(
    const std::string& defaultText, const VirtualGameControllerLayout& layout,
    std::optional<VirtualGameControllerLayout>& builtIn, const std::string& type, const std::string& name,
    float width, float height) {
    std::vector<const VirtualGameControllerLayout::Element*> items = layout.itemsNamed(type, name);
    if (!items.empty() || namesControl(defaultText, name)) return items;
    if (!builtIn) builtIn = readLayout(CustomVirtualGameControllerManagement::getBuiltInConfigText(), width, height);
    if (builtIn) items = builtIn->itemsNamed(type, name);
    return items;
}

} // namespace

std::string VirtualGameController::savedLayoutText() {
    const std::string name = CustomVirtualGameControllerManagement::currentName();
    return CustomVirtualGameControllerManagement::getInstance()->getConfig(name);
}

// Position, size, scale and opacity from a layout entry: what both restores
// put back on every kind.
void VirtualGameController::placeFromEntry(const EditElement& element, const VirtualGameControllerLayout::Element& item,
                                           unsigned char opacity) const {
    if (element.button) {
        if (Node* normal = element.button->getRendererNormal()) normal->setOpacity(opacity);
    }
    if (element.stick) element.stick->setWidgetOpacity(opacity);
    if (element.pad) element.pad->setWidgetOpacity(opacity);
    element.setMscale(item.mscale);
    element.normalLook();
    element.widget->setPosition(item.position);
    element.widget->setContentSize(item.size);
}

void VirtualGameController::listenForRestores(const std::shared_ptr<EditElement>& element) {
    listenCustom(element->widget, kEventPrevious, [this, element](void*) { restoreSaved(*element); });
    listenCustom(element->widget, kEventDefault, [this, element](void*) { restoreDefault(*element); });
}

void VirtualGameController::restoreSaved(const EditElement& element) {
    const auto layout = readLayout(savedLayoutText(), width, height);
    if (!layout) return;
    const VirtualGameControllerSettings& saved = layout->settings;
    const bool touchMode = saved.isTouchMode;
    if (!element.pad) {
        settings.opacityPercent = saved.opacityPercent;
        settings.isTouchMode = touchMode;
    }
    if (element.stick) {
        settings.isMovable = saved.isMovable;
        settings.sensitivity = saved.sensitivity;
    }
    const unsigned char opacity = GameControllerDef::opacityByte(saved.opacityPercent);
    const std::string& name = element.widget->getName();
    for (const VirtualGameControllerLayout::Element* item : layout->itemsNamed(element.type(), name)) {
        const bool hidden = item->hidden;
        if (element.stick && name == "l") element.stick->setMovable(!hidden && settings.isMovable ? 1 : 0);
        if (element.stick && name == "r") {
            element.stick->setTouchMode(touchMode);
            element.stick->setSpeed((settings.sensitivity - 1.0f) * 50.0f);
        }
        if (hidden) {
            element.state->setState(GameControlWidgetState::STATE_HIDDEN);
            element.widget->setVisible(false);
            // The stand-ins of touch mode are never listed: the one not in
            // use waits invisible where it was saved, ready to show.
            const bool rsOutOfUse = element.button && name == "rs" && !touchMode;
            const bool rightInTouchMode = element.stick && name == "r" && touchMode;
            if (rsOutOfUse || rightInTouchMode) {
                element.state->setState(rightInTouchMode ? GameControlWidgetState::STATE_NORMAL
                                                         : GameControlWidgetState::STATE_EDITING);
                placeFromEntry(element, *item, opacity);
                hiddenMap.erase(name);
            } else {
                hiddenMap[name] = element.widget;
            }
            continue;
        }
        element.state->setState(GameControlWidgetState::STATE_EDITING);
        element.widget->setVisible(true);
        placeFromEntry(element, *item, opacity);
        if (element.pad) element.pad->setAllHighlighted(false);
        if (element.button && name == "rs" && !touchMode) element.widget->setVisible(false);
        if (element.stick && name == "r" && touchMode) element.widget->setVisible(false);
    }
}

void VirtualGameController::restoreDefault(const EditElement& element) {
    const std::string defaultText = CustomVirtualGameControllerManagement::getDefaultConfigText();
    const auto layout = readLayout(defaultText, width, height);
    if (!layout) return;
    const bool touchMode = layout->settings.isTouchMode;
    const unsigned char opacity = GameControllerDef::opacityByte(layout->settings.opacityPercent);
    const std::string& name = element.widget->getName();
    std::optional<VirtualGameControllerLayout> builtIn;
    for (const VirtualGameControllerLayout::Element* item :
         defaultEntries(defaultText, *layout, builtIn, element.type(), name, width, height)) {
        if (element.button) element.button->setOpacity(255);
        if (element.stick) element.stick->setMovable(0);
        element.state->setState(GameControlWidgetState::STATE_EDITING);
        element.widget->setVisible(true);
        placeFromEntry(element, *item, opacity);
        if (element.pad) element.pad->setAllHighlighted(false);
        if (element.button && name == "rs") element.widget->setVisible(touchMode);
        if (element.stick && name == "r") {
            element.stick->setTouchMode(touchMode);
            // The default's sensitivity is the controller's now: the
            // right stick's speed follows it as after a cancel.
            element.stick->setSpeed((layout->settings.sensitivity - 1.0f) * 50.0f);
            element.widget->setVisible(!touchMode);
        }
    }
    hiddenMap.clear();
}

bool VirtualGameController::restoreHidden(const std::string& name) {
    const auto hidden = hiddenMap.find(name);
    if (hidden == hiddenMap.end()) return false;
    const std::string defaultText = CustomVirtualGameControllerManagement::getDefaultConfigText();
    const auto layout = readLayout(defaultText, kScreenWidth, kScreenHeight);
    if (!layout) return false;
    Widget* widget = hidden->second;
    std::shared_ptr<EditElement> element;
    if (auto* stick = dynamic_cast<GameControllerJoystick*>(widget)) element = EditElement::make(stick);
    else if (auto* pad = dynamic_cast<GameControllerDpad*>(widget)) element = EditElement::make(pad);
    else if (auto* button = dynamic_cast<GameControllerButton*>(widget)) element = EditElement::make(button);
    if (!element) return false;

    widget->setVisible(true);
    widget->setPosition(kScreenCentre);
    element->setMscale(1.0f);
    if (element->stick) element->stick->setMovable(0);
    std::optional<VirtualGameControllerLayout> builtIn;
    for (const VirtualGameControllerLayout::Element* item :
         defaultEntries(defaultText, *layout, builtIn, element->type(), name, kScreenWidth, kScreenHeight)) {
        widget->setContentSize(item->size);
    }
    hiddenMap.erase(hidden);
    ui_thread::dispatch(kEventEdit, element->state);
    ui_thread::dispatch(kEventVisibleNormal, nullptr);
    return true;
}

} // namespace ui
} // namespace cocos2d
