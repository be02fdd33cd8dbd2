#pragma once

#include <optional>
#include <string>

#include "ui/Dialog.h"

class TextInput;

// The testers' choice of the web API's base address: the deployment's own
// address (tag 70) and its configured test servers (tags 71-74, an empty one
// leaves no row) above an input field. Clicking an address copies it into
// the field; sure stores the field's address, which every later request
// uses. Only a plain base address is stored: https (http only for this
// machine) with a host and no path, query, fragment or blanks, because
// every request carries the login token there.
class WebURLDialog : public Dialog {
public:
    static constexpr int kFirstAddressTag = 70;

    static WebURLDialog* create();
    bool init() override;
    void onEnter() override;

    TextInput* getInput() const { return input; }
    cocos2d::Node* getPanel() const { return panel; }

    // The trimmed base address, or nothing when the text is not one.
    static std::optional<std::string> baseAddress(const std::string& text);

private:
    friend struct CreateNodeAccess;
    WebURLDialog() : Dialog(nullptr) {}

    void onSure();

    TextInput* input = nullptr;
    cocos2d::Node* panel = nullptr;
};
