#pragma once

#include "base/CCRef.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

// User data of many custom events: a key text and a pointer-sized number.
// A command with a payload is sent by address (createWithPayload): the
// sender keeps the payload alive while the event is dispatched, and the
// receiver reads it through payload<T>(), which checks that the sender sent
// a T, so a sender and a receiver that disagree on the shape meet a logged
// null instead of reading the wrong bytes.
class ZervaEventData : public cocos2d::Ref {
public:
    ZervaEventData(std::string key, intptr_t value) : key(std::move(key)), value(value) {}
    ~ZervaEventData() override = default;

    // Autoreleased; null when it cannot be made.
    static ZervaEventData* create(std::string key, intptr_t value);
    // Autoreleased; `value` holds the payload's address.
    template <class T>
    static ZervaEventData* createWithPayload(std::string key, T& payload) {
        ZervaEventData* data = create(std::move(key), reinterpret_cast<intptr_t>(&payload));
        if (data) data->payloadType = &typeid(std::remove_cv_t<T>);
        return data;
    }
    virtual bool init() { return true; }

    // The payload as a T; null, and a warning in the log, when the event
    // carries none or one of another type.
    template <class T>
    T* payload() const {
        if (payloadType && *payloadType == typeid(T)) return reinterpret_cast<T*>(value);
        logWrongPayload(typeid(T).name());
        return nullptr;
    }
    bool hasPayload() const { return payloadType != nullptr; }
    // Whether the payload is a T (no log either way).
    template <class T>
    bool holds() const {
        return payloadType && *payloadType == typeid(T);
    }

    std::string key;
    intptr_t value;

private:
    void logWrongPayload(const char* wanted) const;
    const std::type_info* payloadType = nullptr;
};
