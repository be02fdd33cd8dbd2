#pragma once

#include <functional>

#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// Asks before a serial is emptied of its saves. The confirm button does
// nothing for five seconds, counting (5S) down to (1S) in its title; then a
// click disables it and hands the confirm button to the callback. The owner
// closes the dialog, or enables the button again for another try.
class FormatSerialDialog : public Dialog {
public:
    static constexpr int kCountdownSeconds = 5;

    static FormatSerialDialog* create(ptc::serial_entity serial);
    bool init() override;
    void update(float dt) override;

    void setCallback(std::function<void(cocos2d::Ref*)> callback) { this->callback = std::move(callback); }

    cocos2d::ui::Button* confirmButton = nullptr;
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    int getCountdown() const { return countdown; }
    const std::string& getQuestion() const { return question; }

private:
    friend struct ::CreateNodeAccess;
    explicit FormatSerialDialog(ptc::serial_entity kept) : Dialog(nullptr), serial(std::move(kept)) {}
    std::string confirmTitle() const;

    std::function<void(cocos2d::Ref*)> callback;
    int countdown = kCountdownSeconds;
    ptc::serial_entity serial;
    cocos2d::ui::Button* cancelButton = nullptr;
    std::string question;
};
