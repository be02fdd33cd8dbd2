// The update prompt: tells that a newer client exists, shows its release
// notes and offers update now, and later (an ordinary update) or exit (a
// forced one). Only its two buttons act: neither the back keys nor a touch
// outside close it.
#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class ZervaButton;

class ZervaUpdateTipsDialog : public Dialog {
public:
    static constexpr const char* kYesEvent = "zervaupdatetips_event_yes";
    static constexpr const char* kNoEvent = "zervaupdatetips_event_no";

    static ZervaUpdateTipsDialog* create(cocos2d::Node* parent);
    ~ZervaUpdateTipsDialog() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // The notes, cleaned of their paragraph and break marks.
    void setContentText(const std::string& html);

    cocos2d::ui::Text* getNotesText() const { return notesText; }
    ZervaButton* getUpdateButton() const { return updateButton; }
    cocos2d::ui::Button* getLaterButton() const { return laterButton; }

private:
    friend struct CreateNodeAccess;
    explicit ZervaUpdateTipsDialog(cocos2d::Node* parent) : Dialog(parent) {}

    void onUpdatePressed();
    void onLaterPressed();

    cocos2d::ui::Text* notesText = nullptr;
    ZervaButton* updateButton = nullptr;
    cocos2d::ui::Button* laterButton = nullptr;
    bool forced = false;
    bool storeUpdate = false;
};
