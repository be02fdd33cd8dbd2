#pragma once

#include "base/CCValue.h"

#include <string>

namespace cocos2d {

// Reads an XML property list (dict, array, key, string, integer, real,
// true, false, date and data as text) into a ValueMap. The root must be a
// dict. On malformed input returns an empty map and sets *error.
ValueMap parsePlistDictionary(const std::string& xml, std::string* error = nullptr);

// "{x,y}" and "{{x,y},{w,h}}" as TexturePacker writes them; false on text
// of another shape.
bool parsePlistPoint(const std::string& text, float* x, float* y);
bool parsePlistRect(const std::string& text, float* x, float* y, float* w, float* h);

} // namespace cocos2d
