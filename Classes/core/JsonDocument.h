#pragma once

#include <json/value.h>

#include <string>

// Reads a JSON document that comes from outside the program (a settings file,
// a stored configuration): nesting is bounded by `maxDepth` and nothing is
// thrown. False with a reason in `error` for text that is not JSON, nests
// deeper, or is empty; `root` is then null.
bool readJsonDocument(const std::string& text, Json::Value& root, std::string* error = nullptr,
                      int maxDepth = 64);
