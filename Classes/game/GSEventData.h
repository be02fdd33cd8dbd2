#pragma once

#include "base/CCRef.h"

#include <any>
#include <string>

// The payload of "GAMELAYER_NOTIFYCUSCOMNAME": one game-server notification,
// its code and a copy of its data, typed as the streaming layer delivers it
// (Tarnix::GsKickInfo for 0, int for 4, Tarnix::GsIntsRecord<6> for 5, ...;
// see copyPayload). Made on the UI thread for one dispatch.
class GSEventData : public cocos2d::Ref {
public:
    GSEventData(int code, std::any payload) : code(code), payload_(std::move(payload)) {}
    ~GSEventData() override = default;
    // Autoreleased; null when it cannot be made.
    static GSEventData* create(int code, std::any payload);
    virtual bool init() { return true; }

    // Whether the game layer hands notifications of this code to the
    // interface: 0 to 8, 10 to 23 and 26 to 28.
    static bool isForwarded(int code);
    // A copy of the notification's data by its code; empty for a code
    // without data (1, 2, 3), an unknown code or a null pointer.
    static std::any copyPayload(int code, const void* data);

    // The copy as a T; null, and a warning in the log, for another type or
    // none.
    template <class T>
    const T* as() const {
        if (const T* value = std::any_cast<T>(&payload_)) return value;
        logWrongType(typeid(T).name());
        return nullptr;
    }
    bool hasPayload() const { return payload_.has_value(); }

    int code;

private:
    void logWrongType(const char* wanted) const;
    std::any payload_;
};
