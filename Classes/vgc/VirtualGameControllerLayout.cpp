#include "vgc/VirtualGameControllerLayout.h"

#include "api/RecordModel.h"
#include "core/Utils.h"

#include <glog/logging.h>

#include <cstdlib>
#include <utility>

namespace {

using Element = VirtualGameControllerLayout::Element;

// The right-stick button of touch mode, added to layouts made before it existed.
const char* const kRightStickButton[][2] = {
    {"type", "button"}, {"name", "rs"},         {"normal", "button_rs_normal.png"},
    {"press", "button_rs_press.png"}, {"disable", "button_rs_disable.png"}, {"hide", "normal"},
    {"mscale", "1.1200"}, {"x", "0.6060"}, {"y", "0.1980"}, {"w", "0.1015"}, {"h", "0.1773"},
};

const std::vector<std::string> kButtonPictures = {"normal", "press", "disable"};
const std::vector<std::string> kJoystickPictures = {"bg", "effect", "normal", "press", "disable"};
const std::vector<std::string> kDpadPictures = {"bg",          "normal",    "press",      "up_normal",
                                                "up_press",    "down_normal", "down_press", "left_normal",
                                                "left_press",  "right_normal", "right_press"};
const std::vector<std::string> kImagePictures = {"normal"};

// Which pictures each kind of control has; null for a kind outside the format.
const std::vector<std::string>* picturesOf(const std::string& type) {
    if (type == "button" || type == "switch" || type == "trigger") return &kButtonPictures;
    if (type == "joystick") return &kJoystickPictures;
    if (type == "dpad") return &kDpadPictures;
    if (type == "image") return &kImagePictures;
    return nullptr;
}

// Reads the text keys of one JSON object. Every number is a text; the first
// key that is missing where required, or is not a text, is remembered and
// makes the whole object fail.
class Fields {
public:
    Fields(const Json::Value& object, std::string where) : object(object), where(std::move(where)) {
        if (!object.isObject()) fail("is not an object");
    }

    bool ok() const { return problem.empty(); }
    const std::string& error() const { return problem; }

    std::string text(const char* key, bool required = false) {
        if (!ok()) return std::string();
        const Json::Value& value = object[key];
        if (value.isNull()) {
            if (required) fail(std::string("lacks \"") + key + "\"");
            return std::string();
        }
        if (!value.isString()) {
            fail(std::string("\"") + key + "\" is not a text");
            return std::string();
        }
        return value.asString();
    }

    float number(const char* key, bool required, float fallback) {
        const std::string value = text(key, required);
        if (value.empty()) return fallback;
        return static_cast<float>(std::atof(value.c_str()));
    }

private:
    void fail(const std::string& what) {
        if (problem.empty()) problem = where + " " + what;
    }

    const Json::Value& object;
    std::string where;
    std::string problem;
};

// The centre and size of an element, required.
void readFrame(Fields& fields, Element& element, float width, float height) {
    element.position.x = fields.number("x", true, 0) * width;
    element.position.y = fields.number("y", true, 0) * height;
    element.size.width = fields.number("w", true, 0) * width;
    element.size.height = fields.number("h", true, 0) * height;
}

void readPictures(Fields& fields, Element& element, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        element.pictures[key] = VirtualGameControllerLayout::kPictureFolder + fields.text(key.c_str());
    }
}

std::string fraction(float value) { return Utils::format("%.4f", value); }

Json::Value writeControl(const Element& control) {
    Json::Value out(Json::objectValue);
    out["type"] = control.type;
    out["name"] = control.name;
    for (const std::string& key : *picturesOf(control.type)) {
        out[key] = VirtualGameControllerLayout::storedPictureName(control.picture(key));
    }
    out["hide"] = control.hidden ? "hide" : "normal";
    out["mscale"] = fraction(control.mscale);
    out["x"] = fraction(control.position.x / VirtualGameControllerLayout::kDesignWidth);
    out["y"] = fraction(control.position.y / VirtualGameControllerLayout::kDesignHeight);
    out["w"] = fraction(control.size.width / VirtualGameControllerLayout::kDesignWidth);
    out["h"] = fraction(control.size.height / VirtualGameControllerLayout::kDesignHeight);
    return out;
}

