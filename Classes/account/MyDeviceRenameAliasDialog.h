// Renames a device: an input for the new alias of 1 to 6 UTF-16 units,
// sent at once (the dialog closes without waiting; the answer comes as a
// toast and the list reloads on success).
#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

class MyDeviceRenameAliasDialog : public Dialog {
public:
    static constexpr size_t kLongestAlias = 6;

    static MyDeviceRenameAliasDialog* create(cocos2d::Node* parent, int deviceId, const std::string& currentAlias);
    bool init() override;
    ~MyDeviceRenameAliasDialog() override;

    TextInput* getAliasInput() const { return aliasInput; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getChangeButton() const { return changeButton; }
    void submit();

private:
    friend struct CreateNodeAccess;
    MyDeviceRenameAliasDialog(cocos2d::Node* parent, int deviceId, std::string currentAlias)
        : Dialog(parent), deviceId(deviceId), currentAlias(std::move(currentAlias)) {}

    TextInput* aliasInput = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* changeButton = nullptr;
    int deviceId;
    std::string currentAlias;
    bool sent = false;
};
