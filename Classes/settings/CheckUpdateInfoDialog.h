// The release notes of the running or of the newer version, with one
// confirm button.
#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class CheckUpdateInfoDialog : public Dialog {
public:
    static CheckUpdateInfoDialog* create(cocos2d::Node* parent);
    ~CheckUpdateInfoDialog() override;
    void onEnter() override;
    bool init() override;

    // The notes, cleaned as the update prompt cleans them.
    void setContentText(const std::string& html);

    cocos2d::ui::Text* getNotesText() const { return notesText; }
    cocos2d::ui::Button* getConfirmButton() const { return confirmButton; }

private:
    friend struct CreateNodeAccess;
    explicit CheckUpdateInfoDialog(cocos2d::Node* parent) : Dialog(parent) {}

    cocos2d::ui::Text* notesText = nullptr;
    cocos2d::ui::Button* confirmButton = nullptr;
};
