/*
 * Names and colours a bandwidth through the same level, so the two agree: 6000 is level 2, giving
 * the text "speed_level_2" and blue.
 */
#include "speedtest/SpeedLevel.h"

#include "core/Utils.h"

std::string speedLevelText(int kbps) {
    return Utils::getString("speed_level_" + std::to_string(Utils::getSpeedLevel(kbps)));
}

cocos2d::Color3B speedLevelColor(int kbps) {
    switch (Utils::getSpeedLevel(kbps)) {
    case 1:
        return cocos2d::Color3B(39, 188, 61);
    case 2:
        return cocos2d::Color3B(29, 141, 193);
    case 3:
        return cocos2d::Color3B(232, 168, 15);
    default:
        return cocos2d::Color3B(255, 0, 0);
    }
}
