// Undoing edits in place: every button, stick and pad puts itself back from
// its own entry of the saved layout (a cancel) or of the default layout,
// without the controller being rebuilt.
#include "vgc/VirtualGameController.h"
#include "vgc/VirtualGameControllerElement.h"

#include "core/UserProfile.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include "ui/UIScale9Sprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdlib>

namespace cocos2d {
namespace ui {

namespace {

const Vec2 kScreenCentre(960, 540);
// The default layout's sizes are fractions of the full screen.
constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;

bool parse(const std::string& text, Json::Value& root) {
    Json::Reader reader;
    return reader.parse(text, root, true) && root.isObject();
}

float number(const Json::Value& object, const char* key, const char* absent) {
    const Json::Value& value = object[key];
    return static_cast<float>(std::atof(value.isString() ? value.asCString() : absent));
}

bool flag(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    return value.isBool() && value.asBool();
}

} // namespace

std::string VirtualGameController::savedLayoutText() {
    const std::string name = UserProfile::getInstance()->getOptionCurrentVirtualGameControllerConfig();
    return CustomVirtualGameControllerManagement::getInstance()->getConfig(name);
}

// Position, size, scale and opacity from a layout entry: what both restores
// put back on every kind.
void VirtualGameController::placeFromEntry(const EditElement& element, const Json::Value& item,
                                           unsigned char opacity) const {
    if (element.button) {
        if (Node* normal = element.button->getRendererNormal()) normal->setOpacity(opacity);
    }
    if (element.stick) element.stick->setWidgetOpacity(opacity);
    if (element.pad) element.pad->setWidgetOpacity(opacity);
    element.setMscale(item.isMember("mscale") ? number(item, "mscale", "1") : 1.0f);
    element.normalLook();
    element.widget->setPosition(Vec2(number(item, "x", "0") * width, number(item, "y", "0") * height));
    element.widget->setContentSize(Size(number(item, "w", "0") * width, number(item, "h", "0") * height));
}

void VirtualGameController::listenForRestores(const std::shared_ptr<EditElement>& element) {
    listenCustom(element->widget, kEventPrevious, [this, element](void*) { restoreSaved(*element); });
    listenCustom(element->widget, kEventDefault, [this, element](void*) { restoreDefault(*element); });
}

void VirtualGameController::restoreSaved(const EditElement& element) {
    Json::Value root;
    if (!parse(savedLayoutText(), root)) return;
    const Json::Value& vgc = root["vgc"];
    const float opacityPercent = number(vgc, "opacityPercent", "100");
    const bool touchMode = flag(vgc, "isTouchMode");
    if (!element.pad) {
        settings.opacityPercent = opacityPercent;
        settings.isTouchMode = touchMode;
    }
    if (element.stick) {
        settings.isMovable = flag(vgc, "isMovable");
        settings.sensitivity = vgc["sensitivity"].isNumeric() ? vgc["sensitivity"].asFloat() : 1.5f;
    }
    const unsigned char opacity = GameControllerDef::opacityByte(opacityPercent);
    const std::string& name = element.widget->getName();
    const Json::Value& items = root["items"];
    if (!items.isArray()) return;
    for (const Json::Value& item : items) {
        if (!item.isObject() || item["type"].asString() != element.type() || item["name"].asString() != name) continue;
        const bool hidden = item["hide"].isString() && item["hide"].asString() == "hide";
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
                placeFromEntry(element, item, opacity);
                hiddenMap.erase(name);
            } else {
                hiddenMap[name] = element.widget;
            }
            continue;
        }
        element.state->setState(GameControlWidgetState::STATE_EDITING);
        element.widget->setVisible(true);
        placeFromEntry(element, item, opacity);
        if (element.pad) element.pad->setAllHighlighted(false);
        if (element.button && name == "rs" && !touchMode) element.widget->setVisible(false);
        if (element.stick && name == "r" && touchMode) element.widget->setVisible(false);
    }
}

void VirtualGameController::restoreDefault(const EditElement& element) {
    Json::Value root;
    if (!parse(CustomVirtualGameControllerManagement::getDefaultConfigText(), root)) return;
    const Json::Value& vgc = root["vgc"];
    const bool touchMode = flag(vgc, "isTouchMode");
    const unsigned char opacity = GameControllerDef::opacityByte(number(vgc, "opacityPercent", "100"));
    const std::string& name = element.widget->getName();
    const Json::Value& items = root["items"];
    if (items.isArray()) {
        for (const Json::Value& item : items) {
            if (!item.isObject() || item["type"].asString() != element.type() || item["name"].asString() != name)
                continue;
            if (element.button) element.button->setOpacity(255);
            if (element.stick) element.stick->setMovable(0);
            element.state->setState(GameControlWidgetState::STATE_EDITING);
            element.widget->setVisible(true);
            placeFromEntry(element, item, opacity);
            if (element.pad) element.pad->setAllHighlighted(false);
            if (element.button && name == "rs") element.widget->setVisible(touchMode);
            if (element.stick && name == "r") {
                element.stick->setTouchMode(touchMode);
                // The default's sensitivity is the controller's now: the
                // right stick's speed follows it as after a cancel.
                const float sensitivity = vgc["sensitivity"].isNumeric() ? vgc["sensitivity"].asFloat() : 1.5f;
                element.stick->setSpeed((sensitivity - 1.0f) * 50.0f);
                element.widget->setVisible(!touchMode);
            }
        }
    }
    hiddenMap.clear();
}

bool VirtualGameController::restoreHidden(const std::string& name) {
    const auto hidden = hiddenMap.find(name);
    if (hidden == hiddenMap.end()) return false;
    Json::Value root;
    if (!parse(CustomVirtualGameControllerManagement::getDefaultConfigText(), root)) return false;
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
    const Json::Value& items = root["items"];
    if (items.isArray()) {
        for (const Json::Value& item : items) {
            if (item.isObject() && item["type"].asString() == element->type() && item["name"].asString() == name)
                widget->setContentSize(Size(number(item, "w", "0") * kScreenWidth, number(item, "h", "0") * kScreenHeight));
        }
    }
    hiddenMap.erase(hidden);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventEdit, element->state);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventVisibleNormal, nullptr);
    return true;
}

} // namespace ui
} // namespace cocos2d
