#pragma once

// Reading the phone's messages. Header-only: only the code that handles the
// messages needs the JSON library, not the transport.

#include <json/json.h>

#include <cstdint>
#include <exception>
#include <string>

enum class PhoneMessageType {
    LoginRequest,          // "LoginRequest"
    Joystick,              // "Joystick"
    SwapPosition,          // "SwapPosition"
    RequestJoystickStatus, // "RequestJoystickStatus"
    Authenticated,         // "Authenticated": one of the others, vouched for by a paired phone
};

struct PhoneMessage {
    PhoneMessageType type = PhoneMessageType::RequestJoystickStatus;
    Json::Value root;
};

namespace PhoneMessages {

inline bool typeFromName(const std::string& name, PhoneMessageType& type) {
    static const struct {
        const char* name;
        PhoneMessageType type;
    } kTypes[] = {
        {"LoginRequest", PhoneMessageType::LoginRequest},
        {"Joystick", PhoneMessageType::Joystick},
        {"SwapPosition", PhoneMessageType::SwapPosition},
        {"RequestJoystickStatus", PhoneMessageType::RequestJoystickStatus},
        {"Authenticated", PhoneMessageType::Authenticated},
    };
    for (const auto& entry : kTypes) {
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// One frame text. False for text that is not JSON, a root that is not an
// object, a "Type" that is missing or not a text, and a type that the client
// does not handle; the caller drops such a message without an answer. Never
// throws.
inline bool parse(const std::string& text, PhoneMessage& message) {
    try {
        Json::Value root;
        // The legacy reader in its default mode, as the phones' texts have
        // always been read (comments allowed).
        Json::Reader reader;
        if (!reader.parse(text, root, false) || !root.isObject()) return false;
        const Json::Value& type = root["Type"];
        if (!type.isString() || !typeFromName(type.asString(), message.type)) return false;
        message.root = std::move(root);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A text member of a message (the pairing nonce and proof of a
// "LoginRequest"); empty when it is missing or not a text.
inline std::string textOf(const Json::Value& root, const char* key) {
    if (!root.isObject()) return {};
    const Json::Value& value = root[key];
    return value.isString() ? value.asString() : std::string();
}

// How a paired phone sends each of its messages: the message's own text
// under kMessageKey, with the counter and the mac that PhoneSeal::frameMac
// gives for both:
//   {"Counter":7,"Mac":"<64 hexadecimal digits>","Message":"{\"Type\":\"Joystick\",...}\n",
//    "Type":"Authenticated"}
constexpr const char* kCounterKey = "Counter";
constexpr const char* kMessageKey = "Message";
constexpr const char* kMacKey = "Mac";

struct AuthenticatedFrame {
    uint64_t counter = 0;
    std::string message;
    std::string mac;
};

// The parts of an "Authenticated" message. False unless the counter is a
// whole number above 0 (an integer of JSON, not a fraction or a text) and
// the message and the mac are texts.
inline bool readAuthenticated(const Json::Value& root, AuthenticatedFrame& frame) {
    if (!root.isObject()) return false;
    const Json::Value& counter = root[kCounterKey];
    const Json::Value& message = root[kMessageKey];
    const Json::Value& mac = root[kMacKey];
    const bool whole = counter.type() == Json::intValue || counter.type() == Json::uintValue;
    if (!whole || !counter.isUInt64() || counter.asUInt64() == 0 || !message.isString() || !mac.isString()) {
        return false;
    }
    frame.counter = counter.asUInt64();
    frame.message = message.asString();
    frame.mac = mac.asString();
    return true;
}

// Decodes a message into its record. The records' tolerant readers throw for
// a value they cannot convert (a fraction, an array where a number belongs);
// that drops the message like any other undecodable one.
template <class Record>
bool decode(const Json::Value& root, Record& record) {
    record = Record();
    try {
        if (record.decode(root)) return true;
    } catch (const std::exception&) {
    }
    record = Record();
    return false;
}

} // namespace PhoneMessages
