#pragma once

#include "math/CCGeometry.h"
#include "vgc/VirtualGameControllerSettings.h"

#include <json/value.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// A controller layout: one JSON text that describes an on-screen controller
// (its background and settings, the tip label, the tools shown while
// editing and the controls). read() turns the text into records, which the
// controller and its preview build widgets from; write() turns the records
// of a live controller back into the text.
//
// In the text every number but "sensitivity" is a JSON string, positions and
// sizes are fractions of the design area, and picture names are relative to
// the resource folder "vgc/". In the records positions and sizes are design
// units and pictures are paths as loaded ("vgc/" + name).
class VirtualGameControllerLayout {
public:
    static constexpr float kDesignWidth = 1920.0f;
    static constexpr float kDesignHeight = 1080.0f;
    static constexpr const char* kPictureFolder = "vgc/";

    // Who reads: the controller refuses a layout that lacks a required key
    // or gives a text key another kind, and adds the right-stick button "rs"
    // when the controls lack it; the preview skips such a control instead
    // and adds nothing.
    enum class Reader { Controller, Preview };

    // One control (an "items" element) or one edit tool (an "editWidgets" element).
    struct Element {
        std::string type;  // "button", "joystick", "dpad", "trigger", "image", "switch"; empty for tools
        std::string name;
        cocos2d::Vec2 position;  // the centre
        cocos2d::Size size;
        float mscale = 1.0f;
        bool hidden = false;  // "hide" is "hide"
        std::map<std::string, std::string> pictures;  // "normal", "press", "bg", "up_normal", ...: "vgc/" + name
        Json::Value source;  // the element as read (kinds the writer does not rebuild go out as they came)

        // The picture under that key, "vgc/" alone when the layout named none.
        std::string picture(const std::string& key) const;
    };

    struct Tip {
        cocos2d::Vec2 position;  // the label's centre
        cocos2d::Size size;
    };

    // Null when the text is not JSON, or (for the controller) is refused.
    static std::optional<VirtualGameControllerLayout> read(const std::string& text, Reader reader = Reader::Controller,
                                                           float width = kDesignWidth, float height = kDesignHeight);

    // The layout text of a live controller, as a compact JSON line with
    // sorted keys: "editWidgets", "tip" and "vgc" as they were read, with the
    // settings written into "vgc" ("opacityPercent" as "%.1f"; "isMovable"
    // only when leftStickMovable holds a value, there being a left stick);
    // then the controls: buttons, sticks and pads rebuilt from their records
    // in that order, and the other kinds as they were read.
    std::string write(const std::vector<Element>& controls, const VirtualGameControllerSettings& current,
                      std::optional<bool> leftStickMovable) const;

    // A picture path as a layout stores it: without its first four
    // characters (the folder), empty when it is not longer than that.
    static std::string storedPictureName(const std::string& path);

    // The controls of that kind and name, in the layout's order.
    std::vector<const Element*> itemsNamed(const std::string& type, const std::string& name) const;

    std::string background;  // the controller's own picture, loaded as written
    cocos2d::Size size;
    VirtualGameControllerSettings settings;  // an absent "opacityPercent" reads as 100
    Tip tip;
    std::vector<Element> tools;
    std::vector<Element> items;

    // What the writer copies unchanged.
    Json::Value vgcSource;
    Json::Value tipSource;
    Json::Value toolsSource;

private:
    VirtualGameControllerLayout();
};
