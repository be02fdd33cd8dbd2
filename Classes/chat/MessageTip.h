#pragma once

#include <string>

#include "api/records/account.h"

// One new message as the notifier announces it: the sender's locally cached
// record and the text to show, already composed (UTF-8).
struct MessageTip {
    ptc::userinfo user;
    std::string text;
};
