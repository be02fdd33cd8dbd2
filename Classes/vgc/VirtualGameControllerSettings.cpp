/*
 * Turns layout JSON into settings: the default constructor passes the default layout's text to the
 * text constructor, which looks up "vgc" and hands that object to the field-by-field constructor.
 */
#include "vgc/VirtualGameControllerSettings.h"

#include "api/RecordModel.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include <cstdlib>

namespace {

constexpr float kDefaultOpacity = 70.0f;

} // namespace

VirtualGameControllerSettings::VirtualGameControllerSettings()
    : VirtualGameControllerSettings(CustomVirtualGameControllerManagement::getDefaultConfigText()) {}

VirtualGameControllerSettings::VirtualGameControllerSettings(const std::string& layoutText) {
    Json::Value root;
    if (!ptc::record::readJsonText(layoutText, root) || !root.isObject()) return;
    const Json::Value* vgc = root.find("vgc", "vgc" + 3);
    // The header's 70 applies here too, so a layout without "opacityPercent" ends up the same as
    // one without "vgc".
    if (vgc && vgc->isObject()) *this = VirtualGameControllerSettings(*vgc, kDefaultOpacity);
}

VirtualGameControllerSettings::VirtualGameControllerSettings(const Json::Value& vgc, float absentOpacity)
    : opacityPercent(absentOpacity) {
    if (!vgc.isObject()) return;
    // Numbers of a layout are texts; the flags are booleans, the sensitivity a number.
    const Json::Value& opacity = vgc["opacityPercent"];
    if (opacity.isString()) {
        // atof reads a leading number and gives 0 when there is none, so text "85" becomes 85
        // while "abc" becomes 0, not absentOpacity.
        opacityPercent = static_cast<float>(std::atof(opacity.asCString()));
    } else if (opacity.isNumeric()) {
        opacityPercent = opacity.asFloat();
    }
    if (vgc["isMovable"].isBool()) isMovable = vgc["isMovable"].asBool();
    if (vgc["isTouchMode"].isBool()) isTouchMode = vgc["isTouchMode"].asBool();
    if (vgc["sensitivity"].isNumeric()) sensitivity = vgc["sensitivity"].asFloat();
}