bool hasRightStickButton(const Json::Value& items) {
    for (const Json::Value& item : items) {
        if (item.isObject() && item["name"].isString() && item["name"].asString() == "rs") return true;
    }
    return false;
}

// The first reason a strict read refuses the layout for; later ones are not told.
struct Refusal {
    std::string why;
    void add(const std::string& what) {
        if (why.empty()) why = what;
    }
};

// What the layout's fractions are fractions of.
struct Scale {
    float width;
    float height;
};

// The controller's own picture and size and the tip's frame: the controller
// requires them, the preview reads none of them.
void readFrameParts(VirtualGameControllerLayout& layout, const Scale& scale, Refusal& refused) {
    Fields vgc(layout.vgcSource, "\"vgc\"");
    layout.background = vgc.text("bg", true);
    layout.size = cocos2d::Size(vgc.number("w", true, 0) * scale.width, vgc.number("h", true, 0) * scale.height);
    vgc.text("opacityPercent");
    if (!vgc.ok()) refused.add(vgc.error());

    // The tip's height also places it when the layout gives no "y".
    Fields tip(layout.tipSource, "\"tip\"");
    layout.tip.size = cocos2d::Size(tip.number("w", true, 0) * scale.width, tip.number("h", true, 0) * scale.height);
    layout.tip.position = cocos2d::Vec2(tip.number("x", true, 0) * scale.width,
                                        tip.number("y", false, layout.tip.size.height / scale.height) * scale.height);
    if (!tip.ok()) refused.add(tip.error());
}

// A list of the layout, empty when absent; one of another kind is empty
// too, and refuses a strict read.
Json::Value listOf(const Json::Value& value, const char* key, bool strict, Refusal& refused) {
    if (value.isNull()) return Json::Value(Json::arrayValue);
    if (!value.isArray()) {
        if (strict) refused.add(std::string("\"") + key + "\" is not a list");
        return Json::Value(Json::arrayValue);
    }
    return value;
}

// One edit tool; a broken one refuses a strict read and is skipped by the preview.
void readTool(const Json::Value& source, Json::ArrayIndex at, VirtualGameControllerLayout& layout, bool strict,
              const Scale& scale, Refusal& refused) {
    Element tool;
    Fields fields(source, "tool " + std::to_string(at));
    tool.name = fields.text("name");
    readPictures(fields, tool, kButtonPictures);
    readFrame(fields, tool, scale.width, scale.height);
    tool.source = source;
    if (!fields.ok()) {
        if (strict) refused.add(fields.error());
        return;
    }
    layout.tools.push_back(std::move(tool));
}

// One control; a kind outside the format is skipped, a broken control
// refuses a strict read and is skipped by the preview.
void readItem(const Json::Value& source, Json::ArrayIndex at, VirtualGameControllerLayout& layout, bool strict,
              const Scale& scale, Refusal& refused) {
    Element item;
    Fields fields(source, "item " + std::to_string(at));
    item.type = fields.text("type");
    const std::vector<std::string>* pictures = picturesOf(item.type);
    if (fields.ok() && !pictures) return;
    item.name = fields.text("name");
    readFrame(fields, item, scale.width, scale.height);
    item.hidden = fields.text("hide") == "hide";
    item.mscale = fields.number("mscale", false, 1.0f);
    if (pictures) readPictures(fields, item, *pictures);
    item.source = source;
    if (!fields.ok()) {
        if (strict) refused.add(fields.error());
        return;
    }
    layout.items.push_back(std::move(item));
}

} // namespace

