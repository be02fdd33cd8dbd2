#pragma once

// What the service writes as text: the lines of its log and its JSON.

#include <json/value.h>

#include <string>

namespace localservice {

// One line of the service's log on standard error ("zerva-local-service:
// ..."), written whole: handlers answer on threads of their own, and a line
// written in pieces met another's halfway (the launchers and tests read
// these lines).
void say(const std::string& text);

// A value as one line of JSON, UTF-8 as it is.
std::string compact(const Json::Value& value);

}  // namespace localservice
