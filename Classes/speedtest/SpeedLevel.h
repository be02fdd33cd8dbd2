#pragma once

#include <string>

#include "base/ccTypes.h"

// The quality word and colour of a bandwidth, by its speed level
// (Utils::getSpeedLevel): 1 from 10,240 kbit/s, 2 from 5,120, 3 from 1,024,
// 4 below (failures included).
std::string speedLevelText(int kbps);
cocos2d::Color3B speedLevelColor(int kbps);
