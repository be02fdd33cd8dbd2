#pragma once

#include <string>

#include "api/records/all.h"
#include "ui/DialogMessage.h"

// The user's own background picture behind every page (an SVIP privilege),
// or back to the default one. An own picture is checked, uploaded and, once
// the server answers with its address, set in MyUser, which redraws every
// scene's background.
class SetBackgroudDialog : public DialogMessage {
public:
    static constexpr const char* kChosenEvent = "set_custom_backggroud";
    static constexpr long kUploadTimeoutMs = 60000;

    static SetBackgroudDialog* create(cocos2d::Node* parent);

    // Its message box's entry puts the focus on the change button again.
    bool init() override;

    // The second button: the purchase prompt without SVIP, else the file chooser.
    void onChange();
    // The first button.
    void onReset();
    // The chooser's answer; empty when the user cancelled.
    void onPictureChosen(const std::string& path);

private:
    friend struct CreateNodeAccess;
    explicit SetBackgroudDialog(cocos2d::Node* parent) : DialogMessage(parent) {}
    void onUploadResult(int code, const std::string& body);
    void takeBackground(const std::string& url);
};
