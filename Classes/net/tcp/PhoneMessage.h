#pragma once

// Reading the phone's messages. Header-only: only the code that handles the
// messages needs the JSON library, not the transport.

#include <json/json.h>

#include <exception>
#include <string>

enum class PhoneMessageType {
    LoginRequest,          // "LoginRequest"
    Joystick,              // "Joystick"
    SwapPosition,          // "SwapPosition"
    RequestJoystickStatus, // "RequestJoystickStatus"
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
