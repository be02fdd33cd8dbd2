#pragma once

#include "base/CCRef.h"

#include <cstdint>
#include <string>

// User data of many custom events: a key text and a pointer-sized number.
// A few senders put the address of a record of theirs into `value`; it is
// valid only while that event is dispatched.
class ZervaEventData : public cocos2d::Ref {
public:
    ZervaEventData(std::string key, intptr_t value) : key(std::move(key)), value(value) {}
    ~ZervaEventData() override = default;

    // Autoreleased; null when it cannot be made.
    static ZervaEventData* create(std::string key, intptr_t value);
    virtual bool init() { return true; }

    std::string key;
    intptr_t value;
};
