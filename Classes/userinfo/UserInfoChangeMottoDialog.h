#pragma once

#include <string>

#include "ui/Dialog.h"

class TextInput;

// The form in which the user edits the motto (up to 50 UTF-16 units, empty
// allowed). A valid entry is announced with the event its opener names; the
// dialog closes when the page reports the change succeeded
// ("userinfoscene_event_changemottook").
class UserInfoChangeMottoDialog : public Dialog {
public:
    static constexpr size_t kMaxUnits = 50;
    static constexpr const char* kChangedEvent = "userinfoscene_event_changemottook";

    static UserInfoChangeMottoDialog* create(cocos2d::Node* parent);

    void setEventName(const std::string& name) { eventName = name; }
    bool init() override;

    // The change button.
    void onChange();

    TextInput* getInput() const { return input; }

private:
    friend struct CreateNodeAccess;
    explicit UserInfoChangeMottoDialog(cocos2d::Node* parent) : Dialog(parent) {}

    TextInput* input = nullptr;
    std::string eventName;
};
