#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/Dialog.h"

class TextInput;
namespace cocos2d {
class EventListenerCustom;
}

// The form in which the user types a new nickname. It checks only the
// length (1 to 12 UTF-16 units) and announces a valid entry with the event
// its opener names; it closes when the page reports the change succeeded
// ("userinfoscene_event_changenicknameok"), and stays open after a failure
// so the user can try again.
class UserInfoChangeNicknameDialog : public Dialog {
public:
    static constexpr size_t kMaxUnits = 12;
    static constexpr const char* kChangedEvent = "userinfoscene_event_changenicknameok";

    static UserInfoChangeNicknameDialog* create(cocos2d::Node* parent);

    void setEventName(const std::string& name) { eventName = name; }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The change button.
    void onChange();

    TextInput* getInput() const { return input; }

private:
    friend struct ::CreateNodeAccess;
    explicit UserInfoChangeNicknameDialog(cocos2d::Node* parent) : Dialog(parent) {}

    TextInput* input = nullptr;
    std::string eventName;
    cocos2d::EventListenerCustom* changedListener = nullptr;
};