std::string VirtualGameControllerLayout::Element::picture(const std::string& key) const {
    auto found = pictures.find(key);
    return found == pictures.end() ? std::string(kPictureFolder) : found->second;
}

VirtualGameControllerLayout::VirtualGameControllerLayout() : settings(Json::Value(), 100.0f) {}

std::string VirtualGameControllerLayout::storedPictureName(const std::string& path) {
    return path.size() <= 4 ? std::string() : path.substr(4);
}

std::vector<const Element*> VirtualGameControllerLayout::itemsNamed(const std::string& type,
                                                                    const std::string& name) const {
    std::vector<const Element*> found;
    for (const Element& item : items) {
        if (item.type == type && item.name == name) found.push_back(&item);
    }
    return found;
}

std::optional<VirtualGameControllerLayout> VirtualGameControllerLayout::read(const std::string& text, Reader reader,
                                                                             float width, float height) {
    const bool strict = reader == Reader::Controller;
    Json::Value root;
    if (!ptc::record::readJsonText(text, root) || !root.isObject()) {
        LOG(WARNING) << "controller layout is not a JSON object (" << text.size() << " bytes)";
        return std::nullopt;
    }
    VirtualGameControllerLayout layout;
    Refusal refused;
    layout.vgcSource = root["vgc"];
    layout.tipSource = root["tip"];
    layout.toolsSource = root["editWidgets"];
    layout.settings = VirtualGameControllerSettings(layout.vgcSource, 100.0f);
    const Scale scale{width, height};
    if (strict) readFrameParts(layout, scale, refused);

    const Json::Value tools = listOf(layout.toolsSource, "editWidgets", strict, refused);
    for (Json::ArrayIndex i = 0; i < tools.size(); ++i) readTool(tools[i], i, layout, strict, scale, refused);
    Json::Value items = listOf(root["items"], "items", strict, refused);
    if (strict && !items.empty() && !hasRightStickButton(items)) {
        Json::Value button(Json::objectValue);
        for (const auto& entry : kRightStickButton) button[entry[0]] = entry[1];
        items.append(button);
    }
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) readItem(items[i], i, layout, strict, scale, refused);

    if (!refused.why.empty()) {
        LOG(WARNING) << "controller layout refused: " << refused.why;
        return std::nullopt;
    }
    return layout;
}

std::string VirtualGameControllerLayout::write(const std::vector<Element>& controls,
                                               const VirtualGameControllerSettings& current,
                                               std::optional<bool> leftStickMovable) const {
    Json::Value root(Json::objectValue);
    root["editWidgets"] = toolsSource.isArray() ? toolsSource : Json::Value(Json::arrayValue);
    root["tip"] = tipSource;
    Json::Value vgc = vgcSource.isObject() ? vgcSource : Json::Value(Json::objectValue);
    // From the setting, not from a control's opacity byte: the byte loses a
    // little on each save (70 would come back as 69.8, then 69.4).
    vgc["opacityPercent"] = Utils::format("%.1f", current.opacityPercent);
    if (leftStickMovable) vgc["isMovable"] = *leftStickMovable;
    vgc["isTouchMode"] = current.isTouchMode;
    // Through its four-decimal text, so 1.2 is written 1.2 and not as the float's 17 digits.
    vgc["sensitivity"] = std::atof(Utils::format("%.4f", current.sensitivity).c_str());
    root["vgc"] = vgc;

    Json::Value items(Json::arrayValue);
    for (const char* kind : {"button", "joystick", "dpad"}) {
        for (const Element& control : controls) {
            if (control.type == kind) items.append(writeControl(control));
        }
    }
    // Triggers, switches and pictures cannot be edited: they go out as read.
    for (const Element& control : controls) {
        if (control.type != "button" && control.type != "joystick" && control.type != "dpad" &&
            picturesOf(control.type)) {
            items.append(control.source);
        }
    }
    root["items"] = items;
    return ptc::record::writeCompact(root);
}
